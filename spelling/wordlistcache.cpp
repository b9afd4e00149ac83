/*
 * Keeps the word lists of dictionaries, and the words they rejected, as files in one cache folder.
 * Reading goes from a path made of the dictionary to WordList::open(), which compares the identity
 * or key; writing goes through write(), which replaces a file in one step and opens it again to
 * test it. The folder is the one thing an object remembers, so its owner and mode are looked at
 * anew for each read or write.
 */
#include "spelling/wordlistcache.h"

#include "spelling/wordlistbuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace orvex::spelling {

QString WordListCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/orvex");
}

QString WordListCache::pathFor(const Dictionary &dictionary) const
{
    // Dictionaries of one language in two folders keep lists of their own.
    const QByteArray where =
        QCryptographicHash::hash(
            QFile::encodeName(QFileInfo(dictionary.dicPath).absoluteFilePath()),
            QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return m_folder + u'/' + dictionary.language + u'-' + QString::fromLatin1(where) +
           QStringLiteral(".words");
}

// lstat does not follow a link, so a link to a folder is not a directory here. Mode 0755 passes;
// 0775 fails on the group's write bit.
bool WordListCache::folderIsOurs() const
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(m_folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// An Unlistable list is returned like any other, so the caller has to look at its kind.
std::unique_ptr<WordList> WordListCache::open(const Dictionary &dictionary,
                                              const QByteArray &identity) const
{
    if (identity.isEmpty() || !folderIsOurs())
        return nullptr;
    std::unique_ptr<WordList> list = WordList::open(pathFor(dictionary), identity);
    // A list of rejected words under this name would pass them all.
    return list && list->kind() != WordList::Kind::Rejected ? std::move(list) : nullptr;
}

// Changes nothing on the disk. A missing folder counts as yes, though making it may still fail in
// write().
bool WordListCache::canStore() const
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(m_folder).constData(), &st) != 0)
        return errno == ENOENT;
    return folderIsOurs() && (st.st_mode & S_IWUSR) != 0;
}

// Makes the folder when it is missing. The parents come from mkpath, but the last step is mkdir,
// which gives it mode 0700 from the start.
bool WordListCache::folderIsWritable() const
{
    const QByteArray folder = QFile::encodeName(m_folder);
    struct stat st
    {
    };
    if (::lstat(folder.constData(), &st) != 0) {
        QDir().mkpath(QFileInfo(m_folder).absolutePath());
        if (::mkdir(folder.constData(), 0700) != 0)
            return false;
    }
    // After mkdir, st still has nothing in it, so the folder is looked at again.
    return folderIsOurs() && ::lstat(folder.constData(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

bool WordListCache::write(const QString &path, const QByteArray &identity, WordList::Kind kind,
                          const QByteArray &encoding, const PackedWords &words) const
{
    if (identity.isEmpty() || !folderIsWritable())
        return false;
    if (QFileInfo(path).isSymLink())
        QFile::remove(path); // the save would write where it leads
    QSaveFile file(path);
    // Without a temporary file beside it the open fails, instead of writing over the list in
    // place.
    file.setDirectWriteFallback(false);
    // The mode is set on the open file before a word is in it, whatever the umask;
    // WordList::open() refuses a file that others may write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        ::fchmod(file.handle(), 0600) != 0)
        return false;
    if (!writeWordList(file, identity, kind, encoding, words)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // A write cut short at a full disk can pass unnoticed until the file is
    // read: the list kept is one that opens.
    if (!WordList::open(path, identity)) {
        // The commit has already replaced the former list, so after this none is kept.
        QFile::remove(path);
        return false;
    }
    return true;
}

// An Unlistable result is kept as well, without words, so that the finding need not be made again.
bool WordListCache::store(const Dictionary &dictionary, const QByteArray &identity,
                          BuiltWordList list) const
{
    return write(pathFor(dictionary), identity, list.kind, list.encoding, list.words);
}

// Sorted and without repeats, so the order of the words does not matter: b, a, b gives the same
// key as a, b. An empty identity gives an empty key, which openRejected() and storeRejected()
// refuse.
QByteArray WordListCache::rejectedKey(const QByteArray &identity, QStringList accepted)
{
    if (identity.isEmpty())
        return {};
    accepted.sort();
    accepted.removeDuplicates();
    return identity + "\naccepted\n" + accepted.join(u'\n').toUtf8();
}

QString WordListCache::rejectedPathFor(const Dictionary &dictionary) const
{
    QString path = pathFor(dictionary);
    // Takes off the ending that pathFor() puts on; the two must change together.
    path.chop(int(qstrlen(".words")));
    return path + QStringLiteral(".rejected");
}

std::unique_ptr<WordList> WordListCache::openRejected(const Dictionary &dictionary,
                                                      const QByteArray &key) const
{
    if (key.isEmpty() || !folderIsOurs())
        return nullptr;
    std::unique_ptr<WordList> list = WordList::open(rejectedPathFor(dictionary), key);
    // An ordinary list under this name would have good words marked as wrong.
    return list && list->kind() == WordList::Kind::Rejected ? std::move(list) : nullptr;
}

bool WordListCache::storeRejected(const Dictionary &dictionary, const QByteArray &key,
                                  const QByteArray &encoding,
                                  const QList<QByteArray> &thisRun) const
{
    if (key.isEmpty() || !canStore())
        return false;
    PackedWords words;
    QSet<QByteArray> seen;
    const auto keep = [&](const QByteArray &word) {
        // The 1 is the length byte PackedWords puts before a word. A word that does not fit is
        // passed over, and a shorter one after it may still go in.
        if (words.count() >= MostRejectedWords ||
            words.bytes().size() + 1 + word.size() > MostRejectedBytes || seen.contains(word))
            return;
        seen.insert(word);
        words.add(word);
    };
    // This run's words first: those of earlier runs no page needed since
    // are the ones the bounds drop.
    for (const QByteArray &word : thisRun)
        keep(word);
    // Has to be read before write() replaces the file. A list under another key does not open, and
    // a damaged one gives no words; this run's words are then kept alone.
    if (std::unique_ptr<WordList> before = openRejected(dictionary, key)) {
        if (const std::optional<QList<QByteArray>> earlier = before->words()) {
            for (const QByteArray &word : *earlier)
                keep(word);
        }
    }
    return write(rejectedPathFor(dictionary), key, WordList::Kind::Rejected, encoding, words);
}

} // namespace orvex::spelling
