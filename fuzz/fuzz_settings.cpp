// The settings file as the program reads it: every key of the table, the
// templates, the recent list and the last session. Any bytes read without a
// fault, and what is written from them reads back as the same values.
#include "app/settingsfile.h"
#include "files/inifile.h"
#include "fuzzcheck.h"

#include <cstdint>

using namespace orvex;

namespace {

struct Read
{
    EditorAppearance appearance;
    EditorComforts::Settings comforts;
    StartUpOptions startUp;
    spelling::SpellingOptions spelling;
    QString browserCommand;
    pagecodec::PageFileOptions pageFiles;
    search::Options find;
    builders::BuilderOptions builders;
    std::vector<SettingValue> values;
    SettingsLists lists;
    LastSession session;
};

Read readAll(const IniFile &ini)
{
    Read read;
    SettingsFields fields{&read.appearance,     &read.comforts,  &read.startUp, &read.spelling,
                          &read.browserCommand, &read.pageFiles, &read.find,    &read.builders};
    for (const SettingKey &key : settingKeys()) {
        key.field.set(fields, readSetting(ini, key));
        read.values.push_back(key.field.get(fields));
    }
    read.lists = readSettingsLists(ini);
    read.session = readLastSession(ini);
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IniFile ini;
    ini.parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const Read first = readAll(ini);
    for (const SettingValue &value : first.values)
        FUZZ_CHECK(!std::holds_alternative<QString>(value) ||
                       std::get<QString>(value).size() <= 255,
                   "a text value longer than a short string");
    FUZZ_CHECK(first.session.current < first.session.documents.size(), "current past the list");

    // Written as the program writes them, into a file of their own.
    IniFile written;
    for (size_t i = 0; i < settingKeys().size(); ++i)
        writeSetting(written, settingKeys()[i], first.values[i]);
    writeLastSession(written, first.session);
    IniFile again;
    again.parse(written.serialize());
    const Read second = readAll(again);
    FUZZ_CHECK(second.values == first.values, "a key read back differently");
    FUZZ_CHECK(second.session == first.session, "the last session read back differently");
    return 0;
}
