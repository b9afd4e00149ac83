/*
 * Shows help pages from the resources and keeps a history of visits like a browser. Topic names,
 * context numbers and links all become a Visit through pageFor(), holding either a topic or a
 * message about a missing one. visit() records it, displays it and raises the window, while
 * goBack() and goForward() only move m_position and display the entry there. m_position is the
 * index of the page on show in m_history, or -1 before the first visit.
 */
#include "ui/helpviewer.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
void orvexInitHelpResources()
{
    Q_INIT_RESOURCE(help);
}

namespace orvex {

namespace {

const QString kContentsTopic = QStringLiteral("Contents");
const QString kResourcePrefix = QStringLiteral(":/help/");
const QString kPageSuffix = QStringLiteral(".html");
const QString kTopicScheme = QStringLiteral("topic");

struct ContextPage
{
    HelpViewer::Context context;
    const char *topic;
};

// Each name must match a page file in the resources exactly; a context without a row here leads to
// the missing-topic message.
constexpr ContextPage kContextPages[] = {
    {HelpViewer::FileCommandsContext, "FileCommands"},
    {HelpViewer::ProjectCommandsContext, "ProjectCommands"},
    {HelpViewer::TemplateChooserContext, "ChooseTemplate"},
    {HelpViewer::EncodingContext, "Encoding"},
    {HelpViewer::EditingAidsContext, "EditingAids"},
    {HelpViewer::PreviewAndCheckContext, "PreviewAndCheck"},
    {HelpViewer::RecoveryContext, "RecoveringWork"},
    {HelpViewer::SpellingContext, "Spelling"},
    {HelpViewer::OptionsContext, "OptionsAndStartUp"},
    {HelpViewer::SavingContext, "Saving"},
    {HelpViewer::FindAndReplaceContext, "FindAndReplace"},
    {HelpViewer::CheckLinksContext, "CheckLinks"},
    {HelpViewer::RenamingPagesContext, "RenamingPages"},
    {HelpViewer::ImageSizesContext, "ImageSizes"},
};

// Topic names are plain words; anything else (a path, a suffix) is no topic.
bool isTopicName(const QString &name)
{
    // Needs at least one character, so the empty name returned for an unknown context or link
    // fails as well. "Saving" matches; "Saving.html" and "a/Saving" do not.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_]+$"));
    return word.match(name).hasMatch();
}

QString resourcePath(const QString &topic)
{
    return kResourcePrefix + topic + kPageSuffix;
}

} // namespace

HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Orvex Help"));
    setAccessibleName(tr("Orvex Help"));
    setWindowModality(Qt::NonModal);
    buildLayout();
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(640, 560);
    // Needs the buttons made by buildLayout(). With the history still empty, it disables both Back
    // and Forward.
    updateButtons();
}

void HelpViewer::buildLayout()
{
    m_contentsButton = new QPushButton(tr("&Contents"), this);
    m_contentsButton->setAccessibleName(tr("Contents"));
    m_backButton = new QPushButton(tr("&Back"), this);
    m_backButton->setAccessibleName(tr("Back"));
    m_forwardButton = new QPushButton(tr("&Forward"), this);
    m_forwardButton->setAccessibleName(tr("Forward"));

    m_browser = new QTextBrowser(this);
    m_browser->setAccessibleName(tr("Help page"));
    m_browser->setAccessibleDescription(tr("The text of the help topic"));
    // Links are followed here, so that topic names resolve to our own pages.
    m_browser->setOpenLinks(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_contentsButton);
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_forwardButton);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_contentsButton, &QPushButton::clicked, this, &HelpViewer::showContents);
    connect(m_backButton, &QPushButton::clicked, this, &HelpViewer::goBack);
    connect(m_forwardButton, &QPushButton::clicked, this, &HelpViewer::goForward);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
}

bool HelpViewer::hasTopic(const QString &topic)
{
    // The name is checked first, so only plain words are ever made into a resource path here.
    return isTopicName(topic) && QFile::exists(resourcePath(topic));
}

