/*
 * Builds and inserts the pieces of HTML that need a typed value or a chosen file: one-value
 * elements, radio groups, the page title and background sounds. Each command gives up at once
 * without an editor, then asks its questions, leaves the text alone on cancel, and only then
 * composes the text and hands it to the shared editing helpers. The one-value elements are driven
 * by a constant table indexed by the enum, while the other three have code of their own. Composing
 * is kept apart from asking, so the texts can be built without a dialog.
 */
#include "builders/elements.h"

#include "builders/builderstate.h"
#include "editor/memo.h"
#include "files/errors.h"
#include "files/filenames.h"
#include "tags/edits.h"
#include "tags/markupcase.h"
#include "tags/textops.h"
#include "ui/dialogs.h"

#include <array>
#include <cstdint>
#include <limits>

namespace orvex::builders {

namespace {

// Shared by the table rows that ask for a variable name; the prompt is also the first question of
// the radio group.
constexpr const char *InputCaption = "Input";
constexpr const char *VariablePrompt = "Enter variable name";

// clang-format off
constexpr std::array Elements = {
    ElementRow{Element::Anchor, "Anchor", "Enter Name:", Placement::AtCaret,
               "<A NAME=\"%1\"></A>\r\n", ""},
    ElementRow{Element::Spot, "Spot", "Enter ID:", Placement::AtCaret,
               "<SPOT ID=%1>", ""},
    ElementRow{Element::Input, InputCaption, VariablePrompt, Placement::AtCaret,
               "<INPUT TYPE=\"edit\" NAME=\"%1\" WIDTH=30 MAXLENGTH=30>", ""},
    ElementRow{Element::Password, InputCaption, VariablePrompt, Placement::AtCaret,
               "<INPUT TYPE=\"password\" NAME=\"%1\" WIDTH= 30 MAXLENGTH= 30>", ""},
    ElementRow{Element::Check, InputCaption, VariablePrompt, Placement::AtCaret,
               "<INPUT TYPE=\"checkbox\" NAME=\"%1\">", ""},
    ElementRow{Element::SelectOption, "Select Option", "Enter Select Option", Placement::AtCaret,
               "<OPTION VALUE=\"%1\">%1\r\n", ""},
    ElementRow{Element::TextArea, InputCaption, VariablePrompt, Placement::AtCaret,
               "<TEXTAREA NAME=\"%1\" ROWS=4 COLUMNS=40></TEXTAREA>", ""},
    ElementRow{Element::Submit, "Submit Button", "Enter Button Caption:", Placement::AtCaret,
               "<INPUT TYPE=submit VALUE=\"%1\">\r\n", ""},
    ElementRow{Element::Reset, "Reset Button", "Enter Button Caption:", Placement::AtCaret,
               "<INPUT TYPE=reset VALUE=\"%1\">\r\n", ""},
    ElementRow{Element::Frame, "Frame", "Enter Frame Source:", Placement::AtCaret,
               "<FRAME SRC=\"%1\">\r\n", ""},
    ElementRow{Element::Form, "Form Action", "Enter Action:", Placement::Wrap,
               "<HR><FORM METHOD=POST ACTION=\"%1\">\r\n", "\r\n</FORM><HR>"},
    ElementRow{Element::Select, InputCaption, VariablePrompt, Placement::Wrap,
               "<SELECT NAME=\"%1\">\r\n", "\r\n</SELECT>"},
    ElementRow{Element::Map, "Map", "Enter map name", Placement::Wrap,
               "<MAP NAME=\"%1\">\r\n", "\r\n</MAP>"},
    ElementRow{Element::Style, "Style", "Style Name:", Placement::Wrap,
               "<STYLE NOTATION=%1>", "</STYLE>"},
};
// clang-format on

constexpr bool inElementOrder()
{
    // Evaluated by the compiler for the static_assert below.
    for (std::size_t i = 0; i < Elements.size(); ++i) {
        if (static_cast<std::size_t>(Elements[i].element) != i)
            return false;
    }
    return true;
}
// elementRow indexes the table by the enum's number, so a row out of place would insert another
// element's text; this stops the build instead. A new element needs its enumerator and its row at
// the same position.
static_assert(inElementOrder(), "one row per element, in the order of Element");

constexpr const char *RadioCaption = "Radio Group";
constexpr const char *RadioCountPrompt = "How many buttons?";
constexpr const char *TitleCaption = "Document Title";
constexpr const char *TitlePrompt = "Enter Title";
// Used both to find an existing title and to write a new one.
constexpr const char *TitleOpen = "<TITLE>";
constexpr const char *TitleClose = "</TITLE>";
constexpr const char *SoundFilter = "Audio Files (*.wav, *.mid)|*.wav;*.mid|All Files (*.*)|*.*";

// Asks with a prompt that opens empty; nullopt when cancelled.
std::optional<QString> ask(const BuilderContext &context, const char *caption, const char *prompt)
{
    // Only a cancelled prompt counts as no answer; an empty text that was accepted still comes
    // back as a value.
    QString value;
    if (!context.dialogs.inputQuery(QString::fromLatin1(caption), QString::fromLatin1(prompt),
                                    value))
        return std::nullopt;
    return typedValue(value);
}

// The value of one digit in the given base, or -1 when the character is no digit there: F is 15 in
// base 16 and -1 in base 10.
int digitValue(QChar c, int base)
{
    const int digit = c.isDigit() ? c.digitValue() : -1;
    // isDigit also accepts the decimal digits of other scripts; the test against 128 keeps only 0
    // to 9.
    if (digit >= 0 && c.unicode() < 128)
        return digit < base ? digit : -1;
    if (base == 16) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
    }
    return -1;
}

} // namespace

