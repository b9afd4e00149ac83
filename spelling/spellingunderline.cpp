#include "spelling/spellingunderline.h"

#include "editor/htmlhighlighter.h"
#include "editor/htmllexer.h"
#include "editor/memo.h"
#include "spelling/spelling.h"
#include "spelling/textwords.h"

#include <QEvent>
#include <QTextBlock>
#include <QTimer>

namespace orvex::spelling {

namespace {

// A slice never holds up the next key for long.
constexpr qint64 SliceNs = 4'000'000;
// The <html lang> is read from this many first characters.
constexpr int LeadingReach = 4096;
constexpr qsizetype LinesRemembered = 2000;
// Of a line longer than this only the part in view is checked, with this
// many characters on each side.
constexpr int LongLine = 20000;
constexpr int LongLineMargin = 2000;

const char *const ObjectName = "SpellingUnderline";

// Scans a block for the lexer state at its end.
int stateAfter(const QTextBlock &block, int state)
{
    return lineEndState(block.text(), state);
}

} // namespace

SpellingUnderline::SpellingUnderline(TMemo &editor, Spelling &spelling)
    : QObject(&editor), m_editor(editor), m_spelling(spelling), m_timer(new QTimer(this))
{
    setObjectName(QString::fromLatin1(ObjectName));
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &SpellingUnderline::runSlice);
    connect(editor.document(), &QTextDocument::contentsChange, this,
            &SpellingUnderline::onContentsChange);
    // Every move of the view comes with an update request; a jump to a line
    // may move it without a change of the scroll bar's value.
    connect(&editor, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int scrolled) {
        if (scrolled != 0 || m_editor.firstShownBlock().blockNumber() != m_walkedFirst)
            restart();
    });
    connect(&spelling, &Spelling::settingsChanged, this, [this] {
        m_languageKnown = false;
        forgetAndRestart();
    });
    connect(&spelling, &Spelling::checkerReady, this, &SpellingUnderline::forgetAndRestart);
    connect(&spelling, &Spelling::wordsAccepted, this, &SpellingUnderline::forgetAndRestart);
    editor.viewport()->installEventFilter(this);
    m_blockCount = editor.document()->blockCount();
    // The page's dictionary loads on a worker thread while the page is laid
    // out and painted, not after; an empty editor does not know its language.
    if (spelling.settings().checkAsYouType && !editor.document()->isEmpty()) {
        const QString leading = editor.leadingText(LeadingReach);
        spelling.checkerWhenReady(spelling.languageFor(leading), leading);
    }
    restart();
}

SpellingUnderline *SpellingUnderline::of(TMemo &editor)
{
    return editor.findChild<SpellingUnderline *>(QString::fromLatin1(ObjectName),
                                                 Qt::FindDirectChildrenOnly);
}

void SpellingUnderline::restart()
{
    forgetWalk();
    m_editPosted = false;
    m_timer->start();
}

void SpellingUnderline::forgetWalk()
{
    m_walkBlock = -1;
    m_walkedLast = -1;
    m_lineEdit = {};
    m_found.clear();
}

void SpellingUnderline::forgetAndRestart()
{
    m_lines.clear();
    restart();
}

void SpellingUnderline::onContentsChange(int position, int removed, int added)
{
    const QTextDocument *document = m_editor.document();
    const int block = document->findBlock(position).blockNumber();
    if (block >= 0 && size_t(block) + 1 < m_states.size())
        m_states.resize(size_t(block) + 1);
    if (block < 0)
        m_states.clear();
    if (position < LeadingReach)
        m_languageKnown = false;
    const int blockCount = std::exchange(m_blockCount, document->blockCount());
    // A key typed inside a line the last walk read, and nothing else since.
    const bool withinLine =
        blockCount == m_blockCount && document->findBlock(position + added).blockNumber() == block;
    const bool walked = m_walkBlock < 0 && m_walkedLast >= 0 && block >= m_walkedFirst &&
                        block <= m_walkedLast && m_lineEdit.block < 0;
    if (!withinLine || !walked) {
        restart();
        return;
    }
    m_lineEdit = {block, added - removed};
    postEditedLine();
}

