/*
 * Offers the documents found in leftover recovery files and reopens the ones the user wants.
 * offerRecovery() asks the store for leftovers, reports those without a record, shows the rest in
 * a RecoveryDialog and acts on its result. Recover passes each one to recoverDocument(), which
 * builds an editor document and then hands the file over to the store; Discard deletes the files,
 * and any other result leaves them in place.
 */
#include "recovery/recoveryoffer.h"

#include "documents/docinfo.h"
#include "documents/documentencoding.h"
#include "documents/documenthost.h"
#include "documents/documents.h"
#include "editor/memo.h"
#include "ui/dialogs.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvex {

namespace {

constexpr int PreviewLines = 5;

QString untitledName(const recovery::Record &record)
{
    return record.displayName.isEmpty() ? QStringLiteral("(untitled)") : record.displayName;
}

// The leftover must hold a record; offerRecovery() passes no others. The document is filled before
// it joins the list, and takeOver() comes last, so an exception on the way does not cost the
// leftover file.
void recoverDocument(DocumentList &documents, RecoveryStore &store,
                     const RecoveryStore::Leftover &leftover)
{
    const recovery::Record &record = *leftover.record;
    auto doc = std::make_unique<TDocInfo>(documents.host(), QString());
    doc->Path = record.path;
    // A document with a path gets its caption from that path; the stored name serves untitled
    // ones, and a new number steps in when that is empty as well.
    doc->DisplayName = record.path.isEmpty() ? record.displayName : displayNameOf(record.path);
    if (doc->DisplayName.isEmpty())
        doc->DisplayName = QStringLiteral("doc%1").arg(documents.nextNewDocNumber());
    // New documents made after it take the numbers after its own.
    if (record.path.isEmpty() && doc->DisplayName.startsWith(QLatin1String("doc"))) {
        bool numbered = false;
        // "doc7" gives 7, which raises a count of 2 to 7 but leaves a count of 9 alone. A name
        // such as "docs" fails the conversion and changes nothing.
        const int number = doc->DisplayName.mid(3).toInt(&numbered);
        if (numbered)
            documents.setNewDocCount(std::max(documents.NewDocCount(), number));
    }
    // True for any document with a path, even though its text has unsaved changes; setModified()
    // below records those.
    doc->Saved = !record.path.isEmpty();
    setDocumentEncoding(*doc, record.encoding, record.byteOrderMark);
    doc->Editor->setText(record.text);
    // The declaration as recovered counts as the one it was read with.
    doc->DeclaredEncoding =
        pagecodec::declaredEncodingOfText(doc->Editor->leadingText(pagecodec::DeclarationWindow));
    // Without this, undo could step back past the recovered text to the empty editor.
    doc->Editor->document()->clearUndoRedoStacks();
    // Needs the text in place, since the upper bound is its length. The caret comes from a file
    // and may lie beyond the end.
    doc->Editor->setSelStart(std::clamp(record.caret, 0, doc->Editor->textLength()));
    // Set after the text and the undo stacks, so that this step decides the flag and the document
    // still counts as unsaved.
    doc->Editor->setModified(true);
    // The move below empties doc, so the pointer for the later calls is taken first.
    TDocInfo *opened = doc.get();
    documents.appendDocument(std::move(doc));
    documents.host().documentOpened(*opened);
    documents.host().documentRecovered(*opened, record.changed);
    store.takeOver(opened->Editor->document(), leftover.file);
}

} // namespace

// Each round finds the next line break, starting from position 0. For "a\nb\nc" and 2 lines the
// breaks are at 1 and 3, so the result is "a\nb". Text with fewer breaks than asked for comes back
// whole and untrimmed; otherwise trimming also drops the CR left before the last break.
QString firstLines(const QString &text, int lines)
{
    qsizetype end = -1;
    for (int i = 0; i < lines; ++i) {
        end = text.indexOf(QLatin1Char('\n'), end + 1);
        if (end < 0)
            return text;
    }
    return text.left(end).trimmed();
}

