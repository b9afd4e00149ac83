#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>
#include <vector>

class QPlainTextEdit;
class QTimer;

namespace orvex {

// What a stretch of HTML source is, for colouring.
enum class HtmlRole : quint8 {
    Text,
    Tag, // "<", ">", "/" and the tag name
    AttributeName,
    AttributeValue, // quoted or unquoted
    Entity,         // &amp; &#233; &#xE9;
    Comment,
    Doctype,     // <!DOCTYPE ...>, other <!...> and <?...?>
    ScriptStyle, // the contents of SCRIPT and STYLE, as one block
};
inline constexpr int HtmlRoleCount = 8;

struct RoleSpan
{
    int start;
    int length;
    HtmlRole role;
    friend bool operator==(const RoleSpan &, const RoleSpan &) = default;
};

// The lexer's state at a line break, as an editor block keeps it.
enum class HtmlLineState : int {
    Text = 0,
    InTag,        // inside a tag, between attributes
    AfterEquals,  // an attribute's "=" seen, its value not yet
    DoubleQuoted, // inside an attribute value in "..."
    SingleQuoted, // inside an attribute value in '...'
    Comment,
    Declaration,
    RawText, // inside SCRIPT or STYLE
};

// Line states carry which raw element (SCRIPT, STYLE) a tag opens, so that a
// tag spanning lines still knows what follows its ">".
enum class RawElement : int { None = 0, Script, Style };

int packLineState(HtmlLineState state, RawElement raw);
HtmlLineState lineStateOf(int packed);
RawElement rawElementOf(int packed);

// Scans one line of source that begins in `state` (a packed state; -1 is
// the start of a document). Appends the stretches that are not plain text
// to `spans` and returns the packed state at the line's end.
int scanHtmlLine(QStringView line, int state, std::vector<RoleSpan> &spans);

// Colours for each role that keep a contrast ratio of at least 4.5:1 with
// the background, whatever its lightness.
std::array<QColor, HtmlRoleCount> htmlRoleColours(const QColor &background);
double contrastRatio(const QColor &a, const QColor &b);

// Colours the HTML source of one editor. It never changes the text, the undo
// stack or the modified flag: colours live in the blocks' layouts.
//
// Large pages are coloured piece by piece: what shows in the editor first,
// then the rest in short idle slices; an edit recolours at most a bounded
// number of lines at once and leaves the rest to the slices.
class HtmlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit HtmlHighlighter(QPlainTextEdit *editor);
    ~HtmlHighlighter() override;

    // Starts colouring the editor's document as it is now; detach() takes
    // the colours away again.
    void attach();
    void detach();
    bool isAttached() const { return document() != nullptr; }

    // True while lines are waiting for an idle slice.
    bool hasPendingLines() const { return m_pendingFrom >= 0; }
    // Colours everything still waiting (tests, printing previews).
    void finishPending();

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onContentsChange(int position, int removed, int added);
    void colourVisibleLines();
    void colourNextSlice();
    void markPendingFrom(int blockNumber);
    void recolour(const QTextBlock &block);
    void recolourFrom(int blockNumber, int untilBlock);
    void keepCurrentFormats();
    void updateFormats();

    QPlainTextEdit *m_editor;
    QTimer *m_sliceTimer;
    std::vector<RoleSpan> m_spans;
    std::array<QTextCharFormat, HtmlRoleCount> m_formats;
    QColor m_background;
    int m_budget = 0;
    int m_pendingFrom = -1;
    int m_lastColoured = -1;
    int m_walkUntil = -1; // the slices colour at least up to this line
    bool m_colouringVisible = false;
    bool m_recolouring = false;
};

} // namespace orvex
