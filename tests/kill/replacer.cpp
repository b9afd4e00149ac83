// The writer of the Replace in Files rounds of the kill test: replaces one
// word by another in every page of a folder, as Replace in Files does (each
// file once, through the save's own write, with safety copies in the recovery
// folder), and back again, until it is killed.
//   kill_replacer folder word other-word
#include "recovery/recovery.h"
#include "tools/filesearch.h"

#include <QCoreApplication>

#include <cstdio>

using namespace orvex;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: kill_replacer folder word other-word\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QString from = QString::fromLocal8Bit(argv[2]);
    QString to = QString::fromLocal8Bit(argv[3]);
    RecoveryStore copies; // $XDG_STATE_HOME/orvex, as the program's
    if (!copies.isActive()) {
        std::fputs("kill_replacer: no recovery folder\n", stderr);
        return 1;
    }
    const filesearch::NameFilter filter(filesearch::DefaultFilter);
    for (;;) {
        const search::Pattern pattern(from, search::Options{});
        QStringList files = filesearch::filesInFolder(folder, filter);
        filesearch::oneNamePerFile(files, folder, &filter);
        for (const QString &file : files) {
            const filesearch::FileResult found = filesearch::searchFile(file, pattern);
            if (found.count == 0 || !found.problem.isEmpty())
                continue;
            const filesearch::FileReplaced replaced =
                filesearch::replaceInFile(found, pattern, to, {{}, &copies});
            if (!replaced.problem.isEmpty()) {
                std::fprintf(stderr, "kill_replacer: %s: %s\n", qPrintable(file),
                             qPrintable(replaced.problem));
                return 1;
            }
        }
        std::swap(from, to);
    }
}
