#include "tags/completer.h"

#include "editor/memo.h"
#include "tags/edits.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>

namespace orvex {

namespace {

// How far before the caret the markup is read: far enough to find the
// elements still open in a long page, quick enough for every key. A text
// with no "<" at all (the caret after a value of a megabyte) is read again
// eight times as far, up to the last reach.
constexpr int ContextReach = 100000;
constexpr int LastContextReach = 64 * ContextReach;
// The page's first characters, which hold its first tag.
constexpr int PageStartReach = 4096;
constexpr int VisibleRows = 8;

bool isCtrlSpace(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier);
}

bool suggestsAfter(const QString &typed)
{
    static const QString Triggers = QStringLiteral("</& =\"'");
    return typed.size() == 1 && Triggers.contains(typed.front());
}

} // namespace

Completer::Completer(TMemo &editor) : QObject(&editor), m_editor(editor)
{
    setObjectName(QStringLiteral("Completer"));
    m_list = new QListWidget(editor.viewport());
    m_list->setObjectName(QStringLiteral("CompletionList"));
    m_list->setAccessibleName(QStringLiteral("Completions"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->hide();
    connect(m_list, &QListWidget::itemClicked, this, [this] { take(); });
    connect(&editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_busy && isOpen())
            refilter();
    });
    // The list stays beside the caret while the text scrolls.
    for (const QScrollBar *bar : {editor.verticalScrollBar(), editor.horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (isOpen())
                placeAtCaret();
        });
    }
    editor.installEventFilter(this);
}

Completer *Completer::of(TMemo &editor)
{
    return editor.findChild<Completer *>(QStringLiteral("Completer"), Qt::FindDirectChildrenOnly);
}

Completion Completer::completionAtCaret(const TMemo &editor)
{
    const QTextCursor cursor = editor.textCursor();
    if (cursor.hasSelection())
        return {};
    const int caret = cursor.position();
    QString before = textBefore(editor, caret, ContextReach);
    for (int reach = ContextReach; reach < LastContextReach && before.size() == reach &&
                                   !before.contains(QLatin1Char('<'));) {
        reach *= 8;
        before = textBefore(editor, caret, reach);
    }
    const QString pageStart = editor.leadingText(PageStartReach);
    return completionAt({before, pageStart, insertedTagCase(editor)});
}

bool Completer::isOpen() const
{
    return !m_list->isHidden();
}

bool Completer::open()
{
    return show(completionAtCaret(m_editor));
}

void Completer::close()
{
    m_list->hide();
    m_completion = {};
}

bool Completer::show(const Completion &completion)
{
    if (completion.kind == CompletionKind::None || completion.choices.isEmpty()) {
        close();
        return false;
    }
    const QString current = m_list->currentItem() ? m_list->currentItem()->text() : QString();
    m_completion = completion;
    m_list->clear();
    m_list->addItems(completion.choices);
    markObsolete();
    const qsizetype kept = completion.choices.indexOf(current);
    m_list->setCurrentRow(kept >= 0 ? int(kept) : 0);
    placeAtCaret();
    m_list->show();
    m_list->raise();
    return true;
}

// An element HTML no longer has is in italics, and says so to the tooltip
// and the screen reader.
void Completer::markObsolete()
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        if (!isObsoleteChoice(m_completion, item->text()))
            continue;
        QFont font = m_list->font();
        font.setItalic(true);
        item->setFont(font);
        item->setToolTip(QStringLiteral("Obsolete in HTML"));
        item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("obsolete"));
    }
}

void Completer::refilter()
{
    show(completionAtCaret(m_editor));
}

// Below the caret's line, or above it when the list would leave the view.
void Completer::placeAtCaret()
{
    const QRect caret = m_editor.cursorRect();
    const int rowHeight = std::max(1, m_list->sizeHintForRow(0));
    const int rows = std::min<int>(VisibleRows, int(m_completion.choices.size()));
    const int frame = 2 * m_list->frameWidth();
    const int width = std::max(160, m_list->sizeHintForColumn(0) + frame +
                                        m_list->verticalScrollBar()->sizeHint().width());
    const QSize size(width, rows * rowHeight + frame);
    const QRect view = m_editor.viewport()->rect();
    int top = caret.bottom() + 1;
    if (top + size.height() > view.bottom() && caret.top() - size.height() >= 0)
        top = caret.top() - size.height();
    const int left = std::clamp(caret.left(), 0, std::max(0, view.width() - size.width()));
    m_list->setGeometry(QRect(QPoint(left, top), size));
}

void Completer::take()
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!isOpen() || !item)
        return;
    const Completion completion = m_completion;
    const CompletionText taken = completionText(completion, item->text());
    // The prefix is a name or a word of a value, never a line break, so its
    // length is the same in the editor's positions.
    const int start = m_editor.selStart() - int(completion.prefix.size());
    m_busy = true;
    applyEdit(m_editor, {start, int(completion.prefix.size()), taken.text});
    m_editor.setSelStart(start + taken.caret);
    m_busy = false;
    close();
    // With suggestions on, an attribute's values follow it.
    if (m_suggestAsYouType && completion.kind == CompletionKind::Attribute)
        open();
}

bool Completer::handleKey(QKeyEvent *key)
{
    if (isCtrlSpace(key)) {
        if (!m_editor.isReadOnly())
            open();
        return true;
    }
    if (!isOpen())
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QCoreApplication::sendEvent(m_list, key);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        take();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

// The editor types the key as ever; the list follows it.
void Completer::typeAndSuggest(QKeyEvent *key)
{
    m_busy = true;
    QCoreApplication::sendEvent(&m_editor, key);
    m_busy = false;
    if (isOpen())
        refilter();
    else
        open();
}

bool Completer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_editor || m_busy)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The list's keys and Ctrl+Space go to the editor, not to a menu.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool listKey =
            isOpen() && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
                         key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab);
        if (isCtrlSpace(key) || listKey) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (handleKey(key))
            return true;
        if (m_suggestAsYouType && !isOpen() && suggestsAfter(key->text()) &&
            !m_editor.isReadOnly()) {
            typeAndSuggest(key);
            return true;
        }
        return false;
    }
    case QEvent::FocusOut:
    case QEvent::Hide:
        close();
        return false;
    default:
        return false;
    }
}

} // namespace orvex
