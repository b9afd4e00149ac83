#pragma once

#include "platform/pagesave.h"

namespace orvex {

class IniFile;

// The page-file choices of the Options window's Saving page, kept in the
// settings file's [Editor Extras] section. A key is written only once it
// differs from its default, so a settings file of an older version stays as
// it was.
pagecodec::PageFileOptions loadPageFileOptions(const IniFile &ini);
void savePageFileOptions(IniFile &ini, const pagecodec::PageFileOptions &options);

} // namespace orvex
