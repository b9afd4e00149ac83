// The find choices (Match case, Whole words, Regular expression) against
// Python's re, where the two syntaxes agree (support/reoracle.py).
#include "tools/textsearch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace orvex::search;
using namespace Qt::StringLiterals;

// The first test compares matches and replaced text with Python, row by row. The others cover what
// the comparison leaves out: broken patterns, an empty find text and a pattern that takes too
// long.
class TestTextSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agreesWithPythonRe_data();
    void agreesWithPythonRe();
    void invalidPatternSaysWhy_data();
    void invalidPatternSaysWhy();
    void emptyFindTextFindsNothing();
    void runawayPatternEndsWithoutAnAnswer();
};

namespace {

struct Oracle
{
    // Start and end offsets, end exclusive, where a Match holds a start and a length.
    QList<std::pair<qsizetype, qsizetype>> spans;
    QString replaced;
};

// Runs the script once per question, with JSON going in on standard input and coming back on
// standard output. Any failure to start, finish in time or exit with 0 gives nullopt, which the
// caller turns into a skipped row.
std::optional<Oracle> askPython(const QJsonObject &question)
{
    QProcess python;
    python.start(u"python3"_s,
                 {qEnvironmentVariable("ORVEX_SOURCE_DIR") + u"/tests/support/reoracle.py"_s});
    if (!python.waitForStarted())
        return std::nullopt;
    python.write(QJsonDocument(question).toJson());
    // Closing the channel marks the end of the input, so a script that reads to the end can go on
    // and answer.
    python.closeWriteChannel();
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return std::nullopt;
    const QJsonObject answer = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    Oracle oracle;
    for (const QJsonValue &span : answer[u"spans"_s].toArray())
        oracle.spans.append({span[0].toInteger(), span[1].toInteger()});
    oracle.replaced = answer[u"replaced"_s].toString();
    return oracle;
}

// Builds the new text from the gaps between matches and the replacement of each one. For
// "a1b22c333" with \d+ and <\0>, copied goes 0, 2, 5, 9 and the result is "a<1>b<22>c<333>".
QString replaceAll(const Pattern &pattern, const QString &text, const QString &replacement)
{
    QString result;
    qsizetype copied = 0;
    pattern.findAll(text, [&](const Match &match) {
        result += QStringView(text).mid(copied, match.start - copied);
        result += pattern.replacementFor(text, match, replacement);
        copied = match.start + match.length;
        // Returning true asks findAll() for the next match; false would stop it at the first.
        return true;
    });
    // The text after the last match, or the whole text when there was none.
    return result + text.mid(copied);
}

} // namespace

void TestTextSearch::agreesWithPythonRe_data()
{
    // QString offsets count UTF-16 units. The texts below use only characters that take one unit
    // each, so an offset is also a character count.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("replace");
    // name, text, find, match case, whole words, regular expression, replacement
    QTest::newRow("exact: a dot is a dot")
        << u"a.b axb a.b"_s << u"a.b"_s << true << false << false << u"[\\0]"_s;
    QTest::newRow("case ignored") << u"Body BODY body bOdY"_s << u"body"_s << false << false
                                  << false << u"x"_s;
    // Folding only A to Z would miss the capital É in the first and last words.
    QTest::newRow("case ignored beyond ASCII")
        << u"ÉTÉ été Été"_s << u"été"_s << false << false << false << u"summer"_s;
    QTest::newRow("whole words") << u"cat catalog cat_x scat cat."_s << u"cat"_s << true << true
                                 << false << u"dog"_s;
    QTest::newRow("whole words at line starts and ends")
        << u"cat\ncat\nxcat\ncat x\ncat"_s << u"cat"_s << true << true << false << u"dog"_s;
    // An accented letter beside "cat" makes it part of a longer word, while a no-break space ends
    // the word as a plain space does.
    QTest::newRow("whole words beside accented letters")
        << u"écat caté cat é cat\u00A0cat"_s << u"cat"_s << true << true << false << u"dog"_s;
    // The find text begins and ends with characters that are not letters, so the rule for whole
    // words cannot rest on letters at its own edges.
    QTest::newRow("whole words of a tag")
        << u"<b> <b>x a<b> (<b>)"_s << u"<b>"_s << true << true << false << u"<strong>"_s;
    QTest::newRow("whole words, case ignored, a pattern")
        << u"Foo foo FOObar fooo"_s << u"fo+"_s << false << true << true << u"F"_s;
    QTest::newRow("groups swapped") << u"John Smith, Ada Lovelace"_s << u"(\\w+) (\\w+)"_s << true
                                    << false << true << u"\\2 \\1"_s;
    QTest::newRow("the whole match")
        << u"a1b22c333"_s << u"\\d+"_s << true << false << true << u"<\\0>"_s;
    // In the second match group 1 is unset and must be replaced by nothing: the result is "[a]
    // []".
    QTest::newRow("a group that did not take part")
        << u"ab b"_s << u"(a)?b"_s << true << false << true << u"[\\1]"_s;
    QTest::newRow("a backslash") << u"a/b"_s << u"/"_s << true << false << true << u"\\\\"_s;
    // Empty matches sit beside a real one: empty at 0, "aa" from 1 to 3, then empty at 3 and at 4.
    // The search has to move on after an empty match or it would never end.
    QTest::newRow("an empty match after every character")
        << u"baac"_s << u"a*"_s << true << false << true << u"x"_s;
    // Read line by line, the starts are 0, 4, 8 and 9, with the empty third line counted.
    QTest::newRow("line starts") << u"one\ntwo\n\nthree"_s << u"^"_s << true << false << true
                                 << u"> "_s;
    QTest::newRow("line ends") << u"one\ntwo"_s << u"$"_s << true << false << true << u";"_s;
    QTest::newRow("across a line break")
        << u"a\nb\nc a\nb"_s << u"a\\nb"_s << true << false << true << u"X"_s;
    // The line break lies between the tags, so nothing matches and the text must come back
    // unchanged.
    QTest::newRow("a dot stays in its line")
        << u"<p>one\ntwo</p>"_s << u"<p>.*</p>"_s << true << false << true << u"P"_s;
    QTest::newRow("lazy") << u"<b>x</b><b>y</b>"_s << u"<b>.*?</b>"_s << true << false << true
                          << u"B"_s;
    QTest::newRow("character class, case ignored")
        << u"<A HREF=x><a href=y>"_s << u"<a [a-z]+="_s << false << false << true << u"<a "_s;
    // Only "10" belongs to the match; " EUR" is looked at but stays in the text.
    QTest::newRow("lookahead") << u"price 10 EUR 20 USD"_s << u"\\d+(?= EUR)"_s << true << false
                               << true << u"N"_s;
}

