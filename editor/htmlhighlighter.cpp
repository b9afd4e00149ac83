#include "editor/htmlhighlighter.h"

#include "editor/editorlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orvex {

namespace {

// A line's user state: the packed lexer state it ends in, the one it starts
// in, and the generation of its colours (0: none current); -1 when unknown.
constexpr int StateBits = PackedStateBits;
constexpr int StateMask = (1 << StateBits) - 1;
constexpr int GenerationShift = 2 * StateBits;
constexpr int GenerationCount = 1 << (31 - GenerationShift);

int endStateOf(int stored)
{
    return stored & StateMask;
}

int startStateOf(int stored)
{
    return (stored >> StateBits) & StateMask;
}

int generationOf(int stored)
{
    return stored >> GenerationShift;
}

int lineRecord(int startState, int endState, int generation)
{
    return endState | (startState << StateBits) | (generation << GenerationShift);
}

// An edit of more lines than this leaves them to the colouring of what
// shows, at the next turn of the event loop.
constexpr int LargeEdit = 1000;
// Lines longer than this are coloured only around what shows, this many
// characters at least.
constexpr int LongLine = 20000;
constexpr int LongLineStretch = 20000;
// A walk of the states over this many characters reads the page's text in
// one copy when it covers a good part of the page.
constexpr int LongWalk = 1 << 20;

// Checkpoints of the lexer's state inside a long line are this far apart,
// so that an edit there is read from the one before it, not from the
// line's start. A scan reads this much more of the line than it needs at
// least, so that it seldom has to read again.
constexpr int CheckpointSpacing = 4096;
constexpr int ReadAhead = 4096;
// A checkpoint depends on the characters up to this far after it.
constexpr int LookAhead = 16;

// What the editor keeps for its subclasses: which lines show, and where.
struct EditorView : QPlainTextEdit
{
    static QTextBlock firstVisible(const QPlainTextEdit *editor)
    {
        return (editor->*(&EditorView::firstVisibleBlock))();
    }
    static qreal contentOffsetY(const QPlainTextEdit *editor)
    {
        return (editor->*(&EditorView::contentOffset))().y();
    }
    static QRectF geometry(const QPlainTextEdit *editor, const QTextBlock &block)
    {
        return (editor->*(&EditorView::blockBoundingGeometry))(block).translated(
            (editor->*(&EditorView::contentOffset))());
    }
};

int lengthOf(const QTextBlock &block)
{
    return block.length() - 1;
}

bool isLaidOut(const QTextBlock &block)
{
    return block.layout() && block.layout()->lineCount() > 0;
}

double linearChannel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &color)
{
    return 0.2126 * linearChannel(color.redF()) + 0.7152 * linearChannel(color.greenF()) +
           0.0722 * linearChannel(color.blueF());
}

} // namespace

// What a long line keeps: the stretch that holds colours, and checkpoints
// of the lexer's state inside it, found from `startState`. The first
// `verified` checkpoints hold for the line as it is; after an edit, those
// behind it still held before it, and hold again from where a new scan
// meets one of them with the same state (the text after it is the same).
struct LongLineRecord : QTextBlockUserData
{
    int from = 0; // the coloured stretch
    int to = 0;
    int startState = -1;
    std::vector<ScanPoint> points;
    size_t verified = 0;
    int endState = -1;
    bool endKnown = false; // endState holds once every checkpoint does

    void forget(int newStartState = -1)
    {
        startState = newStartState;
        points.clear();
        verified = 0;
        endKnown = false;
    }

    // The last checkpoint known to hold at or before `position`.
    ScanPoint pointBefore(int position) const
    {
        ScanPoint point{0, startState};
        for (size_t k = 0; k < verified && points[k].position <= position; ++k)
            point = points[k];
        return point;
    }

