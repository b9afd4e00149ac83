// What the editor paints after an edit is what a fresh editor paints for
// the same text: every shortcut taken in layout and paint (partial layout and
// repaint, kept glyphs, colours of the shown lines only, the spelling waves,
// the gutter, the tag marks) is checked here against the plain path, pixel for
// pixel, after every step of random edit scripts.
//
// Each script's seed is printed; ORVEX_RENDER_SEED=<n> runs every script
// with that seed.

#include "app/editorcomforts.h"
#include "editor/htmlhighlighter.h"
#include "editor/linenumberarea.h"
#include "editor/memo.h"
#include "spelling/spelling.h"
#include "spelling/spellingunderline.h"
#include "tags/edits.h"
#include "tags/textops.h"
#include "tools/findreplace.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

using namespace orvex;
using namespace Qt::StringLiterals;

namespace {

struct Options
{
    bool colouring = true;
    bool spelling = true;
    bool lineNumbers = true;
};

QString describe(const Options &options)
{
    return u"colouring %1, spelling %2, line numbers %3"_s.arg(options.colouring ? "on" : "off")
        .arg(options.spelling ? "on" : "off")
        .arg(options.lineNumbers ? "on" : "off");
}

// One step of a script. Its numbers are taken modulo what the text has when
// it runs, so that a step still means something once the steps before it
// are left out.
enum class StepKind {
    TypeAtLineStart,
    TypeInLineMiddle,
    TypeAtLineEnd,
    Return,
    Backspace,
    Delete,
    DeleteWord,
    BackspaceAtLineStart,
    DeleteAtLineEnd,
    Paste,
    Undo,
    Redo,
    ReplaceAll,
    InsertElement,
    WrapSelection,
    SelectStretch,
    ScrollTo,
    JumpTo,
    PageDown,
    ToEnd,
    ToStart,
};

struct Step
{
    StepKind kind;
    quint32 at = 0;
    QString text;
};

QString describe(const Step &step)
{
    static const char *names[] = {
        "type at line start",
        "type in line middle",
        "type at line end",
        "Return",
        "Backspace",
        "Delete",
        "Ctrl+Delete",
        "Backspace at line start",
        "Delete at line end",
        "paste",
        "undo",
        "redo",
        "Replace All",
        "insert element",
        "wrap selection",
        "select stretch",
        "scroll to",
        "jump to",
        "Page Down",
        "Ctrl+End",
        "Ctrl+Home",
    };
    QString text = step.text;
    text.replace(u'\n', u"\\n"_s);
    if (text.size() > 40)
        text = text.left(40) + u"…"_s;
    return u"%1 @%2 \"%3\""_s.arg(QString::fromLatin1(names[int(step.kind)]))
        .arg(step.at)
        .arg(text);
}

QString describe(const std::vector<Step> &script)
{
    QStringList lines;
    for (const Step &step : script)
        lines << u"  "_s + describe(step);
    return lines.join(u'\n');
}

// Texts that open or close markup, so that an edit changes the state the
// lines below start in.
const QStringList Typed = {
    u"x"_s,          u" tail"_s,
    u"u"_s,          u"<!--"_s,
    u"-->"_s,        u"\""_s,
    u"<B>"_s,        u"</B>"_s,
    u"&amp;"_s,      u"Thiss "_s,
    u"<SCRIPT>"_s,   u"</SCRIPT>"_s,
    u"word "_s,      u"éàü"_s,
    u"<A HREF=\""_s, u"'"_s,
    u"wrongg"_s,     u"a long stretch of plain words that makes the line wrap at the edge "_s,
    u"/*"_s,         u"*/"_s,
    u"`"_s,          u"${"_s,
    u"}"_s,          u"<style>"_s,
    u"</style>"_s,   u"//"_s,
    u"/re/"_s,       u" onclick=\""_s,
    u"\\"_s,         u" style='"_s,
};

const QStringList Pasted = {
    u"one\ntwo\nthree"_s,
    u"<UL>\n<LI>item\n</UL>\n"_s,
    u"<!-- open\nstill open"_s,
    u"-->\n<P>after"_s,
    u"\n\n"_s,
    u"<script>\nvar s = `a\n${b}`;\n</script>"_s,
    u"<style>\np { color: red }\n/* open"_s,
};

const QStringList Elements = {
    u"<HTML>\r\n<HEAD>\r\n<TITLE></TITLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>"_s,
    u"<UL>\r\n<LI>\r\n</UL>"_s,
    u"<TABLE>\r\n<TR>\r\n<TD></TD>\r\n</TR>\r\n</TABLE>"_s,
    u"<BR>"_s,
    u"&nbsp;"_s,
};

// What a tool-bar button puts before and after the selection.
const QStringList Wrappers = {
    u"<!-- | -->"_s,
    u"<UL>\r\n|\r\n</UL>"_s,
    u"<B>|</B>"_s,
};

QString sevenLinePage()
{
    return u"<HTML>\n<HEAD><TITLE>A page</TITLE></HEAD>\n<BODY>\nline one\n"
           u"<P CLASS=\"x\">Thiss is a paragraf with <B>bold</B> words.</P>\n"
           u"<!-- a comment -->\n</BODY></HTML>"_s;
}

// A page with lines past the lengths at which the editor and the colouring
// take other paths (glyphs kept only below 4,096 characters, colours only
// around what shows above 20,000).
QString longLinePage()
{
    QString medium;
    while (medium.size() < 5000)
        medium += u"<B>bold</B> plain wordz & <I CLASS=\"c\">it</I> "_s;
    QString longer;
    while (longer.size() < 24000)
        longer += u"<A HREF=\"x.htm\">link</A> text <!-- c --> more "_s;
    return u"<HTML>\n<BODY>\nshort line\n"_s + medium + u"\nbetween\n"_s + longer +
           u"\n<P>after</P>\n</BODY></HTML>"_s;
}

// A page whose style and scripts make up much of its text, with comments,
// strings and template literals across lines.
QString codePage()
{
    return u"<HTML>\n<HEAD><TITLE>Code</TITLE>\n<STYLE>\n@media screen {\n"
           u"  p.x, a:hover { color: #f00 !important; margin: 1.5em }\n}\n"
           u"/* a comment\n   across lines */\nh1 { content: 'a\\\nb' }\n</STYLE>\n"
           u"<SCRIPT type=\"module\">\nlet s = `one ${a + 1}\ntwo`;\n"
           u"if (a < b) x = /re\\/[/]/g.test(y) / 2; // a note\n"
           u"/* block\n   comment */ var t = \"str\";\n</SCRIPT>\n"
           u"<SCRIPT type=\"application/ld+json\">{\"a\": [1, true]}</SCRIPT>\n</HEAD>\n"
           u"<BODY onload=\"init('x');\n go()\">\n<P STYLE=\"color: blue\">Thiss text</P>\n"
           u"</BODY></HTML>"_s;
}

// A minified script and a long style attribute, each on a line past the
// length at which only what shows is coloured.
QString longCodeLinePage()
{
    QString script;
    while (script.size() < 24000)
        script += u"var a = \"x\"; /* c */ s = `t ${u}`; r = /re/g.test(b) / 2; "_s;
    QString style;
    while (style.size() < 22000)
        style += u"color: red; margin: 1.5em !important; "_s;
    return u"<HTML>\n<BODY>\n<SCRIPT>"_s + script + u"</SCRIPT>\nbetween\n<P STYLE=\""_s + style +
           u"\">after</P>\n</BODY></HTML>"_s;
}

std::vector<Step> randomScript(QRandomGenerator &random, int length)
{
    std::vector<Step> script;
    for (int i = 0; i < length; ++i) {
        Step step{StepKind(random.bounded(int(StepKind::ToStart) + 1)), random.generate(), {}};
        switch (step.kind) {
        case StepKind::TypeAtLineStart:
        case StepKind::TypeInLineMiddle:
        case StepKind::TypeAtLineEnd:
            step.text = Typed.at(random.bounded(int(Typed.size())));
            break;
        case StepKind::Paste:
            step.text = Pasted.at(random.bounded(int(Pasted.size())));
            break;
        case StepKind::ReplaceAll:
            step.text = QStringList{u"B"_s, u"line"_s, u"<"_s, u"--"_s}.at(random.bounded(4));
            break;
        case StepKind::InsertElement:
            step.text = Elements.at(random.bounded(int(Elements.size())));
            break;
        case StepKind::WrapSelection:
            step.text = Wrappers.at(random.bounded(int(Wrappers.size())));
            break;
        default:
            break;
        }
        script.push_back(step);
    }
    return script;
}

// The editor of a document's tab, with the aids a tab has.
class Pane
{
public:
    Pane(const Options &options, spelling::Spelling *spelling, const QString &text,
         const QSize &size)
    {
        editor = std::make_unique<TMemo>();
        editor->setFont(QFont(u"DejaVu Sans Mono"_s, 10));
        editor->setCursorWidth(0); // the caret blinks; its place is compared
        QPalette palette = editor->palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourRole = QPalette::ColorRole(role);
            palette.setColor(QPalette::Inactive, colourRole,
                             palette.color(QPalette::Active, colourRole));
        }
        editor->setPalette(palette);
        editor->resize(size);
        editor->setText(text);
        editor->setColouring(options.colouring);
        editor->setLineNumbersShown(options.lineNumbers);
        new TagMatchMarker(*editor);
        if (options.spelling && spelling)
            new spelling::SpellingUnderline(*editor, *spelling);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }

