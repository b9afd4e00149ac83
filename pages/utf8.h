#pragma once

#include <QtGlobal>

// The one check of a UTF-8 sequence, shared by the readers that validate and
// the ones that decode: the shortest form only, no surrogates, nothing above
// U+10FFFF.
namespace orvex::utf8 {

struct Sequence
{
    int length = 0; // 0 when the bytes at p start no valid sequence
    char32_t codePoint = 0;
};

// The sequence that starts with the byte at p (a byte at or above 0x80);
// end is where the bytes stop.
inline Sequence sequenceAt(const uchar *p, const uchar *end)
{
    const uchar lead = *p;
    int more = 0;
    uchar low = 0x80;
    uchar highest = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    if (end - p <= more || p[1] < low || p[1] > highest)
        return {};
    for (int i = 1; i <= more; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return {};
        value = (value << 6) | (p[i] & 0x3F);
    }
    return {more + 1, value};
}

} // namespace orvex::utf8