const ElementRow &elementRow(Element element)
{
    return Elements[static_cast<std::size_t>(element)];
}

QString fillIn(const char *pattern, const QString &value)
{
    // Splitting first and joining afterwards leaves a "%1" inside the value as it is, where
    // repeated replacing could expand it again. The select option pattern has two places, so Red
    // becomes both its VALUE and its visible text.
    return QString::fromLatin1(pattern).split(QStringLiteral("%1")).join(value);
}

ComposedElement composeElement(Element element, const QString &value)
{
    const ElementRow &row = elementRow(element);
    const QString typed = typedValue(value);
    return {fillIn(row.open, typed), fillIn(row.close, typed)};
}

void promptElement(const BuilderContext &context, Element element)
{
    TMemo *editor = context.editor;
    if (!editor)
        return;
    const ElementRow &row = elementRow(element);
    const std::optional<QString> value = ask(context, row.caption, row.prompt);
    if (!value)
        return;
    const ComposedElement composed = composeElement(element, *value);
    // Only wrapping rows have a closing text; for the others it is empty and is not used.
    if (row.placement == Placement::Wrap)
        wrapWith(*editor, composed.open, composed.close);
    else
        insertAtCaret(*editor, composed.open);
}

// --- radio groups ----------------------------------------------------------

std::optional<int> integerValue(const QString &text)
{
    // Skips spaces only. A tab, or a space after the number, reaches the digit loop and makes the
    // text invalid.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    int base = 10;
    bool negative = false;
    // A "$" and a sign exclude each other, as only one branch is taken: $1F is 31, while -$1F and
    // $-1F are refused.
    if (i < text.size() && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < text.size() &&
               (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // Empty text, blanks alone, a bare sign or a bare "$" leave no digits to read.
    if (i == text.size())
        return std::nullopt;
    // Hexadecimal texts take all 32 bits, as the conversion always did.
    const std::int64_t limit =
        base == 16 ? std::numeric_limits<std::uint32_t>::max()
                   : std::int64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    // 64 bits leave room for one step past the limit: the value is at most 4294967295 before a
    // step, and 16 times that plus 15 still fits, so the check after the step sees the true
    // number.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text.at(i), base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // The limit is one higher for negative numbers, so -2147483648 is accepted and 2147483648
        // is refused.
        if (value > limit)
            return std::nullopt;
    }
    // The 32 bits are taken over as a signed number: $FFFFFFFF gives -1.
    if (base == 16)
        return static_cast<int>(static_cast<std::uint32_t>(value));
    // Negated while still 64 bits wide, because 2147483648 does not fit an int before it gets its
    // sign.
    return static_cast<int>(negative ? -value : value);
}

QString radioGroupText(const QString &name, int count)
{
    // The name is the same on each line, which is what makes browsers treat the buttons as one
    // group. A count of 2 gives two lines, with VALUE=1 and VALUE=2.
    QString text;
    const QString line = QStringLiteral("<INPUT TYPE=\"radio\" NAME=\"") + typedValue(name) +
                         QStringLiteral("\" VALUE=");
    for (int i = 1; i <= count; ++i)
        text += line + QString::number(i) + QStringLiteral(">\r\n");
    return text;
}

QString radioGroupFor(const QString &name, const QString &countText)
{
    const std::optional<int> value = integerValue(countText);
    if (!value)
        throw PlatformError(QStringLiteral("'%1' is not a valid integer value").arg(countText));
    // The count is a 16-bit number.
    const int count = static_cast<std::int16_t>(static_cast<std::uint16_t>(*value & 0xFFFF));
    // Only the low 16 bits count: 65537 gives one button, while 40000 becomes -25536 and gives an
    // empty text.
    return radioGroupText(name, count);
}

void radioGroup(const BuilderContext &context)
{
    TMemo *editor = context.editor;
    if (!editor)
        return;
    const std::optional<QString> name = ask(context, RadioCaption, VariablePrompt);
    if (!name)
        return;
    QString countText;
    if (!context.dialogs.inputQuery(QString::fromLatin1(RadioCaption),
                                    QString::fromLatin1(RadioCountPrompt), countText))
        return;
    // Converted before the document is touched, so a count that is no number throws from here and
    // leaves the text as it was.
    const QString text = radioGroupFor(*name, countText);
    // A count of zero or below gives no lines and inserts nothing.
    if (!text.isEmpty())
        insertAtCaret(*editor, text);
}

// --- title -----------------------------------------------------------------

TextEdit titleEdit(const TMemo &editor, const QString &title, int caret)
{
    const QString open = QString::fromLatin1(TitleOpen);
    const QString close = QString::fromLatin1(TitleClose);
    const TagCase tagCase = insertedTagCase(editor);
    // The two searches are independent, and each takes the first occurrence in the document.
    const Occurrence p = findFirstOf(editor, writtenForms(open, tagCase));
    const Occurrence q = findFirstOf(editor, writtenForms(close, tagCase));
    // If either tag is missing, or the first closing tag stands before the first opening one, a
    // new element is inserted instead.
    if (p.position >= 0 && q.position > p.position) {
        // With the opening tag at 0 and 7 characters long, and the closing tag at 10, the edit
        // replaces the 3 characters from position 7. Both tags stay as they were written.
        const int contentStart = p.position + p.length;
        return {contentStart, q.position - contentStart, title};
    }
    return {caret, 0, open + title + close};
}

void title(const BuilderContext &context)
{
    TMemo *editor = context.editor;
    if (!editor)
        return;
    const std::optional<QString> value = ask(context, TitleCaption, TitlePrompt);
    if (!value)
        return;
    // The caret is read after the prompt has closed; it matters only when the page has no title
    // element yet.
    editor->setFocus();
    applyEdit(*editor, titleEdit(*editor, *value, editor->selStart()));
}

// --- background sound --------------------------------------------------------

QString bgSoundText(const QString &path)
{
    return QStringLiteral("\r\n<BGSOUND SRC=\"") + typedValue(lowerAscii(fileNamePart(path))) +
           QStringLiteral("\" LOOP=INFINITE>\r\n");
}

void bgSound(const BuilderContext &context)
{
    TMemo *editor = context.editor;
    if (!editor)
        return;
    // A reference into the shared state: the assignment below sets the file that the next dialog
    // is given, and a cancelled dialog leaves it alone.
    QString &lastFile = context.state.soundFile;
    const std::optional<QString> path = context.dialogs.openFileName(
        {QStringLiteral("Choose File"), QString::fromLatin1(SoundFilter), QString(), lastFile});
    if (!path)
        return;
    lastFile = *path;
    insertAtCaret(*editor, bgSoundText(*path));
}

} // namespace orvex::builders
