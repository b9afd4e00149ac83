/*
 * Picks the words a reader would see out of HTML source, each with the stretch of source it came
 * from. The colouring lexer splits a line into role spans; text between spans and character
 * references outside tags go character by character to a WordBuilder, and other spans end the word
 * being built. The lexer's state at one line's end must be handed in with the next line, or a tag
 * or comment running over a line break would be read as text.
 */
#include "spelling/textwords.h"

#include "editor/htmllexer.h"
#include "pages/entities.h"

#include <QChar>
#include <QHash>

namespace orvex::spelling {

namespace {

// References that turn up inside words besides the Latin-1 ones: quotes
// used as apostrophes, ligatures, the soft hyphen and joiners.
struct NamedCharacter
{
    const char16_t *name;
    char32_t character;
};
constexpr NamedCharacter OtherNames[] = {
    {u"apos", U'\''},      {u"rsquo", U'\u2019'},  {u"lsquo", U'\u2018'},  {u"OElig", U'\u0152'},
    {u"oelig", U'\u0153'}, {u"Scaron", U'\u0160'}, {u"scaron", U'\u0161'}, {u"Yuml", U'\u0178'},
    {u"shy", U'\u00AD'},   {u"zwnj", U'\u200C'},   {u"zwj", U'\u200D'},    {u"amp", U'&'},
    {u"lt", U'<'},         {u"gt", U'>'},          {u"quot", U'"'},        {u"nbsp", U'\u00A0'},
};

bool isApostrophe(char32_t c)
{
    return c == U'\'' || c == U'\u2019';
}

// Characters that may sit inside a word without ending it and are no part
// of the word to check.
bool isInvisibleInWord(char32_t c)
{
    return c == U'\u00AD' || c == U'\u200C' || c == U'\u200D';
}

enum class Kind { Letter, Digit, Apostrophe, Invisible, Other };

// Combining marks count as letters, so an accent written as its own code point stays in the word.
// Character 0, the answer for an unknown reference, falls to Other and ends the word.
Kind kindOf(char32_t c)
{
    if (isApostrophe(c))
        return Kind::Apostrophe;
    if (isInvisibleInWord(c))
        return Kind::Invisible;
    if (c == U'_')
        return Kind::Digit; // identifiers such as my_name are not words to check
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return Kind::Letter;
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return Kind::Digit;
    default:
        return Kind::Other;
    }
}

// Builds words from the text's characters one by one, each with the source
// stretch it came from.
class WordBuilder
{
public:
    WordBuilder(int offset, std::vector<TextWord> &words) : m_offset(offset), m_words(words) {}

    // Takes one character and the source range it covers, which is longer than one unit for a
    // reference or a surrogate pair. "caf&eacute;s" arrives as 0-1, 1-2, 2-3, 3-11 and 11-12,
    // giving "cafés" with start 0 and length 12.
    void add(char32_t c, int start, int end)
    {
        switch (kindOf(c)) {
        case Kind::Letter:
        case Kind::Digit:
            // A held apostrophe joins the word only now that something follows it. After "dogs'" a
            // space comes instead, so the word stays "dogs" with length 4.
            if (m_pendingApostrophe) {
                m_word += m_apostrophe;
                m_pendingApostrophe = false;
            }
            if (m_word.isEmpty())
                m_start = start;
            m_word += QChar::fromUcs4(c);
            m_end = end;
            noteCase(c);
            return;
        case Kind::Apostrophe:
            // Only between two letters ("don't"), never at a word's edge.
            if (!m_word.isEmpty() && !m_pendingApostrophe) {
                // m_end is left alone, so a trailing apostrophe stays out of the source range. A
                // second one in a row ends the word.
                m_pendingApostrophe = true;
                m_apostrophe = QChar(char16_t(c)); // both apostrophes are in the BMP
                return;
            }
            break;
        case Kind::Invisible:
            // Skipped in m_word, but later letters move m_end past it: "co&shy;op" gives "coop"
            // over 9 source characters.
            if (!m_word.isEmpty() && !m_pendingApostrophe)
                return;
            break;
        case Kind::Other:
            break;
        }
        finish();
    }

    // Stores the word unless it has a digit or its cased letters are all capitals, then clears the
    // state for the next one. "NASA" is dropped, "NASA's" is kept for its small s, and words in
    // scripts without case are kept because m_hasUpper stays false.
    void finish()
    {
        if (!m_word.isEmpty() && !m_hasDigit && !(m_hasUpper && !m_hasLower))
            m_words.push_back({m_offset + m_start, m_end - m_start, m_word});
        m_word.clear();
        m_pendingApostrophe = false;
        m_hasDigit = m_hasUpper = m_hasLower = false;
    }

private:
    void noteCase(char32_t c)
    {
        if (kindOf(c) == Kind::Digit)
            m_hasDigit = true;
        else if (QChar::isUpper(c) || QChar::isTitleCase(c))
            m_hasUpper = true;
        else if (QChar::isLower(c))
            m_hasLower = true;
    }

