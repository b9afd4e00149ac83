/*
 * Saves copies of modified documents to a private folder while they are edited, and finds the
 * copies that ended programs left there. A change starts two timers; when one fires, the text is
 * copied on the object's thread and handed to a one-thread pool that writes the file. When a
 * tracked document no longer needs its copy, the deletion goes through the same queue. A lock file
 * per session, held while the store lives, tells other programs that its files are in use;
 * leftovers() relies on it.
 */
#include "app/recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>

namespace orvex {

namespace {

const QString FileSuffix = QStringLiteral(".orvexrecovery");
const QString LockSuffix = QStringLiteral(".lock");

QString sessionOfFile(const QString &fileName)
{
    // <session>-<number>.orvexrecovery
    const QString stem = fileName.chopped(FileSuffix.size());
    // The session holds a hyphen itself, so the last one is the cut: 4711-0a1b2c3d-3.orvexrecovery
    // gives 4711-0a1b2c3d.
    return stem.left(stem.lastIndexOf(QLatin1Char('-')));
}

std::unique_ptr<QLockFile> lockOf(const QString &folder, const QString &session)
{
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(session + LockSuffix));
    // A live program's lock never goes stale with age: only a lock whose
    // program has ended may be taken over.
    lock->setStaleLockTime(0);
    return lock;
}

// QSaveFile writes to a temporary file and renames it on commit(), so a failure on the way leaves
// the previous copy whole.
bool writeRecord(const QString &file, const recovery::Record &record)
{
    const QByteArray bytes = recovery::serialize(record);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return out.write(bytes) == bytes.size() && out.flush() && out.commit();
}

} // namespace

RecoveryStore::RecoveryStore(const QString &folder, Intervals intervals, QObject *parent)
    : QObject(parent), m_folder(folder.isEmpty() ? defaultFolder() : folder),
      m_intervals(intervals)
{
    // One thread keeps writes and deletions in the order they were queued; with two, a deletion
    // could overtake the write before it and leave a stale copy.
    m_writer.setMaxThreadCount(1);
    m_writer.setExpiryTimeout(-1);
    if (!QDir().mkpath(m_folder))
        return;
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
    m_session = QStringLiteral("%1-%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    auto lock = lockOf(m_folder, m_session);
    if (lock->tryLock(0))
        m_lock = std::move(lock);
}

// Waits for the queued jobs, since writes capture this object. Changes still waiting on a timer
// are not written here; flush() does that and has to come first.
RecoveryStore::~RecoveryStore()
{
    for (auto it = m_tracked.begin(); it != m_tracked.end(); ++it)
        stopTimers(it.value());
    m_writer.waitForDone();
}

QString RecoveryStore::defaultFolder()
{
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(state)))
        return QDir(QString::fromLocal8Bit(state)).filePath(QStringLiteral("orvex"));
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

RecoveryStore::Intervals RecoveryStore::intervalsFromEnvironment()
{
    Intervals intervals;
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("ORVEX_RECOVERY_DELAY_MS", &ok);
    if (ok && delay > 0) {
        intervals.afterLastChange = std::chrono::milliseconds(delay);
        // This can only shorten the longer wait: a delay of 200 caps it at 2000 ms.
        intervals.whileTyping = std::min(intervals.whileTyping, 10 * intervals.afterLastChange);
    }
    return intervals;
}

QString RecoveryStore::newFileName()
{
    return QDir(m_folder).filePath(QStringLiteral("%1-%2%3").arg(m_session).arg(++m_counter).arg(
        FileSuffix));
}

