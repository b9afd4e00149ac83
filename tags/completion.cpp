/*
 * Works out which names fit at a caret from the text before it, and what a chosen name becomes in
 * the page. completionAt() runs a MarkupScanner over that text; the place where the scan ends
 * decides whether names come from the element index, its attributes and values, the entities or
 * the innermost open element. The names are then put in a letter case where that applies, and
 * filtered by the prefix already typed. The caller hands the resulting Completion back to
 * completionText() and isObsoleteChoice(), as nothing is kept between calls.
 */
#include "tags/completion.h"

#include "pages/entities.h"
#include "pages/htmlchars.h"
#include "tags/htmlindex.h"
#include "tags/markupscanner.h"
#include "tags/openelement.h"

#include <QLatin1StringView>

#include <algorithm>
#include <optional>

namespace orvex {

namespace {

enum class LetterCase { Lower, Upper };

// The character references a page needs most that lie outside the table
// of Latin-1 entities.
constexpr const char *MarkupEntities[] = {"amp", "lt", "gt", "quot", "nbsp"};

// The index keeps its lists as blank-separated text; skipping empty parts means an empty list
// gives no names rather than one empty name.
QStringList namesOf(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool containsName(const char *list, QStringView name)
{
    if (QLatin1StringView(list) == QLatin1StringView("*"))
        return true;
    const QStringList names = namesOf(list);
    return std::any_of(names.begin(), names.end(), [name](const QString &candidate) {
        return name.compare(candidate, Qt::CaseInsensitive) == 0;
    });
}

// Upper case only for a name written in capitals alone ("IMG", not "Img").
LetterCase caseOf(QStringView name)
{
    bool upper = false;
    for (const QChar c : name) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            return LetterCase::Lower;
        // Digits decide nothing: "H1" is upper case because of its H, and a name without letters
        // ends up lower case.
        upper = upper || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    }
    return upper ? LetterCase::Upper : LetterCase::Lower;
}

// The name of the page's first start tag; empty when it has none.
QString firstTagName(QStringView pageStart)
{
    MarkupScanner scanner;
    QString name;
    for (const QChar c : pageStart) {
        const MarkupPlace place = scanner.feed(c);
        // The name grows with each character fed: "<HTML>" gives "H", "HT" and so on, until ">"
        // leaves the name and the loop stops. A text cut off inside the name gives the part read
        // so far.
        if (place == MarkupPlace::StartTagName)
            name = scanner.element();
        else if (!name.isEmpty())
            break;
    }
    return name;
}

// The lower-case setting wins, then the letters already typed, then the page's first tag. Right
// after "<" there are no typed letters, so the page decides; "<i" and "<I" decide for themselves.
LetterCase elementCase(const CompletionSource &source, QStringView prefix)
{
    if (source.tagCase == TagCase::Lower)
        return LetterCase::Lower;
    if (std::any_of(prefix.begin(), prefix.end(), [](QChar c) { return c.isLetter(); }))
        return caseOf(prefix);
    const QString first = firstTagName(source.pageStart);
    // The tool bar writes its tags in capitals; a page without tags follows it.
    return first.isEmpty() ? LetterCase::Upper : caseOf(first);
}

QStringList inCase(QStringList names, LetterCase letterCase)
{
    if (letterCase == LetterCase::Upper) {
        for (QString &name : names)
            name = name.toUpper();
    }
    return names;
}

// Tag and attribute names match in any letter case; entity names and
// values are case-sensitive.
void keepThoseBeginningWith(QStringList &names, QStringView prefix,
                            Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive)
{
    // An empty prefix keeps all the names, which is how the full list appears before the first
    // letter is typed.
    names.removeIf([prefix, sensitivity](const QString &name) {
        return !name.startsWith(prefix, sensitivity);
    });
}

const htmlindex::Element *elementNamed(QStringView name)
{
    for (const htmlindex::Element &element : htmlindex::elements()) {
        if (name.compare(QLatin1StringView(element.name), Qt::CaseInsensitive) == 0)
            return &element;
    }
    return nullptr;
}

// Current elements come before obsolete ones, each group in the order of the index, so the first
// row offered is a current one where one fits.
QStringList elementNames()
{
    QStringList current;
    QStringList obsolete;
    for (const htmlindex::Element &element : htmlindex::elements())
        (element.obsolete ? obsolete : current).append(QString::fromLatin1(element.name));
    return current + obsolete;
}

// The element's own attributes, those the builders still write, the global
// ones, then the event handlers, each group in alphabetical order.
QStringList attributeNames(QStringView elementName)
{
    QStringList names;
    auto addGroup = [&names](const char *list) {
        QStringList group = namesOf(list);
        group.sort();
        names += group;
    };
    const htmlindex::Element *element = elementNamed(elementName);
    // An element the index does not know still gets the global attributes and the event handlers.
    if (element) {
        addGroup(element->attributes);
        addGroup(element->obsoleteAttributes);
    }
    addGroup(htmlindex::globalAttributes());
    if (elementName.compare(QLatin1StringView("body"), Qt::CaseInsensitive) == 0) {
        // For BODY the window's events are sorted in with the ordinary ones, so that both form a
        // single alphabetical group.
        QStringList events =
            namesOf(htmlindex::eventAttributes()) + namesOf(htmlindex::windowEventAttributes());
        events.sort();
        names += events;
    } else {
        addGroup(htmlindex::eventAttributes());
    }
    // The first occurrence stays, so a name that is both the element's own and global keeps its
    // place in the earlier group.
    names.removeDuplicates();
    return names;
}

// A row that names the element wins wherever it stands in the table; the first "*" row for the
// attribute is only remembered as the fallback. Null means the attribute has no fixed values.
const htmlindex::EnumeratedValues *valuesOf(QStringView element, QStringView attribute)
{
    const htmlindex::EnumeratedValues *forAll = nullptr;
    for (const htmlindex::EnumeratedValues &row : htmlindex::enumeratedValues()) {
        if (attribute.compare(QLatin1StringView(row.attribute), Qt::CaseInsensitive) != 0)
            continue;
        if (QLatin1StringView(row.elements) == QLatin1StringView("*"))
            forAll = forAll ? forAll : &row;
        else if (containsName(row.elements, element))
            return &row;
    }
    return forAll;
}

QStringList entityNames()
{
    QStringList names;
    for (const char *name : MarkupEntities)
        names.append(QString::fromLatin1(name));
    for (const QLatin1StringView entity : entities::Entities)
        names.append(QString(entity).mid(1).chopped(1)); // "&eacute;" -> "eacute"
    return names;
}

// The letters and digits of a character reference right before the caret,
// after its "&"; null when the caret is not in one.
std::optional<QString> entityPrefix(QStringView before)
{
    // Walks back over letters and digits to the "&": "caf&eac" gives "eac", and a bare "&" gives
    // an empty prefix, not null. "a & b" gives null, since a blank precedes the "b"; so does a
    // numeric reference, whose "#" stops the walk.
    qsizetype at = before.size();
    while (at > 0 &&
           (htmlchars::isAsciiLetter(before[at - 1]) || htmlchars::isAsciiDigit(before[at - 1])))
        --at;
    if (at == 0 || before[at - 1] != QLatin1Char('&'))
        return std::nullopt;
    return before.sliced(at).toString();
}

// The part of a value after its last blank: a list's next item, and an
// enumerated value never holds a blank.
QString lastWordOf(const QString &value)
{
    // The reverse distance counts the characters up to and including the last blank: for "nofollow
    // no" it is 9, which leaves "no". Without a blank it is 0 and the whole value stays. Qt's text
    // documents use the paragraph separator for a line break, so it counts as a blank.
    const auto blank = std::find_if(value.rbegin(), value.rend(), [](QChar c) {
        return htmlchars::isSpace(c) || c == QChar::ParagraphSeparator;
    });
    return value.sliced(value.rend() - blank);
}

bool inTextOrValue(MarkupPlace place)
{
    return place == MarkupPlace::Text || place == MarkupPlace::QuotedValue ||
           place == MarkupPlace::UnquotedValue;
}

QString inTagCase(const QString &name, TagCase tagCase)
{
    return tagCase == TagCase::Lower ? name.toLower() : name;
}

Completion endTagCompletion(const CompletionSource &source, const MarkupScanner &scanner)
{
    Completion completion{CompletionKind::EndTag, scanner.element(), {}};
    // The 2 is the length of "</". For "<b>x</b" the sum is 7 - 1 - 2 = 4, so the search for the
    // open element sees "<b>x" and not the unfinished end tag.
    const qsizetype lessThan = source.before.size() - completion.prefix.size() - 2;
    const QString open = innermostOpenElement(source.before.first(lessThan));
    if (!open.isEmpty())
        completion.choices = QStringList{inTagCase(open, source.tagCase)};
    // At most one name is offered, and a typed name that does not begin it leaves the list empty:
    // "</i" gets nothing while "b" is the innermost open element.
    keepThoseBeginningWith(completion.choices, completion.prefix);
    return completion;
}

} // namespace

Completion completionAt(const CompletionSource &source)
{
    MarkupScanner scanner;
    scanner.feed(source.before);
    const MarkupPlace place = scanner.place();
    Completion completion;
    // Tried before the switch, because a reference may also be typed inside a value, where the
    // switch would look for the attribute's fixed values instead.
    if (inTextOrValue(place)) {
        if (const std::optional<QString> prefix = entityPrefix(source.before)) {
            completion = {CompletionKind::Entity, *prefix, entityNames()};
            keepThoseBeginningWith(completion.choices, completion.prefix, Qt::CaseSensitive);
            return completion;
        }
    }
    switch (place) {
    case MarkupPlace::TagOpen:
    case MarkupPlace::StartTagName: {
        const QString prefix = place == MarkupPlace::TagOpen ? QString() : scanner.element();
        completion = {CompletionKind::Element, prefix,
                      inCase(elementNames(), elementCase(source, prefix))};
        break;
    }
    case MarkupPlace::EndTagOpen:
    case MarkupPlace::EndTagName:
        return endTagCompletion(source, scanner);
    case MarkupPlace::BetweenAttributes:
    case MarkupPlace::AttributeName:
    case MarkupPlace::AfterAttributeName: {
        const bool typing = place == MarkupPlace::AttributeName;
        completion.kind = CompletionKind::Attribute;
        completion.prefix = typing ? scanner.attribute() : QString();
        QStringList present = scanner.attributes();
        // The name being typed is itself the last of the tag's attributes. Left in, it would count
        // as present, and a fully typed "alt" would remove its own suggestion.
        if (typing)
            present.removeLast();
        QStringList names = attributeNames(scanner.element());
        names.removeIf([&present](const QString &name) {
            return present.contains(name, Qt::CaseInsensitive);
        });
        // Attributes follow the letter case of their own tag's name, not that of the page's first
        // tag.
        const LetterCase letterCase =
            source.tagCase == TagCase::Lower ? LetterCase::Lower : caseOf(scanner.element());
        completion.choices = inCase(names, letterCase);
        const QChar last = source.before.isEmpty() ? QChar() : source.before.back();
        // Directly after a closing quote, as in <img src="a.gif", the next attribute needs a blank
        // to separate it from the value.
        completion.spaceBefore = !typing && (last == QLatin1Char('"') || last == QLatin1Char('\''));
        break;
    }
    case MarkupPlace::BeforeValue:
    case MarkupPlace::QuotedValue:
    case MarkupPlace::UnquotedValue: {
        const htmlindex::EnumeratedValues *values =
            valuesOf(scanner.element(), scanner.attribute());
        if (!values)
            return {};
        completion.kind = CompletionKind::Value;
        completion.prefix = lastWordOf(scanner.value());
        // Blanks separate items only in attributes that take a list. Otherwise "get po" has the
        // last word "po", 2 characters against 6, and is refused.
        if (!values->list && completion.prefix.size() != scanner.value().size())
            return {}; // a blank in a value of one word: nothing fits
        completion.choices = namesOf(values->values);
        // Straight after "=" no quote has been typed, so the choice brings its own pair; a value
        // already begun keeps the style it has.
        completion.quoteValue = place == MarkupPlace::BeforeValue;
        break;
    }
    default:
        return {};
    }
    keepThoseBeginningWith(completion.choices, completion.prefix);
    return completion;
}

bool isObsoleteChoice(const Completion &completion, const QString &choice)
{
    // Names overlap between kinds: HTML has an obsolete dir element but a current dir attribute,
    // so other kinds must not be looked up as elements.
    if (completion.kind != CompletionKind::Element && completion.kind != CompletionKind::EndTag)
        return false;
    const htmlindex::Element *element = elementNamed(choice);
    return element && element->obsolete;
}

// The text replaces the prefix alone, and the caret is an offset from where that replacement
// starts. What precedes the prefix, such as "<", "</" or "&", stays in the page and must not be
// repeated here.
CompletionText completionText(const Completion &completion, const QString &choice)
{
    switch (completion.kind) {
    case CompletionKind::Attribute: {
        const QString space = completion.spaceBefore ? QStringLiteral(" ") : QString();
        const QString text = space + choice + QStringLiteral("=\"\"");
        // One before the end puts the caret between the quotes: alt="" has 6 characters, so the
        // caret goes to 5, ready for the value.
        return {text, int(text.size()) - 1};
    }
    case CompletionKind::Value:
        // The 2 counts both quotes, so the caret lands after the closing one: "get" with its
        // quotes has 5 characters and the caret goes to 5.
        if (completion.quoteValue)
            return {QLatin1Char('"') + choice + QLatin1Char('"'), int(choice.size()) + 2};
        return {choice, int(choice.size())};
    case CompletionKind::Entity:
        return {choice + QLatin1Char(';'), int(choice.size()) + 1};
    case CompletionKind::EndTag:
        return {choice + QLatin1Char('>'), int(choice.size()) + 1};
    // A start tag's name goes in without ">", so that attributes can still follow it.
    case CompletionKind::Element:
    case CompletionKind::None:
        break;
    }
    return {choice, int(choice.size())};
}

} // namespace orvex
