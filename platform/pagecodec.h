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
// the zero bytes of UTF-16 text without a mark; by a declaration in the first
// 1,024 bytes (<meta charset>, <meta http-equiv="Content-Type">, <?xml
// encoding?>), its label read as browsers read it; by the bytes being valid
// UTF-8 with at least one byte above 127; else Windows-1252. Bytes that are
// not valid in the chosen encoding are never replaced: such a page is read as
// Windows-1252, where every byte is a character.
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
    // named; the page was read as Windows-1252.
    InvalidBytes,
};

// How much of the start of a page is read for a declaration.
constexpr qsizetype DeclarationWindow = 1024;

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

// The label a page declares in its first 1,024 bytes, as written; nothing
// when it declares none. The text form reads the first 1,024 characters of
// a document's text.
std::optional<QString> declaredLabel(QByteArrayView bytes);
std::optional<QString> declaredLabel(QStringView text);

// The line breaks of a decoded text: CR LF, the document's own form, or LF,
// the form the editor control holds.
enum class Breaks { CrLf, Lf };

// Whether opening turns the entities of 161..255 into characters (opening a
// page) or keeps them as written (a template's text).
enum class Entities { ToCharacters, AsWritten };

struct Decoded
{
    QString text;
    // The document position (a break counting two) right after the last
    // entity turned into a character, as the code-by-code conversion leaves
    // the caret; -1 when there was none.
    int caret = -1;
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

// The bytes of a page file: the mark when asked for (and the encoding has
// one); every line ended by CR LF (a last line without a break gets one, an
// empty text gives nothing); the characters 161..255 as named entities; a
// character the encoding cannot hold, and NUL, as "&#N;"; every other
// character as itself.
QByteArray encodePage(QStringView text, const QString &encoding, bool byteOrderMark);

// What the user should be told about how a page was read; empty when the
// page was read as it says.
QString noticeOf(const Page &page);

// What to tell the user when the declaration at the start of a text names
// another encoding than the one the page is written in; empty when it names
// the same one or none.
QString declarationConflict(QStringView head, const QString &encoding);

} // namespace orvex::pagecodec