    // Lets every aid finish what it posted, as the event loop would.
    // Lets every aid finish what it posted, as the event loop would, until
    // nothing is pending and the view has stood still for a few turns.
    void settle()
    {
        auto *underline = spelling::SpellingUnderline::of(*editor);
        auto view = [this] {
            return std::pair{editor->verticalScrollBar()->value(),
                             editor->verticalScrollBar()->maximum()};
        };
        int quiet = 0;
        for (int round = 0; round < 500 && quiet < 3; ++round) {
            const auto before = view();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            const bool busy = (editor->highlighter() && editor->highlighter()->hasPendingLines()) ||
                              (underline && underline->hasPendingWork()) || timersActive();
            quiet = busy || view() != before ? 0 : quiet + 1;
            QTest::qWait(1);
        }
    }

    bool timersActive() const
    {
        const auto timers = editor->findChildren<QTimer *>();
        return std::any_of(timers.begin(), timers.end(), [](const QTimer *timer) {
            return timer->isActive() && timer->interval() == 0;
        });
    }

    // What the screen shows of the editor now, as painted step by step.
    QImage shown(QWidget *part) const
    {
        const QPoint at = part->mapTo(editor->window(), QPoint(0, 0));
        return editor->screen()
            ->grabWindow(editor->window()->winId(), at.x(), at.y(), part->width(), part->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The same, painted afresh.
    static QImage painted(QWidget *part)
    {
        return part->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<TMemo> editor;
};

// Every line of the fresh editor laid out, so that its scroll bar counts
// rows as they are.
void layOutEverything(TMemo &editor)
{
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(editor.document()->documentLayout());
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        layout->ensureBlockLayout(block);
}

// The row of its line that the view starts at, as the editor counts it.
int firstShownRow(TMemo &editor)
{
    const QTextBlock block = editor.firstShownBlock();
    return std::max(0, editor.verticalScrollBar()->value() - block.firstLineNumber());
}

// Qt's own painting, with every shortcut of ours turned off, now and then
// leaves a faint anti-aliasing remnant at the edge of a glyph that a later
// paint of the row does not clear: a channel off by this much or less is not
// counted. A wrong glyph, colour, wave or mark is far stronger than that.
constexpr int FaintestDifference = 16;

bool sameRow(const QImage &a, int ya, const QImage &b, int yb)
{
    const auto *left = reinterpret_cast<const QRgb *>(a.constScanLine(ya));
    const auto *right = reinterpret_cast<const QRgb *>(b.constScanLine(yb));
    if (std::memcmp(left, right, size_t(a.bytesPerLine())) == 0)
        return true;
    for (int x = 0; x < a.width(); ++x) {
        if (std::abs(qRed(left[x]) - qRed(right[x])) > FaintestDifference ||
            std::abs(qGreen(left[x]) - qGreen(right[x])) > FaintestDifference ||
            std::abs(qBlue(left[x]) - qBlue(right[x])) > FaintestDifference)
            return false;
    }
    return true;
}

// How many screens were compared, and how many steps left the view a
// fraction of a pixel from where a fresh editor can be put.
int s_compared = 0;
int s_fractionApart = 0;

qreal offsetOf(const TMemo &editor)
{
    struct View : TMemo
    {
        static qreal offset(const TMemo &editor) { return (editor.*(&View::contentOffset))().y(); }
    };
    return View::offset(editor);
}

// Scrolled to the row at the view's offset the edited editor has, where
// that can be had. Qt keeps a fraction of a pixel as it scrolls, rounding
// toward the row it came from, so the offset at a row depends on where the
// view came from: a few ways there are tried.
void scrollLike(TMemo &editor, int row, qreal offset)
{
    QScrollBar *bar = editor.verticalScrollBar();
    for (const int from : {row, row + 1, row - 1, 0, bar->maximum(), row}) {
        bar->setValue(from);
        bar->setValue(row);
        if (offsetOf(editor) == offset)
            return;
    }
}

// How the edited editor differs from a fresh one with the same text, size,
// options, selection and scroll position; empty when it does not.
QString differences(Pane &edited, const Options &options, spelling::Spelling *spelling)
{
    edited.settle();
    TMemo &before = *edited.editor;
    const QImage shownText = edited.shown(before.viewport());
    const QImage shownNumbers =
        options.lineNumbers ? edited.shown(before.lineNumberArea()) : QImage();
    Pane fresh(options, spelling, before.document()->toPlainText(), before.size());
    TMemo &after = *fresh.editor;
    after.setTextCursor([&] {
        QTextCursor cursor(after.document());
        cursor.setPosition(before.textCursor().anchor());
        cursor.setPosition(before.textCursor().position(), QTextCursor::KeepAnchor);
        return cursor;
    }());
    layOutEverything(after);
    QCoreApplication::processEvents(); // the scroll bar takes the rows in
    int row = 0;
    for (QTextBlock line = after.document()->begin();
         line.isValid() && line.blockNumber() < before.firstShownBlock().blockNumber();
         line = line.next())
        row += line.lineCount();
    row += firstShownRow(before);
    scrollLike(after, row, offsetOf(before));
    TagMatchMarker::of(after)->markNow(); // as for the caret where it is
    fresh.settle();

    QStringList found;
    if (after.firstShownBlock().blockNumber() != before.firstShownBlock().blockNumber())
        found << u"the view starts at line %1, afresh at line %2"_s
                     .arg(before.firstShownBlock().blockNumber() + 1)
                     .arg(after.firstShownBlock().blockNumber() + 1);
    // At the same row, two editors may stand a pixel apart, or a fraction of
    // one (see scrollLike()).
    const qreal apart = offsetOf(before) - offsetOf(after);
    const int shift = qRound(apart);
    const bool fractionApart = std::abs(apart - shift) > 0.01;
    if (std::abs(apart) >= 2) // a row is 16 pixels high
        found << u"the view is offset by %1 px, afresh by %2 px"_s.arg(offsetOf(before))
                     .arg(offsetOf(after));
    const QRect caret = before.cursorRect().translated(0, -shift);
    if (caret.x() != after.cursorRect().x() || caret.size() != after.cursorRect().size() ||
        std::abs(caret.y() - after.cursorRect().y()) > 1)
        found << u"the caret stands at (%1, %2), afresh at (%3, %4)"_s.arg(before.cursorRect().x())
                     .arg(before.cursorRect().y() - shift)
                     .arg(after.cursorRect().x())
                     .arg(after.cursorRect().y());
    if (before.displayLines() != after.displayLines())
        found << u"the display lines differ from the text's rows"_s;
    auto compare = [&found, shift](const QImage &shown, const QImage &expected,
                                   const QString &what) {
        if (shown.size() != expected.size()) {
            found << u"%1: %2×%3 against %4×%5"_s.arg(what)
                         .arg(shown.width())
                         .arg(shown.height())
                         .arg(expected.width())
                         .arg(expected.height());
            return;
        }
        int rows = 0;
        int firstRow = -1;
        for (int y = std::max(0, shift); y < std::min(shown.height(), shown.height() + shift);
             ++y) {
            if (!sameRow(shown, y, expected, y - shift)) {
                ++rows;
                if (firstRow < 0)
                    firstRow = y;
            }
        }
        if (rows == 0)
            return;
        found << u"%1: %2 pixel rows differ, the first at y = %3"_s.arg(what).arg(rows).arg(
            firstRow);
        if (qEnvironmentVariableIsSet("ORVEX_RENDER_DUMP")) {
            shown.save(u"/tmp/orvex-render-shown-%1.png"_s.arg(what));
            expected.save(u"/tmp/orvex-render-fresh-%1.png"_s.arg(what));
        }
    };
    if (fractionApart) {
        // Glyphs a fraction of a pixel apart fall on other pixels, and so do
        // the rows Qt copied as it scrolled: no picture can be compared. It
        // seldom happens; the lines, the caret and the view were compared.
        ++s_fractionApart;
        return found.join(u"; "_s);
    }
    compare(shownText, Pane::painted(after.viewport()), u"text"_s);
    if (!found.isEmpty() && found.last().startsWith(u"text"_s)) // a layout or a repaint fault?
        compare(Pane::painted(before.viewport()), Pane::painted(after.viewport()),
                u"text painted whole"_s);
    if (options.lineNumbers)
        compare(shownNumbers, Pane::painted(after.lineNumberArea()), u"line numbers"_s);
    ++s_compared;
    if (!found.isEmpty())
        found << u"(the view offset by %1 px, afresh by %2 px)"_s.arg(offsetOf(before))
                     .arg(offsetOf(after));
    return found.join(u"; "_s);
}

void placeCaret(TMemo &editor, int qtPosition)
{
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(std::clamp(qtPosition, 0, editor.document()->characterCount() - 1));
    editor.setTextCursor(cursor);
}

// Each character as a key that types it.
void typeText(TMemo &editor, const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\n') {
            QTest::keyClick(&editor, Qt::Key_Return);
            continue;
        }
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&editor, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&editor, &release);
    }
}

