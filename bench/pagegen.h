#pragma once

#include <QByteArray>

// Deterministic HTML pages for the benchmarks: realistic markup (head,
// headings, paragraphs with links and emphasis, lists, tables), about one
// letter in sixteen an accented one written as a named entity ("&eacute;"),
// ASCII otherwise: a page in the editor's own Windows-1252 form. Each
// sentence holds the word "orvex" once, so a page of n bytes holds about
// n / 75 of them for Replace All.
namespace orvex::bench {

constexpr qsizetype Page32K = 32 * 1024;
constexpr qsizetype Page1M = 1024 * 1024;
constexpr qsizetype Page10M = 10 * 1024 * 1024;

// The word every sentence holds once.
inline constexpr const char *SentenceWord = "orvex";

// A page of about `bytes` bytes (never more), the same for the same
// arguments.
QByteArray generatePage(qsizetype bytes, quint32 seed = 1);

// The same page as one line: every CR LF becomes two spaces, so the bytes
// keep their count and the markup its meaning (a minified page).
QByteArray generateOneLinePage(qsizetype bytes, quint32 seed = 1);

// A page of about `bytes` bytes whose style sheets, scripts and style and
// event attributes make up about a third of its text: CSS rules with
// at-rules and comments, JavaScript with strings, template literals across
// lines, regular expressions and comments, a JSON script now and then.
QByteArray generateCodePage(qsizetype bytes, quint32 seed = 1);

} // namespace orvex::bench
