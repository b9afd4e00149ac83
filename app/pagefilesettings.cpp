/*
 * Loads and saves two page-file switches as booleans in one section of the settings file; both
 * directions take the defaults from a freshly made PageFileOptions.
 */
#include "app/pagefilesettings.h"

#include "platform/inifile.h"

namespace orvex {

namespace {

const QString Section = QStringLiteral("Editor Extras");
const QString KeepLineEndsKey = QStringLiteral("KeepLineEnds");
const QString ConvertEntitiesKey = QStringLiteral("ConvertEntities");

// A key already in the file is written even when the value is the default again: skipping it would
// leave the earlier choice in the file, to come back at the next load.
void writeUnlessDefault(IniFile &ini, const QString &key, bool value, bool defaultValue)
{
    if (value != defaultValue || ini.sectionKeys(Section).contains(key))
        ini.writeBool(Section, key, value);
}

} // namespace

pagecodec::PageFileOptions loadPageFileOptions(const IniFile &ini)
{
    const pagecodec::PageFileOptions defaults;
    pagecodec::PageFileOptions options;
    options.keepLineEnds = ini.readBool(Section, KeepLineEndsKey, defaults.keepLineEnds);
    options.convertEntities = ini.readBool(Section, ConvertEntitiesKey, defaults.convertEntities);
    return options;
}

void savePageFileOptions(IniFile &ini, const pagecodec::PageFileOptions &options)
{
    const pagecodec::PageFileOptions defaults;
    writeUnlessDefault(ini, KeepLineEndsKey, options.keepLineEnds, defaults.keepLineEnds);
    writeUnlessDefault(ini, ConvertEntitiesKey, options.convertEntities, defaults.convertEntities);
}

} // namespace orvex
