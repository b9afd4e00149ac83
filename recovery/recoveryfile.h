#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orvex::recovery {

// The contents of one recovery file: what is needed to give a document with
// unsaved changes back after a crash.
//
// The file is text, version 1:
//
//     ORVEX-RECOVERY 1
//     path: /home/ann/site/index.htm        (percent-encoded UTF-8; empty if untitled)
//     name: index.htm                       (the tab caption, percent-encoded)
//     encoding: windows-1252                (the page encoding the file is saved in)
//     mark: no                              (yes: the file starts with a byte-order mark)
//     caret: 1234                           (editor position, line breaks counting two)
//     changed: 2026-12-24T00:51:11.250Z     (time of the last change, UTC)
//     length: 56789                         (bytes of the text that follows)
//                                           (an empty line ends the keys)
//     <the text, UTF-8, exactly length bytes, line breaks CR LF>
//
// Keys come in any order; unknown keys are skipped so that a later version
// can add some. A file whose text is shorter than its length was cut short.
struct Record
{
    QString path;
    QString displayName;
    QByteArray encoding;
    bool byteOrderMark = false;
    int caret = 0;
    QDateTime changed;
    QString text;

    friend bool operator==(const Record &, const Record &) = default;
};

constexpr int FormatVersion = 1;
// A recovery file bigger than this is not read at all.
constexpr qsizetype MaxFileBytes = 256 * 1024 * 1024;
constexpr qsizetype MaxHeaderBytes = 64 * 1024;

enum class ReadError {
    None,
    NotRecoveryFile, // no magic line: garbage
    UnknownVersion,
    Malformed, // a key line without ": ", a bad number, an invalid UTF-8 text
    Truncated, // fewer text bytes than the length promises
    TooLarge,  // more than MaxFileBytes
};

struct ReadResult
{
    std::optional<Record> record;
    ReadError error = ReadError::None;
};

QByteArray serialize(const Record &record);
// A pure function of the bytes; never trusts a length it has not checked.
ReadResult parse(QByteArrayView bytes);
// The reason shown to the user when a file is skipped.
QString describe(ReadError error);

} // namespace orvex::recovery
