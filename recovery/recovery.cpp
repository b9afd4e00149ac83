/*
 * Keeps unsaved text on disk while it is edited and finds what ended programs left behind. Changes
 * start timers; when one fires, the document is copied in slices on the store's thread, edits made
 * between slices are worked into the copy, and a single writer thread writes it out. The result
 * comes back to the store's thread, and a document that becomes unmodified or is destroyed has its
 * file removed. A document's nextPosition is -1 unless a snapshot is under way. Files bear the
 * name of their session, whose lock shows whether its program still runs.
 */
#include "recovery/recovery.h"

#include "files/filedescriptor.h"
#include "pages/nulbytes.h"
#include "pages/pagecodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

// Characters copied in one slice of a snapshot: well under a millisecond.
constexpr qsizetype SliceCharacters = 64 * 1024;

const QString FileSuffix = QStringLiteral(".orvexrecovery");
const QString LockSuffix = QStringLiteral(".lock");

// The name must end in FileSuffix, since its length is cut off unchecked; leftovers passes only
// names listed by that suffix.
QString sessionOfFile(const QString &fileName)
{
    // <session>-<number>.orvexrecovery
    const QString stem = fileName.chopped(FileSuffix.size());
    // The session holds a dash itself, so the cut is made at the last one:
    // 4711-0a1b2c3d-2.orvexrecovery gives 4711-0a1b2c3d.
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

// The bare file name as bytes, for the calls that work relative to an open folder.
QByteArray nameIn(const QString &file)
{
    return QFile::encodeName(QFileInfo(file).fileName());
}

// The folder is used only when it is the user's own and no one else can
// write in it: otherwise another user could put files in it to be offered,
// or links to the user's files in place of the recovery files. It is checked
// on the open folder, which the files are then made and read through; -1
// when it cannot be used, and problem says why.
int openPrivateFolder(const QString &folder, QString *problem = nullptr)
{
    const QByteArray name = QFile::encodeName(folder);
    // O_NOFOLLOW refuses a link as the last part of the path; links further up are still followed.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    QString why;
    struct stat status
    {
    };
    if (fd < 0)
        why = errno == ELOOP || errno == ENOTDIR ? QStringLiteral("it is not a folder of its own")
                                                 : QStringLiteral("it cannot be made or opened");
    else if (::fstat(fd, &status) != 0)
        why = QStringLiteral("it cannot be opened");
    else if (status.st_uid != ::geteuid())
        why = QStringLiteral("it belongs to another user");
    else if ((status.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        why = QStringLiteral("others can write in it");
    // A folder open to others is tightened rather than refused: for mode 0755 the test gives 055,
    // fchmod makes it 0700, and why stays empty. A reason is set only if that change fails.
    if (why.isEmpty())
        return fd;
    if (fd >= 0)
        ::close(fd);
    if (problem)
        *problem = why;
    return -1;
}

// The lines taken in slices hold as many lines and characters as the
// document: a cheap check that following the edits went right.
bool isWhole(const QStringList &lines, const QTextDocument &document)
{
    if (lines.size() != document.blockCount())
        return false;
    // Line breaks count as one character each, and the document counts one more after its last
    // block. For the lines ab and c this gives 1 + 2 + 1 = 4, and characterCount() is 5.
    qsizetype characters = lines.size() - 1;
    for (const QString &line : lines)
        characters += line.size();
    return characters == document.characterCount() - 1;
}

} // namespace

RecoveryStore::RecoveryStore(const QString &folder, Intervals intervals, QObject *parent)
    : QObject(parent), m_folder(folder.isEmpty() ? defaultFolder() : folder), m_intervals(intervals)
{
    // A single thread makes writes and removals run in the order they were queued, which remove
    // and startWrite rely on.
    m_writer.setMaxThreadCount(1);
    // A negative timeout keeps the idle thread alive instead of ending it between writes.
    m_writer.setExpiryTimeout(-1);
    QDir().mkpath(m_folder);
    // Opened here just to test the folder and to learn the reason when it is refused; writeRecord
    // and leftovers open and check it again for their own use.
    const int folderFd = openPrivateFolder(m_folder, &m_problem);
    if (folderFd < 0)
        return;
    ::close(folderFd);
    // The random part tells this session from an earlier one whose process id was the same and
    // whose files may still be there.
    m_session = QStringLiteral("%1-%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // Held as long as the store exists: it tells other running programs that the files of this
    // session are not leftovers.
    auto lock = lockOf(m_folder, m_session);
    if (lock->tryLock(0))
        m_lock = std::move(lock);
}

RecoveryStore::~RecoveryStore()
{
    for (auto it = m_tracked.begin(); it != m_tracked.end(); ++it)
        stopTimers(it.value());
    // Queued tasks call writeRecord on this object, so they must have ended before its members are
    // destroyed.
    m_writer.waitForDone();
}

// Written under a name of its own, made anew (never a link someone left),
// then renamed over the file: the file's name is never followed either.
bool RecoveryStore::writeRecord(const QString &file, const recovery::Record &record) const
{
    // Runs on the writer thread for tracked documents and on the caller's thread for keep, so it
    // must go on changing no member.
    const int folder = openPrivateFolder(m_folder);
    if (folder < 0)
        return false;
    const QByteArray name = nameIn(file);
    // The random ending keeps the name from matching the *.orvexrecovery pattern, so a
    // half-written file is not listed as a leftover.
    const QByteArray temporary =
        '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    const int fd = ::openat(folder, temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        // Flushed before the rename, so the final name is not given to contents that may not have
        // reached the disk.
        ok = writeAll(fd, recovery::serialize(record)) == 0 && ::fsync(fd) == 0;
        // close comes first in the expression, so the descriptor is closed after a failed write
        // too, and an error from close itself counts as a failure.
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::renameat(folder, temporary.constData(), folder, name.constData()) == 0;
        if (!ok)
            ::unlinkat(folder, temporary.constData(), 0);
    }
    ::close(folder);
    return ok;
}

// Saves the old bytes of a page as a recovery record, apart from the tracked documents. It writes
// at once on the calling thread and returns the file's name, which release takes to delete it; an
// empty name means that no copy was made.
QString RecoveryStore::keep(const QString &path, QByteArrayView oldBytes)
{
    if (!isActive())
        return {};
    const pagecodec::Page page = pagecodec::readPage(oldBytes);
    recovery::Record record;
    record.path = path;
    record.displayName = QFileInfo(path).fileName();
    record.encoding = page.encoding.toLatin1();
    record.byteOrderMark = page.byteOrderMark;
    record.changed = QFileInfo(path).lastModified().toUTC();
    record.text = page.decoded.text;
    const QString file = newFileName();
    return writeRecord(file, record) ? file : QString();
}

void RecoveryStore::release(const QString &copy)
{
    QFile::remove(copy);
}

QString RecoveryStore::defaultFolder()
{
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    // A relative value is ignored, as the XDG base directory rules require.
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
        // Lowers the limit while typing along with a short delay, and does not raise it: a delay
        // of 50 ms caps it at 500 ms.
        intervals.whileTyping = std::min(intervals.whileTyping, 10 * intervals.afterLastChange);
    }
    return intervals;
}

QString RecoveryStore::newFileName()
{
    // keep, track and leftovers draw on the same counter, so their names cannot collide within a
    // session. It is raised before use, so the first number is one above its starting value.
    return QDir(m_folder).filePath(
        QStringLiteral("%1-%2%3").arg(m_session).arg(++m_counter).arg(FileSuffix));
}

void RecoveryStore::track(QTextDocument *document, Describe describe)
{
    if (!document || m_tracked.contains(document))
        return;
    if (!isActive()) {
        // Nothing can be kept: the first unsaved change says so, as a failed
        // write would.
        // Looked at once the change is complete: loading a text marks the
        // document modified for a moment.
        connect(
            document, &QTextDocument::modificationChanged, this, [this, document](bool modified) {
                if (!modified)
                    return;
                QTimer::singleShot(0, document, [this, document] {
                    if (document->isModified())
                        Q_EMIT writeFailed(QDir(m_folder).filePath(QLatin1Char('*') + FileSuffix));
                });
            });
        return;
    }
    Tracked tracked;
    tracked.describe = std::move(describe);
    tracked.file = newFileName();
    tracked.quiet = new QTimer(this);
    tracked.quiet->setSingleShot(true);
    tracked.quiet->setInterval(m_intervals.afterLastChange);
    tracked.longest = new QTimer(this);
    tracked.longest->setSingleShot(true);
    tracked.longest->setInterval(m_intervals.whileTyping);
    // The handlers hold the document pointer and look its entry up when called, so a call for a
    // document already forgotten finds nothing and returns.
    connect(tracked.quiet, &QTimer::timeout, this, [this, document] { write(document); });
    connect(tracked.longest, &QTimer::timeout, this, [this, document] { write(document); });
    tracked.slicer = new QTimer(this);
    tracked.slicer->setSingleShot(true);
    // An interval of zero lets the event loop handle what is waiting, such as key presses, before
    // the next slice is taken.
    tracked.slicer->setInterval(0);
    connect(tracked.slicer, &QTimer::timeout, this, [this, document] { takeSlice(document); });
    m_tracked.insert(document, tracked);

    connect(document, &QTextDocument::contentsChanged, this,
            [this, document] { changed(document); });
    connect(document, &QTextDocument::contentsChange, this,
            [this, document](int position, int removed, int added) {
                contentsChange(document, position, removed, added);
            });
    connect(document, &QTextDocument::modificationChanged, this,
            [this, document](bool modified) { modificationChanged(document, modified); });
    connect(document, &QObject::destroyed, this, [this, document] { forget(document); });
}

QString RecoveryStore::fileOf(const QTextDocument *document) const
{
    const auto it = m_tracked.constFind(document);
    // written is set when a write is queued, so the name may be returned shortly before the file
    // exists.
    return it != m_tracked.cend() && it->written ? it->file : QString();
}

bool RecoveryStore::isTakingText(const QTextDocument *document) const
{
    const auto it = m_tracked.constFind(document);
    return it != m_tracked.cend() && it->nextPosition >= 0;
}

void RecoveryStore::changed(QTextDocument *document)
{
    const auto it = m_tracked.find(document);
    if (it == m_tracked.end())
        return;
    // The quiet timer starts over with each change and so fires after a pause. The longest timer
    // is left running once started; without it, steady typing would put off the write again and
    // again.
    it->quiet->start();
    if (!it->longest->isActive())
        it->longest->start();
}

void RecoveryStore::modificationChanged(QTextDocument *document, bool modified)
{
    // A document becomes unmodified by a save, but also by undoing back to the saved text; either
    // way the file on disk is no longer needed.
    if (modified)
        changed(document);
    else
        remove(document);
}

void RecoveryStore::stopTimers(Tracked &tracked)
{
    tracked.quiet->stop();
    tracked.longest->stop();
    tracked.slicer->stop();
    // Also gives up a snapshot under way: takeSlice returns at once when it finds -1 here.
    tracked.nextPosition = -1;
    tracked.lines.clear();
}

void RecoveryStore::write(QTextDocument *document)
{
    const auto it = m_tracked.find(document);
    if (it == m_tracked.end() || it->nextPosition >= 0)
        return; // a snapshot under way takes the edits made meanwhile
    // Either timer may have brought us here, so the other one is stopped too; the next edit starts
    // both again.
    stopTimers(*it);
    if (!document->isModified())
        return;
    if (it->writing) {
        // One write at a time for a document; the newest text goes next.
        it->quiet->start();
        return;
    }
    it->lines.clear();
    it->nextPosition = 0;
    // The base from which contentsChange works out how many lines an edit added or removed.
    it->blockCount = document->blockCount();
    it->inOneGo = false;
    takeSlice(document);
}

void RecoveryStore::takeSlice(QTextDocument *document)
{
    const auto it = m_tracked.find(document);
    if (it == m_tracked.end() || it->nextPosition < 0)
        return;
    const bool inOneGo = it->inOneGo;
    qsizetype taken = 0;
    QTextBlock block = document->findBlock(it->nextPosition);
    // Blocks are not split, so a slice may run past the limit by part of its last line. With
    // inOneGo the loop goes on to the end of the document.
    while (block.isValid() && (inOneGo || taken < SliceCharacters)) {
        it->lines << block.text();
        // length() counts the line break too, so empty lines also use up the slice.
        taken += block.length();
        block = block.next();
    }
    if (block.isValid()) {
        // This is the start of the first block not yet taken. contentsChange relies on it: the
        // text before this position is in lines, and the text from it on is still to be read.
        it->nextPosition = block.position();
        it->slicer->start();
        return;
    }
    if (!isWhole(it->lines, *document)) {
        // The edits followed did not add up: take it all again in one go.
        it->lines.clear();
        it->nextPosition = 0;
        it->inOneGo = true;
        // This second pass copies the whole document without returning to the event loop, so no
        // edit can fall in the middle of it.
        takeSlice(document);
        return;
    }
    startWrite(document, *it);
}

void RecoveryStore::contentsChange(QTextDocument *document, int position, int removed, int added)
{
    const auto it = m_tracked.find(document);
    if (it == m_tracked.end() || it->nextPosition < 0) {
        if (it != m_tracked.end())
            it->blockCount = document->blockCount();
        return;
    }
    // Negative when lines were joined: deleting one line break gives -1.
    const int blocksAdded = document->blockCount() - it->blockCount;
    it->blockCount = document->blockCount();
    // The edit lies in text not copied yet, which the coming slices will read in its new form.
    if (position >= it->nextPosition) {
        if (position + removed < it->nextPosition)
            it->nextPosition += added - removed; // cannot happen; kept consistent
        return;
    }
    const QTextBlock first = document->findBlock(position);
    if (position + removed < it->nextPosition) {
        // Within the lines taken: those lines are taken again, in place.
        const int firstNumber = first.blockNumber();
        const int lastNew = document->findBlock(position + added).blockNumber();
        const int lastOld = lastNew - blocksAdded;
        QStringList fresh;
        for (QTextBlock block = first; block.isValid() && block.blockNumber() <= lastNew;
             block = block.next())
            fresh << block.text();
        QStringList &lines = it->lines;
        // Cut off at the end of the copy, so the range replaced does not reach past the lines that
        // are there.
        const qsizetype replaced = std::min<qsizetype>(lastOld + 1, lines.size()) - firstNumber;
        const qsizetype common = std::min<qsizetype>(replaced, fresh.size());
        // Lines present on both sides are overwritten; after that the list shrinks or grows just
        // by the difference. In the example above one line is overwritten and two empty ones are
        // inserted behind it.
        for (qsizetype i = 0; i < common; ++i)
            lines[firstNumber + i] = fresh[i];
        if (replaced > common)
            lines.remove(firstNumber + common, replaced - common);
        else if (fresh.size() > common)
            lines.insert(firstNumber + common, fresh.size() - common, QString());
        // Fills the empty lines inserted above; it does nothing when the edit added none.
        for (qsizetype i = common; i < fresh.size(); ++i)
            lines[firstNumber + i] = fresh[i];
        // The text still to be copied has moved along with the edit: with 10 characters added and
        // 3 removed, 500 becomes 507.
        it->nextPosition += added - removed;
        return;
    }
    // Across the end of the lines taken: the lines before it stand.
    it->lines.resize(std::min<qsizetype>(it->lines.size(), first.blockNumber()));
    it->nextPosition = first.position();
}

void RecoveryStore::startWrite(QTextDocument *document, Tracked &tracked)
{
    // Ends the snapshot, so edits from here on belong to the next write.
    tracked.nextPosition = -1;
    // write tests this before it begins, but takeOver does not, so an unmodified document can get
    // this far.
    if (!document->isModified()) {
        tracked.lines.clear();
        return;
    }
    // Asked for here, on the store's thread and with the text complete, so that the caret and the
    // path belong to the state being written.
    const Description description = tracked.describe();
    recovery::Record record;
    record.path = description.path;
    record.displayName = description.displayName;
    record.encoding = description.encoding;
    record.byteOrderMark = description.byteOrderMark;
    record.caret = description.caret;
    record.changed = QDateTime::currentDateTimeUtc();
    // Set on queuing, not on completion, so that a remove in between still queues a deletion,
    // which then runs after the write.
    tracked.written = true;
    tracked.writing = true;
    // The task gets its own copy of the name, the record and the lines, not the entry, which may
    // be erased before the task runs.
    const QString file = tracked.file;
    // The lines are joined and made UTF-8 on the writer thread.
    m_writer.start([this, file, record = std::move(record),
                    lines = std::exchange(tracked.lines, {})]() mutable {
        record.text = lines.join(QLatin1String("\r\n"));
        const bool ok = writeRecord(file, record);
        // Called from the writer thread, this is queued to the store's thread, so writeDone does
        // not touch m_tracked while other methods use it.
        QMetaObject::invokeMethod(this, [this, file, ok] { writeDone(file, ok); });
    });
}

void RecoveryStore::writeDone(const QString &file, bool ok)
{
    // Found by file name, because the document may have been forgotten meanwhile; then no entry
    // matches and just the signal is sent.
    for (Tracked &tracked : m_tracked) {
        if (tracked.file != file)
            continue;
        tracked.writing = false;
        // After a failed write the leftover stays noted, and the next write that succeeds removes
        // it.
        if (ok && !tracked.leftover.isEmpty())
            m_writer.start(
                [leftover = std::exchange(tracked.leftover, {})] { QFile::remove(leftover); });
    }
    if (ok)
        Q_EMIT fileWritten(file);
    else
        Q_EMIT writeFailed(file);
}

void RecoveryStore::takeOver(QTextDocument *document, const QString &leftoverFile)
{
    const auto it = m_tracked.find(document);
    if (it == m_tracked.end())
        return;
    // The leftover goes only when the new file has been written whole.
    if (leftoverFile != it->file)
        it->leftover = leftoverFile;
    stopTimers(*it);
    // The text is copied whole before this returns, so the recovered text is not left waiting for
    // the timers or for further slices.
    it->inOneGo = true;
    it->nextPosition = 0;
    it->blockCount = document->blockCount();
    takeSlice(document);
}

// Deletes what was kept for the document but leaves it tracked, so a later change writes to the
// same file name again.
void RecoveryStore::remove(QTextDocument *document)
{
    const auto it = m_tracked.find(document);
    if (it == m_tracked.end())
        return;
    stopTimers(*it);
    // Saved, or closed without saving: the leftover is not needed either.
    if (!it->leftover.isEmpty())
        m_writer.start([leftover = std::exchange(it->leftover, {})] { QFile::remove(leftover); });
    if (!it->written)
        return;
    it->written = false;
    const QString file = it->file;
    // Queued rather than done here: a write still waiting or running would otherwise put the file
    // back after its removal.
    m_writer.start([file] { QFile::remove(file); });
}

// Also runs while the document is being destroyed, when its text is already gone, so the pointer
// may serve as a key here and nothing more.
void RecoveryStore::forget(QTextDocument *document)
{
    remove(document);
    const auto it = m_tracked.find(document);
    if (it == m_tracked.end())
        return;
    // The timers are children of the store and would otherwise stay until it is destroyed.
    delete it->quiet;
    delete it->longest;
    delete it->slicer;
    m_tracked.erase(it);
}

void RecoveryStore::waitForWrites()
{
    m_writer.waitForDone();
    // Delivers the queued writeDone calls directly, without waiting for the event loop to run.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); // their completions
    m_writer.waitForDone(); // the removals of leftovers those completions start
}

QList<RecoveryStore::Leftover> RecoveryStore::leftovers()
{
    QList<Leftover> found;
    if (!isActive())
        return found;
    const int folder = openPrivateFolder(m_folder);
    if (folder < 0)
        return found;
    QDir dir(m_folder);
    // Folders and special files are listed too, so that an entry with the right ending is reported
    // with its problem instead of being passed over.
    const QFileInfoList entries = dir.entryInfoList(
        {QLatin1Char('*') + FileSuffix},
        QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    QHash<QString, bool> sessionEnded;
    // The locks are kept until the end, so that another program starting now does not take the
    // same files while they are read and renamed.
    std::vector<std::unique_ptr<QLockFile>> taken;
    for (const QFileInfo &entry : entries) {
        const QString session = sessionOfFile(entry.fileName());
        // This also passes over files adopted by an earlier call, as they bear this session's name
        // by now.
        if (session == m_session)
            continue;
        // The lock is tried once per session and the answer reused for its other files; a second
        // try would meet the lock already held in taken.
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
        readLeftover(folder, leftover);
        // An empty path is no problem, and neither is a path where nothing exists now; what exists
        // there must be a file.
        if (leftover.record && !leftover.record->path.isEmpty()) {
            const QFileInfo target(leftover.record->path);
            if (!QDir::isAbsolutePath(leftover.record->path))
                leftover.problem = QStringLiteral("it names no whole path");
            else if (target.exists() && !target.isFile())
                leftover.problem = QStringLiteral("it names a folder or a device");
        }
        if (!leftover.problem.isEmpty()) {
            // An entry with a problem is still returned, but without a record and under its old
            // file name.
            leftover.record.reset();
        } else {
            // The file is ours now: a program started meanwhile does not offer it too.
            const QString adopted = newFileName();
            // When the rename fails, the entry is offered under the name it has.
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
        // Taking the lock replaces the file of the ended program with one of ours, which unlock
        // deletes below.
        if (lock->tryLock(0))
            taken.push_back(std::move(lock));
    }
    for (auto &lock : taken)
        lock->unlock();
    ::close(folder);
    return found;
}

// Only a regular file of the user's own is read: the folder is checked, but a
// file may still have been put there before it was.
void RecoveryStore::readLeftover(int folder, Leftover &leftover) const
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the test for a regular
    // file then refuses it.
    const int fd = ::openat(folder, nameIn(leftover.file).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status
    {
    };
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        // ELOOP is what open reports for a link under O_NOFOLLOW.
        leftover.problem = errno == ELOOP ? QStringLiteral("it is not a file")
                                          : QStringLiteral("it cannot be read");
    } else if (!S_ISREG(status.st_mode)) {
        leftover.problem = QStringLiteral("it is not a file");
    } else if (status.st_uid != ::geteuid()) {
        leftover.problem = QStringLiteral("it belongs to another user");
    } else if (status.st_size > recovery::MaxFileBytes) {
        leftover.problem = recovery::describe(recovery::ReadError::TooLarge);
    } else {
        QFile file;
        // DontCloseHandle leaves the descriptor to this method, so it is closed once, below,
        // whichever branch was taken.
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            leftover.problem = QStringLiteral("it cannot be read");
        } else {
            // One byte more than the limit is asked for, so a file that grew after fstat does not
            // pass as one of exactly the permitted size.
            const recovery::ReadResult result =
                recovery::parse(file.read(recovery::MaxFileBytes + 1));
            leftover.problem = recovery::describe(result.error);
            leftover.record = result.record;
        }
    }
    if (fd >= 0)
        ::close(fd);
    if (!leftover.record)
        return;
    // As in a page: the text ends at a NUL, so only padding may follow one.
    QString &text = leftover.record->text;
    switch (findNulBytes(text)) {
    case NulBytes::None:
        break;
    case NulBytes::Padding:
        // Cut at the first NUL: abc followed by two NULs becomes abc.
        text.truncate(text.indexOf(QChar(0)));
        break;
    case NulBytes::Inside:
        // The record is not reset here; leftovers drops it because a problem is set.
        leftover.problem = QStringLiteral("it is not a text file: it holds NUL bytes");
        break;
    }
}

bool RecoveryStore::discard(const QString &file)
{
    return QFile::remove(file);
}

} // namespace orvex
