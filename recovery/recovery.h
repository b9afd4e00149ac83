#pragma once

#include "files/filesave.h"
#include "recovery/recoveryfile.h"

#include <QHash>
#include <QLockFile>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QTextDocument;
class QTimer;

namespace orvex {

// When a document's recovery file is written: this long after the last
// change, and at least this often while typing goes on.
struct RecoveryIntervals
{
    std::chrono::milliseconds afterLastChange{3000};
    std::chrono::milliseconds whileTyping{30000};
};

// Keeps a recovery file for every document with unsaved changes, in the
// per-user state folder, so that a crash, a kill or a power cut loses at most
// the last few seconds of typing.
//
// A file is written a short while after the last change and at least every
// so often while typing goes on. The text is taken on the GUI thread (a copy
// of the document's text buffer, no conversion) and turned into UTF-8 and
// written by a worker thread, atomically. When the document is saved or
// closed, its file goes.
//
// Every running program holds a lock in the folder; the files named after
// it are its own. A program finds the files of programs that ended without
// a clean exit (their lock is free) with leftovers().
class RecoveryStore : public QObject, public SafetyCopies
{
    Q_OBJECT

public:
    using Intervals = RecoveryIntervals;
    // What is known of a document besides its text.
    struct Description
    {
        QString path;
        QString displayName;
        QByteArray encoding;
        bool byteOrderMark = false;
        int caret = 0;
    };
    using Describe = std::function<Description()>;

    // folder: empty for defaultFolder().
    explicit RecoveryStore(const QString &folder = {}, Intervals intervals = {},
                           QObject *parent = nullptr);
    ~RecoveryStore() override;

    // $XDG_STATE_HOME/orvex, else the application's local data folder.
    static QString defaultFolder();
    // The intervals, shortened when ORVEX_RECOVERY_DELAY_MS is set.
    static Intervals intervalsFromEnvironment();

    QString folder() const { return m_folder; }
    // False when the folder or the lock could not be made, or the folder is
    // not the user's alone; nothing is kept then.
    bool isActive() const { return m_lock != nullptr; }
    // Why nothing is kept ("it belongs to another user"); empty when active
    // or when no reason is known.
    QString problem() const { return m_problem; }

    // Safety copies of files overwritten in place are recovery files of
    // their old text: a crash during the save leaves one to offer.
    QString keep(const QString &path, QByteArrayView oldBytes) override;
    void release(const QString &copy) override;

    // Starts following a document; it is forgotten (and its file removed)
    // when the document object goes.
    void track(QTextDocument *document, Describe describe);
    // Waits for the writes already started.
    void waitForWrites();
    // A document recovered from a leftover file: its file is written at once
    // and the leftover removed after it, so that one of them always exists.
    void takeOver(QTextDocument *document, const QString &leftoverFile);
    // Whether the document's text is being taken, a slice at a time.
    bool isTakingText(const QTextDocument *document) const;
    // The recovery file of a document, if one has been written.
    QString fileOf(const QTextDocument *document) const;

    // A recovery file left behind by a program that is not running.
    struct Leftover
    {
        QString file;
        std::optional<recovery::Record> record;
        QString problem; // why it cannot be offered; empty when it can
    };
    // Takes over the files of programs that have ended; the files of a
    // running program are never listed.
    QList<Leftover> leftovers();
    // Deletes a leftover file that was recovered or discarded.
    static bool discard(const QString &file);

Q_SIGNALS:
    // A file was written whole.
    void fileWritten(const QString &file);
    // A write failed (a full disk, a folder that cannot be written).
    void writeFailed(const QString &file);

private:
    struct Tracked
    {
        Describe describe;
        QString file;
        bool written = false;
        bool writing = false;      // a write of it is on the writer thread
        QTimer *quiet = nullptr;   // restarted at each change
        QTimer *longest = nullptr; // started at the first change after a write
        // The text is taken a slice of lines at a time between events, so
        // that no key waits for a large document to be copied.
        QTimer *slicer = nullptr;
        QStringList lines;
        int nextPosition = -1; // where the next slice starts; -1: no snapshot under way
        int blockCount = 0;    // the document's, before the latest edit
        bool inOneGo = false;
        // A leftover this document was recovered from: removed once the
        // document's own file is written whole, or with the document's file.
        QString leftover;
    };

    void changed(QTextDocument *document);
    void modificationChanged(QTextDocument *document, bool modified);
    void write(QTextDocument *document);
    void takeSlice(QTextDocument *document);
    void contentsChange(QTextDocument *document, int position, int removed, int added);
    void startWrite(QTextDocument *document, Tracked &tracked);
    void remove(QTextDocument *document);
    void forget(QTextDocument *document);
    void writeDone(const QString &file, bool ok);
    void stopTimers(Tracked &tracked);
    QString newFileName();
    bool writeRecord(const QString &file, const recovery::Record &record) const;
    void readLeftover(int folder, Leftover &leftover) const;

    QString m_folder;
    QString m_problem;
    QString m_session;
    Intervals m_intervals;
    std::unique_ptr<QLockFile> m_lock;
    QHash<const QTextDocument *, Tracked> m_tracked;
    // Safety copies are kept from worker threads too.
    std::atomic<int> m_counter = 0;
    QThreadPool m_writer; // one thread: the files are written and removed in order
};

} // namespace orvex
