/*
 * Checks the conversion between single bytes and QString text at two levels. The lower one is the
 * codec: charOf and byteOf map one character, decode and encode whole strings. The upper one is
 * loadText and saveBytes, which also settle line breaks, NUL and numeric references such as
 * &#256;. Slots ending in _data fill a table, and the slot of the same name without that ending
 * runs once for each row. The last test joins saveBytes to loadText and expects the same text
 * back.
 */
#include "pages/cp1252.h"

#include <QTest>

using namespace orvex;
using namespace Qt::StringLiterals;

class TestCp1252 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyByteSurvivesRoundTrip();
    void longTextsReadAsTheirBytes();
    void tableRows_data();
    void tableRows();
    void byteOfIsInverseOfCharOf();
    void encodeWritesReferences_data();
    void encodeWritesReferences();
    void loadText_data();
    void loadText();
    void saveBytes_data();
    void saveBytes();
    void saveThenLoadKeepsEveryCharacter();
};

void TestCp1252::everyByteSurvivesRoundTrip()
{
    QByteArray all;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        all.append(char(b));
    }
    const QString text = cp1252::decode(all);
    // One byte must give exactly one UTF-16 unit, the bytes without a table entry included;
    // otherwise positions in the text would not match positions in the file.
    QCOMPARE(text.size(), 256);
    QCOMPARE(cp1252::encode(text), all);
}

// Long texts are widened as Latin-1 up to their first byte 0x80..0x9F: every
// byte at every place of a 16-byte step reads as it does alone.
void TestCp1252::longTextsReadAsTheirBytes()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Serves as a lookup table: alone[0x80] is what byte 0x80 decodes to. It comes from decode
    // itself, so this test proves independence of position, while tableRows checks the values.
    const QString alone = cp1252::decode(all);
    for (const char first : {'\x41', '\xE9', '\x80', '\x9F', '\xA0'}) {
        // Prefixes of 0 to 39 bytes shift the block through each remainder of 16. After a prefix
        // of 'A' the first byte of 0x80..0x9F stands at 128 + at; after a prefix of 0x80 it stands
        // at 0.
        for (int at = 0; at < 40; ++at) {
            QByteArray bytes(at, first);
            bytes += all;
            QString expected;
            // as_const keeps the loop from detaching the array. The cast to uchar below matters
            // where char is signed: 0xE9 would otherwise index at -23.
            for (const char b : std::as_const(bytes))
                expected += alone[uchar(b)];
            QCOMPARE(cp1252::decode(bytes), expected);
        }
    }
    // 1000 is 62 steps of 16 and a rest of 8, so the bytes after the last whole step are covered
    // too. In the third check the 0x80 is the very last byte, inside that rest.
    QCOMPARE(cp1252::decode(QByteArray(1000, 'a')), QString(1000, u'a'));
    QCOMPARE(cp1252::decode(QByteArray(1000, '\xFF')), QString(1000, QChar(0xFF)));
    QCOMPARE(cp1252::decode(QByteArray(999, 'a') + '\x80'), QString(999, u'a') + QChar(0x20AC));
    QVERIFY(cp1252::decode(QByteArray()).isEmpty());
    // An empty input gives an empty string that is not null, a difference Qt keeps and callers can
    // see.
    QVERIFY(!cp1252::decode(QByteArray()).isNull());
}

void TestCp1252::tableRows_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("ascii") << 0x41 << 0x41;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("undefined 81") << 0x81 << 0x81;
    QTest::newRow("single low quote") << 0x82 << 0x201A;
    QTest::newRow("undefined 8D") << 0x8D << 0x8D;
    QTest::newRow("Z caron") << 0x8E << 0x017D;
    QTest::newRow("undefined 8F") << 0x8F << 0x8F;
    QTest::newRow("undefined 90") << 0x90 << 0x90;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("undefined 9D") << 0x9D << 0x9D;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("no-break space") << 0xA0 << 0xA0;
    QTest::newRow("e acute") << 0xE9 << 0xE9;
    QTest::newRow("y diaeresis") << 0xFF << 0xFF;
}

// Each row is checked in both directions: 0x80 must give U+20AC, and U+20AC must give 0x80.
void TestCp1252::tableRows()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    QCOMPARE(cp1252::charOf(uchar(byte)).unicode(), char16_t(unicode));
    QCOMPARE(cp1252::byteOf(QChar(unicode)), byte);
}

void TestCp1252::byteOfIsInverseOfCharOf()
{
    int encodable = 0;
    for (int u = 0; u <= 0xFFFF; ++u) {
        const int byte = cp1252::byteOf(QChar(u));
        if (byte >= 0) {
            ++encodable;
            QCOMPARE(cp1252::charOf(uchar(byte)).unicode(), char16_t(u));
        }
    }
    // Since charOf leads back to the same character, no two characters can share a byte. A count
    // of 256 therefore means that each byte belongs to exactly one character.
    QCOMPARE(encodable, 256);
    // U+0080 and U+009F have no byte because 0x80 and 0x9F stand for U+20AC and U+0178. U+0081
    // differs: its byte is unassigned and maps to itself.
    QCOMPARE(cp1252::byteOf(QChar(0x80)), -1);
    QCOMPARE(cp1252::byteOf(QChar(0x9F)), -1);
    QCOMPARE(cp1252::byteOf(QChar(0x100)), -1);
}