    // The characters [at, at + removed) became `added` others.
    void noteEdit(int at, int removed, int added)
    {
        std::vector<ScanPoint> kept;
        for (size_t k = 0; k < verified && points[k].position + LookAhead <= at; ++k)
            kept.push_back(points[k]);
        const size_t before = kept.size();
        for (const ScanPoint &point : points) {
            if (point.position >= at + removed)
                kept.push_back({point.position + added - removed, point.state});
        }
        points = std::move(kept);
        verified = before;
        endKnown = false;
    }
};

static LongLineRecord *longLineOf(const QTextBlock &block)
{
    return static_cast<LongLineRecord *>(block.userData());
}

// Reads parts of a long line where they lie in the document, instead of
// copying the whole line. A cursor reads them; outside the report of an
// edit it would lay the line out first if it is not, and then the line is
// copied whole instead.
class LineReader
{
public:
    LineReader(const QTextBlock &block, bool inPlace)
        : m_block(block), m_length(lengthOf(block)), m_inPlace(inPlace)
    {
    }

    // The line from `from` on, `length` characters at least where it has
    // them.
    LinePart part(int from, int length)
    {
        if (!m_inPlace) {
            if (m_text.isNull())
                m_text = m_block.text();
            return {QStringView(m_text).sliced(from), from, true};
        }
        const int to = int(std::min<qint64>(m_length, qint64(from) + length + ReadAhead));
        if (from < m_from || to > m_from + int(m_text.size())) {
            QTextCursor cursor(m_block);
            cursor.setPosition(m_block.position() + from);
            cursor.setPosition(m_block.position() + to, QTextCursor::KeepAnchor);
            m_text = cursor.selectedText();
            m_from = from;
        }
        const int end = m_from + int(m_text.size());
        return {QStringView(m_text).sliced(from - m_from), from, end == m_length};
    }

    // The first step at or after `until`, following the state alone.
    ScanPoint scanStates(ScanPoint from, int until)
    {
        for (int length = until - from.position;; length *= 2) {
            if (const auto point = scanLineStates(part(from.position, length), from, until))
                return *point;
        }
    }

    // The colours of [keepFrom, keepTo), scanned from the step `from` to
    // the first step at or after `until`.
    ScanPoint scanColours(ScanPoint from, int keepFrom, int keepTo, int until,
                          std::vector<RoleSpan> &spans)
    {
        for (int length = until - from.position;; length *= 2) {
            const LinePart text = part(from.position, length);
            if (const auto point = scanHtmlLineFrom(text, from, keepFrom, keepTo, until, spans))
                return *point;
        }
    }

private:
    QTextBlock m_block;
    int m_length;
    bool m_inPlace;
    QString m_text;
    int m_from = 0;
};

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::array<QColor, HtmlRoleCount> htmlRoleColours(const QColor &background)
{
    struct Hue
    {
        int hue;
        int saturation;
    };
    // Text keeps the editor's own font colour; the entry is not used.
    static constexpr Hue hues[HtmlRoleCount] = {
        {0, 0},     {225, 200}, {20, 200},  {130, 200},
        {300, 170}, {0, 0},     {185, 200}, {40, 150}, // the rest of scripts and styles
        {30, 40},                                      // their comments, greyish as the page's own
        {100, 220},                                    // strings
        {160, 220},                                    // template literals
        {340, 200},                                    // numbers
        {250, 220},                                    // keywords
        {0, 220},                                      // regular expressions
        {280, 200},                                    // at-rules
        {210, 230},                                    // selectors
        {10, 190},                                     // properties
        {60, 200},                                     // values
        {0, 255},                                      // !important
    };
    // A dark background gets light colours and a light one dark colours:
    // whichever of black and white stands out more shows the direction.
    const bool darkBackground =
        contrastRatio(background, Qt::white) > contrastRatio(background, Qt::black);
    std::array<QColor, HtmlRoleCount> colours;
    for (int role = 0; role < HtmlRoleCount; ++role) {
        int lightness = darkBackground ? 190 : 90;
        QColor colour = QColor::fromHsl(hues[role].hue, hues[role].saturation, lightness);
        while (contrastRatio(colour, background) < 4.5 && lightness > 0 && lightness < 255) {
            lightness = std::clamp(lightness + (darkBackground ? 8 : -8), 0, 255);
            colour = QColor::fromHsl(hues[role].hue, hues[role].saturation, lightness);
        }
        colours[role] = colour;
    }
    return colours;
}

