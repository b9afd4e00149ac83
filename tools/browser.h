#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace orvex::tools {

// How a page reaches the browser: the program and its arguments, and where
// that choice came from (for the messages).
struct BrowserCommand
{
    QStringList command; // the program first
    QString origin;
};

// Chooses the user's web browser: the browser command of the options when
// one is set, else the desktop's default browser (xdg-settings), else the
// program the desktop opens https addresses with (xdg-mime). Programs are
// found on PATH and launcher entries in the XDG data folders, so a test
// can set both.
class BrowserChoice
{
public:
    explicit BrowserChoice(QString userCommand = {}) : m_userCommand(std::move(userCommand)) {}

    // Throws PlatformError when no browser can be found or the browser
    // command cannot be read.
    BrowserCommand commandFor(const QUrl &page) const;

    // The launcher entry file of a desktop file id ("firefox.desktop"),
    // searched as the desktop does; empty when there is none.
    static QString entryFile(const QString &desktopId);

private:
    QString m_userCommand;
};

// Opens pages in the user's web browser, as BrowserChoice chooses it. A
// browser that cannot be started throws PlatformError; one that ends at
// once with an error is reported to the late-failure function.
class BrowserLauncher : public QObject
{
    Q_OBJECT

public:
    using FailureReport = std::function<void(const QString &message)>;

    explicit BrowserLauncher(QObject *parent = nullptr);

    void setBrowserCommand(const QString &command) { m_userCommand = command; }
    QString browserCommand() const { return m_userCommand; }
    void setFailureReport(FailureReport report) { m_report = std::move(report); }

    void open(const QUrl &page);

Q_SIGNALS:
    // A browser started for a page ended with an error soon after.
    void failed(const QString &message);

private:
    QString m_userCommand;
    FailureReport m_report;
};

} // namespace orvex::tools