void TestCp1252::encodeWritesReferences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("arrow") << u"a\u2192b"_s << QByteArray("a&#8594;b");
    QTest::newRow("C1 control without byte") << u"\u0080"_s << QByteArray("&#128;");
    // Two UTF-16 units become one reference holding the full code point, 0x1F600 = 128512. A
    // surrogate without its partner is written under its own number, as in the next rows: 0xD83D =
    // 55357.
    QTest::newRow("surrogate pair") << u"x\U0001F600y"_s << QByteArray("x&#128512;y");
    QTest::newRow("lone high surrogate")
        << QString(QChar(0xD83D)) + u'z' << QByteArray("&#55357;z");
    QTest::newRow("lone low surrogate at end") << QString(QChar(0xDE00)) << QByteArray("&#56832;");
    QTest::newRow("never a question mark") << u"\u4E2D?"_s << QByteArray("&#20013;?");
}

void TestCp1252::encodeWritesReferences()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp1252::encode(text), bytes);
}

void TestCp1252::loadText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("lone CR") << QByteArray("a\rb") << QString("a\r\nb");
    QTest::newRow("lone LF") << QByteArray("a\nb") << QString("a\r\nb");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QString("a\r\nb");
    // A pair counts as one break just in the order CR LF, so LF CR gives two. In the next row the
    // first CR stands alone and the second joins the LF.
    QTest::newRow("LF CR is two breaks") << QByteArray("\n\r") << QString("\r\n\r\n");
    QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << QString("\r\n\r\n");
    QTest::newRow("trailing CR") << QByteArray("a\r") << QString("a\r\n");
    // The length is passed because the constructor would otherwise stop at the NUL itself and
    // loadText would never see what follows it.
    QTest::newRow("stops at NUL") << QByteArray("ab\0c\nd", 6) << QString("ab");
    QTest::newRow("NUL first") << QByteArray("\0abc", 4) << QString();
    QTest::newRow("high bytes") << QByteArray("caf\xe9 \x80") << u"caf\u00e9 \u20ac"_s;
    // The references that saving writes for characters without a byte come
    // back as those characters; every other reference stays text.
    QTest::newRow("reference without byte") << QByteArray("a&#256;b") << u"a\u0100b"_s;
    QTest::newRow("reference above BMP") << QByteArray("&#128512;") << u"\U0001F600"_s;
    QTest::newRow("NUL reference") << QByteArray("a&#0;b") << QString::fromLatin1("a\0b", 3);
    QTest::newRow("C1 reference") << QByteArray("&#128;") << u"\u0080"_s;
    // U+20AC, U+00E9 and A all have a byte, so saving never writes them as references; such a
    // reference was typed by the user and must stay as typed.
    QTest::newRow("reference of a byte stays")
        << QByteArray("&#8364;&#233;&#65;") << u"&#8364;&#233;&#65;"_s;
    QTest::newRow("leading zero stays") << QByteArray("&#0256;&#00;") << u"&#0256;&#00;"_s;
    // 1114112 is 0x110000, one past the last code point U+10FFFF.
    QTest::newRow("beyond Unicode stays") << QByteArray("&#1114112;") << u"&#1114112;"_s;
    QTest::newRow("hexadecimal stays") << QByteArray("&#x100;") << u"&#x100;"_s;
    QTest::newRow("unterminated stays") << QByteArray("&#256 &#;") << u"&#256 &#;"_s;
}

void TestCp1252::loadText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(cp1252::loadText(bytes), text);
}

void TestCp1252::saveBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    // A last line without a break gains CR LF, one that has it gains nothing, and an empty text
    // stays at zero bytes.
    QTest::newRow("line without break") << QString("a") << QByteArray("a\r\n");
    QTest::newRow("line with break") << QString("a\r\n") << QByteArray("a\r\n");
    QTest::newRow("lone LF") << QString("a\nb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone CR") << QString("a\rb\r") << QByteArray("a\r\nb\r\n");
    QTest::newRow("empty lines kept") << QString("\r\n\r\n") << QByteArray("\r\n\r\n");
    QTest::newRow("only a break") << QString("\n") << QByteArray("\r\n");
    QTest::newRow("encoded") << u"\u00e9\u2192"_s << QByteArray("\xe9&#8594;\r\n");
    // A raw NUL would end the text on the next load, so it is written as a reference, which
    // loadText turns back into the character.
    QTest::newRow("NUL as reference") << QString::fromLatin1("a\0b", 3) << QByteArray("a&#0;b\r\n");
}

void TestCp1252::saveBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp1252::saveBytes(text), bytes);
}

void TestCp1252::saveThenLoadKeepsEveryCharacter()
{
    QString text;
    for (char32_t c = 1; c < 0x3000; ++c) {
        if (c != u'\r' && c != u'\n' && !QChar::isSurrogate(c))
            text += QChar(char16_t(c));
    }
    // The text has to end in CR LF, since saveBytes would add the break and the comparison would
    // fail. CR and LF are skipped in the loop because a lone one comes back as a pair.
    text += QString(QChar(0)) + u"\U0001F600\U0010FFFF\r\n"_s;
    QCOMPARE(cp1252::loadText(cp1252::saveBytes(text)), text);
}

QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