    int m_offset;
    std::vector<TextWord> &m_words;
    QString m_word;
    int m_start = 0;
    int m_end = 0;
    QChar m_apostrophe;
    bool m_pendingApostrophe = false;
    bool m_hasDigit = false;
    bool m_hasUpper = false;
    bool m_hasLower = false;
};

bool isInsideTag(int packedState)
{
    if (packedState < 0)
        return false;
    switch (lineStateOf(packedState)) {
    case HtmlLineState::InTag:
    case HtmlLineState::AfterEquals:
    case HtmlLineState::DoubleQuoted:
    case HtmlLineState::SingleQuoted:
        return true;
    default:
        return false;
    }
}

void addCharacters(WordBuilder &builder, QStringView line, int from, int to)
{
    for (int i = from; i < to; ++i) {
        char32_t c = line[i].unicode();
        int end = i + 1;
        // Halves are joined only when both lie before `to`. A lone surrogate is neither letter nor
        // digit, so it ends the word.
        if (QChar::isHighSurrogate(c) && end < to && line[end].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(line[i], line[end]);
            ++end;
        }
        builder.add(c, i, end);
        i = end - 1;
    }
}

int scanLine(QStringView line, int state, int offset, std::vector<TextWord> &words)
{
    thread_local std::vector<RoleSpan> spans;
    spans.clear();
    const int endState = scanHtmlLine(line, state, spans);
    WordBuilder builder(offset, words);
    bool inTag = isInsideTag(state);
    int at = 0;
    for (const RoleSpan &span : spans) {
        if (!inTag)
            addCharacters(builder, line, at, span.start);
        const QStringView piece = line.sliced(span.start, span.length);
        if (span.role == HtmlRole::Entity && !inTag) {
            builder.add(referencedCharacter(piece), span.start, span.start + span.length);
        } else {
            // Markup splits words even where there is no space: "foo<b>bar</b>" gives "foo" and
            // "bar".
            builder.finish();
            if (span.role == HtmlRole::Tag) {
                // The closing test comes first, so a span holding a whole tag, from < to >, leaves
                // inTag false.
                if (piece.endsWith(u'>'))
                    inTag = false;
                else if (piece.startsWith(u'<'))
                    inTag = true;
            }
        }
        at = span.start + span.length;
    }
    if (!inTag)
        addCharacters(builder, line, at, int(line.size()));
    builder.finish();
    return endState;
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

char32_t referencedCharacter(QStringView reference)
{
    if (reference.size() < 3 || reference.front() != u'&')
        return 0;
    QStringView body = reference.sliced(1);
    if (body.endsWith(u';'))
        body.chop(1);
    if (body.startsWith(u'#')) {
        body = body.sliced(1);
        const bool hex = body.startsWith(u'x') || body.startsWith(u'X');
        if (hex)
            body = body.sliced(1);
        // With at most eight digits even a hexadecimal number fits in 32 bits before the range
        // test.
        if (body.isEmpty() || body.size() > 8)
            return 0;
        bool ok = false;
        const uint code = body.toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        return char32_t(code);
    }
    // Numbers are accepted without the closing semicolon, names are not: "&#233" gives é,
    // "&eacute" gives 0.
    if (!reference.endsWith(u';'))
        return 0;
    // Built once, on the first call. Keys keep their case, so OElig and oelig stay apart; the
    // slice drops each Latin-1 entry's first and last character to leave the bare name looked up
    // below.
    static const QHash<QString, char32_t> names = [] {
        QHash<QString, char32_t> table;
        for (int code = entities::FirstCode; code <= entities::LastCode; ++code) {
            const QLatin1StringView text = entities::Entities[code - entities::FirstCode];
            table.insert(QString(text.sliced(1, text.size() - 2)), char32_t(code));
        }
        for (const NamedCharacter &named : OtherNames)
            table.insert(QString::fromUtf16(named.name), named.character);
        return table;
    }();
    return names.value(body.toString(), 0);
}

int scanTextWords(QStringView line, int state, std::vector<TextWord> &words)
{
    return scanLine(line, state, 0, words);
}

std::vector<TextWord> textWordsOf(QStringView text)
{
    std::vector<TextWord> words;
    int state = -1;
    int lineStart = 0;
    const int n = int(text.size());
    while (lineStart <= n) {
        int lineEnd = lineStart;
        while (lineEnd < n && !isLineBreak(text[lineEnd]))
            ++lineEnd;
        state = scanLine(text.sliced(lineStart, lineEnd - lineStart), state, lineStart, words);
        if (lineEnd >= n)
            break;
        lineStart = lineEnd + 1;
        // A CR and LF together are one break: after "ab" and such a pair, the next line starts at
        // 4.
        if (text[lineEnd] == u'\r' && lineStart < n && text[lineStart] == u'\n')
            ++lineStart;
    }
    return words;
}

} // namespace orvex::spelling
