#include "app/settings.h"

#include "app/recentdocs.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/inifile.h"
#include "tools/templates.h"

#include <QDir>
#include <QSet>
#include <QStandardPaths>

namespace orvex {

namespace {

const QString Editor = QStringLiteral("Editor");
const QString Templates = QStringLiteral("Templates");
const QString RecentDocs = QStringLiteral("Recent Docs");
const QString BlankDocument = QStringLiteral("Blank Document");
const QString NoFile = QStringLiteral("(none)");
constexpr int RecentEntriesKept = 4;
// Longer values in the file are read cut, so that a damaged file cannot put
// megabytes into a font name or a menu caption. Paths are never cut short of
// the longest path the system opens: a cut path would open another file.
constexpr qsizetype ShortStringLength = 255;
constexpr qsizetype LongestPath = 4096;

// --- how a row reaches its field ---------------------------------------------

// A plain bool, int or QString member of one of the structs of SettingsFields.
template <auto Group, auto Member> constexpr SettingField field()
{
    return {[](const SettingsFields &fields) -> SettingValue { return (fields.*Group)->*Member; },
            [](SettingsFields &fields, const SettingValue &value) {
                auto &member = (fields.*Group)->*Member;
                member = std::get<std::remove_reference_t<decltype(member)>>(value);
            }};
}

// A colour of the editor appearance, as the file keeps it.
template <QColor EditorAppearance::*Member> constexpr SettingField colour()
{
    return {[](const SettingsFields &fields) -> SettingValue {
                const QColor &colour = fields.appearance->*Member;
                return colour.red() + 256 * colour.green() + 65536 * colour.blue();
            },
            [](SettingsFields &fields, const SettingValue &value) {
                const int number = std::get<int>(value);
                fields.appearance->*Member =
                    QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
            }};
}

// A style of the editor font.
template <bool (QFont::*Get)() const, void (QFont::*Set)(bool)> constexpr SettingField fontStyle()
{
    return {[](const SettingsFields &fields) -> SettingValue {
                return (fields.appearance->EditorFont.*Get)();
            },
            [](SettingsFields &fields, const SettingValue &value) {
                (fields.appearance->EditorFont.*Set)(std::get<bool>(value));
            }};
}

SettingValue fontName(const SettingsFields &fields)
{
    return fields.appearance->EditorFont.family();
}

void setFontName(SettingsFields &fields, const SettingValue &value)
{
    fields.appearance->EditorFont.setFamily(std::get<QString>(value));
}

SettingValue fontSize(const SettingsFields &fields)
{
    return fields.appearance->EditorFont.pointSize();
}

void setFontSize(SettingsFields &fields, const SettingValue &value)
{
    fields.appearance->EditorFont.setPointSize(std::get<int>(value));
}

using K = SettingKind;
using A = SettingsAspect;
constexpr auto Always = SettingPresence::Always;
constexpr auto Comforts = &SettingsFields::comforts;
using ComfortSettings = EditorComforts::Settings;
constexpr auto StartUp = &SettingsFields::startUp;

// The keys of the settings file, one row each, in the order they are written.
// The lists ("Templates", "Recent Docs", "Last Session") have code of their
// own below; everything else is a row here, read by load() and written by
// every write with one loop each.
//
// To add a key: give its value a field in a struct of SettingsFields (add
// the struct there, and an aspect to SettingsAspect, when it is a new one),
// then add a row: section, key, kind (how its text is read), default,
// aspect (who follows a change), and the field: field<group, &Struct::member>()
// for a plain bool, int or QString member. Put it after the rows of
// its section. A new section is written only once one of its values
// differs from its default, so an old file keeps its bytes. Then bind the
// struct in TForm1's SettingsFields, and make its owner follow
// Settings::changed for the aspect.
const SettingKey Keys[] = {
    {"Editor", "BackgroundColor", K::Colour, 0xFFFFFF, A::Appearance,
     colour<&EditorAppearance::EditorBackgroundColor>(), Always},
    {"Editor", "FontColor", K::Colour, 0, A::Appearance,
     colour<&EditorAppearance::EditorFontColor>(), Always},
    {"Editor",
     "FontName",
     K::ShortText,
     QStringLiteral("Courier New"),
     A::Appearance,
     {&fontName, &setFontName},
     Always},
    {"Editor",
     "FontSize",
     K::PositiveInteger,
     10,
     A::Appearance,
     {&fontSize, &setFontSize},
     Always},
    {"Editor", "FontBold", K::Boolean, false, A::Appearance,
     fontStyle<&QFont::bold, &QFont::setBold>(), Always},
    {"Editor", "FontItalic", K::Boolean, false, A::Appearance,
     fontStyle<&QFont::italic, &QFont::setItalic>(), Always},
    {"Editor", "FontUnderline", K::Boolean, false, A::Appearance,
     fontStyle<&QFont::underline, &QFont::setUnderline>(), Always},
    {"Editor", "FontStrikeOut", K::Boolean, false, A::Appearance,
     fontStyle<&QFont::strikeOut, &QFont::setStrikeOut>(), Always},

    {"Editor Extras", "Colouring", K::Boolean, true, A::Comforts,
     field<Comforts, &ComfortSettings::colouring>()},
    {"Editor Extras", "LineNumbers", K::Boolean, false, A::Comforts,
     field<Comforts, &ComfortSettings::lineNumbers>()},

    {"Start-up", "ReopenLastSession", K::Boolean, false, A::StartUp,
     field<StartUp, &StartUpOptions::reopenLastSession>()},
    {"Start-up", "ShowAboutWindow", K::Boolean, true, A::StartUp,
     field<StartUp, &StartUpOptions::showAboutWindow>()},
};

// The section of the first version, which the lists follow in the file.
bool writtenBeforeTheLists(const SettingKey &key)
{
    return Editor == QLatin1String(key.section);
}

QString pathIn(const IniFile &ini, const QString &section, const QString &key)
{
    return ini.readString(section, key).left(LongestPath);
}

// An entry this program put on its recent list since the last write: new,
// or moved up by being closed again.
bool addedDuringRun(const QString &entry, qsizetype index, const QStringList &atStart)
{
    const qsizetype before = atStart.indexOf(entry);
    return before < 0 || index < before;
}

void writeLists(IniFile &ini, const SettingsLists &lists)
{
    ini.eraseSection(Templates);
    if (lists.templateNames.isEmpty()) {
        ini.writeString(Templates, BlankDocument, NoFile);
    } else {
        for (qsizetype i = 0; i < lists.templateNames.size(); ++i)
            ini.writeString(Templates, lists.templateNames[i], lists.templateFiles.value(i));
    }
    ini.eraseSection(RecentDocs);
    for (int k = 0; k < RecentEntriesKept && k < lists.recentDocs.size(); ++k)
        ini.writeString(RecentDocs, QString::number(k + 1), lists.recentDocs[k]);
}

} // namespace

std::span<const SettingKey> settingKeys()
{
    return Keys;
}

SettingValue readSetting(const IniFile &ini, const SettingKey &key)
{
    const QString section = QLatin1String(key.section);
    const QString name = QLatin1String(key.key);
    switch (key.kind) {
    case SettingKind::Boolean:
        return ini.readBool(section, name, std::get<bool>(key.defaultValue));
    case SettingKind::Integer:
        return ini.readInteger(section, name, std::get<int>(key.defaultValue));
    case SettingKind::PositiveInteger: {
        const int fallback = std::get<int>(key.defaultValue);
        const int value = ini.readInteger(section, name, fallback);
        return value > 0 ? value : fallback;
    }
    case SettingKind::Colour:
        return ini.readInteger(section, name, std::get<int>(key.defaultValue)) & 0xFFFFFF;
    case SettingKind::ShortText:
        return ini.readString(section, name, std::get<QString>(key.defaultValue))
            .left(ShortStringLength);
    }
    return key.defaultValue;
}

void writeSetting(IniFile &ini, const SettingKey &key, const SettingValue &value)
{
    const QString section = QLatin1String(key.section);
    const QString name = QLatin1String(key.key);
    if (const bool *flag = std::get_if<bool>(&value))
        ini.writeBool(section, name, *flag);
    else if (const int *number = std::get_if<int>(&value))
        ini.writeInteger(section, name, *number);
    else
        ini.writeString(section, name, std::get<QString>(value));
}

SettingsLists readSettingsLists(const IniFile &ini)
{
    SettingsLists lists;
    for (const QString &name : ini.sectionKeys(Templates)) {
        lists.templateNames << name.left(ShortStringLength);
        lists.templateFiles << pathIn(ini, Templates, name);
    }
    for (int k = 1; k <= RecentEntriesKept; ++k) {
        const QString entry = pathIn(ini, RecentDocs, QString::number(k));
        if (!entry.isEmpty() && !lists.recentDocs.contains(entry))
            lists.recentDocs << entry;
    }
    return lists;
}

SettingsLists mergeSettings(const SettingsLists &mine, const SettingsLists &atStart,
                            const SettingsLists &onDisk)
{
    // Sets, not list searches: a settings file may hold very many templates.
    const QSet<QString> namesAtStart(atStart.templateNames.cbegin(), atStart.templateNames.cend());
    const QSet<QString> namesOnDisk(onDisk.templateNames.cbegin(), onDisk.templateNames.cend());
    SettingsLists merged;
    QSet<QString> mergedNames;
    for (qsizetype i = 0; i < mine.templateNames.size(); ++i) {
        const QString &name = mine.templateNames[i];
        const bool removedElsewhere = namesAtStart.contains(name) && !namesOnDisk.contains(name);
        if (removedElsewhere)
            continue;
        merged.templateNames << name;
        merged.templateFiles << mine.templateFiles.value(i);
        mergedNames.insert(name);
    }
    for (qsizetype i = 0; i < onDisk.templateNames.size(); ++i) {
        const QString &name = onDisk.templateNames[i];
        if (namesAtStart.contains(name) || mergedNames.contains(name))
            continue;
        merged.templateNames << name;
        merged.templateFiles << onDisk.templateFiles.value(i);
        mergedNames.insert(name);
    }

    // Newest first: what this program added, what the other added, then
    // the rest of this program's list.
    QStringList older;
    for (qsizetype i = 0; i < mine.recentDocs.size(); ++i) {
        const QString &entry = mine.recentDocs[i];
        if (addedDuringRun(entry, i, atStart.recentDocs))
            merged.recentDocs << entry;
        else
            older << entry;
    }
    for (const QString &entry : onDisk.recentDocs) {
        if (!atStart.recentDocs.contains(entry) && !mine.recentDocs.contains(entry))
            merged.recentDocs << entry;
    }
    merged.recentDocs << older;
    return merged;
}

QString settingsFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("orvex16.ini"));
}

