#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Reading and writing page files in their encoding. Everything here is a pure
// function of its arguments.
//
// The encoding of a page is decided, in this order, by a byte-order mark; by
// the zero bytes of UTF-16 text without a mark; by a declaration in the head
// (<meta charset>, <meta http-equiv="Content-Type">, <?xml encoding?>),
// looked for as browsers look for it up to the first <body> tag or the first
// 64 KiB, its label read as browsers read it; by the bytes being valid UTF-8
// with at least one byte above 127; else Windows-1252. Bytes that are not
// valid in the chosen encoding are never replaced: such a page is read as
// UTF-8 when a declaration chose the encoding and the bytes are valid UTF-8,
// else as Windows-1252, where every byte is a character.
//
// Script and style hold raw text: between <script ...> and the "</script"
// that ends it (the same for style) no entity becomes a character on opening
// and no character becomes an entity on saving.
namespace orvex::pagecodec {

// How the encoding of a page was decided.
enum class Reason {
    ByteOrderMark,
    Utf16WithoutMark,
    Declaration,
    ValidUtf8,
    Fallback,
    // The declaration names an encoding the editor does not know; the rules
    // after the declaration decided.
    UnknownDeclaration,
    // The bytes are not valid in the encoding that the mark or declaration
    // named; the page was read as UTF-8 or Windows-1252.
    InvalidBytes,
};

// How much of the start of a page is read for a declaration.
constexpr qsizetype DeclarationWindow = 64 * 1024;

struct Detection
{
    QString encoding;
    bool byteOrderMark = false;
    Reason reason = Reason::Fallback;
    // The declared label, as written (Declaration, UnknownDeclaration).
    QString label;
};

// The encoding the rules choose, before any decoding.
Detection detectEncoding(QByteArrayView bytes);
// The encoding a mark or a declaration of a known encoding decides; none
// when they decide nothing, and the page reads as UTF-8 or Windows-1252,
// whichever its bytes fit. Costs no look through the whole page.
std::optional<Detection> decidedEncoding(QByteArrayView bytes);

// The encoding reading takes for the bytes, and why, without decoding them
// (InvalidBytes when the bytes do not fit the one detected).
Detection readingEncoding(QByteArrayView bytes);
// The same for bytes known not to be valid UTF-8 with a byte above ASCII,
// without looking over all of them for it.
Detection readingEncodingNotUtf8(QByteArrayView bytes);

// The declaration a page makes: the first one that names an offered
// encoding, else the first one at all.
struct Declaration
{
    QString label;    // as written
    QString encoding; // what it stands for; empty when no offered encoding
};

// The declaration of the bytes of a page, or of the first characters of a
// document's text; nothing when it declares none.
std::optional<Declaration> findDeclaration(QByteArrayView bytes);
std::optional<Declaration> findDeclaration(QStringView text);

// The label a page declares, as written; nothing when it declares none.
std::optional<QString> declaredLabel(QByteArrayView bytes);
std::optional<QString> declaredLabel(QStringView text);

// The offered encoding a declared label stands for, as browsers read a
// declaration (UTF-16 means UTF-8, x-user-defined Windows-1252); empty for
// none.
QString declaredEncodingOf(QStringView label);

// The line breaks of a decoded text: CR LF, the document's own form, or LF,
// the form the editor control holds.
enum class Breaks { CrLf, Lf };

// Whether opening turns the entities of 161..255 into characters (opening a
// page) or keeps them as written (a template's text); saving the same way
// writes those characters as entities or as themselves.
enum class Entities { ToCharacters, AsWritten };

// The line ends a file has or a save writes.
enum class LineEnds { CrLf, Lf };

struct Decoded
{
    QString text;
    // The document position (a break counting two) right after the last
    // entity turned into a character, as the code-by-code conversion leaves
    // the caret; -1 when there was none.
    int caret = -1;
    // LF when every line break read was a lone LF (and there was one).
    LineEnds lineEnds = LineEnds::CrLf;
};

// The document text of the bytes of a page (after its byte-order mark) in
// the encoding: decoded up to the first NUL character, every line break (CR,
// LF or CR LF) made one break, the named entities and decimal references of
// the characters 161..255 turned into the characters (unless kept as
// written), and the references
// that encodePage() writes for characters the encoding cannot hold turned
// back into those characters. Nothing when the bytes are not valid in the
// encoding.
std::optional<Decoded> decodePage(QByteArrayView bytes, const QString &encoding,
                                  Breaks breaks = Breaks::CrLf,
                                  Entities entities = Entities::ToCharacters);

struct Page
{
    Decoded decoded;
    QString encoding;
    bool byteOrderMark = false;
    Reason reason = Reason::Fallback;
    QString label;
    // For InvalidBytes: the encoding the bytes were not valid in, and what
    // had chosen it.
    QString rejected;
    Reason rejectedBy = Reason::Fallback;
};

// Detection and decoding together; never fails.
Page readPage(QByteArrayView bytes, Breaks breaks = Breaks::CrLf,
              Entities entities = Entities::ToCharacters);

// How a save writes a text.
struct SaveForm
{
    LineEnds lineEnds = LineEnds::CrLf;
    Entities entities = Entities::ToCharacters;
};

struct Encoded
{
    QByteArray bytes;
    // A script or style held a character the encoding cannot hold.
    bool rawTextLacked = false;
    // The bytes cannot be valid UTF-8 with a byte above ASCII: the bytes
    // above ASCII are all 0x80..0xA0, which start no UTF-8 sequence.
    bool neverUtf8 = false;
};

// The bytes of a page file: the mark when asked for (and the encoding has
// one); every line ended by CR LF (or LF; a last line without a break gets
// one, an empty text gives nothing); the characters 161..255 as named
// entities, except in script and style (or everywhere with AsWritten); a
// character the encoding cannot hold, and NUL, as "&#N;"; every other
// character as itself.
QByteArray encodePage(QStringView text, const QString &encoding, bool byteOrderMark,
                      SaveForm form = {});
Encoded encodePageReporting(QStringView text, const QString &encoding, bool byteOrderMark,
                            SaveForm form = {});

// A stretch of raw text (the content of a script or style) in a text.
struct RawTextRange
{
    qsizetype begin = 0; // after the ">" of the start tag
    qsizetype end = 0;   // at the "<" of the end tag, or the end of the text
};
// The first raw-text stretch of a text whose start tag begins at or after
// `from` (a "<" outside raw text), found as a save finds them; one that
// begins past the end of the text when there is none.
RawTextRange nextRawText(QStringView text, qsizetype from);

// The bytes a save writes for a piece of text without line breaks that
// stands inside raw text or outside it: what encodePage() writes for the
// same characters there (rawTextLacked when raw text held a character the
// encoding cannot hold).
Encoded encodeFragment(QStringView piece, const QString &encoding, Entities entities,
                       bool inRawText);

// What the user should be told about how a page was read; empty when the
// page was read as it says.
QString noticeOf(const Page &page);

// What to tell the user when the declaration at the start of a text names
// another encoding than the one the page is written in; empty when it names
// the same one or none.
QString declarationConflict(QStringView head, const QString &encoding);

} // namespace orvex::pagecodec