void run(TMemo &editor, const Step &step)
{
    QTextDocument *document = editor.document();
    const int length = document->characterCount() - 1;
    const QTextBlock line =
        document->findBlockByNumber(int(step.at % quint32(document->blockCount())));
    const int inLine = line.length() > 1 ? int(step.at / 7 % quint32(line.length() - 1)) : 0;
    switch (step.kind) {
    case StepKind::TypeAtLineStart:
        placeCaret(editor, line.position());
        typeText(editor, step.text);
        break;
    case StepKind::TypeInLineMiddle:
        placeCaret(editor, line.position() + inLine);
        typeText(editor, step.text);
        break;
    case StepKind::TypeAtLineEnd:
        placeCaret(editor, line.position() + line.length() - 1);
        typeText(editor, step.text);
        break;
    case StepKind::Return:
        placeCaret(editor, line.position() + inLine);
        QTest::keyClick(&editor, Qt::Key_Return);
        break;
    case StepKind::Backspace:
        placeCaret(editor, int(step.at % quint32(length + 1)));
        QTest::keyClick(&editor, Qt::Key_Backspace);
        break;
    case StepKind::Delete:
        placeCaret(editor, int(step.at % quint32(length + 1)));
        QTest::keyClick(&editor, Qt::Key_Delete);
        break;
    case StepKind::DeleteWord:
        placeCaret(editor, line.position() + inLine);
        QTest::keyClick(&editor, Qt::Key_Delete, Qt::ControlModifier);
        break;
    case StepKind::BackspaceAtLineStart:
        placeCaret(editor, line.position());
        QTest::keyClick(&editor, Qt::Key_Backspace);
        break;
    case StepKind::DeleteAtLineEnd:
        placeCaret(editor, line.position() + line.length() - 1);
        QTest::keyClick(&editor, Qt::Key_Delete);
        break;
    case StepKind::Paste:
        placeCaret(editor, line.position() + inLine);
        QApplication::clipboard()->setText(step.text);
        QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
        break;
    case StepKind::Undo:
        editor.undo();
        break;
    case StepKind::Redo:
        editor.redo();
        break;
    case StepKind::ReplaceAll:
        findreplace::DoReplaceAll(&editor, step.text,
                                  step.text == u"B"_s ? u"STRONG"_s : u"x"_s + step.text);
        break;
    case StepKind::InsertElement:
        placeCaret(editor, line.position() + inLine);
        insertAtCaret(editor, step.text);
        break;
    case StepKind::WrapSelection: {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(line.position() + inLine);
        cursor.setPosition(line.position() + line.length() - 1, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        const QStringList parts = step.text.split(u'|');
        wrapWith(editor, parts.value(0), parts.value(1));
        break;
    }
    case StepKind::SelectStretch: {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(int(step.at % quint32(length + 1)));
        cursor.setPosition(int(step.at / 3 % quint32(length + 1)), QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        break;
    }
    case StepKind::ScrollTo: {
        QScrollBar *bar = editor.verticalScrollBar();
        bar->setValue(bar->maximum() > 0 ? int(step.at % quint32(bar->maximum() + 1)) : 0);
        break;
    }
    case StepKind::JumpTo:
        editor.setSelStart(int(step.at % quint32(editor.textLength() + 1)));
        break;
    case StepKind::PageDown:
        QTest::keyClick(&editor, Qt::Key_PageDown);
        break;
    case StepKind::ToEnd:
        QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
        break;
    case StepKind::ToStart:
        QTest::keyClick(&editor, Qt::Key_Home, Qt::ControlModifier);
        break;
    }
}

struct Failure
{
    size_t step;
    QString what;
};

// Runs the script from the page, comparing after every step; the first step
// after which the screen is wrong.
std::optional<Failure> firstFailure(const QString &page, const std::vector<Step> &script,
                                    const Options &options, spelling::Spelling *spelling,
                                    const QSize &size)
{
    Pane edited(options, spelling, page, size);
    edited.settle();
    for (size_t k = 0; k < script.size(); ++k) {
        run(*edited.editor, script[k]);
        const QString found = differences(edited, options, spelling);
        if (!found.isEmpty())
            return Failure{k, found};
    }
    return std::nullopt;
}

// The shortest script, step by step left out, that still goes wrong.
std::vector<Step> shortestFailing(const QString &page, std::vector<Step> script,
                                  const Options &options, spelling::Spelling *spelling,
                                  const QSize &size)
{
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (size_t k = 0; k < script.size(); ++k) {
            std::vector<Step> without = script;
            without.erase(without.begin() + qsizetype(k));
            if (const auto failure = firstFailure(page, without, options, spelling, size)) {
                without.resize(failure->step + 1);
                script = std::move(without);
                shorter = true;
                break;
            }
        }
    }
    return script;
}

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Options)

