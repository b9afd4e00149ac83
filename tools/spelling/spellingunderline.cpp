/*
 * Underlines the misspelled words in the lines an editor shows, working in short slices run from a
 * zero-interval timer. Edits, scrolling, resizing and spelling changes lead to restart(), which
 * drops the walk in progress and arms the timer. runSlice() then settles the language, gets a
 * checker, learns the lexer states down to the first shown block and checks the shown blocks. A
 * slice that runs out of time arms the timer again, and the next goes on from m_states and
 * m_walkBlock. The marks reach the editor in one piece when the walk is done.
 */
#include "tools/spelling/spellingunderline.h"

#include "platform/htmllexer.h"
#include "platform/memo.h"
#include "tools/spelling/spelling.h"
#include "tools/spelling/textwords.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

namespace orvex::spelling {

namespace {

// A slice never holds up the next key for long.
constexpr qint64 SliceNs = 4'000'000;
// The <html lang> is read from this many first characters.
constexpr int LeadingReach = 4096;

// of() looks for this name among the editor's direct children.
const char *const ObjectName = "SpellingUnderline";

// Scans a block for the lexer state at its end.
int stateAfter(const QTextBlock &block, int state)
{
    // The spans are thrown away, as just the returned state matters here; keeping the vector
    // between calls spares an allocation per block.
    thread_local std::vector<RoleSpan> spans;
    spans.clear();
    return scanHtmlLine(block.text(), state, spans);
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
    connect(editor.verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SpellingUnderline::restart);
    connect(&spelling, &Spelling::settingsChanged, this, [this] {
        // New settings may lead to another language, so the next slice asks for it again.
        m_languageKnown = false;
        restart();
    });
    connect(&spelling, &Spelling::checkerReady, this, &SpellingUnderline::restart);
    connect(&spelling, &Spelling::wordsAccepted, this, &SpellingUnderline::restart);
    editor.viewport()->installEventFilter(this);
    restart();
}

SpellingUnderline *SpellingUnderline::of(TMemo &editor)
{
    return editor.findChild<SpellingUnderline *>(QString::fromLatin1(ObjectName),
                                                 Qt::FindDirectChildrenOnly);
}

void SpellingUnderline::restart()
{
    // A block of -1 makes walkShownLines() begin again at the first shown block. m_states is kept,
    // since scrolling or resizing leaves the text as it was.
    m_walkBlock = -1;
    m_found.clear();
    m_timer->start();
}

void SpellingUnderline::onContentsChange(int position, int, int)
{
    const int block = m_editor.document()->findBlock(position).blockNumber();
    // Entry n is the lexer state at the start of block n, so an edit in block n leaves entries 0
    // to n true and the later ones in doubt: an edit in block 3 cuts the list to 4 entries.
    if (block >= 0 && size_t(block) + 1 < m_states.size())
        m_states.resize(size_t(block) + 1);
    if (block < 0)
        m_states.clear();
    // languageFor() is given no text beyond LeadingReach, so an edit that begins further down
    // cannot change what it reads.
    if (position < LeadingReach)
        m_languageKnown = false;
    restart();
}

bool SpellingUnderline::hasPendingWork() const
{
    return m_timer->isActive() || m_waitForDictionary;
}

bool SpellingUnderline::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        restart();
    return QObject::eventFilter(watched, event);
}

// Runs the slices at once instead of from the event loop, with m_noDeadline keeping timeIsUp()
// false. The loop goes round again after a dictionary was asked for, and ends when neither the
// timer nor a dictionary is outstanding.
void SpellingUnderline::finishPending()
{
    m_noDeadline = true;
    for (;;) {
        if (m_timer->isActive()) {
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

void SpellingUnderline::show(const QList<QTextEdit::ExtraSelection> &marks)
{
    m_editor.setSelectionLayer(LayerName, marks);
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
        m_language = m_spelling.languageFor(m_editor.leadingText(LeadingReach));
        m_languageKnown = true;
    }
    if (!m_spelling.checkerWhenReady(m_language)) {
        // Still loading (checkerReady follows), or no dictionary to check with.
        m_waitForDictionary = m_spelling.problem(m_language).isEmpty();
        show({});
        return;
    }
    const int first = m_editor.firstShownBlock().blockNumber();
    // Both steps share the one clock, so time spent on states is taken from the walk. What they
    // stored so far stays for the next slice.
    if (first < 0 || !extendStates(first, clock) || !walkShownLines(clock)) {
        m_timer->start();
        return;
    }
    show(m_found);
}

// Learns the lexer's state at the start of each block up to untilBlock;
// false when the slice's time ran out first.
bool SpellingUnderline::extendStates(int untilBlock, const QElapsedTimer &clock)
{
    // Nothing comes before the first block, so its state is the start value -1.
    if (m_states.empty())
        m_states.push_back(-1);
    if (m_states.size() > size_t(untilBlock))
        return true;
    // The last entry belongs to the block to scan next: with 5 entries, block 4 is scanned and its
    // end state becomes entry 5.
    QTextBlock block = m_editor.document()->findBlockByNumber(int(m_states.size()) - 1);
    int state = m_states.back();
    while (block.isValid() && m_states.size() <= size_t(untilBlock)) {
        state = stateAfter(block, state);
        m_states.push_back(state);
        block = block.next();
        // The clock is read when the count is a multiple of 64, not after each block. The entry
        // just added may be the wanted one, and that still counts as done.
        if ((m_states.size() & 63) == 0 && timeIsUp(clock))
            return m_states.size() > size_t(untilBlock);
    }
    return true;
}

// Checks the words of the shown lines, from where the last slice stopped;
// false when the slice's time ran out first.
bool SpellingUnderline::walkShownLines(const QElapsedTimer &clock)
{
    Checker *checker = m_spelling.checkerWhenReady(m_language);
    // One line more: the one below may be half in view once laid out.
    const int last = m_editor.lastShownBlock().blockNumber() + 1;
    // A negative block means a new walk; otherwise m_walkState and m_found go on from the last
    // slice. extendStates() has to run first, as it fills the entry read here.
    if (m_walkBlock < 0) {
        m_walkBlock = m_editor.firstShownBlock().blockNumber();
        m_walkState = m_states[size_t(m_walkBlock)];
        m_found.clear();
    }
    QTextBlock block = m_editor.document()->findBlockByNumber(m_walkBlock);
    std::vector<TextWord> words;
    while (block.isValid() && block.blockNumber() <= last) {
        words.clear();
        const int endState = scanTextWords(block.text(), m_walkState, words);
        for (const TextWord &word : words) {
            if (!checker->isMisspelled(word.word))
                continue;
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(block);
            // word.start counts from the block's start, the cursor from the document's: in a block
            // at 120, a word at 5 of length 4 is marked from 125 to 129.
            mark.cursor.setPosition(block.position() + word.start);
            mark.cursor.setPosition(block.position() + word.start + word.length,
                                    QTextCursor::KeepAnchor);
            mark.format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
            mark.format.setUnderlineColor(Qt::red);
            m_found << mark;
        }
        // The scan gives the state after this block anyway, so it is stored when that is the next
        // entry lacking, and scrolling down later has less to learn.
        if (size_t(block.blockNumber()) + 1 == m_states.size())
            m_states.push_back(endState);
        m_walkState = endState;
        block = block.next();
        m_walkBlock = block.blockNumber();
        // Tested after a whole block, so each slice gets at least one block further.
        if (timeIsUp(clock))
            return !block.isValid() || block.blockNumber() > last;
    }
    m_walkBlock = -1;
    return true;
}

} // namespace orvex::spelling
