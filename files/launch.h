#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class QSocketNotifier;

namespace orvex {

// Starts a program of the desktop (a browser) with its own arguments, no
// shell between, detached from this program so that it outlives it. The
// start throws PlatformError with the system's reason when the program
// cannot be run; a program that ends with an error within the watch time
// is reported afterwards by exitedWithError, with the start of what it
// wrote on its error output. The error output is read only during the
// watch, and only its start is kept; what comes later is thrown away.
class DetachedStart : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultWatch{2000};

    // program is a name looked up on PATH or a path.
    DetachedStart(const QString &program, const QStringList &arguments,
                  std::chrono::milliseconds watch = DefaultWatch, QObject *parent = nullptr);
    ~DetachedStart() override;

    QString program() const { return m_program; }

Q_SIGNALS:
    void exitedWithError(const QString &message);
    // The watch is over, whatever its outcome.
    void done();

private:
    void watchEnded();

    QString m_program;
    int m_statusPipe = -1;
    long m_watcher = 0; // the process that watches the program's first moments
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace orvex
