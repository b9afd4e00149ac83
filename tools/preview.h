#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

namespace orvex {
}

namespace orvex::tools {

class BrowserLauncher;

// What a preview needs to know of a document.
struct PreviewSource
{
    QString text;
    QString path;        // the document's file; empty for a new document
    bool onDisk = false; // the document is bound to that file
    bool modified = false;
};

// Turns a page's text into the bytes of its file, in the document's encoding.
using PageEncoder = std::function<QByteArray(const QString &text)>;
// Hands a page's address to the browser; false when nothing could open it
// (or it throws PlatformError with the reason).
using UrlOpener = std::function<bool(const QUrl &url)>;

// Shows documents in the user's browser. A saved, unmodified document opens
// as its own file; any other opens as a copy of its text in a temporary
// folder, with a base address that makes relative links resolve as they
// will from the document's own folder. The folder is made with the first
// copy and lives as long as this object; the folders that programs which
// were killed left behind go when it is made.
class Preview
{
public:
    // By default pages open in the user's web browser (BrowserLauncher).
    explicit Preview(UrlOpener opener = {});
    ~Preview();

    void setOpener(UrlOpener opener);
    BrowserLauncher &browser() { return *m_browser; }

    // Opens the document and returns the address given to the browser;
    // throws PlatformError when the copy cannot be written or nothing could
    // open the page.
    QUrl show(const PreviewSource &source, const PageEncoder &encode);

    // Empty until the first copy.
    QString temporaryFolder() const { return m_folder ? m_folder->path() : QString(); }

private:
    QString writeCopy(const PreviewSource &source, const PageEncoder &encode);

    std::unique_ptr<BrowserLauncher> m_browser;
    UrlOpener m_opener;
    std::unique_ptr<QTemporaryDir> m_folder;
    int m_copies = 0;
};

// The text with <BASE HREF="folderUrl"> after its <HEAD> tag (at the start
// when it has none); unchanged when the page names a base address itself.
QString withBaseAddress(const QString &text, const QString &folderUrl);

} // namespace orvex::tools