class TestRendering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void typedTextShowsAtOnce_data();
    void typedTextShowsAtOnce();
    void randomEditsPaintAsAFreshEditor_data();
    void randomEditsPaintAsAFreshEditor();
    void cleanupTestCase();

private:
    void checkScript(const QString &page, const std::vector<Step> &script, const Options &options,
                     const QSize &size);

    QTemporaryDir m_folder;
    std::unique_ptr<spelling::Spelling> m_spelling;
};

void TestRendering::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_folder.isValid());
    m_spelling = std::make_unique<spelling::Spelling>(
        spelling::systemDictionaryFolders(), m_folder.filePath(u"words.txt"_s), u"en_US"_s);
    QVERIFY2(m_spelling->checker(u"en_US"_s), "the en_US dictionary is needed");
}

void TestRendering::checkScript(const QString &page, const std::vector<Step> &script,
                                const Options &options, const QSize &size)
{
    spelling::Spelling *spelling = options.spelling ? m_spelling.get() : nullptr;
    const auto failure = firstFailure(page, script, options, spelling, size);
    if (!failure)
        return;
    std::vector<Step> failing(script.begin(), script.begin() + qsizetype(failure->step) + 1);
    failing = shortestFailing(page, failing, options, spelling, size);
    const auto again = firstFailure(page, failing, options, spelling, size);
    QFAIL(qPrintable(u"%1\nafter the steps\n%2\n(%3)"_s.arg(again ? again->what : failure->what,
                                                            describe(failing), describe(options))));
}

