#pragma once

#include <QString>
#include <QStringList>

namespace orvex {

// What the command line asks for. Reading it has no side effects: the caller
// prints `output` (to standard output, or to standard error for an error) and
// exits with `exitCode()` unless the outcome is Run.
struct CommandLine
{
    enum class Outcome {
        Run,         // start the editor with `files`
        ShowHelp,    // print the usage text and exit
        ShowVersion, // print "orvex <version>" and exit
        Error,       // print the message and exit with status 2
    };

    Outcome outcome = Outcome::Run;
    QStringList files; // absolute paths, in the order given
    bool newWindow = false;
    QString output; // the text to print for every outcome but Run

    int exitCode() const;
};

// Reads `arguments` (the program name first, as QCoreApplication::arguments()
// gives them); relative file names are taken from `workingDirectory`.
CommandLine parseCommandLine(const QStringList &arguments, const QString &workingDirectory);

// The version of the program, as the build gives it.
QString programVersion();

} // namespace orvex