QString ExtractExtension(const QString &path)
{
    return extensionOf(path);
}

// --- the settings object -------------------------------------------------------

Settings::Settings(const SettingsFields &fields, tools::Templates &templates,
                   RecentDocuments &recent, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_fields(fields), m_templates(templates), m_recent(recent),
      m_dialogs(dialogs)
{
    m_toldValues = m_memoryAtSync = m_fileAtSync = currentValues();
    connect(&m_templates, &tools::Templates::changed, this, &Settings::commit);
    connect(&m_recent, &RecentDocuments::changed, this, &Settings::commit);
}

Settings::~Settings() = default;

SettingsLists Settings::currentLists() const
{
    return {m_templates.TemplateNames, m_templates.TemplateFiles, m_recent.RecentDocs};
}

std::vector<SettingValue> Settings::currentValues() const
{
    std::vector<SettingValue> values;
    values.reserve(std::size(Keys));
    for (const SettingKey &key : Keys)
        values.push_back(key.field.get(m_fields));
    return values;
}

void Settings::load()
{
    m_busy = true;
    const QString path = settingsFilePath();
    IniFile ini;
    ini.load(path);
    for (const SettingKey &key : Keys)
        key.field.set(m_fields, readSetting(ini, key));
    m_fileAtSync = currentValues();
    m_memoryAtSync = m_fileAtSync;
    m_toldValues = m_fileAtSync;
    m_lastSession = readLastSession(ini);

    // The blank template is always there; the file gets it at once.
    ini.writeString(Templates, BlankDocument, NoFile);
    if (!ini.save(path)) {
        tellFailure(path, true);
        m_listsAtSync = m_toldLists = currentLists();
        m_busy = false;
        return;
    }

    const SettingsLists lists = readSettingsLists(ini);
    m_templates.TemplateNames = lists.templateNames;
    m_templates.TemplateFiles = lists.templateFiles;
    QStringList recent;
    for (const QString &entry : lists.recentDocs) {
        if (!recent.contains(entry))
            recent << entry;
    }
    m_recent.setEntries(recent); // the menu follows; m_busy keeps it from a write
    m_listsAtSync = m_toldLists = currentLists();
    m_busy = false;
}

void Settings::commit()
{
    if (m_busy)
        return;
    const std::vector<SettingValue> values = currentValues();
    const SettingsLists lists = currentLists();
    SettingsAspects aspects;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] != m_toldValues[i])
            aspects |= Keys[i].aspect;
    }
    if (lists.templateNames != m_toldLists.templateNames ||
        lists.templateFiles != m_toldLists.templateFiles)
        aspects |= SettingsAspect::Templates;
    if (lists.recentDocs != m_toldLists.recentDocs)
        aspects |= SettingsAspect::RecentDocs;
    if (!aspects)
        return;
    m_toldValues = values;
    m_toldLists = lists;
    m_waiting = true;
    Q_EMIT changed(aspects);
    if (m_holds == 0)
        write(nullptr);
}

