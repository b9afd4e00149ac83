#pragma once

#include "app/editorcomforts.h"
#include "app/session.h"
#include "platform/editorappearance.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>

#include <span>
#include <variant>

namespace orvex {

class Dialogs;
class IniFile;
class RecentDocuments;
namespace tools {
class Templates;
}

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
};

// What a change is about; each part of the program follows its own.
enum class SettingsAspect {
    Appearance = 0x01,
    Comforts = 0x02,
    StartUp = 0x04,
    Templates = 0x08,
    RecentDocs = 0x10,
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
};

// Whether a key is written when the file does not have its section yet.
enum class SettingPresence {
    Always,  // the first version's keys: every write has them
    WhenUsed // a section of its own appears once one of its values is not the default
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

// Every key of the file but the lists, in the order they are written.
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

// The lists as the file holds them.
SettingsLists readSettingsLists(const IniFile &ini);

// What to write when another program may have written the file since this
// one last did: this program's lists, with the templates the other added or
// removed and the recent entries it added. atStart is what the file held
// after this program's last read or write, onDisk what it holds now.
SettingsLists mergeSettings(const SettingsLists &mine, const SettingsLists &atStart,
                            const SettingsLists &onDisk);

// The extension of a path's file name (after its last full stop), lower case.
QString ExtractExtension(const QString &path);

// The settings kept between runs: the keys of the table in settings.cpp,
// read into the fields they are bound to, the templates and the recent list.
// Whoever changes one of them calls commit(): the object tells which aspects
// changed and writes the file at once, merged with what another program
// wrote meanwhile, so that a crash or a kill loses nothing. A write that
// fails is told once (and again at exit); the values in memory stay.
class Settings : public QObject
{
    Q_OBJECT

public:
    Settings(const SettingsFields &fields, tools::Templates &templates, RecentDocuments &recent,
             Dialogs &dialogs, QObject *parent = nullptr);
    ~Settings() override;

    // Reads the file into the fields and lists. The "Blank Document"
    // template is written into the file at once; when that write fails,
    // "Unable to write to" is told and the lists are not read.
    void load();
    // Tells what changed since the last commit and writes the file, unless
    // a WriteHold is in force.
    void commit();
    // The write at exit, with the documents of the session when they are to
    // be reopened; a failure is always told. False when the write failed.
    bool saveAtExit(const LastSession &session);

    // The documents open at the last exit, as read.
    const LastSession &lastSession() const { return m_lastSession; }

    // Keeps the writes of commit() back while a run of changes goes on (the
    // closing of every document); the last hold to end writes them.
    class WriteHold
    {
    public:
        explicit WriteHold(Settings &settings);
        ~WriteHold();
        WriteHold(const WriteHold &) = delete;
        WriteHold &operator=(const WriteHold &) = delete;
        // What waited is written with the next write, not when this ends.
        void keepWaiting() { m_keepWaiting = true; }

    private:
        Settings &m_settings;
        bool m_keepWaiting = false;
    };

Q_SIGNALS:
    void changed(orvex::SettingsAspects aspects);

private:
    SettingsLists currentLists() const;
    std::vector<SettingValue> currentValues() const;
    bool write(const LastSession *session);
    void tellFailure(const QString &path, bool always);

    SettingsFields m_fields;
    tools::Templates &m_templates;
    RecentDocuments &m_recent;
    Dialogs &m_dialogs;

    // As last told to the followers.
    std::vector<SettingValue> m_toldValues;
    SettingsLists m_toldLists;
    // As last agreed with the file: this program's values and the file's.
    std::vector<SettingValue> m_memoryAtSync;
    std::vector<SettingValue> m_fileAtSync;
    SettingsLists m_listsAtSync;

    LastSession m_lastSession;
    int m_holds = 0;
    bool m_waiting = false;
    bool m_busy = false; // reading or writing: the lists' own signals are ours
    bool m_failureTold = false;
};

} // namespace orvex
