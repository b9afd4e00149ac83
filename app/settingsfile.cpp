#include "app/settingsfile.h"

#include "files/filenames.h"
#include "files/inifile.h"

#include <QDir>
#include <QHash>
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

const QString SessionSection = QStringLiteral("Last Session");
const QString CurrentKey = QStringLiteral("Current");
// A damaged file cannot make the start-up open thousands of tabs.
constexpr int MostSessionDocuments = 1000;

QString sessionPathKey(int number)
{
    return QString::number(number);
}

QString sessionCaretKey(int number)
{
    return QStringLiteral("Caret%1").arg(number);
}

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

SettingValue browserCommand(const SettingsFields &fields)
{
    return *fields.browserCommand;
}

void setBrowserCommand(SettingsFields &fields, const SettingValue &value)
{
    *fields.browserCommand = std::get<QString>(value);
}

using K = SettingKind;
using A = SettingsAspect;
constexpr auto Always = SettingPresence::Always;
constexpr auto Comforts = &SettingsFields::comforts;
using ComfortSettings = EditorComforts::Settings;
constexpr auto StartUp = &SettingsFields::startUp;
constexpr auto Spelling = &SettingsFields::spelling;
using SpellingSettings = spelling::SpellingOptions;
constexpr auto PageFiles = &SettingsFields::pageFiles;
using PageFileOptions = pagecodec::PageFileOptions;
constexpr auto Find = &SettingsFields::find;
using FindOptions = search::Options;
constexpr auto Builders = &SettingsFields::builders;
using BuilderOptions = builders::BuilderOptions;

// The keys of the settings file, one row each, in the order they are written.
// The lists ("Templates", "Recent Docs", "Last Session") have code of their
// own; every other key is a row here, read by Settings::load() and written by
// every write of the file, one loop each.
//
// To add a key:
// 1. Give its value a field: a plain bool, int or QString member of a struct
//    that SettingsFields points to (settingsfile.h). For a new struct, add
//    a pointer to SettingsFields and an aspect to SettingsAspect, and bind
//    it where TForm1 makes its Settings.
// 2. Add a row after the rows of its section: section, key, kind (how the
//    text is read), default, aspect, field<group, &Struct::member>(), e.g.
//      {"Editor Extras", "CloseTags", K::Boolean, false, A::Comforts,
//       field<Comforts, &ComfortSettings::closeTags>()},
//    A new section is written only once one of its values differs from its
//    default, so the file of a user who never touches it keeps its bytes.
// 3. Where the value changes, call Settings::commit(); whoever follows it
//    reacts to Settings::changed with the row's aspect.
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
    {"Editor Extras", "CloseTags", K::Boolean, false, A::Comforts,
     field<Comforts, &ComfortSettings::closeTags>(), SettingPresence::WhenSet},
    {"Editor Extras", "LowerCaseTags", K::Boolean, false, A::Comforts,
     field<Comforts, &ComfortSettings::lowerCaseTags>(), SettingPresence::WhenSet},
    {"Editor Extras", "SuggestAsYouType", K::Boolean, false, A::Comforts,
     field<Comforts, &ComfortSettings::suggestAsYouType>(), SettingPresence::WhenSet},
    {"Editor Extras", "KeepLineEnds", K::Boolean, false, A::PageFiles,
     field<PageFiles, &PageFileOptions::keepLineEnds>(), SettingPresence::WhenSet},
    {"Editor Extras", "ConvertEntities", K::Boolean, true, A::PageFiles,
     field<PageFiles, &PageFileOptions::convertEntities>(), SettingPresence::WhenSet},

    {"Previewers",
     "BrowserCommand",
     K::CommandText,
     QString(),
     A::Preview,
     {&browserCommand, &setBrowserCommand},
     SettingPresence::WhenSet},

    {"Start-up", "ReopenLastSession", K::Boolean, false, A::StartUp,
     field<StartUp, &StartUpOptions::reopenLastSession>()},
    {"Start-up", "ShowAboutWindow", K::Boolean, true, A::StartUp,
     field<StartUp, &StartUpOptions::showAboutWindow>()},

    {"Spelling", "CheckAsYouType", K::Boolean, true, A::Spelling,
     field<Spelling, &SpellingSettings::checkAsYouType>()},
    {"Spelling", "Language", K::ShortText, QString(), A::Spelling,
     field<Spelling, &SpellingSettings::language>()},

    {"Find", "MatchCase", K::Boolean, true, A::Find, field<Find, &FindOptions::matchCase>()},
    {"Find", "WholeWords", K::Boolean, false, A::Find, field<Find, &FindOptions::wholeWords>()},
    {"Find", "RegularExpression", K::Boolean, false, A::Find,
     field<Find, &FindOptions::regularExpression>()},
    {"Find", "SpacesMatchNoBreakSpaces", K::Boolean, false, A::Find,
     field<Find, &FindOptions::spacesMatchNoBreakSpaces>()},

    {"Builders", "ImageSizesFromFile", K::Boolean, false, A::Builders,
     field<Builders, &BuilderOptions::imageSizesFromFile>()},
};

