#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvex::tools {

// What a launcher entry (a .desktop file) says about starting its program.
struct DesktopEntry
{
    QString name;
    QString icon;
    QString exec; // the Exec value, its string escapes already undone
    bool hidden = false;
};

// The [Desktop Entry] group of a launcher file; nullopt when it has none or
// no Exec line.
std::optional<DesktopEntry> parseDesktopEntry(QByteArrayView bytes);

// The words of an Exec value: blanks separate them, double quotes group,
// and inside quotes a backslash makes the next '"', '`', '$' or '\' plain.
// A '%' inside quotes is plain too: it comes back as "%%", so that no field
// code is expanded there. nullopt for an unterminated quote.
std::optional<QStringList> splitExecLine(const QString &exec);

// The program and its arguments for opening one page: %f and %F stand for
// the page's file, %u and %U for its address, each as one argument; %i, %c
// and %k for the icon, name and entry file; %% for "%"; the other codes go.
// Without a page code the address comes last. Empty without a program.
QStringList commandForPage(const QStringList &words, const QString &file, const QString &url,
                           const DesktopEntry &entry = {}, const QString &entryPath = {});

} // namespace orvex::tools
