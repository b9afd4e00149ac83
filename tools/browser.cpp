/*
 * Finds the command that shows a page in the user's web browser and starts it detached.
 * BrowserLauncher::open asks commandFor for a program with its arguments. That tries the user's
 * own command first, then two desktop query tools, whose answer is a desktop file id that
 * entryFile turns into a launcher file to be parsed, split and filled in. A source that gives no
 * command lets the next one try. The queries block the calling thread.
 */
#include "tools/browser.h"

#include "files/errors.h"
#include "files/launch.h"
#include "files/pagefile.h"
#include "tools/desktopentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace orvex::tools {

namespace {

// commandFor may run two queries in turn, so a desktop on which neither tool answers holds the
// caller for about 10 seconds.
constexpr int QueryWaitMs = 5000;
constexpr qint64 EntryFileLimit = 1 << 20;
// The cap also bounds the search, since the probe budget grows with the id: at most 4 * 4096 + 8 =
// 16392 probes in each folder.
constexpr qsizetype LongestDesktopId = 4096;

// One line of a desktop query tool's answer, or empty.
QString askDesktop(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.start(program, arguments);
    if (!query.waitForFinished(QueryWaitMs)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    // Trimming has to come before the newline test, or the line end after a single id would make
    // it look like two lines.
    const QString answer = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // A desktop file id: one name, no folders.
    if (answer.contains(QLatin1Char('\n')) || answer.contains(QLatin1Char('/')) ||
        !answer.endsWith(QLatin1String(".desktop")))
        return {};
    return answer;
}

// The user's folder comes first, so that the first match in entryFile lets a user's entry stand in
// for a system one of the same id. An empty variable counts as unset.
QStringList applicationFolders()
{
    QStringList folders;
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    folders << (dataHome.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : dataHome);
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &folder : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << folder;
    for (QString &folder : folders)
        folder += QStringLiteral("/applications");
    return folders;
}

// "vendor-app.desktop" may also live as vendor/app.desktop: a dash of the id
// may stand for a folder. Only folders that exist are entered, and the
// probes are counted, so that an id of many dashes costs no more than a few
// probes for each of its characters.
QString findEntryIn(const QString &folder, QStringView rest, qsizetype &probes)
{
    // The whole recursion shares one count. Once it is used up the outer levels give up too, and
    // the result looks the same as "not found".
    if (--probes < 0)
        return {};
    const QString path = folder + QLatin1Char('/') + rest.toString();
    if (QFileInfo(path).isFile())
        return path;
    // For "a-b-c.desktop" this tries folder a with "b-c.desktop", then folder a-b with
    // "c.desktop". A dash at position 0 ends the loop as -1 does, so no empty folder name is
    // tried.
    for (qsizetype dash = rest.indexOf(QLatin1Char('-')); dash > 0;
         dash = rest.indexOf(QLatin1Char('-'), dash + 1)) {
        if (--probes < 0)
            return {};
        const QString subfolder = folder + QLatin1Char('/') + rest.first(dash).toString();
        if (!QFileInfo(subfolder).isDir())
            continue;
        if (QString found = findEntryIn(subfolder, rest.sliced(dash + 1), probes); !found.isEmpty())
            return found;
    }
    return {};
}

std::optional<BrowserCommand> fromEntry(const QString &desktopId, const QUrl &page,
                                        const QString &origin)
{
    if (desktopId.isEmpty())
        return std::nullopt;
    const QString path = BrowserChoice::entryFile(desktopId);
    if (path.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    try {
        bytes = readPageFile(path, EntryFileLimit);
    } catch (const PlatformError &) {
        return std::nullopt;
    }
    const std::optional<DesktopEntry> entry = parseDesktopEntry(bytes);
    // entryFile stops at the first match, so a hidden entry in the user's folder also masks the
    // system's entry of that id. As with the other failures here, nullopt sends commandFor on to
    // its next source.
    if (!entry || entry->hidden)
        return std::nullopt;
    const std::optional<QStringList> words = splitExecLine(entry->exec);
    if (!words)
        return std::nullopt;
    const QStringList command =
        commandForPage(*words, page.toLocalFile(), page.toString(QUrl::FullyEncoded), *entry, path);
    if (command.isEmpty())
        return std::nullopt;
    return BrowserCommand{command, origin + QStringLiteral(" (") + desktopId + QLatin1Char(')')};
}

} // namespace

QString BrowserChoice::entryFile(const QString &desktopId)
{
    if (desktopId.size() > LongestDesktopId)
        return {}; // no path that long names a file
    for (const QString &folder : applicationFolders()) {
        qsizetype probes = 4 * desktopId.size() + 8;
        if (QString path = findEntryIn(folder, desktopId, probes); !path.isEmpty())
            return path;
    }
    return {};
}

BrowserCommand BrowserChoice::commandFor(const QUrl &page) const
{
    // An unended quote throws instead of falling back to the desktop's browser; only a command
    // that is blank or expands to no words goes on to the queries.
    if (!m_userCommand.trimmed().isEmpty()) {
        const std::optional<QStringList> words = splitExecLine(m_userCommand);
        if (!words)
            throw PlatformError(
                QStringLiteral("The browser command has a quote that does not end: %1")
                    .arg(m_userCommand));
        const QStringList command =
            commandForPage(*words, page.toLocalFile(), page.toString(QUrl::FullyEncoded));
        if (!command.isEmpty())
            return {command, QStringLiteral("the browser command of the options")};
    }
    if (auto command =
            fromEntry(askDesktop(QStringLiteral("xdg-settings"),
                                 {QStringLiteral("get"), QStringLiteral("default-web-browser")}),
                      page, QStringLiteral("the desktop's web browser")))
        return *command;
    if (auto command = fromEntry(askDesktop(QStringLiteral("xdg-mime"),
                                            {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/https")}),
                                 page, QStringLiteral("the desktop's program for web addresses")))
        return *command;
    throw PlatformError(QStringLiteral(
        "No web browser is set on this desktop. Set a browser command on the Previewers page of "
        "the Options window."));
}

BrowserLauncher::BrowserLauncher(QObject *parent) : QObject(parent) {}

void BrowserLauncher::open(const QUrl &page)
{
    // commandFor returns no empty command, which first() below relies on. If it throws, nothing
    // has been started.
    const BrowserCommand browser = BrowserChoice(m_userCommand).commandFor(page);
    auto *start = new DetachedStart(browser.command.first(), browser.command.mid(1),
                                    DetachedStart::DefaultWatch, this);
    // m_report is read when the error arrives, so a report function set after this call is still
    // the one used.
    connect(start, &DetachedStart::exitedWithError, this, [this](const QString &message) {
        Q_EMIT failed(message);
        if (m_report)
            m_report(message);
    });
    connect(start, &DetachedStart::done, start, &QObject::deleteLater);
}

} // namespace orvex::tools
