/*
 * Shows a document by handing the browser a local file address. show() picks the document's own
 * file when that still matches the text, and otherwise has writeCopy() put the text into a
 * temporary folder. The first copy creates that folder, after folders left by ended processes are
 * removed, and later copies share it. A copy of a document with a path gets a base address before
 * it is encoded. Failures reach the caller as PlatformError.
 */
#include "tools/preview.h"

#include "files/errors.h"
#include "files/wholefile.h"
#include "tools/browser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::tools {

namespace {

// The folder a saved page's relative links start from, as an address
// ending in "/".
QString folderAddress(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QString address = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address;
}

// A browser decides by the extension that a file is a page.
QString copyName(const QString &path, int number)
{
    QString name = path.isEmpty() ? QStringLiteral("untitled") : QFileInfo(path).fileName();
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix != QLatin1String("htm") && suffix != QLatin1String("html"))
        name += QStringLiteral(".htm");
    // The number keeps a later copy of the same page from overwriting an earlier one. As third
    // copy "notes.txt" becomes "3-notes.txt.htm", while "Index.HTML" becomes "3-Index.HTML".
    return QStringLiteral("%1-%2").arg(number).arg(name);
}

// The temporary folders are named "orvex-<process id>-XXXXXX".
const QString FolderPrefix = QStringLiteral("orvex-");

// Removes the copies' folders of this user whose program no longer runs.
void removeLeftFolders()
{
    const QDir temporary(QDir::tempPath());
    const QStringList names =
        temporary.entryList({FolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QStringList parts = name.mid(FolderPrefix.size()).split(QLatin1Char('-'));
        bool isNumber = false;
        // "orvex-4711-aB3xYz" gives the parts "4711" and "aB3xYz". A name with more or fewer
        // parts, or without a positive number, is left alone, as is this process's own folder.
        const qint64 pid = parts.size() == 2 ? parts[0].toLongLong(&isNumber) : 0;
        if (!isNumber || pid <= 0 || pid == QCoreApplication::applicationPid())
            continue;
        const QString path = temporary.filePath(name);
        struct stat status
        {
        };
        // lstat() looks at the entry itself, so a symbolic link is never taken for the folder it
        // points to.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 ||
            !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        // Signal 0 sends nothing and only tests whether the process exists. ESRCH alone proves
        // that it is gone.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue; // its program still runs (or is another user's)
        QDir(path).removeRecursively();
    }
}

} // namespace

QString withBaseAddress(const QString &text, const QString &folderUrl)
{
    // A BASE tag that has only a TARGET does not match, so such a page still gets a base address.
    static const QRegularExpression baseWithAddress(QStringLiteral(R"(<BASE\s[^>]*\bHREF\s*=)"),
                                                    QRegularExpression::CaseInsensitiveOption);
    if (text.contains(baseWithAddress))
        return text;
    // The needed space or ">" after the name keeps <HEADER> from matching.
    static const QRegularExpression headTag(QStringLiteral(R"(<HEAD(\s[^>]*)?>)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString base = QStringLiteral("<BASE HREF=\"%1\">").arg(folderUrl);
    const QRegularExpressionMatch head = headTag.match(text);
    QString result = text;
    result.insert(head.hasMatch() ? head.capturedEnd() : 0, base);
    return result;
}

Preview::Preview(UrlOpener opener) : m_browser(std::make_unique<BrowserLauncher>())
{
    setOpener(std::move(opener));
}

Preview::~Preview() = default;

void Preview::setOpener(UrlOpener opener)
{
    if (opener) {
        m_opener = std::move(opener);
        return;
    }
    // The lambda holds a plain pointer to the launcher, which m_browser owns for the life of this
    // object. It returns true regardless, so a failure can reach show() only as an exception from
    // open().
    m_opener = [browser = m_browser.get()](const QUrl &url) {
        browser->open(url);
        return true;
    };
}

QUrl Preview::show(const PreviewSource &source, const PageEncoder &encode)
{
    // A file deleted since it was saved also leads to a copy.
    const bool fileIsCurrent = source.onDisk && !source.modified && QFileInfo::exists(source.path);
    const QString file =
        fileIsCurrent ? QFileInfo(source.path).absoluteFilePath() : writeCopy(source, encode);
    const QUrl url = QUrl::fromLocalFile(file);
    if (!m_opener(url))
        throw PlatformError(QStringLiteral("Cannot open %1 in a browser").arg(file));
    return url;
}

QString Preview::writeCopy(const PreviewSource &source, const PageEncoder &encode)
{
    if (!m_folder) {
        removeLeftFolders();
        m_folder = std::make_unique<QTemporaryDir>(
            QDir(QDir::tempPath())
                .filePath(FolderPrefix + QString::number(QCoreApplication::applicationPid()) +
                          QStringLiteral("-XXXXXX")));
    }
    if (!m_folder->isValid()) {
        // Dropping the invalid folder lets the next call try again.
        m_folder.reset();
        throw PlatformError(QStringLiteral("Cannot create a temporary folder"));
    }
    // A new document has no folder its relative links could start from, so its text stays as it
    // is.
    const QString text = source.path.isEmpty()
                             ? source.text
                             : withBaseAddress(source.text, folderAddress(source.path));
    const QString path = m_folder->filePath(copyName(source.path, ++m_copies));
    if (writeWholeFile(path, encode(text)) != WholeFileWrite::Written)
        throw PlatformError(QStringLiteral("Cannot create file %1").arg(path));
    return path;
}

} // namespace orvex::tools
