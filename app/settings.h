#pragma once

#include <QString>
#include <QStringList>

namespace orvex {

class TForm1;

// The settings file "orvex16.ini" in the per-user configuration folder.
QString settingsFilePath();

// Reads the editor appearance, the templates and the recent list into the
// main window; a file that cannot be written stops the reading with
// "Unable to write to %s".
void loadSettings(TForm1 &form);

// Writes them back at shut-down.
void saveSettings(TForm1 &form);

// The lists of the settings file that two programs running at once may both
// change: the templates (descriptions and files) and the recent list.
struct SettingsLists
{
    QStringList templateNames;
    QStringList templateFiles;
    QStringList recentDocs;
    friend bool operator==(const SettingsLists &, const SettingsLists &) = default;
};

// What to write at exit when another program may have written the file
// since it was read: this program's lists, with the templates the other
// added or removed and the recent entries it added. atStart is what this
// program read at start-up, onDisk what the file holds now.
SettingsLists mergeSettings(const SettingsLists &mine, const SettingsLists &atStart,
                            const SettingsLists &onDisk);

// The extension of a path's file name (after its last full stop), lower case.
QString ExtractExtension(const QString &path);

} // namespace orvex
