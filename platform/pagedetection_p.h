#pragma once

// Shared by the page reader's parts: the detection rules in their order, so
// that reading can take its short cut for ASCII pages between them.
#include "platform/pagecodec.h"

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

// Whether the bytes (up to the first NUL) are valid UTF-8 with at least one
// byte above ASCII.
bool isValidUtf8WithHighByte(QByteArrayView bytes);

} // namespace orvex::pagecodec::detail
