#include "app/tagtoolbar.h"

#include "app/buttonfaces.h"
#include "platform/svgicon.h"
#include "platform/tabset.h"
#include "tags/catalogue.h"

#include <QStackedWidget>
#include <QToolButton>

namespace orvex {

namespace {

constexpr int TagButtonSize = 25;
constexpr int TagButtonStep = 24;
constexpr int TagButtonLeft = 4;

QString hintOf(const CatalogueRow &row)
{
    // The Registered button carries no hint; it is still named for screen readers.
    return QString::fromUtf8(row.hint);
}

void giveFace(QToolButton *button, const CatalogueRow &row)
{
    if (const ButtonFace *face = buttonFace(row.number)) {
        button->setText(
            QString::fromUtf8(face->text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        QFont font = button->font();
        if (face->family[0] != '\0') {
            font.setFamily(QString::fromLatin1(face->family));
            font.setPixelSize(face->pixelSize);
        }
        font.setBold(face->bold);
        font.setItalic(face->italic);
        button->setFont(font);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, QColor(QString::fromLatin1(face->color)));
        button->setPalette(palette);
        return;
    }
    // Every button without a text face has a picture of its own.
    button->setIcon(svgIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(row.button))));
    button->setIconSize(QSize(19, 19));
}

} // namespace

TagToolBar::TagToolBar(QStackedWidget &pages, TabSet &tabs, QObject *eventFilter, QObject *parent)
    : QObject(parent), m_pages(pages), m_tabs(tabs), m_eventFilter(eventFilter)
{
}

void TagToolBar::build()
{
    QStringList captions;
    for (const ToolBarPage &page : toolBarPages()) {
        auto *pageWidget = new QWidget(&m_pages);
        pageWidget->setObjectName(QString::fromLatin1(page.pageName));
        pageWidget->setAccessibleName(QString::fromLatin1(page.pageName));
        m_pages.addWidget(pageWidget);
        captions << QString::fromLatin1(page.tabCaption);
    }
    m_pageBuilt.assign(captions.size(), false);
    m_tabs.setTabs(captions);
    m_tabs.setTabIndex(0);
    buildPage(0);
}

// Made once and kept: making every page at start-up would make it slow.
void TagToolBar::buildPage(int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= int(m_pageBuilt.size()) || m_pageBuilt[pageIndex])
        return;
    m_pageBuilt[pageIndex] = true;
    const ToolBarPage &page = toolBarPages()[pageIndex];
    QWidget *pageWidget = m_pages.widget(pageIndex);
    int x = TagButtonLeft;
    for (int number = page.firstTag; number <= page.lastTag; ++number) {
        const CatalogueRow *row = catalogueRow(number);
        if (!row)
            continue;
        auto *button = new QToolButton(pageWidget);
        button->setObjectName(QString::fromLatin1(row->button));
        button->setProperty(TagProperty, number);
        button->setGeometry(x, 4, TagButtonSize, TagButtonSize);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        const QString hint = hintOf(*row);
        button->setToolTip(hint);
        button->setAccessibleName(hint.isEmpty() ? QString::fromLatin1(row->helpTopic) : hint);
        giveFace(button, *row);
        if (m_eventFilter)
            button->installEventFilter(m_eventFilter);
        const Command command = row->command;
        if (command == Command::TagBtnClick) {
            connect(button, &QToolButton::clicked, this,
                    [this, number] { Q_EMIT tagClicked(number); });
        } else {
            connect(button, &QToolButton::clicked, this,
                    [this, command] { Q_EMIT commandClicked(command); });
        }
        button->show();
        m_tagButtons.push_back(button);
        x += TagButtonStep;
    }
}

QToolButton *TagToolBar::tagButton(int number)
{
    const auto pages = toolBarPages();
    for (int i = 0; i < int(pages.size()); ++i) {
        if (number >= pages[i].firstTag && number <= pages[i].lastTag)
            buildPage(i);
    }
    for (QToolButton *button : m_tagButtons) {
        if (button->property(TagProperty).toInt() == number)
            return button;
    }
    return nullptr;
}

} // namespace orvex
