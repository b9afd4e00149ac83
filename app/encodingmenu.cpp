#include "app/encodingmenu.h"

#include "documents/docinfo.h"
#include "pages/encodings.h"
#include "ui/helpviewer.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>

namespace orvex {

namespace {
const char *const EncodingProperty = "encoding";
}

EncodingMenu::EncodingMenu(QMenu *documentMenu, QBoxLayout *statusLine, int fieldsAt,
                           std::function<TDocInfo *()> currentDocument)
    : QObject(documentMenu), m_currentDocument(std::move(currentDocument))
{
    m_menu = documentMenu->addMenu(tr("&Encoding"));
    m_menu->setObjectName(QStringLiteral("Encoding1"));
    m_menu->menuAction()->setObjectName(QStringLiteral("EncodingMenu1"));
    m_menu->menuAction()->setProperty("helpContext", HelpViewer::EncodingContext);
    m_group = new QActionGroup(m_menu);
    m_group->setExclusive(true);
    // The item carries the encoding name as a property, so the choice does not depend on the
    // caption shown.
    connect(m_group, &QActionGroup::triggered, this,
            [this](QAction *item) { choose(item->property(EncodingProperty).toString()); });
    connect(m_menu, &QMenu::aboutToShow, this, &EncodingMenu::checkCurrent);

    m_notice = new QLabel;
    m_notice->setObjectName(QStringLiteral("EncodingNotice"));
    m_notice->setAccessibleDescription(tr("Encoding notice"));
    m_notice->setStyleSheet(QStringLiteral("color: #800000"));
    m_notice->setTextFormat(Qt::PlainText);
    // A long notice must not widen the window: it is cut, and whole in its
    // tool tip.
    m_notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_notice->setMinimumWidth(0);
    m_encoding = new QLabel;
    m_encoding->setObjectName(QStringLiteral("EncodingLabel"));
    m_encoding->setAccessibleDescription(tr("Encoding"));
    statusLine->insertWidget(fieldsAt, m_notice, 1);
    // The notice has just pushed the later widgets one place on, so whatever stood at fieldsAt
    // ends up between the two fields. With fieldsAt 1 the notice is at 1, the former item 1 at 2
    // and the encoding at 3.
    statusLine->insertWidget(fieldsAt + 2, m_encoding);
}

void EncodingMenu::refresh()
{
    const TDocInfo *doc = m_currentDocument();
    m_menu->setEnabled(doc != nullptr);
    if (!doc) {
        // Unlike clear(), no repaint at every tick while no document is open.
        m_encoding->setText(QString());
        m_notice->setText(QString());
        m_notice->setToolTip(QString());
        return;
    }
    m_encoding->setText(doc->ByteOrderMark ? tr("%1 with mark").arg(doc->Encoding) : doc->Encoding);
    m_notice->setText(doc->Notice);
    m_notice->setToolTip(doc->Notice);
}

// The items are made when the menu is first shown: finding out which
// encodings the toolkit converts opens a converter for each, which the
// start-up need not wait for.
void EncodingMenu::addItems()
{
    for (const QString &name : encodings::offered()) {
        QAction *item = m_menu->addAction(encodings::captionOf(name));
        item->setCheckable(true);
        item->setProperty(EncodingProperty, name);
        item->setProperty("helpContext", HelpViewer::EncodingContext);
        item->setStatusTip(tr("Save the document in %1").arg(name));
        m_group->addAction(item);
    }
}

void EncodingMenu::checkCurrent()
{
    // Filling an already filled menu would add the same encodings again at each opening.
    if (m_group->actions().isEmpty())
        addItems();
    const TDocInfo *doc = m_currentDocument();
    // setChecked does not emit triggered, so ticking an item here never calls choose. Without a
    // document all items are unticked.
    for (QAction *item : m_group->actions())
        item->setChecked(doc && item->property(EncodingProperty).toString() == doc->Encoding);
}

void EncodingMenu::choose(const QString &encoding)
{
    if (TDocInfo *doc = m_currentDocument())
        doc->setEncoding(encoding);
    refresh();
}

} // namespace orvex