// The edited line is read again before the key's repaint, which Qt posts at
// a low priority: a mark that comes or goes shows with the letter, in the
// same paint.
void SpellingUnderline::postEditedLine()
{
    if (std::exchange(m_editPosted, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (std::exchange(m_editPosted, false))
                runSlice();
        },
        Qt::QueuedConnection);
}

bool SpellingUnderline::hasPendingWork() const
{
    return m_timer->isActive() || m_editPosted || m_waitForDictionary;
}

bool SpellingUnderline::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        restart();
    return QObject::eventFilter(watched, event);
}

void SpellingUnderline::finishPending()
{
    m_noDeadline = true;
    for (;;) {
        if (std::exchange(m_editPosted, false)) {
            runSlice();
        } else if (m_timer->isActive()) {
            m_timer->stop();
            runSlice();
        } else if (m_waitForDictionary) {
            m_spelling.checker(m_language);
            m_waitForDictionary = false;
            restart();
        } else {
            break;
        }
    }
    m_noDeadline = false;
}

QList<QTextEdit::ExtraSelection> SpellingUnderline::marks() const
{
    return m_editor.selectionLayer(LayerName);
}

bool SpellingUnderline::timeIsUp(const QElapsedTimer &clock) const
{
    return !m_noDeadline && clock.nsecsElapsed() > SliceNs;
}

// The marks shown follow the edits by themselves, so after most keys the new
// ones are the same and the editor is not repainted for them; a mark that
// stays keeps its cursor (placing a new one measures the line's layout).
void SpellingUnderline::show(const std::vector<std::pair<int, int>> &found)
{
    const QList<QTextEdit::ExtraSelection> shown = m_editor.selectionLayer(LayerName);
    const auto sameAs = [](const QTextEdit::ExtraSelection &mark, std::pair<int, int> span) {
        return mark.cursor.anchor() == span.first && mark.cursor.position() == span.second;
    };
    if (std::equal(found.cbegin(), found.cend(), shown.cbegin(), shown.cend(),
                   [&sameAs](std::pair<int, int> span, const QTextEdit::ExtraSelection &mark) {
                       return sameAs(mark, span);
                   }))
        return;
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    QList<QTextEdit::ExtraSelection> marks;
    marks.reserve(qsizetype(found.size()));
    auto old = shown.cbegin();
    for (const auto &span : found) {
        while (old != shown.cend() && old->cursor.anchor() < span.first)
            ++old;
        if (old != shown.cend() && sameAs(*old, span)) {
            marks << *old;
            continue;
        }
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_editor.document());
        mark.cursor.setPosition(span.first);
        mark.cursor.setPosition(span.second, QTextCursor::KeepAnchor);
        mark.format = format;
        marks << mark;
    }
    m_editor.setUnderlineLayer(LayerName, marks);
}

void SpellingUnderline::runSlice()
{
    QElapsedTimer clock;
    clock.start();
    m_waitForDictionary = false;
    if (!m_spelling.settings().checkAsYouType) {
        show({});
        return;
    }
    if (!m_languageKnown) {
        const QString language = m_spelling.languageFor(m_editor.leadingText(LeadingReach));
        if (language != m_language) {
            m_lines.clear();
            forgetWalk();
        }
        m_language = language;
        m_languageKnown = true;
    }
    if (!m_spelling.checkerWhenReady(m_language)) {
        // Still loading (checkerReady follows), or no dictionary to check with.
        m_waitForDictionary = m_spelling.problem(m_language).isEmpty();
        show({});
        return;
    }
    if (m_lineEdit.block >= 0) {
        if (markEditedLine(*m_spelling.checkerWhenReady(m_language)) && !m_undecided) {
            show(m_found);
            m_longestSliceNs = std::max(m_longestSliceNs, clock.nsecsElapsed());
            return;
        }
        forgetWalk();
    }
    const int first = m_editor.firstShownBlock().blockNumber();
    if (first < 0 || !stateKnownBefore(first, clock) || !walkShownLines(clock)) {
        m_longestSliceNs = std::max(m_longestSliceNs, clock.nsecsElapsed());
        m_timer->start();
        return;
    }
    if (std::exchange(m_undecided, false)) {
        // checkerReady follows, and the walk is made again.
        m_spelling.completeChecker(m_language);
        m_waitForDictionary = true;
    }
    show(m_found);
    m_longestSliceNs = std::max(m_longestSliceNs, clock.nsecsElapsed());
}