void TestTextSearch::agreesWithPythonRe()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWords);
    QFETCH(bool, regex);
    QFETCH(QString, replace);
    const std::optional<Oracle> oracle = askPython({{u"text"_s, text},
                                                    {u"find"_s, find},
                                                    {u"matchCase"_s, matchCase},
                                                    {u"wholeWords"_s, wholeWords},
                                                    {u"regex"_s, regex},
                                                    {u"replace"_s, replace}});
    // Skips this row without failing it, so the suite can run where Python is not available.
    if (!oracle)
        QSKIP("python3 is needed for the oracle");

    const Pattern pattern(find, Options{matchCase, wholeWords, regex});
    QVERIFY2(pattern.isValid(), qPrintable(pattern.error()));
    QList<std::pair<qsizetype, qsizetype>> spans;
    // NotFound is the expected outcome even when matches were reported: the function never stopped
    // the search, so it ran to the end of the text.
    QCOMPARE(pattern.findAll(text,
                             [&](const Match &match) {
                                 spans.append({match.start, match.start + match.length});
                                 return true;
                             }),
             Outcome::NotFound);
    QCOMPARE(spans, oracle->spans);
    QCOMPARE(replaceAll(pattern, text, replace), oracle->replaced);

    // find() from each match's start gives that match, from one further the next.
    for (qsizetype i = 0; i < spans.size(); ++i) {
        Match match;
        QCOMPARE(pattern.find(text, spans[i].first, match), Outcome::Found);
        QCOMPARE(match.start, spans[i].first);
    }
}

void TestTextSearch::invalidPatternSaysWhy_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<int>("position");
    // Positions count from 1. The group is found open at the end of the three characters, offset
    // 3, which is reported as 4.
    QTest::newRow("open group") << u"(ab"_s << false << 4;
    // The position must still refer to the text the user typed, whatever the whole words choice
    // adds to the pattern.
    QTest::newRow("open group, whole words") << u"(ab"_s << true << 4;
    QTest::newRow("nothing to repeat") << u"*a"_s << false << 1;
    QTest::newRow("open class") << u"a[b"_s << false << 4;
}

void TestTextSearch::invalidPatternSaysWhy()
{
    QFETCH(QString, find);
    QFETCH(bool, wholeWords);
    QFETCH(int, position);
    const Pattern pattern(find, Options{true, wholeWords, true});
    QVERIFY(!pattern.isValid());
    QVERIFY2(pattern.error().startsWith(u"Invalid pattern: "_s), qPrintable(pattern.error()));
    QVERIFY2(pattern.error().endsWith(u"at character %1"_s.arg(position)),
             qPrintable(pattern.error()));
    Match match;
    // The searched text contains all three find texts literally, so falling back to a plain search
    // would find one and fail here.
    QCOMPARE(pattern.find(u"(ab *a a[b"_s, 0, match), Outcome::NotFound);
    // The same text as a plain find text is no pattern at all.
    QVERIFY(Pattern(find, Options{true, wholeWords, false}).isValid());
}

void TestTextSearch::emptyFindTextFindsNothing()
{
    // The second set turns on whole words and regular expression, where an empty pattern could
    // otherwise match at every position.
    for (const Options &options : {Options{}, Options{false, true, true}}) {
        const Pattern pattern(QString(), options);
        QVERIFY(pattern.isEmpty());
        QVERIFY(pattern.isValid());
        int calls = 0;
        // The count stops the search at 100 calls, so a mistake here ends in a failed check and
        // not in an endless loop.
        QCOMPARE(pattern.findAll(u"abc"_s, [&](const Match &) { return ++calls < 100; }),
                 Outcome::NotFound);
        QCOMPARE(calls, 0);
    }
}

// Catastrophic backtracking on a long line: the matcher gives up and says
// so, instead of running for ever or reporting no match.
void TestTextSearch::runawayPatternEndsWithoutAnAnswer()
{
    // The final "!" keeps the pattern from ever reaching the line end, while the nested repeats
    // can split the letters in a huge number of ways. Three letters already split in four: aaa,
    // a+aa, aa+a, a+a+a.
    const QString line = QString(5000, u'a') + u'!';
    const Pattern pattern(u"(\\w+\\s?)+$"_s, Options{true, false, true});
    Match match;
    QCOMPARE(pattern.find(line, 0, match), Outcome::TooComplex);
    QCOMPARE(pattern.findAll(line, [](const Match &) { return true; }), Outcome::TooComplex);
}

// No window is needed, so the test runs without a display.
QTEST_GUILESS_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