RecoveryDialog::RecoveryDialog(const QList<recovery::Record> &records,
                               std::function<void()> showHelp, QWidget *parent)
    : QDialog(parent), m_records(records), m_showHelp(std::move(showHelp))
{
    setObjectName(QStringLiteral("RecoveryDlg"));
    setWindowTitle(QStringLiteral("Recover Documents"));
    setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
        QStringLiteral("Orvex did not close properly. These documents had unsaved changes:"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("RecoveryList"));
    m_list->setAccessibleName(QStringLiteral("Documents to recover"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {QStringLiteral("File"), QStringLiteral("Path"), QStringLiteral("Last change")});
    // Rows follow the order of m_records, because showPreview() uses the row number as an index.
    // Sorting the list would break that link.
    for (const recovery::Record &record : m_records) {
        const QString name =
            record.path.isEmpty() ? untitledName(record) : fileNamePart(record.path);
        const QString path = record.path.isEmpty() ? QStringLiteral("(never saved)") : record.path;
        // The file holds UTC; the user sees local time.
        const QString time =
            record.changed.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{name, path, time}));
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_list);

    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("RecoveryPreview"));
    m_preview->setAccessibleName(QStringLiteral("First lines"));
    m_preview->setReadOnly(true);
    m_preview->setMaximumHeight(fontMetrics().lineSpacing() * (PreviewLines + 2));
    layout->addWidget(m_preview);
    // Connected before the first row is selected below, so that this selection already fills the
    // preview.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &RecoveryDialog::showPreview);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *recover =
        buttons->addButton(QStringLiteral("&Recover"), QDialogButtonBox::AcceptRole);
    recover->setObjectName(QStringLiteral("RecoverButton"));
    recover->setAccessibleName(QStringLiteral("Recover"));
    recover->setDefault(true);
    QPushButton *discard =
        buttons->addButton(QStringLiteral("&Discard"), QDialogButtonBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("DiscardButton"));
    discard->setAccessibleName(QStringLiteral("Discard"));
    connect(recover, &QPushButton::clicked, this, [this] { done(Recover); });
    // A button with the destructive role triggers neither accepted() nor rejected() of the button
    // box, so its click has to close the dialog itself.
    connect(discard, &QPushButton::clicked, this, [this] { done(Discard); });
    if (m_showHelp) {
        QPushButton *help = buttons->addButton(QDialogButtonBox::Help);
        help->setObjectName(QStringLiteral("HelpButton"));
        help->setAccessibleName(QStringLiteral("Help"));
        // Otherwise Enter would press Help while it has the focus, instead of the default button.
        help->setAutoDefault(false);
        connect(help, &QPushButton::clicked, this, [this] { m_showHelp(); });
    }
    layout->addWidget(buttons);

    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    resize(640, 360);
}

void RecoveryDialog::keyPressEvent(QKeyEvent *event)
{
    // Only F1 without modifiers opens help. Other keys, and F1 when no help function was given, go
    // to QDialog, which handles Enter and Escape.
    if (m_showHelp && event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        m_showHelp();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RecoveryDialog::showPreview()
{
    // With no current item the index is -1 and the preview is emptied.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    m_preview->setPlainText(row < 0 ? QString() : firstLines(m_records[row].text, PreviewLines));
}

void offerRecovery(DocumentList &documents, RecoveryStore &store, QWidget *parent,
                   std::function<void()> showHelp)
{
    const QList<RecoveryStore::Leftover> leftovers = store.leftovers();
    QList<RecoveryStore::Leftover> offered;
    QStringList skipped;
    for (const RecoveryStore::Leftover &leftover : leftovers) {
        if (leftover.record)
            offered << leftover;
        else
            skipped << QStringLiteral("%1: %2").arg(leftover.file, leftover.problem);
    }
    // Shown before the offer, and also when there is nothing to offer. These files are not deleted
    // here.
    if (!skipped.isEmpty()) {
        documents.host().dialogs().messageBox(
            MsgType::Warning,
            QStringLiteral("These recovery files were skipped and kept:\n%1")
                .arg(skipped.join(u'\n')),
            MsgButtons::Ok);
    }
    if (offered.isEmpty())
        return;

    // Built in the order of offered, for display only; the file names stay in offered for the
    // steps after the dialog.
    QList<recovery::Record> records;
    for (const RecoveryStore::Leftover &leftover : offered)
        records << *leftover.record;
    RecoveryDialog dialog(records, std::move(showHelp), parent);
    switch (documents.host().dialogs().execDialog(dialog)) {
    case RecoveryDialog::Recover:
        for (const RecoveryStore::Leftover &leftover : offered)
            guarded(documents.host().dialogs(),
                    [&] { recoverDocument(documents, store, leftover); });
        // The tabs are refreshed once, after the whole loop. Documents are appended, so the last
        // index is the one recovered last: with three open, tab 2.
        documents.DisplayTabs();
        documents.selectFileTab(int(documents.DocList().size()) - 1);
        break;
    case RecoveryDialog::Discard:
        for (const RecoveryStore::Leftover &leftover : offered)
            RecoveryStore::discard(leftover.file);
        break;
    default:
        break; // kept for the next start
    }
}

} // namespace orvex
