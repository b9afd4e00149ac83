#pragma once

#include <QtGlobal>

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orvex {

// The first of `units` in [from, n) of `p`, or `n`. The lexers look for the
// few characters that can change their state and pass over the rest; most
// of a page's text is such a rest, and it is searched eight characters at a
// time where the processor can.
template <typename... Units> int findFirstOf(const char16_t *p, int from, int n, Units... units)
{
    int i = from;
#ifdef __SSE2__
    for (; i + 8 <= n; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, _mm_set1_epi16(short(units))))), ...);
        if (const int mask = _mm_movemask_epi8(hits))
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i < n; ++i) {
        if (((p[i] == char16_t(units)) || ...))
            return i;
    }
    return n;
}

// As findFirstOf, for a set of characters below 128 known when compiled:
// the last few characters of a line, past the last eight, are looked up in
// a table instead of compared with each of them.
template <char16_t... Units> int findFirstIn(const char16_t *p, int from, int n)
{
    static_assert(((Units < 128) && ...));
    constexpr quint64 low = ((Units < 64 ? quint64(1) << Units : 0) | ...);
    constexpr quint64 high = ((Units >= 64 ? quint64(1) << (Units - 64) : 0) | ...);
    int i = from;
#ifdef __SSE2__
    for (; i + 8 <= n; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, _mm_set1_epi16(short(Units))))), ...);
        if (const int mask = _mm_movemask_epi8(hits))
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 64 ? (low >> c) & 1 : c < 128 && ((high >> (c - 64)) & 1))
            return i;
    }
    return n;
}

} // namespace orvex
