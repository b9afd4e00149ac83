#pragma once

// Shared by the page reader's parts: the detection rules in their order, so
// that reading can take its short cut for ASCII pages between them.
#include "pages/pagecodec.h"

namespace orvex::pagecodec::detail {

// The rules before the UTF-8 one: the encoding is decided (`decided`) by a
// mark, by UTF-16 text or by a declaration of a known encoding.
struct LeadingRules
{
    Detection detection;
    bool decided = false;
};

LeadingRules applyLeadingRules(QByteArrayView bytes);

// The last two rules, on a detection the leading rules left open.
void applyUtf8Rule(Detection &detection, bool validUtf8WithHighByte);

// What the bytes up to the first NUL are as UTF-8.
enum class Utf8 { Invalid, Ascii, ValidWithHighByte };
Utf8 checkUtf8(QByteArrayView bytes);

inline bool isValidUtf8WithHighByte(QByteArrayView bytes)
{
    return checkUtf8(bytes) == Utf8::ValidWithHighByte;
}

} // namespace orvex::pagecodec::detail
