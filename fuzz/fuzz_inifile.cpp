// The settings file reader: any bytes parse without a fault, and what is
// written back reads as the same sections, keys and values.
#include "files/inifile.h"
#include "fuzzcheck.h"

#include <cstdint>

using orvex::IniFile;

namespace {

// The defaulted comparison covers all three strings, so two lists of entries are equal only with
// the same content in the same order.
struct Entry
{
    QString section;
    QString key;
    QString value;
    bool operator==(const Entry &) const = default;
};

// Flattens the settings into one list, in the order the reader gives its names. A section "a"
// holding only x=1 becomes {a, x, 1} and then {a, empty, empty}.
QList<Entry> contentOf(const IniFile &ini)
{
    QList<Entry> entries;
    for (const QString &section : ini.sectionNames()) {
        for (const QString &key : ini.sectionKeys(section))
            entries.append({section, key, ini.readString(section, key)});
        entries.append({section, {}, {}}); // a section without keys still counts
    }
    return entries;
}

void report(const QList<Entry> &first, const QList<Entry> &second)
{
    std::fprintf(stderr, "first read %d entries, second %d\n", int(first.size()),
                 int(second.size()));
    // Runs to the longer length, since value() gives an empty Entry past the end of a list. With 2
    // and 3 entries, index 2 compares an empty Entry with the third one.
    for (qsizetype i = 0; i < std::max(first.size(), second.size()); ++i) {
        const Entry a = first.value(i);
        const Entry b = second.value(i);
        if (a == b)
            continue;
        std::fprintf(stderr, "[%s] %s=%s  <->  [%s] %s=%s\n", qPrintable(visible(a.section)),
                     qPrintable(visible(a.key)), qPrintable(visible(a.value)),
                     qPrintable(visible(b.section)), qPrintable(visible(b.key)),
                     qPrintable(visible(b.value)));
        // Only the first difference is printed, as one entry too many shifts all that follow it.
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile first;
    first.parse(bytes);
    const QList<Entry> firstContent = contentOf(first);

    // Reading every key the way the program does must not fault either.
    for (const Entry &entry : firstContent) {
        // The results are dropped, as the values may be no numbers or booleans at all; only the
        // conversion is exercised.
        first.readInteger(entry.section, entry.key, 0);
        first.readBool(entry.section, entry.key, false);
    }

    const QByteArray written = first.serialize();
    IniFile second;
    second.parse(written);
    const QList<Entry> secondContent = contentOf(second);
    if (firstContent != secondContent)
        report(firstContent, secondContent);
    FUZZ_CHECK(firstContent == secondContent, "read-write-read changed the settings");
    // Compares the bytes too, which shows differences in the written form that the lists of
    // entries do not hold.
    FUZZ_CHECK(second.serialize() == written, "writing twice gave two texts");
    return 0;
}