QString pathIn(const IniFile &ini, const QString &section, const QString &key)
{
    return ini.readString(section, key).left(LongestPath);
}

// How many entries at the head of a recent list were put there since
// atStart (new, or closed again): a list is those, newest first, then what
// is left of atStart in its order. The head is what comes before the
// longest tail that keeps atStart's order; an entry that only left the list
// moves nothing up.
qsizetype movedToTheTop(const QStringList &list, const QStringList &atStart)
{
    QHash<QString, qsizetype> before;
    for (qsizetype i = atStart.size() - 1; i >= 0; --i)
        before.insert(atStart[i], i);
    qsizetype next = atStart.size();
    qsizetype head = list.size();
    for (; head > 0; --head) {
        const auto found = before.constFind(list[head - 1]);
        if (found == before.cend() || *found >= next)
            break;
        next = *found;
    }
    return head;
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
    case SettingKind::CommandText:
        return ini.readString(section, name, std::get<QString>(key.defaultValue)).left(LongestPath);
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

    // Newest first: what this program put on top, what the other put on
    // top, then the rest of this program's list.
    QSet<QString> taken;
    const auto take = [&](const QString &entry) {
        if (!taken.contains(entry)) {
            taken.insert(entry);
            merged.recentDocs << entry;
        }
    };
    const qsizetype mineMoved = movedToTheTop(mine.recentDocs, atStart.recentDocs);
    const qsizetype theirsMoved = movedToTheTop(onDisk.recentDocs, atStart.recentDocs);
    for (qsizetype i = 0; i < mineMoved; ++i)
        take(mine.recentDocs[i]);
    for (qsizetype i = 0; i < theirsMoved; ++i)
        take(onDisk.recentDocs[i]);
    for (qsizetype i = mineMoved; i < mine.recentDocs.size(); ++i)
        take(mine.recentDocs[i]);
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

bool writtenBeforeTheLists(const SettingKey &key)
{
    return Editor == QLatin1String(key.section);
}

void writeSettingsLists(IniFile &ini, const SettingsLists &lists)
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

LastSession readLastSession(const IniFile &ini)
{
    LastSession session;
    for (int number = 1; number <= MostSessionDocuments; ++number) {
        const QString path = ini.readString(SessionSection, sessionPathKey(number));
        if (path.isEmpty())
            break;
        if (path.size() > LongestPath)
            continue;
        session.documents.append(
            {path, std::max(0, ini.readInteger(SessionSection, sessionCaretKey(number), 0))});
    }
    const int current = ini.readInteger(SessionSection, CurrentKey, 0) - 1;
    if (current >= 0 && current < session.documents.size())
        session.current = current;
    return session;
}

void writeLastSession(IniFile &ini, const LastSession &session)
{
    ini.eraseSection(SessionSection);
    if (session.documents.isEmpty())
        return;
    if (session.current >= 0)
        ini.writeInteger(SessionSection, CurrentKey, session.current + 1);
    for (int i = 0; i < session.documents.size(); ++i) {
        ini.writeString(SessionSection, sessionPathKey(i + 1), session.documents[i].path);
        ini.writeInteger(SessionSection, sessionCaretKey(i + 1), session.documents[i].caret);
    }
}

} // namespace orvex
