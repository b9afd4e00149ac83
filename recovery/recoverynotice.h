#pragma once

#include <QObject>

namespace orvex {

class NotificationBar;
class RecoveryStore;

// Tells the user, in a bar of its own above the editor, that recovery files
// cannot be written, so that unsaved changes are not safe from a crash. The
// bar shows once for a run of failed writes; a write that succeeds ends the
// run and takes the bar down.
class RecoveryFailureNotice : public QObject
{
    Q_OBJECT

public:
    RecoveryFailureNotice(RecoveryStore &store, NotificationBar &bar);

private:
    void writeFailed(const QString &file);
    void fileWritten();

    RecoveryStore &m_store;
    NotificationBar &m_bar;
    bool m_failing = false;
};

} // namespace orvex
