#pragma once

#include <span>

namespace orvex {

// The attribute keywords of the editor's context menu, in menu order; the
// menu shows them in three columns.
std::span<const char *const> keywordCaptions();

// Index (0-based) of the first item of each column.
inline constexpr int KeywordColumnStarts[] = {0, 24, 47};

} // namespace orvex
