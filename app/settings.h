#pragma once

#include "app/session.h"
#include "app/settingsfile.h"

#include <QObject>

#include <vector>

namespace orvex {

class Dialogs;
class RecentDocuments;
namespace tools {
class Templates;
}

// The settings kept between runs: the keys of the table in settingsfile.cpp,
// read into the fields they are bound to, the templates and the recent list.
// Whoever changes one of them calls commit(): the object tells which aspects
// changed and writes the file at once, merged with what another program
// wrote meanwhile, so that a crash or a kill loses nothing. A write that
// fails is told once (and again at exit); the values in memory stay. A file
// that cannot be read (one that is no regular file, or far too large) is
// told the same way and never written over.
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
    static QString writeFailureMessage(const QString &path);
    void tellFailure(const QString &message, bool always);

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
