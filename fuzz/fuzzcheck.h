/*
 * Gives fuzz targets a check macro that prints what failed with its file and line, then aborts,
 * and a helper that makes text readable in such a report.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

// A broken property is a crash, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Shown when a check fails on texts.
inline QString visible(const QString &text)
{
    QString shown;
    for (const QChar ch : text) {
        // Works per UTF-16 unit: "é" becomes <e9>, a line feed <a>, and a surrogate pair two
        // groups. A literal "<" is not escaped.
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F)
            shown += ch;
        else
            shown += QStringLiteral("<%1>").arg(ch.unicode(), 0, 16);
    }
    return shown;
}
