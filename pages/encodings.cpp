/*
 * Converts page bytes to text and back for a fixed table of encodings, and answers which label
 * means which encoding and which characters an encoding can hold. A label goes through
 * encodingOfLabel() to a row name, and that exact name then selects the route in decode(),
 * encode() and holds(). Windows-1252 takes the table in cp1252, UTF-16 the loops below, and the
 * remaining rows Qt's converters. The list of offered encodings, the label table built from it and
 * the converters' answers are made on first use and kept for the run.
 */
#include "pages/encodings.h"

#include "pages/cp1252.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace orvex::encodings {

namespace {

using namespace Qt::StringLiterals;

// One known encoding. The name is the key that rowOf() compares, while the codec goes to the Qt
// converters; the two may differ, as in "gb18030" and "GB18030".
struct EncodingRow
{
    const char *name;    // the WHATWG name
    const char *codec;   // the name the toolkit's converter knows it by
    const char *caption; // in the Encoding menu
    // Labels must be in lower case, since encodingOfLabel() lowers the key before the lookup, and
    // separated by exactly one space: a double space would add an empty label, and blank input
    // would then resolve to that row.
    const char *labels;  // the WHATWG labels, separated by spaces
};

// Menu order: the two common ones first, then by script. ISO-8859-8-I
// ("logical" Hebrew) has the same bytes as ISO-8859-8 and is read as it.
const EncodingRow Rows[] = {
    {"UTF-8", "UTF-8", "Unicode (UTF-8)",
     "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8"},
    {"windows-1252", "windows-1252", "Western (Windows-1252)",
     "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
     "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252"},
    {"UTF-16LE", "UTF-16LE", "Unicode (UTF-16LE)",
     "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le"},
    {"UTF-16BE", "UTF-16BE", "Unicode (UTF-16BE)", "unicodefffe utf-16be"},
    {"ISO-8859-15", "ISO-8859-15", "Western (ISO-8859-15)",
     "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9"},
    {"macintosh", "macintosh", "Western (Mac Roman)", "csmacintosh mac macintosh x-mac-roman"},
    {"ISO-8859-2", "ISO-8859-2", "Central European (ISO-8859-2)",
     "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2"},
    {"windows-1250", "windows-1250", "Central European (Windows-1250)",
     "cp1250 windows-1250 x-cp1250"},
    {"ISO-8859-3", "ISO-8859-3", "South European (ISO-8859-3)",
     "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3"},
    {"ISO-8859-4", "ISO-8859-4", "Baltic (ISO-8859-4)",
     "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4"},
    {"ISO-8859-13", "ISO-8859-13", "Baltic (ISO-8859-13)", "iso-8859-13 iso8859-13 iso885913"},
    {"windows-1257", "windows-1257", "Baltic (Windows-1257)", "cp1257 windows-1257 x-cp1257"},
    {"ISO-8859-10", "ISO-8859-10", "Nordic (ISO-8859-10)",
     "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    {"ISO-8859-14", "ISO-8859-14", "Celtic (ISO-8859-14)", "iso-8859-14 iso8859-14 iso885914"},
    {"ISO-8859-16", "ISO-8859-16", "South-Eastern European (ISO-8859-16)", "iso-8859-16"},
    {"ISO-8859-5", "ISO-8859-5", "Cyrillic (ISO-8859-5)",
     "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 "
     "iso_8859-5:1988"},
    {"windows-1251", "windows-1251", "Cyrillic (Windows-1251)", "cp1251 windows-1251 x-cp1251"},
    {"KOI8-R", "KOI8-R", "Cyrillic (KOI8-R)", "cskoi8r koi koi8 koi8-r koi8_r"},
    {"KOI8-U", "KOI8-U", "Cyrillic (KOI8-U)", "koi8-ru koi8-u"},
    {"IBM866", "IBM866", "Cyrillic (IBM866)", "866 cp866 csibm866 ibm866"},
    {"x-mac-cyrillic", "x-mac-cyrillic", "Cyrillic (Mac)", "x-mac-cyrillic x-mac-ukrainian"},
    {"ISO-8859-7", "ISO-8859-7", "Greek (ISO-8859-7)",
     "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
     "iso_8859-7 iso_8859-7:1987 sun_eu_greek"},
    {"windows-1253", "windows-1253", "Greek (Windows-1253)", "cp1253 windows-1253 x-cp1253"},
    {"windows-1254", "windows-1254", "Turkish (Windows-1254)",
     "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 "
     "latin5 windows-1254 x-cp1254"},
    {"ISO-8859-8", "ISO-8859-8", "Hebrew (ISO-8859-8)",
     "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
     "iso_8859-8 iso_8859-8:1988 visual csiso88598i iso-8859-8-i logical"},
    {"windows-1255", "windows-1255", "Hebrew (Windows-1255)", "cp1255 windows-1255 x-cp1255"},
    {"ISO-8859-6", "ISO-8859-6", "Arabic (ISO-8859-6)",
     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
     "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987"},
    {"windows-1256", "windows-1256", "Arabic (Windows-1256)", "cp1256 windows-1256 x-cp1256"},
    {"windows-1258", "windows-1258", "Vietnamese (Windows-1258)", "cp1258 windows-1258 x-cp1258"},
    {"windows-874", "windows-874", "Thai (Windows-874)",
     "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874"},
    {"Shift_JIS", "Shift_JIS", "Japanese (Shift_JIS)",
     "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis"},
    {"EUC-JP", "EUC-JP", "Japanese (EUC-JP)", "cseucpkdfmtjapanese euc-jp x-euc-jp"},
    {"ISO-2022-JP", "ISO-2022-JP", "Japanese (ISO-2022-JP)", "csiso2022jp iso-2022-jp"},
    {"GBK", "GBK", "Chinese Simplified (GBK)",
     "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk"},
    {"gb18030", "GB18030", "Chinese Simplified (GB18030)", "gb18030"},
    {"Big5", "Big5", "Chinese Traditional (Big5)", "big5 big5-hkscs cn-big5 csbig5 x-x-big5"},
    {"EUC-KR", "EUC-KR", "Korean (EUC-KR)",
     "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
     "ksc_5601 windows-949"},
};

// Compares the exact name, case included: "UTF-8" finds a row, "utf-8" and "latin1" do not. It
// also finds rows that offered() leaves out. The pointer goes into the static table and stays good
// for the whole run.
const EncodingRow *rowOf(const QString &name)
{
    for (const EncodingRow &row : Rows) {
        if (name == QLatin1StringView(row.name))
            return &row;
    }
    return nullptr;
}

bool isWindows1252(const QString &name)
{
    return name == Windows1252;
}

// Both directions must work, because decode() checks its result by writing the text back.
// Windows-1252 is answered first since the cp1252 table serves it without a converter.
bool convertible(const EncodingRow &row)
{
    if (QLatin1StringView(row.name) == Windows1252)
        return true;
    return QStringDecoder(row.codec).isValid() && QStringEncoder(row.codec).isValid();
}

// Every label of every offered encoding, for the lookup.
const QHash<QString, QString> &labelTable()
{
    // Built from offered(), so a label can resolve only to an encoding this system converts. Those
    // names come from Rows, which is why rowOf() needs no null check here. A label belongs in one
    // row only: insert() would let the later row replace the earlier one.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> labels;
        for (const QString &name : offered()) {
            const EncodingRow *row = rowOf(name);
            const QStringList words = QString::fromLatin1(row->labels).split(u' ');
            for (const QString &label : words)
                labels.insert(label, name);
        }
        return labels;
    }();
    return table;
}

// Narrower than QChar::isSpace(): a no-break space or a vertical tab is not trimmed, so a label
// that carries one stays unknown.
bool isAsciiSpace(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\f' || ch == u'\r';
}

// Whether the character reads back as itself through the converter. A
// converter cannot say which character it failed on, and it keeps its
// error once raised, so each character is tried with a fresh one.
bool roundTrips(const char *codec, char32_t codePoint)
{
    // A code point above 0xFFFF becomes a surrogate pair here, so the comparison at the end covers
    // both units.
    const QString text = QString::fromUcs4(&codePoint, 1);
    QStringEncoder encoder(codec);
    const QByteArray bytes = encoder(text);
    if (encoder.hasError())
        return false;
    QStringDecoder decoder(codec, QStringConverter::Flag::Stateless);
    const QString back = decoder(bytes);
    // Comparing the text also catches a converter that writes a substitute character without
    // raising an error.
    return !decoder.hasError() && back == text;
}

// A page uses a few hundred distinct characters at most, so the answers of
// the converters are kept for the run.
QHash<QString, QHash<char32_t, bool>> &convertedAnswers()
{
    static QHash<QString, QHash<char32_t, bool>> answers;
    return answers;
}

// These values are halves of UTF-16 pairs, not characters, so both holds() functions refuse them
// before they choose a route.
bool isSurrogate(char32_t codePoint)
{
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

// UTF-16 in the given byte order, checked: an odd byte at the end or a
// surrogate without its partner is not valid.
std::optional<QString> decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // Empty input passes and gives an empty text, not a failure.
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    QString text(bytes.size() / 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const uchar *in = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype count = text.size();
    // Bytes are read one at a time, so the input needs no alignment and the machine's own byte
    // order does not matter: 41 00 little-endian and 00 41 big-endian both give 0x0041. A
    // byte-order mark is not removed; it becomes U+FEFF in the text.
    for (qsizetype i = 0; i < count; ++i) {
        const uchar first = in[2 * i];
        const uchar second = in[2 * i + 1];
        out[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    for (qsizetype i = 0; i < count; ++i) {
        const QChar unit(out[i]);
        if (unit.isHighSurrogate()) {
            if (i + 1 >= count || !QChar(out[i + 1]).isLowSurrogate())
                return std::nullopt;
            // Steps over the low half just checked. Without this, the next round would meet it
            // alone and refuse a valid pair such as D83D DE00.
            ++i;
        } else if (unit.isLowSurrogate()) {
            return std::nullopt;
        }
    }
    return text;
}

// Writes each unit as it stands, without a mark and without checking pairs; decodeUtf16() would
// refuse the bytes of a lone surrogate. U+20AC becomes AC 20 in little-endian order and 20 AC in
// big-endian.
QByteArray encodeUtf16(QStringView text, bool bigEndian)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(bytes.data());
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        *out++ = uchar(bigEndian ? unit >> 8 : unit & 0xFF);
        *out++ = uchar(bigEndian ? unit & 0xFF : unit >> 8);
    }
    return bytes;
}

} // namespace

const QList<QString> &offered()
{
    // The converters are asked once, at the first call; the list keeps the order of Rows, which
    // the menu relies on.
    static const QList<QString> names = [] {
        QList<QString> list;
        for (const EncodingRow &row : Rows) {
            if (convertible(row))
                list << QString::fromLatin1(row.name);
        }
        return list;
    }();
    return names;
}

// Takes a row name, not a label: "latin1" is not offered by that name, though encodingOfLabel()
// resolves it.
bool isOffered(const QString &name)
{
    return offered().contains(name);
}

// A name without a row comes back unchanged, so there is still something to show.
QString captionOf(const QString &name)
{
    const EncodingRow *row = rowOf(name);
    return row ? QString::fromLatin1(row->caption) : name;
}

std::optional<QString> encodingOfLabel(QStringView label)
{
    // A label of white space alone leaves first equal to last, which gives an empty key and no
    // match.
    qsizetype first = 0;
    qsizetype last = label.size();
    while (first < last && isAsciiSpace(label[first]))
        ++first;
    while (last > first && isAsciiSpace(label[last - 1]))
        --last;
    QString key = label.sliced(first, last - first).toString();
    // Only A to Z are lowered. QString::toLower() would also turn other characters into ASCII,
    // such as the Kelvin sign into "k", and accept labels that should stay unknown. " Latin1"
    // becomes "latin1" and yields "windows-1252".
    for (QChar &ch : key) {
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + ('a' - 'A'));
    }
    const auto found = labelTable().constFind(key);
    if (found == labelTable().constEnd())
        return std::nullopt;
    return *found;
}