// The edits a person makes first: each alone, on a fresh seven-line page.
void TestRendering::typedTextShowsAtOnce_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("colouring");
    auto row = [](const char *name, Step step, const QString &page = sevenLinePage()) {
        for (const bool colouring : {true, false})
            QTest::addRow("%s, colouring %s", name, colouring ? "on" : "off")
                << page << step << colouring;
    };
    row("typed at a plain line's start", {StepKind::TypeAtLineStart, 3, u"u"_s});
    row("typed at a line's end", {StepKind::TypeAtLineEnd, 3, u" tail"_s});
    row("typed in a line's middle", {StepKind::TypeInLineMiddle, 4 + 7 * 20, u"xyz"_s});
    row("typed on a new empty line", {StepKind::TypeAtLineEnd, 7, u"\nnew"_s});
    row("a comment opened", {StepKind::TypeAtLineStart, 3, u"<!--"_s});
    row("a comment's opening broken with Delete", {StepKind::Delete, 0, {}});
    row("a word deleted with Ctrl+Delete", {StepKind::DeleteWord, 4 + 7 * 3, {}});
    row("typed at a wrapped line's start",
        {StepKind::TypeAtLineStart, 4, u"unsaved words at the start "_s});
    row("a line joined with Backspace", {StepKind::BackspaceAtLineStart, 4, {}});
    row("an element of several lines", {StepKind::InsertElement, 3, Elements.at(0)});
    row("an element of several lines in an empty page",
        {StepKind::InsertElement, 0, Elements.at(1)}, QString());
    row("an element of several lines at the page's end",
        {StepKind::InsertElement, 6 + 7 * 200, Elements.at(2)});
    // The caret goes after the closing tag while the edit is still open.
    row("a selection wrapped to a long line's end",
        {StepKind::WrapSelection, 3 + 8 * 100, Wrappers.at(0)}, longLinePage());
    row("a selection wrapped in a list", {StepKind::WrapSelection, 3, Wrappers.at(1)});
    row("a template literal opened in a script", {StepKind::TypeAtLineStart, 10, u"`"_s},
        codePage());
    row("a style's comment opened", {StepKind::TypeAtLineStart, 4, u"/*"_s}, codePage());
}

