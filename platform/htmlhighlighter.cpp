#include "platform/htmlhighlighter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <limits>

namespace orvex {

namespace {

// Set on a line coloured before the lines above it: its start state was a
// guess, so an idle slice colours it again.
constexpr int ProvisionalFlag = 0x100;
// How many lines one edit recolours before leaving the rest to idle slices.
constexpr int EditBudget = 300;
constexpr int SliceBudget = 64;
constexpr int SliceMs = 2;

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
        {0, 0}, {225, 200}, {20, 200}, {130, 200}, {300, 170}, {0, 0}, {185, 200}, {40, 150},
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
    : QSyntaxHighlighter(static_cast<QObject *>(editor)), m_editor(editor),
      m_sliceTimer(new QTimer(this))
{
    m_sliceTimer->setInterval(0);
    connect(m_sliceTimer, &QTimer::timeout, this, &HtmlHighlighter::colourNextSlice);
    editor->installEventFilter(this);
}

HtmlHighlighter::~HtmlHighlighter()
{
    detach(); // before the base class clears the colours, which edits the document
}

void HtmlHighlighter::attach()
{
    if (isAttached())
        return;
    QTextDocument *doc = m_editor->document();
    // Every line starts out uncoloured, with no state of its own.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        block.setUserState(-1);
    updateFormats();
    setDocument(doc);
    // The base class would colour the whole document at the next turn of the
    // event loop, and every line an edit touches at once, however many: on a
    // large page either costs more than the loading. This class takes over
    // both: its own handler recolours an edit's lines up to a budget, and the
    // rest goes to idle slices, beginning with what shows.
    if (QObject::disconnect(doc, SIGNAL(contentsChange(int, int, int)), this,
                            SLOT(_q_reformatBlocks(int, int, int)))) {
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        connect(doc, &QTextDocument::contentsChange, this, &HtmlHighlighter::onContentsChange);
    }
    connect(m_editor, &QPlainTextEdit::updateRequest, this, &HtmlHighlighter::colourVisibleLines);
    m_pendingFrom = -1;
    recolourFrom(0, std::numeric_limits<int>::max());
}

void HtmlHighlighter::detach()
{
    if (!isAttached())
        return;
    m_sliceTimer->stop();
    m_pendingFrom = -1;
    disconnect(document(), &QTextDocument::contentsChange, this,
               &HtmlHighlighter::onContentsChange);
    disconnect(m_editor, &QPlainTextEdit::updateRequest, this,
               &HtmlHighlighter::colourVisibleLines);
    setDocument(nullptr);
}

void HtmlHighlighter::recolourFrom(int blockNumber, int untilBlock)
{
    m_walkUntil = std::max(m_walkUntil, untilBlock);
    markPendingFrom(blockNumber);
    colourVisibleLines();
}

void HtmlHighlighter::finishPending()
{
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); // the base class's pass
    while (hasPendingLines())
        colourNextSlice();
}

void HtmlHighlighter::updateFormats()
{
    m_background = m_editor->palette().color(QPalette::Base);
    const auto colours = htmlRoleColours(m_background);
    for (int role = 0; role < HtmlRoleCount; ++role) {
        QTextCharFormat format;
        if (HtmlRole(role) != HtmlRole::Text)
            format.setForeground(colours[role]);
        if (HtmlRole(role) == HtmlRole::Comment)
            format.setFontItalic(true);
        m_formats[role] = format;
    }
}

void HtmlHighlighter::markPendingFrom(int blockNumber)
{
    if (m_pendingFrom < 0 || blockNumber < m_pendingFrom)
        m_pendingFrom = blockNumber;
    if (!m_sliceTimer->isActive())
        m_sliceTimer->start();
}

// New colours count as a change of the document too; those are not edits.
void HtmlHighlighter::recolour(const QTextBlock &block)
{
    const bool nested = m_recolouring;
    m_recolouring = true;
    rehighlightBlock(block);
    m_recolouring = nested;
}

void HtmlHighlighter::onContentsChange(int position, int, int added)
{
    if (m_recolouring)
        return;
    QTextDocument *doc = document();
    QTextBlock block = doc->findBlock(position);
    if (!block.isValid())
        return;
    if (m_pendingFrom >= 0) // lines above may have gone; never skip one
        m_pendingFrom = std::min(m_pendingFrom, block.blockNumber());
    const QTextBlock last = doc->findBlock(position + added);
    const int lastNumber = last.isValid() ? last.blockNumber() : doc->blockCount() - 1;
    m_budget = EditBudget;
    m_lastColoured = -1;
    for (; block.isValid() && block.blockNumber() <= lastNumber; block = block.next()) {
        if (block.blockNumber() <= m_lastColoured)
            continue; // already reached by the lines above
        if (m_budget <= 0) {
            // A long edit (a whole page loaded or replaced): the slices
            // colour the rest of its lines, what shows first.
            recolourFrom(block.blockNumber(), lastNumber);
            break;
        }
        recolour(block);
    }
    m_budget = 0;
}

void HtmlHighlighter::keepCurrentFormats()
{
    const QTextBlock block = currentBlock();
    if (const QTextLayout *layout = block.layout()) {
        for (const QTextLayout::FormatRange &range : layout->formats())
            setFormat(range.start, range.length, range.format);
    }
}

void HtmlHighlighter::highlightBlock(const QString &text)
{
    if (m_budget <= 0) {
        // Out of budget: the line keeps its colours and state until a slice.
        keepCurrentFormats();
        markPendingFrom(currentBlock().blockNumber());
        return;
    }
    --m_budget;
    m_lastColoured = currentBlock().blockNumber();
    const int previous = previousBlockState();
    const bool guessed =
        currentBlock().blockNumber() > 0 && (previous < 0 || (previous & ProvisionalFlag));
    m_spans.clear();
    const int state = scanHtmlLine(text, previous < 0 ? 0 : previous & ~ProvisionalFlag, m_spans);
    for (const RoleSpan &span : m_spans)
        setFormat(span.start, span.length, m_formats[int(span.role)]);
    setCurrentBlockState(state | (guessed ? ProvisionalFlag : 0));
}

void HtmlHighlighter::colourVisibleLines()
{
    if (!isAttached() || m_colouringVisible)
        return;
    m_colouringVisible = true;
    const QRect area = m_editor->viewport()->rect();
    QTextBlock block = m_editor->cursorForPosition(area.topLeft()).block();
    const int last = m_editor->cursorForPosition(area.bottomRight()).block().blockNumber();
    for (; block.isValid() && block.blockNumber() <= last; block = block.next()) {
        if (block.userState() != -1)
            continue;
        m_budget = 1;
        recolour(block);
    }
    m_budget = 0;
    m_colouringVisible = false;
}

void HtmlHighlighter::colourNextSlice()
{
    QElapsedTimer clock;
    clock.start();
    QTextDocument *doc = document();
    while (doc && m_pendingFrom >= 0 && clock.elapsed() < SliceMs) {
        const QTextBlock block = doc->findBlockByNumber(m_pendingFrom);
        m_pendingFrom = -1;
        if (!block.isValid())
            break;
        m_budget = SliceBudget;
        recolour(block);
        const QTextBlock next = doc->findBlockByNumber(m_lastColoured + 1);
        if (m_pendingFrom >= 0 || !next.isValid())
            continue;
        // A recolouring runs at least to the end of what it was asked to
        // colour, then on until the lines below are right again.
        const int nextState = next.userState();
        if (next.blockNumber() <= m_walkUntil || nextState == -1 || (nextState & ProvisionalFlag))
            m_pendingFrom = next.blockNumber();
    }
    if (m_pendingFrom < 0)
        m_walkUntil = -1;
    m_budget = 0;
    if (m_pendingFrom < 0)
        m_sliceTimer->stop();
}

bool HtmlHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::PaletteChange && isAttached() &&
        m_editor->palette().color(QPalette::Base) != m_background) {
        updateFormats();
        recolourFrom(0, std::numeric_limits<int>::max());
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}

} // namespace orvex