bool isUtf16(const QString &name)
{
    return name == Utf16LE || name == Utf16BE;
}

// encode() does not add the mark, so a caller that wants one puts it before the encoded bytes. The
// literals hold no zero byte, which lets QByteArray take their length from the terminator.
QByteArray byteOrderMark(const QString &name)
{
    if (name == Utf8)
        return QByteArray("\xEF\xBB\xBF");
    if (name == Utf16LE)
        return QByteArray("\xFF\xFE");
    if (name == Utf16BE)
        return QByteArray("\xFE\xFF");
    return {};
}

bool holds(const QString &name, char32_t codePoint)
{
    if (codePoint == 0 || isSurrogate(codePoint) || codePoint > 0x10FFFF)
        return false;
    if (name == Utf8 || isUtf16(name))
        return true;
    // The range test must come before the narrowing to char16_t: 0x100E9 would otherwise shrink to
    // 0x00E9 and pass as "é".
    if (isWindows1252(name))
        return codePoint <= 0xFFFF && cp1252::byteOf(QChar(char16_t(codePoint))) >= 0;
    if (codePoint < 0x80)
        return true; // every offered encoding holds ASCII as itself
    return Repertoire(name).holds(codePoint);
}

// Settles the route once, so that holds() need not compare names for each character. A name
// without a row keeps Kind::Unknown, which holds nothing.
Repertoire::Repertoire(const QString &name)
{
    if (name == Utf8 || isUtf16(name))
        m_kind = Kind::Unicode;
    else if (isWindows1252(name))
        m_kind = Kind::Windows1252;
    else if (const EncodingRow *row = rowOf(name)) {
        m_kind = Kind::Converter;
        m_codec = row->codec;
        m_answers = &convertedAnswers()[name];
    }
}

