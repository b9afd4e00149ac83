#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The character encodings a page file may be in. An encoding is known by its
// name in the WHATWG Encoding Standard ("UTF-8", "windows-1252", "Shift_JIS"),
// the name browsers use and the one a page's declaration resolves to.
namespace orvex::encodings {

inline const QString Utf8 = QStringLiteral("UTF-8");
inline const QString Utf16LE = QStringLiteral("UTF-16LE");
inline const QString Utf16BE = QStringLiteral("UTF-16BE");
inline const QString Windows1252 = QStringLiteral("windows-1252");

// The encodings the editor reads and writes, in the order of the Encoding
// menu; only those the toolkit can convert on this system.
const QList<QString> &offered();

bool isOffered(const QString &name);

// The menu caption of an encoding ("Japanese (Shift_JIS)").
QString captionOf(const QString &name);

// The encoding a label stands for, read as browsers read it: surrounding
// white space ignored, letter case ignored ("latin1" and "us-ascii" are
// windows-1252, "utf8" is UTF-8). Nothing for an unknown label or for an
// encoding the editor does not offer.
std::optional<QString> encodingOfLabel(QStringView label);

// UTF-16 pages are not ASCII-compatible: a declaration in one is not
// readable as bytes.
bool isUtf16(const QString &name);

// The byte-order mark written at the start of a file in that encoding; empty
// for the encodings that have none.
QByteArray byteOrderMark(const QString &name);

// Whether the encoding can hold the code point so that it reads back as the
// same character. NUL and the surrogate code points are never held.
bool holds(const QString &name, char32_t codePoint);

// The same question asked for many characters of one encoding.
class Repertoire
{
public:
    explicit Repertoire(const QString &name);
    bool holds(char32_t codePoint);

private:
    enum class Kind { Unknown, Unicode, Windows1252, Converter };
    Kind m_kind = Kind::Unknown;
    const char *m_codec = nullptr;
    QHash<char32_t, bool> *m_answers = nullptr;
};

// The characters of the bytes, or nothing when some byte sequence is not
// valid in the encoding (also a sequence cut off at the end).
std::optional<QString> decode(QByteArrayView bytes, const QString &name);

// The bytes of a text that holds only characters the encoding holds.
QByteArray encode(QStringView text, const QString &name);

} // namespace orvex::encodings
