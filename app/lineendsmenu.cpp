/*
 * Lets the user pick the line ends of the current document from ticked menu items and shows the
 * choice in a status-line label. The document is asked for afresh through a callback at each use,
 * so nothing here holds a document pointer between calls. A pick writes to the document and then
 * runs refresh(), which reads the state back into menu and label; opening the submenu runs it too.
 * After a switch of documents refresh() has to be called, or the label keeps the old text until
 * the menu is next opened.
 */
#include "app/lineendsmenu.h"

#include "documents/docinfo.h"
#include "ui/helpviewer.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>

namespace orvex {

namespace {

using pagecodec::LineEnds;

struct LineEndsItem
{
    LineEnds lineEnds;
    const char *caption;
    const char *objectName;
    const char *tip;
};

constexpr LineEndsItem Items[] = {
    {LineEnds::CrLf, "CR LF", "LineEndsCrLf1", "Save the document with CR LF line ends"},
    {LineEnds::Lf, "LF", "LineEndsLf1", "Save the document with LF line ends"},
};

QString captionOf(LineEnds lineEnds)
{
    return QString::fromLatin1(lineEnds == LineEnds::Lf ? "LF" : "CR LF");
}

} // namespace

LineEndsMenu::LineEndsMenu(QMenu *documentMenu, QBoxLayout *statusLine, QWidget *after,
                           std::function<TDocInfo *()> currentDocument)
    : QObject(documentMenu), m_currentDocument(std::move(currentDocument))
{
    m_menu = documentMenu->addMenu(tr("Line E&nds"));
    m_menu->setObjectName(QStringLiteral("LineEnds1"));
    m_menu->menuAction()->setObjectName(QStringLiteral("LineEndsMenu1"));
    m_menu->menuAction()->setProperty("helpContext", HelpViewer::SavingContext);
    m_group = new QActionGroup(m_menu);
    m_group->setExclusive(true);
    for (const LineEndsItem &row : Items) {
        QAction *item = m_menu->addAction(QString::fromLatin1(row.caption));
        item->setObjectName(QString::fromLatin1(row.objectName));
        item->setCheckable(true);
        item->setData(int(row.lineEnds));
        item->setStatusTip(tr(row.tip));
        item->setProperty("helpContext", HelpViewer::SavingContext);
        m_group->addAction(item);
    }
    connect(m_group, &QActionGroup::triggered, this, [this](QAction *item) {
        if (TDocInfo *doc = m_currentDocument())
            doc->setLineEnds(LineEnds(item->data().toInt()));
        // The group has already moved the tick by now; this puts it back to what the document
        // holds, or clears it when there is no document.
        refresh();
    });
    connect(m_menu, &QMenu::aboutToShow, this, &LineEndsMenu::refresh);

    m_field = new QLabel;
    m_field->setObjectName(QStringLiteral("LineEndsLabel"));
    m_field->setAccessibleName(tr("Line ends"));
    m_field->setAccessibleDescription(tr("Line ends"));
    // indexOf() gives -1 for a widget that is not in the layout, and the field then goes to the
    // front, at 0.
    statusLine->insertWidget(statusLine->indexOf(after) + 1, m_field);
}

void LineEndsMenu::refresh()
{
    const TDocInfo *doc = m_currentDocument();
    m_menu->setEnabled(doc != nullptr);
    for (QAction *item : m_group->actions())
        item->setChecked(doc && LineEnds(item->data().toInt()) == doc->LineEnds);
    m_field->setText(doc ? captionOf(doc->LineEnds) : QString());
    m_field->setToolTip(doc ? doc->lineEndsOrigin() : QString());
}

} // namespace orvex
