#include "pages/entities.h"

#include <algorithm>
#include <vector>

// Both conversions are defined code by code: for each code from 161 up, every
// occurrence of its pattern is replaced, always searching again from the start
// of the text. They are done here in one pass, which gives the same text:
//
// - Every pattern of entitiesToChars ("&#233;", "&eacute;") is "&", then
//   letters or digits, then ";". No pattern holds "&" or ";" inside, so two
//   occurrences can never overlap: an occurrence is fixed by its "&" and ends
//   at the first ";" after it. Replacing one therefore never hides another.
// - A replacement is one character above 160, or (charsToEntities) an ASCII
//   entity text. Neither can complete a pattern of the same conversion: the
//   patterns of entitiesToChars are pure ASCII, and charsToEntities looks for
//   characters above 160 only.
//
// So the set of replaced occurrences does not depend on the order, and the
// order matters only for which replacement comes last, i.e. for the caret.
// Since that last replacement leaves the final text, the caret is its end in
// the final text.

namespace orvex::entities {

namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype LongestEntity = 8; // "&plusmn;", "&Agrave;", ...
constexpr char16_t Ampersand = u'&';
constexpr char16_t Semicolon = u';';
constexpr char16_t Hash = u'#';

bool isEntityCode(int code)
{
    return code >= FirstCode && code <= LastCode;
}

// The entity texts grouped by the first letter of their name, for a lookup
// that compares a token with a handful of candidates at most.
struct NamedCode
{
    QLatin1StringView text;
    int code;
};

constexpr int AsciiCount = 128;
using EntityBuckets = std::array<std::vector<NamedCode>, AsciiCount>;

const EntityBuckets &entityBuckets()
{
    static const EntityBuckets buckets = [] {
        EntityBuckets table;
        for (int i = 0; i < EntityCount; ++i) {
            table[uchar(Entities[i][1].toLatin1())].push_back({Entities[i], FirstCode + i});
        }
        return table;
    }();
    return buckets;
}

bool sameText(QStringView token, QLatin1StringView text)
{
    if (token.size() != text.size()) {
        return false;
    }
    for (qsizetype i = 0; i < token.size(); ++i) {
        if (token[i].unicode() != uchar(text[i].toLatin1())) {
            return false;
        }
    }
    return true;
}

int codeOfEntityText(QStringView token)
{
    const char16_t first = token[1].unicode();
    if (first >= AsciiCount) {
        return 0;
    }
    for (const NamedCode &entry : entityBuckets()[first]) {
        if (sameText(token, entry.text)) {
            return entry.code;
        }
    }
    return 0;
}

// "&#161;" to "&#255;": three digits, so never a leading zero.
int codeOfNumericReference(QStringView token)
{
    if (token.size() != 6) {
        return 0;
    }
    int code = 0;
    for (const QChar ch : token.sliced(2, 3)) {
        if (ch < u'0' || ch > u'9') {
            return 0;
        }
        code = code * 10 + (ch.unicode() - u'0');
    }
    return isEntityCode(code) ? code : 0;
}

// The token "&...;" that starts at text[start], or an empty view when the
// text there cannot hold a pattern.
QStringView candidateAt(QStringView text, qsizetype start)
{
    const qsizetype limit = std::min(text.size(), start + LongestEntity);
    for (qsizetype i = start + 1; i < limit; ++i) {
        const QChar ch = text[i];
        if (ch == Semicolon) {
            return text.sliced(start, i - start + 1);
        }
        if (ch == Ampersand) {
            break;
        }
    }
    return {};
}

enum class Pattern { NumericReference, EntityText };

// Orders the replacements as the code-by-code conversion makes them.
int rankOf(int code, Pattern pattern)
{
    return code * 2 + (pattern == Pattern::EntityText ? 1 : 0);
}

class CaretTracker
{
public:
    void replaced(int rank, qsizetype end)
    {
        ++m_replacements;
        // A later occurrence of the same pattern is replaced later.
        if (rank >= m_bestRank) {
            m_bestRank = rank;
            m_caret = int(end);
        }
    }
    Conversion result(QString text) const { return {std::move(text), m_replacements, m_caret}; }

private:
    int m_bestRank = -1;
    int m_replacements = 0;
    int m_caret = -1;
};

int codeOfToken(QStringView token, Pattern *pattern)
{
    if (token.size() > 2 && token[1] == Hash) {
        *pattern = Pattern::NumericReference;
        return codeOfNumericReference(token);
    }
    *pattern = Pattern::EntityText;
    return token.size() > 2 ? codeOfEntityText(token) : 0;
}

} // namespace

