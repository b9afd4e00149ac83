#pragma once

#include <QString>

namespace orvex {

class TForm1;

// The project commands of the main window. Entries and document paths are
// compared exactly: file names are case-sensitive here.
namespace project {

// Opens the project file at the path, closing the current project first.
void openproject(TForm1 &form, const QString &path);
// "Open Project...": asks for a project file and opens it.
void openProjectFromDialog(TForm1 &form);
// "Close Project": the save prompt, then the project's documents close.
void closeProject(TForm1 &form);
// "Save Project": asks for a name when the project has none.
void saveProject(TForm1 &form);
// "Save Project As...": writes the list under a new name; saves no document.
void saveProjectAs(TForm1 &form);
// Writes the project file when it has a name, then saves every open
// document of the project.
void saveprojectfiles(TForm1 &form);
// Shows the project window and brings it to the front.
void showProjectWindow(TForm1 &form);

// Whether a document path is the file of a project entry.
bool sameFile(const QString &entry, const QString &documentPath);

} // namespace project

} // namespace orvex