// --- the highlighter --------------------------------------------------------

HtmlHighlighter::HtmlHighlighter(QPlainTextEdit *editor)
    : QObject(editor), m_editor(editor), m_colourTimer(new QTimer(this))
{
    m_colourTimer->setSingleShot(true);
    m_colourTimer->setInterval(0);
    connect(m_colourTimer, &QTimer::timeout, this, [this] {
        // The event loop runs: no edit block is open any more.
        if (isAttached())
            m_reportedRevision = m_document->revision();
        colourShownLines();
    });
    editor->installEventFilter(this);
}

HtmlHighlighter::~HtmlHighlighter()
{
    detach();
}

void HtmlHighlighter::attach()
{
    if (isAttached())
        return;
    m_document = m_editor->document();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        block.setUserState(-1);
    m_knownUntil = 0;
    m_blockCount = m_document->blockCount();
    m_reportedRevision = m_document->revision();
    m_shown = {};
    updateFormats();
    nextGeneration();
    connect(m_document, &QTextDocument::contentsChange, this, &HtmlHighlighter::onContentsChange);
    connect(m_editor, &QPlainTextEdit::updateRequest, this, &HtmlHighlighter::onUpdateRequest);
    colourShownLines();
}

void HtmlHighlighter::detach()
{
    if (!isAttached()) {
        m_document = nullptr;
        return;
    }
    m_colourTimer->stop();
    disconnect(m_document, &QTextDocument::contentsChange, this,
               &HtmlHighlighter::onContentsChange);
    disconnect(m_editor, &QPlainTextEdit::updateRequest, this, &HtmlHighlighter::onUpdateRequest);
    clearColours();
    m_document = nullptr;
}

// Only lines once shown hold colours; a line whose layout holds none is
// passed over without being laid out.
void HtmlHighlighter::clearColours()
{
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        block.setUserState(-1);
        block.setUserData(nullptr);
        QTextLayout *layout = block.layout();
        if (!layout || layout->formats().isEmpty())
            continue;
        layout->clearFormats();
        m_document->markContentsDirty(block.position(), lengthOf(block));
    }
}

bool HtmlHighlighter::hasPendingLines() const
{
    return m_colourTimer->isActive();
}

void HtmlHighlighter::finishPending()
{
    colourShownLines();
}

void HtmlHighlighter::updateFormats()
{
    m_background = m_editor->palette().color(QPalette::Base);
    const auto colours = htmlRoleColours(m_background);
    for (int role = 0; role < HtmlRoleCount; ++role) {
        QTextCharFormat format;
        if (HtmlRole(role) != HtmlRole::Text)
            format.setForeground(colours[role]);
        if (HtmlRole(role) == HtmlRole::Comment || HtmlRole(role) == HtmlRole::CodeComment)
            format.setFontItalic(true);
        m_formats[role] = format;
    }
}

// Colours of an older generation no longer count. After the last
// generation every line's record is cleared, so none is taken for current.
void HtmlHighlighter::nextGeneration()
{
    if (++m_generation < GenerationCount)
        return;
    m_generation = 1;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const int stored = block.userState();
        if (stored != -1)
            block.setUserState(lineRecord(startStateOf(stored), endStateOf(stored), 0));
    }
}