void RecoveryStore::track(QTextDocument *document, Describe describe)
{
    if (!isActive() || !document || m_tracked.contains(document))
        return;
    Tracked tracked;
    tracked.describe = std::move(describe);
    tracked.file = newFileName();
    tracked.quiet = new QTimer(this);
    tracked.quiet->setSingleShot(true);
    tracked.quiet->setInterval(m_intervals.afterLastChange);
    tracked.longest = new QTimer(this);
    tracked.longest->setSingleShot(true);
    tracked.longest->setInterval(m_intervals.whileTyping);
    connect(tracked.quiet, &QTimer::timeout, this, [this, document] { write(document); });
    connect(tracked.longest, &QTimer::timeout, this, [this, document] { write(document); });
    m_tracked.insert(document, tracked);

    connect(document, &QTextDocument::contentsChanged, this, [this, document] { changed(document); });
    connect(document, &QTextDocument::modificationChanged, this,
            [this, document](bool modified) { modificationChanged(document, modified); });
    connect(document, &QObject::destroyed, this, [this, document] { forget(document); });
}

QString RecoveryStore::fileOf(const QTextDocument *document) const
{
    const auto it = m_tracked.constFind(document);
    return it != m_tracked.cend() && it->written ? it->file : QString();
}

void RecoveryStore::changed(QTextDocument *document)
{
    const auto it = m_tracked.find(document);
    if (it == m_tracked.end())
        return;
    // Each change restarts the quiet timer but not the longest one. With 200 and 2000 ms, a key
    // every 100 ms never lets quiet run out, yet a copy is made after about 2 seconds.
    it->quiet->start();
    if (!it->longest->isActive())
        it->longest->start();
}

void RecoveryStore::modificationChanged(QTextDocument *document, bool modified)
{
    if (modified)
        changed(document);
    else
        remove(document);
}

void RecoveryStore::stopTimers(Tracked &tracked)
{
    tracked.quiet->stop();
    tracked.longest->stop();
}

void RecoveryStore::write(QTextDocument *document)
{
    const auto it = m_tracked.find(document);
    if (it == m_tracked.end())
        return;
    stopTimers(*it);
    if (!document->isModified())
        return;
    // The raw text is one copy of the document's buffer; the line breaks are
    // put in and the UTF-8 made on the writer thread.
    const Description description = it->describe();
    recovery::Record record{description.path,    description.displayName,
                            description.encoding, description.caret,
                            QDateTime::currentDateTimeUtc(), document->toRawText()};
    // Set when the write is queued, not when it is done, so that a remove() called meanwhile still
    // queues the deletion behind it.
    it->written = true;
    const QString file = it->file;
    // The job owns its copies of the name and the record, so it never touches the document or
    // m_tracked, which belong to the object's thread. Qt separates paragraphs with U+2029 in the
    // raw text, hence the replacement. A failure is posted back, so the signal is emitted on the
    // object's thread.
    m_writer.start([this, file, record = std::move(record)]() mutable {
        record.text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
        if (!writeRecord(file, record))
            QMetaObject::invokeMethod(this, [this, file] { Q_EMIT writeFailed(file); });
    });
}

// Queues the new copy before the deletion, so the leftover goes after the write has been tried.
// The document has to be tracked and modified by then, or write() makes no copy to replace it.
void RecoveryStore::takeOver(QTextDocument *document, const QString &leftoverFile)
{
    write(document);
    if (fileOf(document) != leftoverFile)
        m_writer.start([leftoverFile] { QFile::remove(leftoverFile); });
}

void RecoveryStore::remove(QTextDocument *document)
{
    const auto it = m_tracked.find(document);
    if (it == m_tracked.end())
        return;
    stopTimers(*it);
    if (!it->written)
        return;
    it->written = false;
    const QString file = it->file;
    m_writer.start([file] { QFile::remove(file); });
}

// Runs from destroyed() too, when the QTextDocument part is already gone, so the pointer serves
// just as a key here and in remove(). remove() comes first because it needs the entry for the file
// name.
void RecoveryStore::forget(QTextDocument *document)
{
    remove(document);
    const auto it = m_tracked.find(document);
    if (it == m_tracked.end())
        return;
    delete it->quiet;
    delete it->longest;
    m_tracked.erase(it);
}