QString HelpViewer::topicOfLink(const QUrl &link)
{
    // "topic:Saving" has the path "Saving", which is returned without asking whether such a page
    // exists.
    if (link.scheme() == kTopicScheme)
        return link.path();
    if (!link.scheme().isEmpty() && link.scheme() != QLatin1String("qrc"))
        return {};
    // Any folder part is ignored: "Saving.html" and "qrc:/help/Saving.html" both give "Saving"
    // once the five characters of the suffix are cut.
    const QString name = link.fileName();
    if (!name.endsWith(kPageSuffix))
        return {};
    return name.chopped(kPageSuffix.size());
}

QString HelpViewer::contextTopic(int context)
{
    for (const ContextPage &page : kContextPages) {
        if (page.context == context)
            return QString::fromLatin1(page.topic);
    }
    return {};
}

QString HelpViewer::currentTopic() const
{
    if (m_position < 0)
        return {};
    return m_history.at(m_position).topic;
}

bool HelpViewer::showTopic(const QString &topic)
{
    return visit(pageFor(topic, tr("There is no help topic \"%1\".").arg(topic)));
}

bool HelpViewer::showContext(int context)
{
    const QString topic = contextTopic(context);
    return visit(pageFor(topic, tr("There is no help topic for context %1.").arg(context)));
}

void HelpViewer::showContents()
{
    showTopic(kContentsTopic);
}

void HelpViewer::goBack()
{
    if (m_position <= 0)
        return;
    --m_position;
    display(m_history.at(m_position));
}

void HelpViewer::goForward()
{
    // Also covers the empty history, where -1 + 1 >= 0 holds.
    if (m_position + 1 >= m_history.size())
        return;
    ++m_position;
    display(m_history.at(m_position));
}

void HelpViewer::followLink(const QUrl &link)
{
    // A bare "#part" link scrolls within the page on show and adds no history entry.
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
        m_browser->scrollToAnchor(link.fragment());
        return;
    }
    const QString topic = topicOfLink(link);
    // A link that names no topic is passed on as its full text, so that the message about the
    // missing topic can quote it.
    showTopic(topic.isEmpty() ? link.toString() : topic);
}

HelpViewer::Visit HelpViewer::pageFor(const QString &topic, const QString &missingMessage)
{
    if (hasTopic(topic))
        return {topic, {}};
    return {{}, missingMessage};
}

bool HelpViewer::visit(const Visit &page)
{
    // Missing pages all have an empty topic, so the messages are compared too; otherwise two
    // different missing topics would count as one page.
    const bool samePage = m_position >= 0 && m_history.at(m_position).topic == page.topic &&
                          m_history.at(m_position).missingMessage == page.missingMessage;
    if (!samePage) {
        // A new visit drops the entries ahead of the current one: with A, B, C and position 0,
        // visiting D leaves A, D and position 1. page must not refer to an entry of m_history,
        // since this may remove it; the callers pass temporaries.
        m_history.resize(m_position + 1);
        m_history.append(page);
        m_position = m_history.size() - 1;
    }
    display(page);
    bringToFront();
    return !page.topic.isEmpty();
}

void HelpViewer::display(const Visit &page)
{
    if (page.topic.isEmpty())
        m_browser->setHtml(missingHtml(page.missingMessage));
    else
        m_browser->setHtml(pageHtml(page.topic));
    // Reads m_position, so callers have to move it before they call display().
    updateButtons();
}

void HelpViewer::updateButtons()
{
    m_backButton->setEnabled(m_position > 0);
    m_forwardButton->setEnabled(m_position + 1 < m_history.size());
}

void HelpViewer::bringToFront()
{
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

QString HelpViewer::pageHtml(const QString &topic)
{
    QFile file(resourcePath(topic));
    if (!file.open(QIODevice::ReadOnly))
        return missingHtml(tr("The help topic \"%1\" cannot be read.").arg(topic));
    return QString::fromUtf8(file.readAll());
}

QString HelpViewer::missingHtml(const QString &message)
{
    // The texts are escaped because a message may quote a link or a topic name with characters
    // such as "<". The link "Contents.html" comes back through followLink() as the topic
    // "Contents".
    return QStringLiteral("<html><body><h1>%1</h1><p>%2</p>"
                          "<p><a href=\"Contents.html\">%3</a></p></body></html>")
        .arg(tr("Topic not found").toHtmlEscaped(), message.toHtmlEscaped(),
             tr("Go to the Contents").toHtmlEscaped());
}

} // namespace orvex