int HtmlHighlighter::lineEndState(int blockNumber)
{
    if (!isAttached())
        return -1;
    const QTextBlock block = m_document->findBlockByNumber(blockNumber);
    if (!block.isValid())
        return -1;
    const int before = stateBefore(block, blockNumber);
    const int stored = block.userState();
    if (stored != -1 && startStateOf(stored) == before)
        return endStateOf(stored);
    QTextBlock line = block;
    const int end = orvex::lineEndState(line.text(), before);
    line.setUserState(lineRecord(before, end, 0));
    return end;
}

// Carries the states down from the last line known to be right. A line
// whose recorded start state is the one arriving keeps its record (its text
// is unchanged since it was read: an edit clears the record of every line
// it changes); any other line is read again, without colours. A walk over
// much of the page reads its text in one copy, not line by line.
int HtmlHighlighter::stateBefore(const QTextBlock &block, int blockNumber)
{
    if (blockNumber == 0)
        return 0;
    if (blockNumber <= m_knownUntil)
        return endStateOf(block.previous().userState());
    QTextBlock line = m_document->findBlockByNumber(m_knownUntil);
    int state = m_knownUntil == 0 ? 0 : endStateOf(line.previous().userState());
    const int walked = block.position() - line.position();
    QString page;
    qsizetype offset = -1;
    if (walked >= LongWalk && walked >= m_document->characterCount() / 4) {
        page = m_document->toRawText();
        offset = line.position();
    }
    for (int number = m_knownUntil; line.isValid() && number < blockNumber; ++number) {
        const int stored = line.userState();
        if (stored != -1 && startStateOf(stored) == state) {
            state = endStateOf(stored);
        } else {
            const int start = state;
            state = offset >= 0
                        ? orvex::lineEndState(QStringView(page).mid(offset, lengthOf(line)), start)
                        : orvex::lineEndState(line.text(), start);
            line.setUserState(lineRecord(start, state, 0));
        }
        if (offset >= 0)
            offset += line.length();
        line = line.next();
    }
    m_knownUntil = blockNumber;
    return state;
}

HtmlHighlighter::ShownLines HtmlHighlighter::shownLines() const
{
    QTextBlock block = EditorView::firstVisible(m_editor);
    if (!block.isValid())
        return {};
    const int firstVisible = block.blockNumber();
    const int height = m_editor->viewport()->height();
    int number = firstVisible;
    int lastVisible = number;
    for (qreal top = EditorView::geometry(m_editor, block).top(); block.isValid() && top <= height;
         block = block.next(), ++number) {
        lastVisible = number;
        // A long line fills the screen; it is not laid out here only to
        // find what comes after it.
        if (lengthOf(block) > LongLine && !isLaidOut(block))
            break;
        if (block.isVisible())
            top += EditorView::geometry(m_editor, block).height();
    }
    const int screen = lastVisible - firstVisible + 1;
    ShownLines shown;
    shown.first = std::max(0, firstVisible - screen);
    shown.last = std::min(m_document->blockCount() - 1, lastVisible + screen);
    shown.firstVisible = firstVisible;
    shown.lastVisible = lastVisible;
    return shown;
}

// The part of a long line that shows, in the line's own positions.
HtmlHighlighter::Stretch HtmlHighlighter::shownStretch(const QTextBlock &block,
                                                       int blockNumber) const
{
    const int length = lengthOf(block);
    if (length <= LongLine)
        return {0, length};
    if (blockNumber < m_shown.firstVisible)
        return {std::max(0, length - LongLineStretch), length};
    if (blockNumber > m_shown.lastVisible || !isLaidOut(block))
        return {0, std::min(length, LongLineStretch)};
    const QTextLayout *layout = block.layout();
    const qreal top = -EditorView::geometry(m_editor, block).top();
    const qreal bottom = top + m_editor->viewport()->height();
    const int firstLine = std::min(firstRowEndingBelow(*layout, top), layout->lineCount() - 1);
    const int lastLine =
        std::clamp(firstRowEndingBelow(*layout, bottom), firstLine, layout->lineCount() - 1);
    const QTextLine last = layout->lineAt(lastLine);
    return {layout->lineAt(firstLine).textStart(), last.textStart() + last.textLength()};
}