// A running timer marks a change not yet written; those documents are written now, and the call
// blocks until the queue is empty.
void RecoveryStore::flush()
{
    const QList<const QTextDocument *> documents = m_tracked.keys();
    for (const QTextDocument *document : documents) {
        const Tracked &tracked = m_tracked[document];
        if (tracked.quiet->isActive() || tracked.longest->isActive())
            write(const_cast<QTextDocument *>(document));
    }
    waitForWrites();
}

void RecoveryStore::waitForWrites()
{
    m_writer.waitForDone();
}

QList<RecoveryStore::Leftover> RecoveryStore::leftovers()
{
    QList<Leftover> found;
    if (!isActive())
        return found;
    QDir dir(m_folder);
    const QFileInfoList entries =
        dir.entryInfoList({QLatin1Char('*') + FileSuffix},
                          QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDir::Name);
    QHash<QString, bool> sessionEnded;
    std::vector<std::unique_ptr<QLockFile>> taken;
    for (const QFileInfo &entry : entries) {
        const QString session = sessionOfFile(entry.fileName());
        if (session == m_session)
            continue;
        // Each session's lock is tried once and the answer kept, because a second try would fail
        // against the lock already held in taken.
        if (!sessionEnded.contains(session)) {
            auto lock = lockOf(m_folder, session);
            const bool ended = lock->tryLock(0);
            sessionEnded.insert(session, ended);
            if (ended)
                taken.push_back(std::move(lock));
        }
        if (!sessionEnded.value(session))
            continue; // a running program's file

        Leftover leftover;
        leftover.file = entry.absoluteFilePath();
        if (entry.isSymLink() || !entry.isFile()) {
            leftover.problem = QStringLiteral("it is not a file");
        } else if (entry.size() > recovery::MaxFileBytes) {
            leftover.problem = recovery::describe(recovery::ReadError::TooLarge);
        } else {
            QFile file(leftover.file);
            if (!file.open(QIODevice::ReadOnly)) {
                leftover.problem = QStringLiteral("it cannot be read");
            } else {
                // The extra byte lets a file that grew past the limit after the size check be told
                // from one that just fits.
                const recovery::ReadResult result = recovery::parse(file.read(recovery::MaxFileBytes + 1));
                leftover.problem = recovery::describe(result.error);
                leftover.record = result.record;
            }
        }
        if (leftover.record && !leftover.record->path.isEmpty()) {
            const QFileInfo target(leftover.record->path);
            if (!QDir::isAbsolutePath(leftover.record->path))
                leftover.problem = QStringLiteral("it names no whole path");
            else if (target.exists() && !target.isFile())
                leftover.problem = QStringLiteral("it names a folder or a device");
        }
        // An empty problem means the record can be offered. A bad file keeps its name and is
        // listed without a record.
        if (!leftover.problem.isEmpty()) {
            leftover.record.reset();
        } else {
            // The file is ours now: a program started meanwhile does not offer it too.
            const QString adopted = newFileName();
            if (QFile::rename(leftover.file, adopted))
                leftover.file = adopted;
        }
        found.append(leftover);
    }
    // The locks of ended programs go with the locks taken here, also those
    // that left no files.
    const QFileInfoList locks = dir.entryInfoList({QLatin1Char('*') + LockSuffix}, QDir::Files);
    for (const QFileInfo &entry : locks) {
        const QString session = entry.fileName().chopped(LockSuffix.size());
        if (session == m_session || sessionEnded.contains(session))
            continue;
        auto lock = lockOf(m_folder, session);
        if (lock->tryLock(0))
            taken.push_back(std::move(lock));
    }
    // Unlocking deletes the lock files. It has to wait until the renames are done, or another
    // program could take the session and list the same files.
    for (auto &lock : taken)
        lock->unlock();
    return found;
}

// Deletes at once, outside the writer queue, so a write still queued for this file would bring it
// back.
bool RecoveryStore::discard(const QString &file)
{
    return QFile::remove(file);
}

} // namespace orvex
