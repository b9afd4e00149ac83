#include "spelling/wordlistcache.h"

#include "spelling/wordlistbuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

bool WordListCache::folderIsOurs() const
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(m_folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::unique_ptr<WordList> WordListCache::open(const Dictionary &dictionary,
                                              const QByteArray &identity) const
{
    if (identity.isEmpty() || !folderIsOurs())
        return nullptr;
    return WordList::open(pathFor(dictionary), identity);
}

bool WordListCache::canStore() const
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(m_folder).constData(), &st) != 0)
        return errno == ENOENT;
    return folderIsOurs() && (st.st_mode & S_IWUSR) != 0;
}

bool WordListCache::store(const Dictionary &dictionary, const QByteArray &identity,
                          BuiltWordList list) const
{
    if (identity.isEmpty())
        return false;
    const QByteArray folder = QFile::encodeName(m_folder);
    struct stat st
    {
    };
    if (::lstat(folder.constData(), &st) != 0) {
        QDir().mkpath(QFileInfo(m_folder).absolutePath());
        if (::mkdir(folder.constData(), 0700) != 0)
            return false;
    }
    if (!folderIsOurs() || ::lstat(folder.constData(), &st) != 0 || (st.st_mode & S_IWUSR) == 0)
        return false;
    const QString path = pathFor(dictionary);
    if (QFileInfo(path).isSymLink())
        QFile::remove(path); // the save would write where it leads
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        ::fchmod(file.handle(), 0600) != 0)
        return false;
    if (!writeWordList(file, identity, list.kind, list.encoding, list.words)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // A write cut short at a full disk can pass unnoticed until the file is
    // read: the list kept is one that opens.
    if (!WordList::open(path, identity)) {
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace orvex::spelling
