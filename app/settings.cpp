#include "app/settings.h"

#include "app/docinfo.h"
#include "app/editorcomforts.h"
#include "app/tform1.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/inifile.h"

#include <QDir>
#include <QSet>
#include <QStandardPaths>

namespace orvex {

namespace {

const QString Editor = QStringLiteral("Editor");
const QString Templates = QStringLiteral("Templates");
const QString RecentDocs = QStringLiteral("Recent Docs");
const QString FindSection = QStringLiteral("Find");
const QString BlankDocument = QStringLiteral("Blank Document");
const QString NoFile = QStringLiteral("(none)");
constexpr int RecentEntriesKept = 4;
// Longer values in the file are read cut, so that a damaged file cannot put
// megabytes into a font name or a menu caption. Paths are never cut short of
// the longest path the system opens: a cut path would open another file.
constexpr qsizetype ShortStringLength = 255;
constexpr qsizetype LongestPath = 4096;

QString readShortString(const IniFile &ini, const QString &section, const QString &key,
                        const QString &defaultValue = {})
{
    return ini.readString(section, key, defaultValue).left(ShortStringLength);
}

QString readPath(const IniFile &ini, const QString &section, const QString &key)
{
    return ini.readString(section, key).left(LongestPath);
}

// A colour as the settings file keeps it: red + 256 green + 65536 blue.
int colorValue(const QColor &color)
{
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

QColor colorFromValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void reportUnwritable(TForm1 &form, const QString &path)
{
    form.dialogs().messageBox(MsgType::Error, QStringLiteral("Unable to write to %1").arg(path),
                              MsgButtons::Ok);
}

SettingsLists listsOf(TForm1 &form)
{
    return {form.templates().TemplateNames, form.templates().TemplateFiles, form.RecentDocs};
}

SettingsLists listsInFile(const IniFile &ini)
{
    SettingsLists lists;
    for (const QString &name : ini.sectionKeys(Templates)) {
        lists.templateNames << name.left(ShortStringLength);
        lists.templateFiles << readPath(ini, Templates, name);
    }
    for (int k = 1; k <= RecentEntriesKept; ++k) {
        const QString entry = readPath(ini, RecentDocs, QString::number(k));
        if (!entry.isEmpty() && !lists.recentDocs.contains(entry))
            lists.recentDocs << entry;
    }
    return lists;
}

// An entry this program put on its recent list during the run: new, or
// moved up by being closed again.
bool addedDuringRun(const QString &entry, qsizetype index, const QStringList &atStart)
{
    const qsizetype before = atStart.indexOf(entry);
    return before < 0 || index < before;
}

} // namespace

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

void loadSettings(TForm1 &form)
{
    const QString path = settingsFilePath();
    IniFile ini;
    ini.load(path);

    form.Appearance.EditorBackgroundColor =
        colorFromValue(ini.readInteger(Editor, QStringLiteral("BackgroundColor"), 0xFFFFFF));
    form.Appearance.EditorFontColor =
        colorFromValue(ini.readInteger(Editor, QStringLiteral("FontColor"), 0));
    form.Appearance.EditorFont.setFamily(
        readShortString(ini, Editor, QStringLiteral("FontName"), QStringLiteral("Courier New")));
    const int points = ini.readInteger(Editor, QStringLiteral("FontSize"), 10);
    form.Appearance.EditorFont.setPointSize(points > 0 ? points : 10);
    form.comforts().load(ini);

    // The find windows' choices.
    form.FindOptions.matchCase = ini.readBool(FindSection, QStringLiteral("MatchCase"), true);
    form.FindOptions.wholeWords = ini.readBool(FindSection, QStringLiteral("WholeWords"), false);
    form.FindOptions.regularExpression =
        ini.readBool(FindSection, QStringLiteral("RegularExpression"), false);

    // The blank template is always there; the file gets it at once.
    ini.writeString(Templates, BlankDocument, NoFile);
    if (!ini.save(path)) {
        reportUnwritable(form, path);
        return;
    }

    form.Appearance.EditorFont.setBold(ini.readBool(Editor, QStringLiteral("FontBold"), false));
    form.Appearance.EditorFont.setItalic(ini.readBool(Editor, QStringLiteral("FontItalic"), false));
    form.Appearance.EditorFont.setUnderline(
        ini.readBool(Editor, QStringLiteral("FontUnderline"), false));
    form.Appearance.EditorFont.setStrikeOut(
        ini.readBool(Editor, QStringLiteral("FontStrikeOut"), false));

    form.templates().TemplateNames.clear();
    form.templates().TemplateFiles.clear();
    for (const QString &name : ini.sectionKeys(Templates)) {
        form.templates().TemplateNames << name.left(ShortStringLength);
        form.templates().TemplateFiles << readPath(ini, Templates, name);
    }

    for (int k = RecentEntriesKept; k >= 1; --k) {
        const QString entry = readPath(ini, RecentDocs, QString::number(k));
        if (!entry.isEmpty())
            form.AddRecentDoc(entry);
    }
    form.SettingsAtStart = listsOf(form);
}

void saveSettings(TForm1 &form)
{
    const QString path = settingsFilePath();
    IniFile ini;
    ini.load(path);

    ini.writeInteger(Editor, QStringLiteral("BackgroundColor"),
                     colorValue(form.Appearance.EditorBackgroundColor));
    ini.writeInteger(Editor, QStringLiteral("FontColor"),
                     colorValue(form.Appearance.EditorFontColor));
    ini.writeString(Editor, QStringLiteral("FontName"), form.Appearance.EditorFont.family());
    ini.writeInteger(Editor, QStringLiteral("FontSize"), form.Appearance.EditorFont.pointSize());
    ini.writeBool(Editor, QStringLiteral("FontBold"), form.Appearance.EditorFont.bold());
    ini.writeBool(Editor, QStringLiteral("FontItalic"), form.Appearance.EditorFont.italic());
    ini.writeBool(Editor, QStringLiteral("FontUnderline"), form.Appearance.EditorFont.underline());
    ini.writeBool(Editor, QStringLiteral("FontStrikeOut"), form.Appearance.EditorFont.strikeOut());

    // Another program may have written the file since it was read.
    const SettingsLists lists =
        mergeSettings(listsOf(form), form.SettingsAtStart, listsInFile(ini));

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
    form.comforts().save(ini);

    // The find windows' choices; a file that never had them gets none at
    // the defaults.
    if (ini.hasSection(FindSection) || form.FindOptions != search::Options()) {
        ini.writeBool(FindSection, QStringLiteral("MatchCase"), form.FindOptions.matchCase);
        ini.writeBool(FindSection, QStringLiteral("WholeWords"), form.FindOptions.wholeWords);
        ini.writeBool(FindSection, QStringLiteral("RegularExpression"),
                      form.FindOptions.regularExpression);
    }

    if (!ini.save(path))
        reportUnwritable(form, path);
}

} // namespace orvex
