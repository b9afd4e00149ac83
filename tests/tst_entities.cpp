/*
 * Checks the conversions between Latin-1 characters and named HTML entities against two
 * yardsticks. The row functions hold results worked out by hand, and slow reference conversions in
 * the unnamed namespace compute text, replacement count and caret by plain repeated search. Both
 * are needed: the rows pin down single rules, while the random texts reach mixtures that no row
 * lists and have just the reference to be compared with. A caret of -1 stands for a text in which
 * nothing was replaced.
 */
#include "pages/entities.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace orvex;
using namespace Qt::StringLiterals;

namespace {

// The conversions as defined: code by code, every search from the start of
// the text, the caret after the last replacement. Quadratic, but plain.
entities::Conversion referenceCharsToEntities(QString text)
{
    entities::Conversion result;
    // Ascending codes decide which replacement is the last one. In "ÿ¡", code 161 goes first and
    // puts the caret at 1 + 7 = 8; then 255 is replaced at 0 and moves it to 6. The caret thus
    // follows the highest code, not the rightmost character.
    for (int code = entities::FirstCode; code <= entities::LastCode; ++code) {
        const QString entity = entities::entityText(code);
        // Positions refer to the text as already changed: "été" becomes "&eacute;té" with caret 8,
        // then the second é is found at 9 and the caret becomes 17. The inserted entity is ASCII,
        // so it holds no character searched for and the loop ends.
        for (qsizetype at; (at = text.indexOf(QChar(code))) >= 0;) {
            text.replace(at, 1, entity);
            result.caret = int(at + entity.size());
            ++result.replacements;
        }
    }
    result.text = text;
    return result;
}

// The pattern must not be empty: an empty one is found at 0 again and again, and the loop would
// not end. Otherwise each replacement shortens the text, and the character put in cannot complete
// another ASCII pattern.
void replaceEach(QString &text, const QString &pattern, int code, entities::Conversion &result)
{
    for (qsizetype at; (at = text.indexOf(pattern)) >= 0;) {
        text.replace(at, pattern.size(), QChar(code));
        result.caret = int(at + 1);
        ++result.replacements;
    }
}

entities::Conversion referenceEntitiesToChars(QString text)
{
    entities::Conversion result;
    for (int code = entities::FirstCode; code <= entities::LastCode; ++code) {
        // The numeric form goes before the named form of the same code, which shows in the caret:
        // "&eacute;&#233;" gives 9 for the numeric reference first, then 1 for the named one at
        // the start.
        replaceEach(text, u"&#%1;"_s.arg(code), code, result);
        replaceEach(text, entities::entityText(code), code, result);
    }
    result.text = text;
    return result;
}

// A failing QVERIFY2 returns from this helper alone, so a caller that loops has to ask
// QTest::currentTestFailed() itself. The text is compared first, since count and caret tell little
// once the texts differ.
void compareConversions(const entities::Conversion &actual, const entities::Conversion &expected,
                        const QString &input)
{
    const QByteArray context = "input: " + input.toUtf8();
    QVERIFY2(actual.text == expected.text, context);
    QVERIFY2(actual.replacements == expected.replacements, context);
    QVERIFY2(actual.caret == expected.caret, context);
}

} // namespace

class TestEntities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableIsTheLatin1Set();
    void tellingRows_data();
    void tellingRows();
    void entitiesToChars_data();
    void entitiesToChars();
    void charsToEntities_data();
    void charsToEntities();
    void randomTextsMatchReference();
    void positionsBeyond32767();
};

void TestEntities::tableIsTheLatin1Set()
{
    QSet<QString> seen;
    for (int code = entities::FirstCode; code <= entities::LastCode; ++code) {
        const QString text = entities::entityText(code);
        QVERIFY2(text.size() >= 4 && text.size() <= 8, qPrintable(text));
        QVERIFY(text.startsWith(u'&') && text.endsWith(u';'));
        for (const QChar ch : QStringView(text).sliced(1, text.size() - 2)) {
            QVERIFY2(ch.isLetterOrNumber() && ch.unicode() < 128, qPrintable(text));
        }
        seen.insert(text);
    }
    QCOMPARE(seen.size(), entities::EntityCount);
    QCOMPARE(entities::entityText(160), QString());
    QCOMPARE(entities::entityText(256), QString());
}

void TestEntities::tellingRows_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    const std::pair<int, const char *> rows[] = {
        {161, "&iexcl;"},  {169, "&copy;"},  {174, "&reg;"},    {177, "&plusmn;"},
        {192, "&Agrave;"}, {198, "&AElig;"}, {208, "&ETH;"},    {215, "&times;"},
        {222, "&THORN;"},  {223, "&szlig;"}, {224, "&agrave;"}, {233, "&eacute;"},
        {247, "&divide;"}, {255, "&yuml;"},
    };
    for (const auto &[code, text] : rows) {
        QTest::addRow("%d", code) << code << QString::fromLatin1(text);
    }
}

void TestEntities::tellingRows()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(entities::entityText(code), text);
}