bool HtmlHighlighter::colourIsCurrent(const QTextBlock &block, int blockNumber,
                                      int startState) const
{
    const int stored = block.userState();
    if (stored == -1 || startStateOf(stored) != startState || generationOf(stored) != m_generation)
        return false;
    if (lengthOf(block) <= LongLine)
        return true;
    const LongLineRecord *coloured = longLineOf(block);
    const Stretch shown = shownStretch(block, blockNumber);
    return coloured && coloured->from <= shown.from && shown.to <= coloured->to;
}

// Reads one line from `startState` and returns the state it ends in; with
// `withColours` the line gets its colours (of a long line, around what
// shows) and the changed part of the document grows to hold it.
int HtmlHighlighter::colourLine(QTextBlock &block, int blockNumber, int startState,
                                bool withColours, DirtyRange &dirty)
{
    if (lengthOf(block) > LongLine)
        return colourLongLine(block, blockNumber, startState, withColours, dirty);
    const QString text = block.text();
    if (!withColours) {
        const int end = orvex::lineEndState(text, startState);
        block.setUserState(lineRecord(startState, end, 0));
        return end;
    }
    m_spans.clear();
    const int end = scanHtmlLine(text, startState, m_spans);
    setColours(block, blockNumber, dirty);
    block.setUserState(lineRecord(startState, end, m_generation));
    return end;
}

// A long line is read only around the stretch it colours, from the
// checkpoint before it, and on from there only until the scan meets a
// checkpoint it had before with the same state: the rest of the line is
// as it was and ends as it did.
int HtmlHighlighter::colourLongLine(QTextBlock &block, int blockNumber, int startState,
                                    bool withColours, DirtyRange &dirty)
{
    const int length = lengthOf(block);
    LongLineRecord *line = longLineOf(block);
    if (!line) {
        line = new LongLineRecord;
        block.setUserData(line);
    }
    if (line->startState != startState)
        line->forget(startState);
    Stretch stretch{0, 0};
    if (withColours) {
        if (line->to > line->from && !isLaidOut(block)) {
            // An edit of the line: its layout is gone, the coloured stretch
            // stays where it was.
            stretch = {std::min(line->from, length), std::min(line->to, length)};
        } else {
            const Stretch shown = shownStretch(block, blockNumber);
            const int margin = std::max(LongLineStretch, shown.to - shown.from);
            stretch = {std::max(0, shown.from - margin), std::min(length, shown.to + margin)};
        }
        line->from = stretch.from;
        line->to = stretch.to;
    }
    LineReader reader(block, m_inContentsChange || isLaidOut(block));
    m_spans.clear();
    const int end = walkLongLine(*line, reader, stretch, length);
    if (withColours)
        setColours(block, blockNumber, dirty);
    block.setUserState(lineRecord(startState, end, withColours ? m_generation : 0));
    return end;
}

