// The command-line reader: any arguments give one outcome with the text to
// print, and the files it returns are whole, clean paths made from the
// arguments given. The input is the argument list, arguments separated by
// NUL bytes.
#include "app/commandline.h"
#include "fuzzcheck.h"

#include <QDir>

#include <algorithm>
#include <cstdint>

using orvex::CommandLine;
using orvex::parseCommandLine;

namespace {

// Absolute and already clean, so a result inside it can be told by its prefix.
const QString WorkingDir = QStringLiteral("/fuzz/work");

// The bytes "a", NUL, "b" give {"orvex", "a", "b"}. Empty input still gives one empty argument
// after the program name, because split() returns at least one piece.
QStringList argumentsOf(QByteArrayView bytes)
{
    QStringList arguments{QStringLiteral("orvex")};
    for (const QByteArray &argument : bytes.toByteArray().split('\0'))
        arguments.append(QString::fromUtf8(argument));
    return arguments;
}

// A file keeps the name it was given, after the last "/".
bool keepsItsName(const QString &file, const QString &argument)
{
    const QString name = argument.section(QLatin1Char('/'), -1);
    // "sub/", "." and "sub/.." end in no name that a cleaned path could keep, so they pass.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return true;
    // The slash is part of the comparison, so "/fuzz/work/xb" does not pass for "b".
    return file.endsWith(QLatin1Char('/') + name);
}

} // namespace

// Checks first what must hold for any arguments, then the stricter rules for lists without
// options, where each argument has to become a file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList arguments =
        argumentsOf(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const CommandLine line = parseCommandLine(arguments, WorkingDir);

    const bool run = line.outcome == CommandLine::Outcome::Run;
    FUZZ_CHECK(line.output.isEmpty() == run, "text to print for every outcome but Run");
    FUZZ_CHECK((line.exitCode() == 2) == (line.outcome == CommandLine::Outcome::Error),
               "status 2 exactly for an error");
    FUZZ_CHECK(run || line.files.isEmpty(), "files only when the editor runs");
    // The program name is counted in arguments, so three arguments allow two files at most.
    FUZZ_CHECK(line.files.size() < arguments.size(), "more files than arguments");
    for (const QString &file : line.files) {
        FUZZ_CHECK(file.startsWith(QLatin1Char('/')), "a relative file");
        FUZZ_CHECK(QDir::cleanPath(file) == file, "a file path with . or ..");
    }
    // Checked one way only: the option may be present without newWindow being set.
    if (line.newWindow)
        FUZZ_CHECK(arguments.contains(QStringLiteral("--new-window")), "new window not asked for");

    // Any leading dash counts, even a lone "-", and turns the stricter checks off.
    const bool anyOption = std::any_of(arguments.begin() + 1, arguments.end(),
                                       [](const QString &a) { return a.startsWith('-'); });
    if (!anyOption) {
        FUZZ_CHECK(run, "plain file names did not run the editor");
        FUZZ_CHECK(line.files.size() == arguments.size() - 1, "a file name was lost");
        for (qsizetype i = 0; i < line.files.size(); ++i) {
            // Files must come in argument order, shifted by one for the program name.
            const QString &argument = arguments[i + 1];
            // Only a whole ".." segment can climb out of the folder, as "../x" does to "/fuzz/x";
            // "a..b" is still plain.
            const bool plainRelative =
                !argument.startsWith(QLatin1Char('/')) &&
                !argument.split(QLatin1Char('/')).contains(QStringLiteral(".."));
            // The check messages are fixed texts, so the offending pair is printed before them.
            if (!keepsItsName(line.files[i], argument) ||
                (plainRelative && !line.files[i].startsWith(WorkingDir)))
                std::fprintf(stderr, "%s became %s\n", qPrintable(visible(argument)),
                             qPrintable(visible(line.files[i])));
            FUZZ_CHECK(keepsItsName(line.files[i], argument), "a file lost its name");
            FUZZ_CHECK(!plainRelative || line.files[i].startsWith(WorkingDir),
                       "a relative file left the working folder");
        }
    }
    return 0;
}
