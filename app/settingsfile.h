#pragma once

// The layout of the settings file: its keys, its lists and the last session.

#include "app/editorcomforts.h"
#include "builders/builderstate.h"
#include "editor/editorappearance.h"
#include "pages/pagesave.h"
#include "spelling/spellingoptions.h"
#include "tools/textsearch.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <variant>

namespace orvex {

class IniFile;

// The settings file "orvex16.ini" in the per-user configuration folder.
QString settingsFilePath();

// What the "Start-up" page of the options sets.
struct StartUpOptions
{
    bool reopenLastSession = false;
    bool showAboutWindow = true;
    friend bool operator==(const StartUpOptions &, const StartUpOptions &) = default;
};

// Where the values of the settings file's keys live while the program runs.
struct SettingsFields
{
    EditorAppearance *appearance = nullptr;
    EditorComforts::Settings *comforts = nullptr;
    StartUpOptions *startUp = nullptr;
    spelling::SpellingOptions *spelling = nullptr;
    QString *browserCommand = nullptr;
    pagecodec::PageFileOptions *pageFiles = nullptr;
    search::Options *find = nullptr;
    builders::BuilderOptions *builders = nullptr;
};

// What a change is about; each part of the program follows its own.
enum class SettingsAspect {
    Appearance = 0x01,
    Comforts = 0x02,
    StartUp = 0x04,
    Templates = 0x08,
    RecentDocs = 0x10,
    Spelling = 0x20,
    Preview = 0x40,
    PageFiles = 0x80,
    Find = 0x100,
    Builders = 0x200,
};
Q_DECLARE_FLAGS(SettingsAspects, SettingsAspect)
Q_DECLARE_OPERATORS_FOR_FLAGS(SettingsAspects)

// A key's value: a Boolean (stored "1" or "0"), an integer or a text.
using SettingValue = std::variant<bool, int, QString>;

// How a key's text in the file becomes its value.
enum class SettingKind {
    Boolean,         // an integer, true when not 0
    Integer,         // decimal, "0x" or "$" hexadecimal
    PositiveInteger, // as Integer; 0 or less reads as the default
    Colour,          // red + 256 green + 65536 blue
    ShortText,       // read cut to 255 characters
    CommandText,     // read cut to 4,096 characters, the longest path
};

// Whether a key is written when the file does not have its section yet.
enum class SettingPresence {
    Always,   // the first version's keys: every write has them
    WhenUsed, // a section of its own appears once one of its values is not the default
    WhenSet   // a later key of its section: written once it is not the default, or the file has it
};

// How a key reaches the field that holds its value.
struct SettingField
{
    SettingValue (*get)(const SettingsFields &);
    void (*set)(SettingsFields &, const SettingValue &);
};

// One key of the settings file and the field that holds its value.
struct SettingKey
{
    const char *section;
    const char *key;
    SettingKind kind;
    SettingValue defaultValue;
    SettingsAspect aspect;
    SettingField field;
    SettingPresence presence = SettingPresence::WhenUsed;
};

// Every key of the file but the lists, in the order they are written (the
// table is in settingsfile.cpp).
std::span<const SettingKey> settingKeys();

// Reads one key as its kind says (the default when missing or malformed).
SettingValue readSetting(const IniFile &ini, const SettingKey &key);
void writeSetting(IniFile &ini, const SettingKey &key, const SettingValue &value);

// The lists of the settings file that two programs running at once may both
// change: the templates (descriptions and files) and the recent list.
struct SettingsLists
{
    QStringList templateNames;
    QStringList templateFiles;
    QStringList recentDocs;
    friend bool operator==(const SettingsLists &, const SettingsLists &) = default;
};

// The lists as the file holds them, and written as the file keeps them: the
// sections erased and written again, four recent entries.
SettingsLists readSettingsLists(const IniFile &ini);
void writeSettingsLists(IniFile &ini, const SettingsLists &lists);
// The keys written before the lists (the first version's section).
bool writtenBeforeTheLists(const SettingKey &key);

// What to write when another program may have written the file since this
// one last did: this program's lists, with the templates the other added or
// removed and the recent entries it put on top (new or closed again), newest
// first. atStart is what the file held
// after this program's last read or write, onDisk what it holds now.
SettingsLists mergeSettings(const SettingsLists &mine, const SettingsLists &atStart,
                            const SettingsLists &onDisk);

// The documents open at an exit, in tab order, with their carets, and the
// one that was current; kept in the settings file for the next start.
struct SessionDocument
{
    QString path;
    int caret = 0;
    friend bool operator==(const SessionDocument &, const SessionDocument &) = default;
};

struct LastSession
{
    QList<SessionDocument> documents;
    int current = -1; // index into documents, -1 for none
    friend bool operator==(const LastSession &, const LastSession &) = default;
};

LastSession readLastSession(const IniFile &ini);
// Replaces the section; an empty session leaves none.
void writeLastSession(IniFile &ini, const LastSession &session);

// The extension of a path's file name (after its last full stop), lower case.
QString ExtractExtension(const QString &path);

} // namespace orvex