// Scans a long line from its last checkpoint that holds before `colours`
// (a stretch to colour into m_spans, or none), and on to its end, or to a
// checkpoint it meets with the state it had; returns the state at the end.
// New checkpoints are recorded on the way, by the state-only scan: a step
// of the scan with colours may depend on a reference far after it.
int HtmlHighlighter::walkLongLine(LongLineRecord &line, LineReader &reader, Stretch colours,
                                  int length)
{
    const bool withColours = colours.to > colours.from;
    ScanPoint point = line.pointBefore(withColours ? colours.from : length);
    const std::vector<ScanPoint> before = std::move(line.points);
    std::vector<ScanPoint> points(before.begin(), before.begin() + qsizetype(line.verified));
    const bool noEdit = line.verified == before.size() && line.endKnown;
    auto record = [&points, length](ScanPoint at) {
        if (at.position < length &&
            at.position >= (points.empty() ? 0 : points.back().position) + CheckpointSpacing)
            points.push_back(at);
    };
    auto settle = [&](int endState) {
        line.points = std::move(points);
        line.verified = line.points.size();
        line.endState = endState;
        line.endKnown = true;
        return endState;
    };
    if (withColours) {
        // Up to the stretch, the state alone, never past its start.
        while (point.position + CheckpointSpacing <= colours.from) {
            const ScanPoint next = reader.scanStates(point, point.position + CheckpointSpacing);
            if (next.position > colours.from)
                break;
            point = next;
            record(point);
        }
        point = reader.scanColours(point, colours.from, colours.to, colours.to, m_spans);
    }
    if (!points.empty() && points.back().position > point.position)
        point = points.back(); // the checkpoints up to there hold
    if (noEdit)
        return settle(line.endState);
    size_t next = line.verified; // the first checkpoint not yet met again
    for (;;) {
        while (next < before.size() && before[next].position < point.position)
            ++next;
        if (next < before.size() && before[next] == point) {
            points.insert(points.end(), before.begin() + qsizetype(next) + 1, before.end());
            return settle(line.endState);
        }
        if (point.position >= length)
            return settle(point.state);
        int until = (points.empty() ? 0 : points.back().position) + CheckpointSpacing;
        if (next < before.size())
            until = std::min(until, before[next].position);
        point = reader.scanStates(point, std::max(until, point.position + 1));
        record(point);
    }
}

// The spans found last become the colours of `block`.
void HtmlHighlighter::setColours(QTextBlock &block, int blockNumber, DirtyRange &dirty)
{
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(qsizetype(m_spans.size()));
    for (const RoleSpan &span : m_spans)
        ranges.append({span.start, span.length, m_formats[int(span.role)]});
    block.layout()->setFormats(ranges);
    if (auto *layout = qobject_cast<EditorLayout *>(m_document->documentLayout())) {
        // A line beside the view counts as in it: the view may be about to
        // move by one line.
        const bool inView =
            blockNumber >= m_shown.firstVisible - 1 && blockNumber <= m_shown.lastVisible + 1;
        layout->noteNewColours(block, inView);
    }
    dirty.add(block);
}

void HtmlHighlighter::DirtyRange::add(const QTextBlock &block)
{
    const int start = block.position();
    if (from < 0)
        from = start;
    to = start + lengthOf(block);
}

// Only the lines themselves, never the break after the last one: a change
// that reaches the next line makes the editor repaint everything.
void HtmlHighlighter::markDirty(DirtyRange &dirty)
{
    if (dirty.from >= 0)
        m_document->markContentsDirty(dirty.from, dirty.to - dirty.from);
    dirty = {};
}

HtmlHighlighter::View HtmlHighlighter::currentView() const
{
    return {EditorView::firstVisible(m_editor).blockNumber(), EditorView::contentOffsetY(m_editor),
            m_editor->viewport()->size(), m_document->blockCount(), m_document->lineCount()};
}

// The editor asks for a repaint many times per key (the caret, the line, the
// marks): while the same lines show and none wait, their colours stand, as
// an edit recolours the lines it changes itself.
//
// Inside an edit block the document reports its changes only at the block's
// end, and marking lines dirty before then would drop that report (the
// document takes the dirty lines for the whole change): the lines wait for
// the next turn of the event loop.
void HtmlHighlighter::onUpdateRequest()
{
    if (!hasPendingLines() && currentView() == m_view)
        return;
    if (m_document->revision() != m_reportedRevision) {
        m_colourTimer->start();
        return;
    }
    colourShownLines();
}

