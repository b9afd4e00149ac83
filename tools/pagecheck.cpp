#include "tools/pagecheck.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <QByteArray>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

namespace orvex::tools {

namespace {

// Elements of the tool bar that tidy has never heard of, declared to it so
// that it parses them (and their contents) instead of discarding them.
constexpr const char *ToolBarBlockTags = "banner, byline, lit";
constexpr const char *ToolBarInlineTags = "abbrev, person";
constexpr const char *ToolBarEmptyTags = "spot, range";

// What tidy says about markup it does not know or approve of.
constexpr std::string_view DisapprovalKeys[] = {
    "UNKNOWN_ELEMENT",       "PROPRIETARY_ELEMENT",       "REMOVED_HTML5",
    "PROPRIETARY_ATTRIBUTE", "PROPRIETARY_ATTR_VALUE",    "UNKNOWN_ATTRIBUTE",
    "BAD_ATTRIBUTE_VALUE",   "MISMATCHED_ATTRIBUTE_WARN", "MISMATCHED_ATTRIBUTE_ERROR",
    "UNKNOWN_ENTITY",        "OBSOLETE_ELEMENT",
};

// The tool bar's own markup those messages may name, as tidy gives the
// message's text arguments: an element ("<name>"), an element and an
// attribute (or the element tidy would put in its place), an element, an
// attribute and its value, or an entity.
struct ToolBarMarkup
{
    std::string_view element;
    std::string_view attribute = {};
    std::string_view value = {};
};

constexpr ToolBarMarkup ToolBarOwnMarkup[] = {
    {"<abbrev>"},
    {"<acronym>"},
    {"<banner>"},
    {"<basefont>"},
    {"<bgsound>"},
    {"<big>"},
    {"<blink>"},
    {"<byline>"},
    {"<center>"},
    {"<dir>"},
    {"<font>"},
    {"<frame>"},
    {"<frameset>"},
    {"<noframes>"},
    {"<isindex>"},
    {"<lit>"},
    {"<marquee>"},
    {"<nextid>"},
    {"<nobr>"},
    {"<person>"},
    {"<range>"},
    {"<spot>"},
    {"<tt>"},
    {"<wbr>"},
    {"<body>", "bgproperties"},
    {"<style>", "notation"},
    {"<textarea>", "columns"},
    {"<input>", "width"},
    {"<marquee>", "loop"},
    {"<bgsound>", "loop"},
    {"<nextid>", "n"},
    {"<range>", "from"},
    {"<range>", "until"},
    {"<spot>", "id"},
    {"<input>", "type", "edit"},
    {"<dir>", "<ul>"},
    {"&QUOTE"},
};

// Where tidy puts an element somewhere else than the page has it, it says so
// naming the element first; for the tool bar's elements that is their place.
constexpr std::string_view PlacementKeys[] = {"TAG_NOT_ALLOWED_IN"};
constexpr std::string_view ToolBarPlacedElements[] = {"<bgsound>", "<spot>", "<range>", "<nextid>"};

// Calls found(at, nameEnd) for each tag of the element, opening or closing,
// "at" being the position of its "<".
template <typename Found> void forEachTag(const QString &text, QLatin1StringView name, Found found)
{
    for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0;
         at = text.indexOf(QLatin1Char('<'), at + 1)) {
        qsizetype nameStart = at + 1;
        if (nameStart < text.size() && text[nameStart] == QLatin1Char('/'))
            ++nameStart;
        const qsizetype nameEnd = nameStart + name.size();
        if (nameEnd > text.size() ||
            QStringView(text).sliced(nameStart, name.size()).compare(name, Qt::CaseInsensitive) !=
                0)
            continue;
        if (nameEnd < text.size() && text[nameEnd].isLetterOrNumber())
            continue; // a longer name
        found(at, nameEnd);
    }
}

// The copy of the page that tidy reads, every character still at its line
// and column, where the tool bar's markup is what tidy would misread:
// - ISINDEX, which the tool bar puts in the HEAD, tidy only takes in the
//   BODY: it would open the body there and report the rest of the head as
//   misplaced. The tag is blanked out.
// - The Menu List is a MENU of LI items; tidy takes MENU for the HTML5
//   element and reports every item. The list is read as the UL it is shown
//   as, its name padded with blanks.
QString tidyReadableCopy(const QString &text)
{
    QString copy = text;
    forEachTag(text, QLatin1StringView("ISINDEX"), [&copy](qsizetype at, qsizetype nameEnd) {
        const qsizetype close = copy.indexOf(QLatin1Char('>'), nameEnd);
        const qsizetype stop = close < 0 ? copy.size() : close + 1;
        for (qsizetype i = at; i < stop; ++i) {
            if (copy[i] != QLatin1Char('\r') && copy[i] != QLatin1Char('\n'))
                copy[i] = QLatin1Char(' ');
        }
    });
    forEachTag(text, QLatin1StringView("MENU"), [&copy](qsizetype, qsizetype nameEnd) {
        copy.replace(nameEnd - 4, 4, QStringLiteral("UL  "));
    });
    return copy;
}

bool isPlacement(std::string_view key)
{
    return std::find(std::begin(PlacementKeys), std::end(PlacementKeys), key) !=
           std::end(PlacementKeys);
}

bool isDisapproval(std::string_view key)
{
    return std::find(std::begin(DisapprovalKeys), std::end(DisapprovalKeys), key) !=
           std::end(DisapprovalKeys);
}

std::vector<std::string_view> textArguments(TidyMessage message)
{
    std::vector<std::string_view> arguments;
    TidyIterator it = tidyGetMessageArguments(message);
    while (it) {
        TidyMessageArgument argument = tidyGetNextMessageArgument(message, &it);
        if (tidyGetArgType(message, &argument) != tidyFormatType_STRING)
            continue;
        const char *value = tidyGetArgValueString(message, &argument);
        arguments.emplace_back(value ? value : "");
    }
    return arguments;
}

bool names(const std::vector<std::string_view> &arguments, const ToolBarMarkup &markup)
{
    const std::string_view fields[] = {markup.element, markup.attribute, markup.value};
    const auto given = std::size_t(std::count_if(std::begin(fields), std::end(fields),
                                                 [](std::string_view f) { return !f.empty(); }));
    return given == arguments.size() && std::equal(arguments.begin(), arguments.end(), fields);
}

// True when the message is about the tool bar's own markup.
bool concernsToolBarMarkup(TidyMessage message)
{
    const std::vector<std::string_view> arguments = textArguments(message);
    return std::any_of(
        std::begin(ToolBarOwnMarkup), std::end(ToolBarOwnMarkup),
        [&arguments](const ToolBarMarkup &markup) { return names(arguments, markup); });
}

bool placesToolBarElement(TidyMessage message)
{
    const std::vector<std::string_view> arguments = textArguments(message);
    return !arguments.empty() &&
           std::find(std::begin(ToolBarPlacedElements), std::end(ToolBarPlacedElements),
                     arguments.front()) != std::end(ToolBarPlacedElements);
}

std::optional<FindingLevel> findingLevel(TidyReportLevel level)
{
    switch (level) {
    case TidyWarning:
    case TidyAccess:
        return FindingLevel::Warning;
    case TidyError:
    case TidyBadDocument:
    case TidyFatal:
        return FindingLevel::Error;
    default:
        return std::nullopt; // notes, summaries, configuration
    }
}

Bool TIDY_CALL collectMessage(TidyMessage message)
{
    auto *findings =
        static_cast<std::vector<PageFinding> *>(tidyGetAppData(tidyGetMessageDoc(message)));
    const std::optional<FindingLevel> level = findingLevel(tidyGetMessageLevel(message));
    if (!level || tidyGetMessageLine(message) <= 0)
        return no;
    const std::string_view key = tidyGetMessageKey(message);
    if (isDisapproval(key) && concernsToolBarMarkup(message))
        return no;
    if (isPlacement(key) && placesToolBarElement(message))
        return no;
    findings->push_back({tidyGetMessageLine(message), tidyGetMessageColumn(message), *level,
                         QString::fromUtf8(tidyGetMessage(message))});
    return no; // nothing goes to tidy's own report
}

struct TidyDocDeleter
{
    void operator()(TidyDoc doc) const { tidyRelease(doc); }
};
using TidyDocument = std::unique_ptr<std::remove_pointer_t<TidyDoc>, TidyDocDeleter>;

TidyDocument configuredDocument(std::vector<PageFinding> &findings)
{
    TidyDocument doc(tidyCreate());
    tidySetAppData(doc.get(), &findings);
    tidySetMessageCallback(doc.get(), collectMessage);
    tidySetCharEncoding(doc.get(), "utf8");
    tidyOptSetInt(doc.get(), TidyShowErrors, 1 << 30);
    tidyOptSetBool(doc.get(), TidyShowWarnings, yes);
    tidyOptSetBool(doc.get(), TidyShowInfo, no);
    // Columns count characters, a tab being one, as the editor counts them.
    tidyOptSetInt(doc.get(), TidyTabSize, 1);
    tidyOptSetValue(doc.get(), TidyBlockTags, ToolBarBlockTags);
    tidyOptSetValue(doc.get(), TidyInlineTags, ToolBarInlineTags);
    tidyOptSetValue(doc.get(), TidyEmptyTags, ToolBarEmptyTags);
    return doc;
}

} // namespace

std::vector<PageFinding> checkPage(const QString &text)
{
    std::vector<PageFinding> findings;
    TidyDocument doc = configuredDocument(findings);
    TidyBuffer discarded;
    tidyBufInit(&discarded);
    tidySetErrorBuffer(doc.get(), &discarded);
    const QByteArray bytes = tidyReadableCopy(text).toUtf8();
    if (tidyParseString(doc.get(), bytes.constData()) >= 0) {
        // Cleaning works on tidy's own tree; it is where the element checks run.
        tidyCleanAndRepair(doc.get());
        tidyRunDiagnostics(doc.get());
    }
    tidyBufFree(&discarded);
    return findings;
}

} // namespace orvex::tools