// The lexer's state at the start of a block: the colouring's, which has it
// for the shown lines, or else learnt here; false when the slice's time ran
// out first.
bool SpellingUnderline::stateKnownBefore(int block, const QElapsedTimer &clock)
{
    if (m_walkBlock >= 0)
        return true; // the walk under way knows its state
    HtmlHighlighter *colouring = m_editor.highlighter();
    if (colouring && colouring->isAttached()) {
        m_firstState = block == 0 ? -1 : colouring->lineEndState(block - 1);
        return true;
    }
    if (!extendStates(block, clock))
        return false;
    m_firstState = m_states[size_t(block)];
    return true;
}

// Learns the lexer's state at the start of each block up to untilBlock;
// false when the slice's time ran out first.
bool SpellingUnderline::extendStates(int untilBlock, const QElapsedTimer &clock)
{
    if (m_states.empty())
        m_states.push_back(-1);
    if (m_states.size() > size_t(untilBlock))
        return true;
    QTextBlock block = m_editor.document()->findBlockByNumber(int(m_states.size()) - 1);
    int state = m_states.back();
    while (block.isValid() && m_states.size() <= size_t(untilBlock)) {
        state = stateAfter(block, state);
        m_states.push_back(state);
        block = block.next();
        if ((m_states.size() & 63) == 0 && timeIsUp(clock))
            return m_states.size() > size_t(untilBlock);
    }
    return true;
}

// A line's misspelled words, remembered for the lines lately shown: after a
// key only the line typed in is read again.
const SpellingUnderline::LineMarks &SpellingUnderline::lineMarks(const QString &text, int state,
                                                                 Checker &checker)
{
    const auto key = std::pair{state, text};
    if (const auto found = m_lines.constFind(key); found != m_lines.cend())
        return found.value();
    if (m_lines.size() >= LinesRemembered)
        m_lines.clear();
    thread_local std::vector<TextWord> words;
    words.clear();
    LineMarks line;
    line.endState = scanTextWords(text, state, words);
    bool decided = true;
    for (const TextWord &word : words) {
        const std::optional<bool> misspelled =
            m_noDeadline ? checker.isMisspelled(word.word) : checker.verdictIfKnown(word.word);
        decided = decided && misspelled.has_value();
        if (misspelled.value_or(false))
            line.misspelled.push_back({word.start, word.length});
    }
    if (!decided) {
        // Some word waits for Hunspell: the line is read again once it is loaded.
        m_undecided = true;
        m_undecidedLine = std::move(line);
        return m_undecidedLine;
    }
    return m_lines.insert(key, line).value();
}

// Checks the words of the shown lines, from where the last slice stopped;
// false when the slice's time ran out first.
// Adds the marks of a line's words found from `offset` in the line on, and
// returns the state the words' scan ended in.
int SpellingUnderline::markLine(const QTextBlock &block, int offset, const LineMarks &line,
                                int cutAt)
{
    const int at = block.position() + offset;
    for (const auto &[start, length] : line.misspelled) {
        // A word that runs to where the reading was cut may go on.
        if (offset + start + length == cutAt)
            continue;
        m_found.emplace_back(at + start, at + start + length);
    }
    return line.endState;
}