void TestEntities::entitiesToChars_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("caret");
    // The numeric reference is replaced first, then the named ones from the left. The last of them
    // stands at 7 once those before it have shrunk to one character each, hence caret 8.
    QTest::newRow("named and numeric") << u"caf&eacute; &#233;t&eacute;"_s << u"café été"_s << 8;
    QTest::newRow("numeric before named of a code") << u"&eacute;&#233;"_s << u"éé"_s << 1;
    QTest::newRow("highest code last") << u"&yuml;&iexcl;x"_s << u"ÿ¡x"_s << 1;
    QTest::newRow("ampersand before entity") << u"&&eacute;"_s << u"&é"_s << 2;
    QTest::newRow("inside a broken reference") << u"&#&eacute;;"_s << u"&#é;"_s << 3;
    QTest::newRow("capitalised") << u"&EACUTE;&COPY;"_s << u"&EACUTE;&COPY;"_s << -1;
    QTest::newRow("no semicolon") << u"&eacute x"_s << u"&eacute x"_s << -1;
    QTest::newRow("leading zero") << u"&#0233;"_s << u"&#0233;"_s << -1;
    QTest::newRow("hexadecimal") << u"&#xE9;"_s << u"&#xE9;"_s << -1;
    QTest::newRow("no-break space") << u"&#160;&nbsp;\u00a0"_s << u"&#160;&nbsp;\u00a0"_s << -1;
    QTest::newRow("escaped ampersand") << u"&amp;eacute;"_s << u"&amp;eacute;"_s << -1;
    QTest::newRow("out of range") << u"&#256;&#99;&#1000;&#1;"_s << u"&#256;&#99;&#1000;&#1;"_s
                                  << -1;
    QTest::newRow("range ends") << u"&#161;&#255;"_s << u"¡ÿ"_s << 2;
    QTest::newRow("too long a name") << u"&plusmnx;&plusmn;"_s << u"&plusmnx;±"_s << 10;
    QTest::newRow("empty names") << u"&;&#;"_s << u"&;&#;"_s << -1;
    QTest::newRow("across lines") << u"&copy;\r\n&reg;"_s << u"©\r\n®"_s << 4;
    QTest::newRow("empty") << QString() << QString() << -1;
}

void TestEntities::entitiesToChars()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(int, caret);
    const entities::Conversion result = entities::entitiesToChars(input);
    QCOMPARE(result.text, output);
    QCOMPARE(result.caret, caret);
    // The rows carry no replacement count, so it is checked here against the reference.
    compareConversions(result, referenceEntitiesToChars(input), input);
}

void TestEntities::charsToEntities_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("caret");
    QTest::newRow("first character") << u"été"_s << u"&eacute;t&eacute;"_s << 17;
    QTest::newRow("highest code last") << u"aéb©c"_s << u"a&eacute;b&copy;c"_s << 9;
    QTest::newRow("no-break space stays") << u"a\u00a0b"_s << u"a\u00a0b"_s << -1;
    QTest::newRow("outside Latin-1 stays") << u"\u20ac\u0100"_s << u"\u20ac\u0100"_s << -1;
    QTest::newRow("range ends") << u"ÿ¡"_s << u"&yuml;&iexcl;"_s << 6;
    // The ampersand lies below the converted codes, so text that is already an entity is not
    // escaped a second time.
    QTest::newRow("existing entity text stays") << u"&eacute;"_s << u"&eacute;"_s << -1;
}

void TestEntities::charsToEntities()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(int, caret);
    const entities::Conversion result = entities::charsToEntities(input);
    QCOMPARE(result.text, output);
    QCOMPARE(result.caret, caret);
    compareConversions(result, referenceCharsToEntities(input), input);
}

void TestEntities::randomTextsMatchReference()
{
    const QStringList pieces = {
        u"&"_s,        u"#"_s,       u";"_s,      u"1"_s,      u"2"_s,        u"3"_s,
        u"5"_s,        u"6"_s,       u"0"_s,      u"e"_s,      u"a"_s,        u"c"_s,
        u"u"_s,        u"t"_s,       u"x"_s,      u"\r\n"_s,   u"&eacute;"_s, u"&#233;"_s,
        u"&copy;"_s,   u"&#169;"_s,  u"&yuml;"_s, u"&#255;"_s, u"&#161;"_s,   u"&iexcl;"_s,
        u"&EACUTE;"_s, u"&#0233;"_s, u"&nbsp;"_s, u"&#160;"_s, u"&#23"_s,     u"&eac"_s,
        u"é"_s,        u"©"_s,       u"ÿ"_s,      u"¡"_s,      u"\u00a0"_s,   u"\u20ac"_s,
    };
    // The fixed seed gives the same texts in each run, so a failure can be repeated. Neighbouring
    // pieces may join into a reference: "&#23", "3" and ";" make "&#233;".
    QRandomGenerator random(20240601);
    for (int round = 0; round < 4000; ++round) {
        QString text;
        const int count = random.bounded(40);
        for (int i = 0; i < count; ++i) {
            text += pieces[random.bounded(int(pieces.size()))];
        }
        compareConversions(entities::entitiesToChars(text), referenceEntitiesToChars(text), text);
        compareConversions(entities::charsToEntities(text), referenceCharsToEntities(text), text);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

void TestEntities::positionsBeyond32767()
{
    // 40000 is more than a signed 16-bit number holds, so a position cut to that size would show.
    // The carets are 40000 + 1 after the character and 40000 + 8 after "&eacute;".
    const QString filler(40000, u'x');
    const entities::Conversion loaded = entities::entitiesToChars(filler + u"&eacute;"_s);
    QCOMPARE(loaded.text, filler + u"é"_s);
    QCOMPARE(loaded.caret, 40001);
    const entities::Conversion saved = entities::charsToEntities(filler + u"é"_s);
    QCOMPARE(saved.text, filler + u"&eacute;"_s);
    QCOMPARE(saved.caret, 40008);
}

QTEST_GUILESS_MAIN(TestEntities)
#include "tst_entities.moc"