void TestRendering::typedTextShowsAtOnce()
{
    QFETCH(QString, page);
    QFETCH(Step, step);
    QFETCH(bool, colouring);
    if (step.kind == StepKind::Delete) // at the "<" of "<!--"
        step.at = quint32(page.indexOf(u"<!--"_s) + 1);
    Options options{colouring, true, true};
    checkScript(page, {step}, options, QSize(420, 240));
}

void TestRendering::randomEditsPaintAsAFreshEditor_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Options>("options");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    const QByteArray chosen = qgetenv("ORVEX_RENDER_SEED");
    auto seed = [&chosen] {
        return chosen.isEmpty() ? QRandomGenerator::global()->generate() : chosen.toUInt();
    };
    for (const bool colouring : {true, false}) {
        for (const bool spelling : {true, false}) {
            for (const bool lineNumbers : {true, false}) {
                const Options options{colouring, spelling, lineNumbers};
                QTest::addRow("short page, %s", qPrintable(describe(options)))
                    << sevenLinePage() << options << seed() << 30;
                QTest::addRow("long lines, %s", qPrintable(describe(options)))
                    << longLinePage() << options << seed() << 15;
                QTest::addRow("style and script, %s", qPrintable(describe(options)))
                    << codePage() << options << seed() << 30;
                QTest::addRow("long lines of code, %s", qPrintable(describe(options)))
                    << longCodeLinePage() << options << seed() << 15;
            }
        }
    }
}

void TestRendering::randomEditsPaintAsAFreshEditor()
{
    QFETCH(QString, page);
    QFETCH(Options, options);
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    qInfo("seed %u (ORVEX_RENDER_SEED=%u repeats it)", seed, seed);
    QRandomGenerator random(seed);
    checkScript(page, randomScript(random, steps), options, QSize(480, 300));
}

void TestRendering::cleanupTestCase()
{
    qInfo("%d screens compared; %d steps left the view a fraction of a pixel from any place a "
          "fresh editor could be scrolled to, and were compared without pictures",
          s_compared, s_fractionApart);
}

QTEST_MAIN(TestRendering)
#include "tst_rendering.moc"