const std::array<QLatin1StringView, EntityCount> Entities = {
    "&iexcl;"_L1,  "&cent;"_L1,   "&pound;"_L1,  "&curren;"_L1, "&yen;"_L1,    "&brvbar;"_L1,
    "&sect;"_L1,   "&uml;"_L1,    "&copy;"_L1,   "&ordf;"_L1,   "&laquo;"_L1,  "&not;"_L1,
    "&shy;"_L1,    "&reg;"_L1,    "&macr;"_L1,   "&deg;"_L1,    "&plusmn;"_L1, "&sup2;"_L1,
    "&sup3;"_L1,   "&acute;"_L1,  "&micro;"_L1,  "&para;"_L1,   "&middot;"_L1, "&cedil;"_L1,
    "&sup1;"_L1,   "&ordm;"_L1,   "&raquo;"_L1,  "&frac14;"_L1, "&frac12;"_L1, "&frac34;"_L1,
    "&iquest;"_L1, "&Agrave;"_L1, "&Aacute;"_L1, "&Acirc;"_L1,  "&Atilde;"_L1, "&Auml;"_L1,
    "&Aring;"_L1,  "&AElig;"_L1,  "&Ccedil;"_L1, "&Egrave;"_L1, "&Eacute;"_L1, "&Ecirc;"_L1,
    "&Euml;"_L1,   "&Igrave;"_L1, "&Iacute;"_L1, "&Icirc;"_L1,  "&Iuml;"_L1,   "&ETH;"_L1,
    "&Ntilde;"_L1, "&Ograve;"_L1, "&Oacute;"_L1, "&Ocirc;"_L1,  "&Otilde;"_L1, "&Ouml;"_L1,
    "&times;"_L1,  "&Oslash;"_L1, "&Ugrave;"_L1, "&Uacute;"_L1, "&Ucirc;"_L1,  "&Uuml;"_L1,
    "&Yacute;"_L1, "&THORN;"_L1,  "&szlig;"_L1,  "&agrave;"_L1, "&aacute;"_L1, "&acirc;"_L1,
    "&atilde;"_L1, "&auml;"_L1,   "&aring;"_L1,  "&aelig;"_L1,  "&ccedil;"_L1, "&egrave;"_L1,
    "&eacute;"_L1, "&ecirc;"_L1,  "&euml;"_L1,   "&igrave;"_L1, "&iacute;"_L1, "&icirc;"_L1,
    "&iuml;"_L1,   "&eth;"_L1,    "&ntilde;"_L1, "&ograve;"_L1, "&oacute;"_L1, "&ocirc;"_L1,
    "&otilde;"_L1, "&ouml;"_L1,   "&divide;"_L1, "&oslash;"_L1, "&ugrave;"_L1, "&uacute;"_L1,
    "&ucirc;"_L1,  "&uuml;"_L1,   "&yacute;"_L1, "&thorn;"_L1,  "&yuml;"_L1,
};

QString entityText(int code)
{
    return isEntityCode(code) ? QString(Entities[code - FirstCode]) : QString();
}

// Both conversions write through a pointer and copy unchanged stretches of
// the text as blocks: appending character by character costs several times
// the conversion itself.
class TextSink
{
public:
    explicit TextSink(qsizetype expected) : m_text(expected, Qt::Uninitialized) {}

    void put(QStringView run)
    {
        reserve(run.size());
        std::copy(run.utf16(), run.utf16() + run.size(), data() + m_used);
        m_used += run.size();
    }
    void put(QLatin1StringView run)
    {
        reserve(run.size());
        std::copy(run.begin(), run.end(), data() + m_used);
        m_used += run.size();
    }
    void put(char16_t ch)
    {
        reserve(1);
        data()[m_used++] = ch;
    }
    qsizetype size() const { return m_used; }
    QString take()
    {
        m_text.truncate(m_used);
        return std::move(m_text);
    }

private:
    char16_t *data() { return reinterpret_cast<char16_t *>(m_text.data()); }
    void reserve(qsizetype more)
    {
        if (m_used + more > m_text.size()) {
            m_text.resize(std::max(2 * m_text.size(), m_used + more));
        }
    }

    QString m_text;
    qsizetype m_used = 0;
};

Conversion charsToEntities(QStringView text)
{
    TextSink out(text.size() + text.size() / 2 + LongestEntity);
    CaretTracker tracker;
    qsizetype copied = 0;
    const char16_t *chars = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = chars[i];
        if (code < FirstCode || code > LastCode) {
            continue;
        }
        out.put(text.sliced(copied, i - copied));
        out.put(Entities[code - FirstCode]);
        tracker.replaced(rankOf(code, Pattern::EntityText), out.size());
        copied = i + 1;
    }
    out.put(text.sliced(copied));
    return tracker.result(out.take());
}

Conversion entitiesToChars(QStringView text)
{
    TextSink out(text.size()); // never grows: a pattern becomes one character
    CaretTracker tracker;
    qsizetype copied = 0;
    for (qsizetype at = 0; (at = text.indexOf(QChar(Ampersand), at)) >= 0;) {
        const QStringView token = candidateAt(text, at);
        Pattern pattern = Pattern::EntityText;
        const int code = codeOfToken(token, &pattern);
        if (code == 0) {
            ++at;
            continue;
        }
        out.put(text.sliced(copied, at - copied));
        out.put(char16_t(code));
        tracker.replaced(rankOf(code, pattern), out.size());
        at += token.size();
        copied = at;
    }
    out.put(text.sliced(copied));
    return tracker.result(out.take());
}

} // namespace orvex::entities
