#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace orvex::handover {

// The message a second start of the program sends to the one running: the
// files to open, as whole paths.
//
//     ORVEX-OPEN 1 <count>\n
//     <bytes>:<path as UTF-8>\n        (once per file)
//
// A running program answers a whole, valid message with "OK\n" and ignores
// anything else.

constexpr int FormatVersion = 1;
constexpr int MaxFiles = 1000;
constexpr qsizetype MaxPathBytes = 4096;
constexpr qsizetype MaxMessageBytes = 64 + MaxFiles * (MaxPathBytes + 8);
const QByteArray Acknowledgement = QByteArrayLiteral("OK\n");

QByteArray message(const QStringList &paths);

enum class Status { Complete, Incomplete, Invalid };
struct Parsed
{
    Status status = Status::Invalid;
    QStringList paths;
};
// A pure function of the bytes received so far: Incomplete while they can
// still become a valid message.
Parsed parse(QByteArrayView bytes);

} // namespace orvex::handover
