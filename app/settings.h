#pragma once

#include <QString>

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

// The extension of a path's file name (after its last full stop), lower case.
QString ExtractExtension(const QString &path);

} // namespace orvex
