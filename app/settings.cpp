#include "app/settings.h"

#include "app/recentdocs.h"
#include "files/errors.h"
#include "files/inifile.h"
#include "files/pagefile.h"
#include "tools/templates.h"
#include "ui/dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace orvex {

namespace {

const QString Templates = QStringLiteral("Templates");
const QString BlankDocument = QStringLiteral("Blank Document");
const QString NoFile = QStringLiteral("(none)");
constexpr qsizetype ShortStringLength = 255;

// Every key of the file but the lists.
const std::span<const SettingKey> Keys = settingKeys();

} // namespace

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
    values.reserve(Keys.size());
    for (const SettingKey &key : Keys)
        values.push_back(key.field.get(m_fields));
    return values;
}

// Whether the file holds what `ini` would write and could take a write.
static bool isWritableAsIs(const QString &path, const IniFile &ini)
{
    const QFileInfo file(path);
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable())
        return false;
    try {
        return readPageFile(path, IniFile::LargestFile) == ini.serialize();
    } catch (const PlatformError &) {
        return false;
    }
}

// Nothing is written over a settings file that could not be read: the
// settings it holds stay for a run that can read them.
static QString unreadableMessage(const QString &path, const QString &problem)
{
    return QStringLiteral("Unable to read %1: %2. Changed settings are not kept.")
        .arg(path, problem);
}

void Settings::load()
{
    m_busy = true;
    const QString path = settingsFilePath();
    IniFile ini;
    QString problem;
    const bool read = ini.load(path, &problem);
    for (const SettingKey &key : Keys)
        key.field.set(m_fields, readSetting(ini, key));
    m_fileAtSync = currentValues();
    m_memoryAtSync = m_fileAtSync;
    m_toldValues = m_fileAtSync;
    m_lastSession = readLastSession(ini);
    if (!read) {
        tellFailure(unreadableMessage(path, problem), true);
        m_listsAtSync = m_toldLists = currentLists();
        m_busy = false;
        return;
    }

    // The blank template is always there; the file gets it at once. A file
    // that already reads so and can be written is not written again: the
    // write waits for the disk.
    ini.writeString(Templates, BlankDocument, NoFile);
    if (!isWritableAsIs(path, ini) && !ini.save(path)) {
        tellFailure(writeFailureMessage(path), true);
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
    if (QString problem; !ini.load(path, &problem)) {
        tellFailure(unreadableMessage(path, problem), session != nullptr);
        return false;
    }

    const std::vector<SettingValue> mine = currentValues();
    std::vector<SettingValue> written = m_fileAtSync;
    QSet<QString> unusedSections;
    for (size_t i = 0; i < Keys.size(); ++i) {
        const QString section = QLatin1String(Keys[i].section);
        if (Keys[i].presence == SettingPresence::WhenUsed && !ini.hasSection(section))
            unusedSections.insert(section);
    }
    for (size_t i = 0; i < Keys.size(); ++i) {
        if (mine[i] != Keys[i].defaultValue)
            unusedSections.remove(QLatin1String(Keys[i].section));
    }
    const auto writeKeys = [&](bool beforeTheLists) {
        for (size_t i = 0; i < Keys.size(); ++i) {
            const SettingKey &key = Keys[i];
            if (writtenBeforeTheLists(key) != beforeTheLists ||
                unusedSections.contains(QLatin1String(key.section)))
                continue;
            if (key.presence == SettingPresence::WhenSet && mine[i] == key.defaultValue &&
                !ini.sectionKeys(QString::fromLatin1(key.section))
                     .contains(QString::fromLatin1(key.key)))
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
    writeSettingsLists(ini, merged);
    writeKeys(false);
    if (session)
        writeLastSession(ini, m_fields.startUp->reopenLastSession ? *session : LastSession{});

    if (!ini.save(path)) {
        tellFailure(writeFailureMessage(path), session != nullptr);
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

QString Settings::writeFailureMessage(const QString &path)
{
    return QStringLiteral("Unable to write to %1").arg(path);
}

void Settings::tellFailure(const QString &message, bool always)
{
    if (m_failureTold && !always)
        return;
    m_failureTold = true;
    m_dialogs.messageBox(MsgType::Error, message, MsgButtons::Ok);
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
