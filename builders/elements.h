#pragma once

#include "builders/buildercontext.h"

#include "tags/edits.h"

#include <QString>

#include <optional>

namespace orvex {

namespace builders {

// The commands that ask for one value and insert a finished element.
enum class Element {
    Anchor,
    Spot,
    Input,
    Password,
    Check,
    SelectOption,
    TextArea,
    Submit,
    Reset,
    Frame,
    Form,
    Select,
    Map,
    Style,
};

enum class Placement {
    AtCaret, // the text goes in at the caret, before any selected text
    Wrap,    // open before the selection, close after it
};

struct ElementRow
{
    Element element;
    const char *caption;
    const char *prompt;
    Placement placement;
    const char *open;  // "%1" stands for the value
    const char *close; // empty for the insert-at-caret commands
};

const ElementRow &elementRow(Element element);

struct ComposedElement
{
    QString open;
    QString close;
};

// The texts of the element for the value, kept whole.
ComposedElement composeElement(Element element, const QString &value);

// Puts the value in for every "%1" of the pattern, in one pass.
QString fillIn(const char *pattern, const QString &value);

// Prompts for the value and inserts the element in the current document.
void promptElement(const BuilderContext &context, Element element);

// --- radio groups ----------------------------------------------------------

// A whole number as the platform's integer conversion reads it: leading
// blanks, then an optional sign and decimal digits, or "$" and hexadecimal
// digits, nothing after; within the 32-bit range.
std::optional<int> integerValue(const QString &text);

// One radio button line per value 1 to count; empty below 1.
QString radioGroupText(const QString &name, int count);

// The group for the typed count; throws PlatformError for a count that is
// not a whole number.
QString radioGroupFor(const QString &name, const QString &countText);

void radioGroup(const BuilderContext &context);

// --- title -----------------------------------------------------------------

// With a title element ("<TITLE>" followed later by "</TITLE>"), its
// content gives way to the title; without one, a whole title element goes in
// at the caret. No text of the document is ever removed otherwise.
TextEdit titleEdit(const TMemo &editor, const QString &title, int caret);

void title(const BuilderContext &context);

// --- background sound --------------------------------------------------------

QString bgSoundText(const QString &path);
void bgSound(const BuilderContext &context);

} // namespace builders
} // namespace orvex
