/*
 * Compiles a find text and its options into a plain substring search or a QRegularExpression, then
 * finds matches and builds replacement texts. The constructor does the compiling once and leaves
 * the reason in m_error when the expression is invalid, after which find() and findAll() report
 * NotFound. Exact searches go through findExact() without m_regex; the others fill a Match from
 * the regex result. replacementFor() reads places from that Match, so it needs the same text the
 * match was found in.
 */
#include "tools/textsearch.h"

namespace orvex::search {

namespace {

QString withLfBreaks(QString text)
{
    // The pair goes first: the other way round, a CR LF would end up as two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

const QString SpaceOrNoBreakSpace = QStringLiteral("[ \\x{00A0}]");

// The find text as a pattern in which each space also matches a no-break
// space.
QString literalWithAnySpace(const QString &findText)
{
    // Splitting at the spaces lets each piece be escaped without touching the class put between
    // them: "a b.c" becomes "a[ \x{00A0}]b\.c". Two spaces in a row leave an empty piece between
    // them, so the class comes twice.
    const QStringList pieces = findText.split(QLatin1Char(' '));
    QStringList escaped;
    escaped.reserve(pieces.size());
    for (const QString &piece : pieces)
        escaped << QRegularExpression::escape(piece);
    return escaped.join(SpaceOrNoBreakSpace);
}

// The regular expression with each space it matches literally (outside a
// character class, unescaped) also matching a no-break space, and each
// character class that holds a space also holding one.
QString expressionWithAnySpace(const QString &pattern)
{
    QString result;
    result.reserve(pattern.size() + 16);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // An escaped character is copied along with its backslash and not looked at, so "\[" opens
        // no class and an escaped space stays a plain space.
        if (c == u'\\' && i + 1 < pattern.size()) {
            result += c;
            result += pattern[++i];
        } else if (c == u' ') {
            // Inside a class the no-break space is added as one more member, because brackets
            // there would not nest: "[ab ]" becomes "[ab \x{00A0}]".
            result += inClass ? QStringLiteral(" \\x{00A0}") : SpaceOrNoBreakSpace;
        } else {
            if (c == u'[' && !inClass) {
                inClass = true;
                // A ']' right after the opening (or after '^') is a member.
                result += c;
                if (i + 1 < pattern.size() && pattern[i + 1] == u'^')
                    result += pattern[++i];
                if (i + 1 < pattern.size() && pattern[i + 1] == u']')
                    result += pattern[++i];
                continue;
            }
            if (c == u']' && inClass)
                inClass = false;
            result += c;
        }
    }
    return result;
}

QString patternOf(const QString &findText, const Options &options)
{
    if (options.regularExpression)
        return options.spacesMatchNoBreakSpaces ? expressionWithAnySpace(findText) : findText;
    return options.spacesMatchNoBreakSpaces ? literalWithAnySpace(findText)
                                            : QRegularExpression::escape(findText);
}

} // namespace

Pattern::Pattern(const QString &findText, const Options &options)
    : m_findText(withLfBreaks(findText)), m_options(options)
{
    // Neither case uses m_regex, so nothing is compiled and m_error stays empty.
    if (m_options.isExact() || m_findText.isEmpty())
        return;
    const QString typed =
        m_options.regularExpression ? m_findText : QRegularExpression::escape(m_findText);
    QRegularExpression::PatternOptions flags =
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::MultilineOption;
    if (!m_options.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    // The pattern as typed is checked alone, so that the reason names a
    // place in what the user wrote.
    m_regex = QRegularExpression(typed, flags);
    const QString pattern = patternOf(m_findText, m_options);
    if (m_regex.isValid() && pattern != typed)
        m_regex = QRegularExpression(pattern, flags);
    // The inner group keeps an alternation whole: with "cat|dog" both tests apply to either word.
    // Without it the first would guard just "cat" and the second just "dog".
    if (m_regex.isValid() && m_options.wholeWords)
        m_regex = QRegularExpression(QStringLiteral("(?<!\\w)(?:%1)(?!\\w)").arg(pattern), flags);
    if (!m_regex.isValid()) {
        // patternErrorOffset() counts from 0, the message from 1.
        m_error = QStringLiteral("Invalid pattern: %1 at character %2")
                      .arg(m_regex.errorString())
                      .arg(m_regex.patternErrorOffset() + 1);
    } else {
        m_regex.optimize();
    }
}

// Whole-word searches still have a literal, since that option limits where a match may lie and not
// what it holds.
std::optional<QString> Pattern::literal() const
{
    if (m_findText.isEmpty() || m_options.regularExpression || !m_options.matchCase)
        return std::nullopt;
    // A match may hold U+00A0 where the find text has a space.
    if (m_options.spacesMatchNoBreakSpaces && m_findText.contains(QLatin1Char(' ')))
        return std::nullopt;
    return m_findText;
}

Outcome Pattern::findExact(QStringView text, qsizetype from, Match &match) const
{
    const qsizetype at = text.indexOf(m_findText, from);
    if (at < 0)
        return Outcome::NotFound;
    match = Match{at, m_findText.size(), {}};
    return Outcome::Found;
}

void Pattern::fill(const QRegularExpressionMatch &found, Match &match) const
{
    match.start = found.capturedStart();
    match.length = found.capturedLength();
    // Groups after the last one that took part are reset, which matters because findAll() uses one
    // Match for the whole scan. An earlier group that took no part gets the start -1 from Qt.
    const int groups = std::min(found.lastCapturedIndex(), int(match.groups.size()));
    for (int g = 0; g < int(match.groups.size()); ++g) {
        match.groups[g] =
            g < groups ? Match::Group{found.capturedStart(g + 1), found.capturedLength(g + 1)}
                       : Match::Group{};
    }
}

Outcome Pattern::find(QStringView text, qsizetype from, Match &match) const
{
    // A start equal to the text's size is let through, because an expression such as "$" can match
    // there.
    if (m_findText.isEmpty() || !isValid() || from > text.size())
        return Outcome::NotFound;
    if (m_options.isExact())
        return findExact(text, from, match);
    // The whole text is passed with an offset instead of being cut at the start place, so "^" and
    // lookbehinds still see what comes before.
    const QRegularExpressionMatch found = m_regex.match(text, from);
    // The expression itself is known to be valid here, so an invalid result means that the matcher
    // gave up.
    if (!found.isValid())
        return Outcome::TooComplex;
    if (!found.hasMatch())
        return Outcome::NotFound;
    fill(found, match);
    return Outcome::Found;
}

Outcome Pattern::findAll(QStringView text, const std::function<bool(const Match &)> &each) const
{
    if (m_findText.isEmpty() || !isValid())
        return Outcome::NotFound;
    Match match;
    if (m_options.isExact()) {
        for (qsizetype from = 0; findExact(text, from, match) == Outcome::Found;) {
            if (!each(match))
                return Outcome::Found;
            // Going on behind the match keeps matches apart: "aa" in "aaaa" is found at 0 and 2,
            // not at 1. The find text is not empty, so the place moves on each time.
            from = match.start + match.length;
        }
        return Outcome::NotFound;
    }
    // One scan: the iterator checks the text once and moves past an empty
    // match, so the scan always ends.
    QRegularExpressionMatchIterator it = m_regex.globalMatch(text);
    qsizetype resume = 0;
    while (it.hasNext()) {
        fill(it.next(), match);
        if (!each(match))
            return Outcome::Found;
        // At least one character past the match's start, so an empty match is not met again. An
        // empty match at the end of a text of 10 gives 11, and the check after the loop is then
        // skipped.
        resume = match.start + std::max<qsizetype>(match.length, 1);
    }
    // The iterator ends alike at the last match and where the matcher gave
    // up; one more search from there tells which.
    if (resume <= text.size() && !m_regex.match(text, resume).isValid())
        return Outcome::TooComplex;
    return Outcome::NotFound;
}

QString Pattern::replacementFor(QStringView text, const Match &match,
                                const QString &replaceText) const
{
    if (!m_options.regularExpression || !replaceText.contains(u'\\'))
        return replaceText;
    QString result;
    result.reserve(replaceText.size());
    for (qsizetype i = 0; i < replaceText.size(); ++i) {
        const QChar c = replaceText[i];
        const QChar next = i + 1 < replaceText.size() ? replaceText[i + 1] : QChar();
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || next.isNull()) {
            result += c;
        } else if (next == u'\\') {
            result += u'\\';
            ++i;
        } else if (next >= u'0' && next <= u'9') {
            // One digit is read, so "\12" is group 1 followed by a 2.
            const int group = next.unicode() - u'0';
            if (group == 0) {
                result += text.mid(match.start, match.length);
            } else {
                const Match::Group &g = match.groups[group - 1];
                if (g.start >= 0)
                    result += text.mid(g.start, g.length);
            }
            ++i;
        } else {
            // Just the backslash is copied; the character after it follows in the next round, so
            // "\n" stays those two characters.
            result += c;
        }
    }
    return result;
}

} // namespace orvex::search