// A long line (a page on one line) is read only where it shows: from a
// place before it where the lexer can start again to a margin after it.
int SpellingUnderline::markShownPart(const QTextBlock &block, const QString &text, int state,
                                     Checker &checker)
{
    const int length = int(text.size());
    auto [from, to] = m_editor.shownPartOf(block);
    if (from == 0 && to == length)
        to = std::min(length, LongLine); // not laid out yet: its start shows
    from = std::max(0, from - LongLineMargin);
    to = std::min(length, to + LongLineMargin);
    const ScanPoint start = restartPointBefore(text, state, from);
    const QStringView rest = QStringView(text).sliced(start.position);
    const LineMarks &part =
        lineMarks(rest.first(to - start.position).toString(), start.state, checker);
    markLine(block, start.position, part, to < length ? to : -1);
    return lineEndState(rest, start.state);
}

// After a key inside a line, while the view has not moved, that line alone
// is read again, unless its end state changed (a "<" typed starts a tag that
// runs on into the lines below); false when the whole walk is needed.
bool SpellingUnderline::markEditedLine(Checker &checker)
{
    const LineEdit edit = std::exchange(m_lineEdit, {});
    const QTextBlock block = m_editor.document()->findBlockByNumber(edit.block);
    const size_t index = size_t(edit.block - m_walkedFirst);
    // A line that took more or fewer rows moved the lines below it.
    if (!block.isValid() || index + 1 >= m_walkStates.size() ||
        block.lineCount() != m_walkRows[index] ||
        m_editor.firstShownBlock().blockNumber() != m_walkedFirst)
        return false;
    const QString text = block.text();
    if (text.size() > LongLine)
        return false;
    const LineMarks &line = lineMarks(text, m_walkStates[index], checker);
    if (line.endState != m_walkStates[index + 1])
        return false;
    // The marks after the line moved with the edit.
    const int start = block.position();
    const int oldEnd = start + block.length() - edit.delta;
    std::vector<std::pair<int, int>> before;
    before.swap(m_found);
    auto mark = before.cbegin();
    for (; mark != before.cend() && mark->first < start; ++mark)
        m_found.push_back(*mark);
    markLine(block, 0, line);
    for (; mark != before.cend(); ++mark) {
        if (mark->first >= oldEnd)
            m_found.emplace_back(mark->first + edit.delta, mark->second + edit.delta);
    }
    return true;
}

bool SpellingUnderline::walkShownLines(const QElapsedTimer &clock)
{
    Checker *checker = m_spelling.checkerWhenReady(m_language);
    // One line more: the one below may be half in view once laid out.
    const int last = m_editor.lastShownBlock().blockNumber() + 1;
    if (m_walkBlock < 0) {
        m_walkBlock = m_editor.firstShownBlock().blockNumber();
        m_walkedFirst = m_walkBlock;
        m_walkState = m_firstState;
        m_walkStates.clear();
        m_walkRows.clear();
        m_found.clear();
    }
    QTextBlock block = m_editor.document()->findBlockByNumber(m_walkBlock);
    while (block.isValid() && block.blockNumber() <= last) {
        const QString text = block.text();
        m_walkStates.push_back(m_walkState);
        m_walkRows.push_back(block.lineCount());
        const int endState = text.size() > LongLine
                                 ? markShownPart(block, text, m_walkState, *checker)
                                 : markLine(block, 0, lineMarks(text, m_walkState, *checker));
        if (size_t(block.blockNumber()) + 1 == m_states.size())
            m_states.push_back(endState);
        m_walkState = endState;
        block = block.next();
        m_walkBlock = block.blockNumber();
        if (timeIsUp(clock) && block.isValid() && block.blockNumber() <= last)
            return false;
    }
    m_walkStates.push_back(m_walkState);
    m_walkedLast = last;
    m_walkBlock = -1;
    return true;
}

} // namespace orvex::spelling
