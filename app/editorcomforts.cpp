#include "app/editorcomforts.h"

#include "app/tagcloser.h"
#include "editor/memo.h"
#include "tags/completer.h"
#include "tags/markupcase.h"
#include "tags/tagmatch.h"
#include "ui/beep.h"
#include "ui/dialogs.h"

#include <QTextBlock>
#include <QTimer>

namespace orvex {

namespace {

// How far around the caret a matching tag is looked for, in characters.
constexpr int MatchReach = 100000;
// The first look reads this far around the caret, a few lines, enough to
// see that a caret in text is outside any tag; each further one eight times
// as far, up to MatchReach.
constexpr int FirstReach = 256;

// A line longer than this is read character by character for a small part
// of it, instead of copied whole.
constexpr int LongLine = 4096;

// A piece of the document's text around the caret, in Qt positions (breaks
// as U+2029), read without copying the rest.
struct Window
{
    int start = 0;
    int end = 0;
    QString text;
};

// Read line by line, and a long line far longer than its part in the window
// character by character: a text cursor would place itself on the line's
// layout, and a copy of a long line costs a walk over the whole line.
Window textAround(const QTextDocument *doc, int caret, int reach)
{
    Window window;
    window.start = std::max(0, caret - reach);
    window.end = std::min(doc->characterCount() - 1, caret + reach);
    window.text.reserve(window.end - window.start);
    for (QTextBlock block = doc->findBlock(window.start);
         block.isValid() && block.position() < window.end; block = block.next()) {
        const int from = std::max(window.start, block.position());
        const int to = std::min(window.end, block.position() + block.length());
        if (block.length() > LongLine && block.length() > 4 * (to - from)) {
            for (int i = from; i < to; ++i)
                window.text += doc->characterAt(i);
            continue;
        }
        const QString line = block.text() + QChar::ParagraphSeparator;
        window.text += QStringView(line).mid(from - block.position(), to - from);
    }
    return window;
}

// Whether "no tag under the caret" may be only the window's edge: the "<"
// or ">" that decides lies beyond it.
bool tagMayBeCut(const Window &window, int documentLength, int caret)
{
    const QString &text = window.text;
    const bool cutBefore = window.start > 0;
    const bool cutAfter = window.end < documentLength;
    const qsizetype open = text.lastIndexOf(QLatin1Char('<'), caret);
    const qsizetype close = caret > 0 ? text.lastIndexOf(QLatin1Char('>'), caret - 1) : -1;
    if (open < 0 && close < 0)
        return cutBefore;
    if (open > close) // a "<" whose ">" may lie after the window
        return cutAfter && text.indexOf(QLatin1Char('>'), open) < 0;
    // Just after a ">": its "<" may lie before the window.
    return close == caret - 1 && cutBefore && text.lastIndexOf(QLatin1Char('<'), close) < 0;
}

// The tag under the caret and its match, in Qt positions. The text is read
// in growing windows: a caret outside any tag costs a few thousand
// characters, and a match is looked for only as far as it lies.
std::optional<TagPair> tagPairAtCaret(const TMemo &editor)
{
    const QTextDocument *doc = editor.document();
    const int length = doc->characterCount() - 1;
    const int caret = editor.textCursor().position();
    for (int reach = FirstReach;; reach = std::min(MatchReach, reach * 8)) {
        const Window window = textAround(doc, caret, reach);
        const int at = caret - window.start;
        std::optional<TagPair> pair = findMatchingTag(window.text, at);
        const bool whole = window.start == 0 && window.end == length;
        const bool last = reach >= MatchReach || whole;
        if (!pair) {
            if (last || !tagMayBeCut(window, length, at))
                return std::nullopt;
            continue;
        }
        if (!pair->match && !pair->empty && !last)
            continue;
        pair->tag.start += window.start;
        if (pair->match)
            pair->match->start += window.start;
        return pair;
    }
}

QTextEdit::ExtraSelection markOf(TMemo &editor, int start, int length, const QColor &colour)
{
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(editor.document());
    mark.cursor.setPosition(start);
    mark.cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    mark.format.setBackground(colour);
    return mark;
}

// A tint between the editor's background and its selection colour, so the
// text stays readable on it.
QColor markColour(const TMemo &editor)
{
    const QColor base = editor.palette().color(QPalette::Base);
    const QColor highlight = editor.palette().color(QPalette::Highlight);
    auto mix = [](int a, int b) { return (2 * a + b) / 3; };
    return QColor(mix(base.red(), highlight.red()), mix(base.green(), highlight.green()),
                  mix(base.blue(), highlight.blue()));
}

} // namespace

void EditorComforts::attach(TMemo &editor) const
{
    if (editor.colouring() != m_settings.colouring)
        editor.setColouring(m_settings.colouring);
    editor.setLineNumbersShown(m_settings.lineNumbers);
    if (!TagMatchMarker::of(editor))
        new TagMatchMarker(editor);
    if (TagCloser *closer = TagCloser::of(editor); closer && !m_settings.closeTags)
        delete closer;
    else if (!closer && m_settings.closeTags)
        new TagCloser(editor);
    setInsertedTagCase(editor, m_settings.lowerCaseTags ? TagCase::Lower : TagCase::AsWritten);
    Completer *completer = Completer::of(editor);
    if (!completer)
        completer = new Completer(editor);
    completer->setSuggestAsYouType(m_settings.suggestAsYouType);
}

QString EditorComforts::caretText(const TMemo *editor)
{
    if (!editor)
        return {};
    return QStringLiteral("Ln %1, Col %2").arg(editor->caretLine()).arg(editor->caretColumn());
}

bool EditorComforts::goToLine(Dialogs &dialogs, TMemo &editor)
{
    QString answer = QString::number(editor.caretLine());
    if (!dialogs.inputQuery(QStringLiteral("Go to Line"),
                            QStringLiteral("Line number (1 to %1):").arg(editor.blockCount()),
                            answer)) {
        editor.setFocus();
        return false;
    }
    bool isNumber = false;
    const int line = answer.trimmed().toInt(&isNumber);
    if (!isNumber || line < 1) {
        messageBeep(BeepKind::Default);
        editor.setFocus();
        return false;
    }
    const QTextBlock block =
        editor.document()->findBlockByNumber(std::min(line, editor.blockCount()) - 1);
    QTextCursor cursor(block);
    editor.setTextCursor(cursor);
    editor.centerCursor();
    editor.setFocus();
    return true;
}

bool EditorComforts::jumpToMatchingTag(TMemo &editor)
{
    const std::optional<TagPair> pair = tagPairAtCaret(editor);
    if (!pair || !pair->match) {
        messageBeep(BeepKind::Default);
        return false;
    }
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(pair->match->start);
    editor.setTextCursor(cursor);
    editor.ensureCursorVisible();
    if (TagMatchMarker *marker = TagMatchMarker::of(editor))
        marker->markNow();
    return true;
}

// --- the matching-tag marks ----------------------------------------------

TagMatchMarker::TagMatchMarker(TMemo &editor)
    : QObject(&editor), m_editor(editor), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("TagMatchMarker"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &TagMatchMarker::markNow);
    connect(&editor, &QPlainTextEdit::cursorPositionChanged, m_timer, qOverload<>(&QTimer::start));
    // A selection takes the marks away, and an edit can change the tags
    // around a caret that stays (Delete).
    connect(&editor, &QPlainTextEdit::selectionChanged, m_timer, qOverload<>(&QTimer::start));
    connect(editor.document(), &QTextDocument::contentsChanged, m_timer,
            qOverload<>(&QTimer::start));
    // The caret of a page just opened may already stand on a tag.
    m_timer->start();
}

TagMatchMarker *TagMatchMarker::of(TMemo &editor)
{
    return editor.findChild<TagMatchMarker *>(QStringLiteral("TagMatchMarker"),
                                              Qt::FindDirectChildrenOnly);
}

void TagMatchMarker::markNow()
{
    m_timer->stop();
    QList<QTextEdit::ExtraSelection> marks;
    if (!m_editor.textCursor().hasSelection()) {
        if (const std::optional<TagPair> pair = tagPairAtCaret(m_editor)) {
            const QColor colour = markColour(m_editor);
            marks << markOf(m_editor, pair->tag.start, pair->tag.length, colour);
            if (pair->match)
                marks << markOf(m_editor, pair->match->start, pair->match->length, colour);
        }
    }
    const QString layer = QStringLiteral("tag match");
    if (marks.isEmpty() && m_editor.selectionLayer(layer).isEmpty())
        return; // nothing to take away: no repaint
    m_editor.setSelectionLayer(layer, marks);
}

} // namespace orvex
