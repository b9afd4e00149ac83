// The desktop's launcher entries and a browser command from the options
// are read to start a browser: any bytes must give an entry or none, and
// the words of an Exec value must hold no blank that was not quoted.
#include "fuzzcheck.h"
#include "tools/desktopentry.h"

#include <cstdint>

using namespace orvex::tools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<DesktopEntry> entry = parseDesktopEntry(bytes);
    const QString exec = entry ? entry->exec : QString::fromUtf8(bytes);
    // Inside quotes nothing is a field code: the word reaches the program
    // as written, and the address comes after it.
    QString quoted = exec;
    for (const QChar special : {u'\\', u'"', u'`', u'$'})
        quoted.replace(special, QStringLiteral("\\") + special);
    const std::optional<QStringList> one = splitExecLine(u'"' + quoted + u'"');
    FUZZ_CHECK(one && one->size() == 1, "a quoted text is one word");
    FUZZ_CHECK(commandForPage(*one, QStringLiteral("/f"), QStringLiteral("file:///f")) ==
                   QStringList({exec, QStringLiteral("file:///f")}),
               "a field code inside quotes was expanded");

    const std::optional<QStringList> words = splitExecLine(exec);
    if (!words)
        return 0;
    const bool anyQuote = exec.contains(u'"');
    for (const QString &word : *words) {
        FUZZ_CHECK(anyQuote || !word.isEmpty(), "an empty word only from quotes");
        FUZZ_CHECK(anyQuote || !(word.contains(u' ') || word.contains(u'\t')),
                   "unquoted blanks separate words");
    }
    const QString file = QStringLiteral("/tmp/a b.htm");
    const QString url = QStringLiteral("file:///tmp/a%20b.htm");
    const QStringList command =
        commandForPage(*words, file, url, entry.value_or(DesktopEntry{}), QStringLiteral("/e"));
    if (!command.isEmpty())
        FUZZ_CHECK(command.contains(file) || command.contains(url) ||
                       command.join(QString()).contains(url) ||
                       command.join(QString()).contains(file),
                   "the page reaches the browser");
    return 0;
}
