#pragma once

#include <QString>

namespace orvex {

class TForm1;

namespace tools {

inline constexpr const char *NoTemplateFile = "(none)";

// The display name of the n-th new document of the run.
QString newDocumentName(int count);

// New File: the chooser, then a document from the chosen template.
void newFile(TForm1 &form);

// Makes a document from template TemplateIndex; its number is used up even
// when its file cannot be loaded (throws PlatformError then).
void createTemplateDoc(TForm1 &form);

} // namespace tools
} // namespace orvex
