#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;
class QUrl;

// Registers the help pages, which live in a static library's resources.
// Call once at program start, before any help is shown.
void orvexInitHelpResources();

namespace orvex {

// The program's help: a non-modal window showing one page per help topic.
// Topics are addressed by name (exact letter case) or by the context number
// of a menu item or dialog.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    enum Context {
        FileCommandsContext = 10,
        ProjectCommandsContext = 20,
        TemplateChooserContext = 30,
        EncodingContext = 40,
        EditingAidsContext = 50,
        PreviewAndCheckContext = 60,
        RecoveryContext = 70,
        SpellingContext = 90,
        OptionsContext = 80,
        SavingContext = 100,
        FindAndReplaceContext = 110,
        CheckLinksContext = 130,
        RenamingPagesContext = 140,
        ImageSizesContext = 150,
    };

    explicit HelpViewer(QWidget *parent = nullptr);

    // Shows and raises the window with the page of the topic. For a topic the
    // help lacks, the window shows a message instead and the result is false.
    bool showTopic(const QString &topic);
    bool showContext(int context);

    static bool hasTopic(const QString &topic);
    // The topic named by a link inside a page ("topic:NAME" or "NAME.html"),
    // or an empty string when the link names none.
    static QString topicOfLink(const QUrl &link);
    static QString contextTopic(int context);

    // Empty while the window shows the message about a missing topic.
    QString currentTopic() const;

public Q_SLOTS:
    void showContents();
    void goBack();
    void goForward();

private:
    // One visited page: a topic, or the message about a missing one.
    struct Visit
    {
        QString topic;
        QString missingMessage;
    };

    void buildLayout();
    void followLink(const QUrl &link);
    bool visit(const Visit &page);
    void display(const Visit &page);
    void updateButtons();
    void bringToFront();
    static Visit pageFor(const QString &topic, const QString &missingMessage);
    static QString pageHtml(const QString &topic);
    static QString missingHtml(const QString &message);

    QTextBrowser *m_browser = nullptr;
    QPushButton *m_contentsButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_forwardButton = nullptr;
    QList<Visit> m_history;
    qsizetype m_position = -1;
};

} // namespace orvex