bool Settings::saveAtExit(const LastSession &session)
{
    return write(&session);
}

// Writes the keys this program changed since the last write, and those
// nobody changed, but not one another program changed meanwhile while this
// one did not; the lists are merged with the other program's and taken
// back, so that both go on from the same lists.
bool Settings::write(const LastSession *session)
{
    const QString path = settingsFilePath();
    IniFile ini;
    ini.load(path);

    const std::vector<SettingValue> mine = currentValues();
    std::vector<SettingValue> written = m_fileAtSync;
    QSet<QString> unusedSections;
    for (size_t i = 0; i < std::size(Keys); ++i) {
        const QString section = QLatin1String(Keys[i].section);
        if (Keys[i].presence == SettingPresence::WhenUsed && !ini.hasSection(section))
            unusedSections.insert(section);
    }
    for (size_t i = 0; i < std::size(Keys); ++i) {
        if (mine[i] != Keys[i].defaultValue)
            unusedSections.remove(QLatin1String(Keys[i].section));
    }
    const auto writeKeys = [&](bool beforeTheLists) {
        for (size_t i = 0; i < std::size(Keys); ++i) {
            const SettingKey &key = Keys[i];
            if (writtenBeforeTheLists(key) != beforeTheLists ||
                unusedSections.contains(QLatin1String(key.section)))
                continue;
            const SettingValue onDisk = readSetting(ini, key);
            const bool changedHere = mine[i] != m_memoryAtSync[i];
            const bool fileIsOurs =
                onDisk == m_fileAtSync[i] && m_fileAtSync[i] == m_memoryAtSync[i];
            if (changedHere || fileIsOurs) {
                writeSetting(ini, key, mine[i]);
                written[i] = mine[i];
            } else {
                written[i] = onDisk; // another program's choice stands
            }
        }
    };

    writeKeys(true);
    const SettingsLists merged =
        mergeSettings(currentLists(), m_listsAtSync, readSettingsLists(ini));
    writeLists(ini, merged);
    writeKeys(false);
    if (session)
        writeLastSession(ini, m_fields.startUp->reopenLastSession ? *session : LastSession{});

    if (!ini.save(path)) {
        tellFailure(path, session != nullptr);
        return false;
    }
    m_failureTold = false;
    m_waiting = false;
    m_fileAtSync = written;
    m_memoryAtSync = mine;

    // This program goes on from the merged lists. What another program
    // added or removed shows against the templates as the file now holds
    // them (a description it cannot keep, an empty one or a second copy,
    // stays in memory all the same), and against the whole recent list (the
    // file keeps four).
    m_busy = true;
    m_templates.setTemplates(merged.templateNames, merged.templateFiles);
    m_recent.setEntries(merged.recentDocs);
    m_busy = false;
    m_toldLists = currentLists();
    // The merge looks at the templates' descriptions only.
    QStringList namesInFile;
    for (const QString &name : ini.sectionKeys(Templates))
        namesInFile << name.left(ShortStringLength);
    m_listsAtSync = {namesInFile, {}, merged.recentDocs};
    return true;
}

void Settings::tellFailure(const QString &path, bool always)
{
    if (m_failureTold && !always)
        return;
    m_failureTold = true;
    m_dialogs.messageBox(MsgType::Error, QStringLiteral("Unable to write to %1").arg(path),
                         MsgButtons::Ok);
}

Settings::WriteHold::WriteHold(Settings &settings) : m_settings(settings)
{
    ++m_settings.m_holds;
}

Settings::WriteHold::~WriteHold()
{
    if (--m_settings.m_holds == 0 && m_settings.m_waiting && !m_keepWaiting)
        m_settings.write(nullptr);
}

} // namespace orvex
