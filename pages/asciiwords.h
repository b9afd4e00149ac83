#pragma once

#include <QtGlobal>

#include <cstring>

// Reading ASCII text eight bytes at a time: the page readers widen long
// stretches of plain bytes to characters a machine word at a time and stop
// only at the bytes that need a closer look.
namespace orvex::asciiwords {

constexpr quint64 Ones = 0x0101010101010101ULL;
constexpr quint64 Highs = 0x8080808080808080ULL;

// The high bit of each byte of the word that equals byte; exact up to the
// first match, which is all a reader needs.
constexpr quint64 bytesEqualTo(quint64 word, uchar byte)
{
    const quint64 diff = word ^ (Ones * byte);
    return (diff - Ones) & ~diff & Highs;
}

// The four low bytes of x in four sixteen-bit lanes.
constexpr quint64 spreadLowBytes(quint64 x)
{
    x &= 0xFFFFFFFFULL;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFULL;
    return (x | (x << 8)) & 0x00FF00FF00FF00FFULL;
}

// Writes the eight ASCII bytes of the word as eight characters at out. On a
// little-endian machine the characters are the bytes spread to sixteen bits.
inline void widenWord(char16_t *out, quint64 word)
{
    const quint64 halves[2] = {spreadLowBytes(word), spreadLowBytes(word >> 32)};
    std::memcpy(out, halves, sizeof halves);
}

} // namespace orvex::asciiwords
