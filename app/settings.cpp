#include "app/settings.h"

#include "app/docinfo.h"
#include "app/editorcomforts.h"
#include "app/tform1.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/inifile.h"

#include <QDir>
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

} // namespace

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

    ini.eraseSection(Templates);
    if (form.templates().TemplateNames.isEmpty()) {
        ini.writeString(Templates, BlankDocument, NoFile);
    } else {
        for (qsizetype i = 0; i < form.templates().TemplateNames.size(); ++i)
            ini.writeString(Templates, form.templates().TemplateNames[i],
                            form.templates().TemplateFiles.value(i));
    }

    ini.eraseSection(RecentDocs);
    for (int k = 0; k < RecentEntriesKept && k < form.RecentDocs.size(); ++k)
        ini.writeString(RecentDocs, QString::number(k + 1), form.RecentDocs[k]);
    form.comforts().save(ini);

    if (!ini.save(path))
        reportUnwritable(form, path);
}

} // namespace orvex
