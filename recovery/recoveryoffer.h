#pragma once

#include "recovery/recovery.h"

#include <QDialog>

#include <functional>

class QTreeWidget;
class QPlainTextEdit;

namespace orvex {

class DocumentList;

// The window that offers the documents a program left unsaved when it
// ended without a clean exit: one row per document (file name, path, time
// of the last change) and the first lines of the selected one.
class RecoveryDialog : public QDialog
{
    Q_OBJECT

public:
    // The answers besides closing the window, which keeps the files for the
    // next start.
    enum Choice { Recover = QDialog::Accepted, Discard = QDialog::Accepted + 1 };

    // showHelp, when given, opens the window's help page (the Help button, F1).
    explicit RecoveryDialog(const QList<recovery::Record> &records,
                            std::function<void()> showHelp = {}, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showPreview();

    QList<recovery::Record> m_records;
    std::function<void()> m_showHelp;
    QTreeWidget *m_list = nullptr;
    QPlainTextEdit *m_preview = nullptr;
};

// The first lines of a text, for a preview.
QString firstLines(const QString &text, int lines);

// Offers what programs that have ended left in the store; skipped files
// are named in a message and kept. Recovered documents open modified, with
// their own paths, so that Save writes the original file.
void offerRecovery(DocumentList &documents, RecoveryStore &store, QWidget *parent,
                   std::function<void()> showHelp = {});

} // namespace orvex