bool Repertoire::holds(char32_t codePoint)
{
    if (codePoint == 0 || isSurrogate(codePoint) || codePoint > 0x10FFFF)
        return false;
    // Only Kind::Converter goes on past the switch, because only that kind has m_codec and
    // m_answers set. A new kind must return here or set both in the constructor.
    switch (m_kind) {
    case Kind::Unicode:
        return true;
    case Kind::Windows1252:
        return codePoint <= 0xFFFF && cp1252::byteOf(QChar(char16_t(codePoint))) >= 0;
    case Kind::Converter:
        break;
    case Kind::Unknown:
        return false;
    }
    if (codePoint < 0x80)
        return true;
    const auto found = m_answers->constFind(codePoint);
    if (found != m_answers->constEnd())
        return *found;
    const bool result = roundTrips(m_codec, codePoint);
    // Refusals are stored as well as successes, since either one costs building two converters.
    m_answers->insert(codePoint, result);
    return result;
}

std::optional<QString> decode(QByteArrayView bytes, const QString &name)
{
    // This route cannot fail, as cp1252 gives every byte a character; the others may return
    // nothing.
    if (isWindows1252(name))
        return cp1252::decode(bytes);
    if (name == Utf16LE || name == Utf16BE)
        return decodeUtf16(bytes, name == Utf16BE);
    const EncodingRow *row = rowOf(name);
    if (!row)
        return std::nullopt;
    // Stateless: the whole file is one call, so a sequence cut off at its end
    // is an error rather than something to wait for.
    QStringDecoder decoder(row->codec, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // Some encodings read several byte sequences as one character (the
    // duplicate rows of Shift_JIS, EUC-JP and Big5) and write it back as one
    // of them: such a text would change its bytes at the next save.
    QStringEncoder encoder(row->codec);
    const QByteArray written = encoder(text);
    if (encoder.hasError() || QByteArrayView(written) != bytes)
        return std::nullopt;
    return text;
}

// Only Windows-1252 has a fallback for a character it cannot hold: U+0416 is written as "&#1046;".
// The converter route does not check for errors, so ask holds() first.
QByteArray encode(QStringView text, const QString &name)
{
    if (isWindows1252(name))
        return cp1252::encode(text);
    if (name == Utf8)
        return text.toUtf8();
    if (name == Utf16LE || name == Utf16BE)
        return encodeUtf16(text, name == Utf16BE);
    const EncodingRow *row = rowOf(name);
    // An unknown name gives no bytes, the same result as an empty text, so the caller has to know
    // that the name is valid.
    if (!row)
        return {};
    QStringEncoder encoder(row->codec);
    return encoder(text);
}

} // namespace orvex::encodings
