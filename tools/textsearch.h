#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

// Searching a text with the find window's three choices. The text is given
// with every line break as one LF (the form the editor control holds), so a
// pattern's "\n", "^" and "$" see lines as the user does.
namespace orvex::search {

struct Options
{
    bool matchCase = true;
    // No letter, digit or underscore right before or after the match.
    bool wholeWords = false;
    bool regularExpression = false;
    // A space of the find text also matches a no-break space (U+00A0).
    bool spacesMatchNoBreakSpaces = false;

    // The exact, case-sensitive search the find window has always made.
    bool isExact() const
    {
        return matchCase && !wholeWords && !regularExpression && !spacesMatchNoBreakSpaces;
    }
    friend bool operator==(const Options &, const Options &) = default;
};

struct Match
{
    qsizetype start = -1;
    qsizetype length = 0;
    // Where the groups 1 to 9 of a regular expression matched (start -1: not
    // at all), for the replacement's \1 to \9.
    struct Group
    {
        qsizetype start = -1;
        qsizetype length = 0;
    };
    std::array<Group, 9> groups{};
};

enum class Outcome {
    Found,
    NotFound,
    // The regular expression needed more backtracking than the matcher
    // allows on this text: no answer, rather than a wrong one.
    TooComplex,
};

// A find text compiled for its options.
class Pattern
{
public:
    Pattern(const QString &findText, const Options &options);

    const Options &options() const { return m_options; }
    // An empty find text finds nothing and is no error.
    bool isEmpty() const { return m_findText.isEmpty(); }
    bool isValid() const { return m_error.isEmpty(); }
    // Why the pattern cannot be used, for the window: "Invalid pattern: ...".
    const QString &error() const { return m_error; }

    // The find text every match holds as it is, when there is one: the
    // find text itself, unless it is a pattern or its letter case is free.
    std::optional<QString> literal() const;

    // The first match that begins at `from` or after it.
    Outcome find(QStringView text, qsizetype from, Match &match) const;

    // Every match from the start, in order and without overlaps, in one scan
    // (an empty match never repeats at the same place); `each` returns false
    // to stop. NotFound when the scan ran to the end.
    Outcome findAll(QStringView text, const std::function<bool(const Match &)> &each) const;

    // The text that takes the match's place: with a regular expression \0 to
    // \9 stand for the match and its groups and \\ for a backslash; otherwise
    // the replacement as typed.
    QString replacementFor(QStringView text, const Match &match, const QString &replaceText) const;

private:
    Outcome findExact(QStringView text, qsizetype from, Match &match) const;
    void fill(const QRegularExpressionMatch &found, Match &match) const;

    QString m_findText; // breaks as LF
    Options m_options;
    QRegularExpression m_regex; // all but the exact search
    QString m_error;
};

} // namespace orvex::search
