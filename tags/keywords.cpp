/*
 * Holds the keyword captions as one flat list, column after column. Attribute names begin with a
 * blank, and those that take a value end in an equals sign.
 */
#include "tags/keywords.h"

namespace orvex {

namespace {

// clang-format off
constexpr const char *Keywords[] = {
    // First column: attribute names.
    " ACTION=", " ALIGN=", " BORDER=", " CELLPADDING=", " CELLSPACING=", " CLASS=", " CLEAR=",
    " COLS=", " COLSPEC=", " CONTENT=", " COORDS=", " ENCTYPE=", " FROM=", " HEIGHT=", " HREF=",
    " HSPACE=", " HTTP-EQUIV=", " ID=", " IMAGEMAP=", " INDENT=", " ISMAP", " MARGINHEIGHT=",
    " MARGINWIDTH=", " MAXLENGTH=",
    // Second column: more attribute names.
    " METHOD=", " NAME=", " NOHREF", " NORESIZE", " NOSHADE", " NOWRAP", " PROMPT=", " REV=",
    " ROWS=", " SHAPE=", " SIZE=", " SRC=", " TARGET=", " TITLE=", " TYPE=", " UNITS=", " UNTIL=",
    " USEMAP=", " VALIGN=", " VALUE=", " VERSION=", " VSPACE=", " WIDTH=",
    // Third column: attribute values.
    "absbottom", "absmiddle", "abstract", "appendix", "auto", "baseline", "bottom", "chapter",
    "left", "middle", "no", "right", "section", "texttop", "top", "yes", "_blank", "_parent",
    "_self", "_top",
};
// clang-format on

static_assert(std::size(Keywords) == 67);

} // namespace

// The span points at static data and stays valid for the whole run. The columns hold 24, 23 and 20
// captions; adding one to the first or second shifts the later entries of KeywordColumnStarts,
// which the size check does not notice.
std::span<const char *const> keywordCaptions()
{
    return Keywords;
}

} // namespace orvex