void HtmlHighlighter::colourShownLines()
{
    if (!isAttached() || m_colouring)
        return;
    const QScopedValueRollback<bool> colouring(m_colouring, true);
    m_colourTimer->stop();
    m_view = currentView();
    m_shown = shownLines();
    QTextBlock block = m_document->findBlockByNumber(m_shown.first);
    int state = stateBefore(block, m_shown.first);
    DirtyRange dirty;
    for (int number = m_shown.first; block.isValid() && number <= m_shown.last;
         ++number, block = block.next()) {
        if (colourIsCurrent(block, number, state)) {
            markDirty(dirty); // a run of new colours ends here
            state = endStateOf(block.userState());
        } else {
            // A long line out of view is not laid out again for colours
            // nobody sees.
            const bool visible = number >= m_shown.firstVisible && number <= m_shown.lastVisible;
            const bool withColours = lengthOf(block) <= LongLine || visible;
            state = colourLine(block, number, state, withColours, dirty);
            if (lengthOf(block) > LongLine)
                markDirty(dirty);
        }
        m_knownUntil = std::max(m_knownUntil, number + 1);
    }
    markDirty(dirty);
}

// Called while the editor takes in an edit, before it lays the lines out
// again: the changed lines that show get their colours now, in the same
// layout, and so do the lines below them that show while their start state
// changes. What lies beyond is brought up to date when it comes into view.
void HtmlHighlighter::onContentsChange(int position, int removed, int added)
{
    const QScopedValueRollback<bool> inChange(m_inContentsChange, true);
    m_reportedRevision = m_document->revision();
    if (auto *layout = qobject_cast<EditorLayout *>(m_document->documentLayout()))
        layout->noteEdit(position, removed, added);
    QTextBlock block = m_document->findBlock(position);
    if (!block.isValid())
        return;
    const int first = block.blockNumber();
    const QTextBlock lastChanged = m_document->findBlock(position + added);
    const int last =
        lastChanged.isValid() ? lastChanged.blockNumber() : m_document->blockCount() - 1;
    m_knownUntil = std::min(m_knownUntil, first);
    const int blocksAdded = m_document->blockCount() - m_blockCount;
    m_blockCount = m_document->blockCount();
    // The checkpoints of a long line follow an edit inside it; an edit
    // that joins or splits lines takes them away.
    const bool withinLine = first == last && blocksAdded == 0;
    if (LongLineRecord *line = withinLine ? longLineOf(block) : nullptr)
        line->noteEdit(position - block.position(), removed, added);
    for (QTextBlock line = block; !withinLine && line.isValid(); line = line.next()) {
        if (LongLineRecord *record = longLineOf(line))
            record->forget();
        if (line == lastChanged)
            break;
    }
    if (last - first > LargeEdit || first > m_shown.last || last < m_shown.first) {
        for (QTextBlock line = block; line.isValid(); line = line.next()) {
            line.setUserState(-1);
            if (line == lastChanged)
                break;
        }
        m_colourTimer->start();
        return;
    }
    m_shown.last = std::min(m_shown.last + std::max(0, blocksAdded), m_blockCount - 1);
    m_shown.lastVisible = std::min(m_shown.lastVisible + std::max(0, blocksAdded), m_shown.last);

    int state = stateBefore(block, first);
    DirtyRange dirty;
    for (int number = first; block.isValid(); ++number, block = block.next()) {
        const bool changed = number <= last;
        if (!changed) {
            // The lines below start as they did: their records hold.
            const int stored = block.userState();
            if (number > m_shown.last || (stored != -1 && startStateOf(stored) == state))
                break;
        }
        if (changed)
            block.setUserState(-1);
        const bool shown = number >= m_shown.first && number <= m_shown.last;
        state = colourLine(block, number, state, shown, dirty);
        m_knownUntil = number + 1;
    }
    markDirty(dirty);
}

bool HtmlHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::PaletteChange && isAttached() &&
        m_editor->palette().color(QPalette::Base) != m_background) {
        updateFormats();
        nextGeneration();
        colourShownLines();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvex
