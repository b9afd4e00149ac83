/*
 * Shows one message at a time, with a row of buttons built afresh for it. Each showMessage call
 * clears the previous buttons, fills the bar and shows it; a click hides the bar and then runs the
 * button's function. Hiding leaves the label and buttons in place until the next message, so
 * text() goes by the hidden state.
 */
#include "ui/notificationbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace orvex {

namespace {

// Removes each ampersand, so "&Reload" becomes "Reload"; trigger() compares captions in this form.
QString withoutAccel(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

NotificationBar::NotificationBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("NotificationBar"));
    setAccessibleName(QStringLiteral("Notification"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xC0));
    colors.setColor(QPalette::WindowText, Qt::black);
    setPalette(colors);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("NotificationText"));
    layout->addWidget(m_label, 1);
    m_buttons = new QHBoxLayout;
    layout->addLayout(m_buttons);
    hide();
}

void NotificationBar::showMessage(const QString &text, const QList<Action> &actions)
{
    // takeAt gives up the layout item, whose deletion leaves its button alive, so the two are
    // disposed of separately.
    while (QLayoutItem *item = m_buttons->takeAt(0)) {
        // A button may be calling this from its own click.
        if (QWidget *button = item->widget()) {
            button->hide();
            button->deleteLater();
        }
        delete item;
    }
    m_label->setText(text);
    m_label->setAccessibleName(text);
    for (const Action &action : actions) {
        auto *button = new QPushButton(action.first, this);
        button->setAccessibleName(withoutAccel(action.first));
        button->setAccessibleDescription(text);
        const std::function<void()> run = action.second;
        connect(button, &QPushButton::clicked, this, [this, run] {
            // Hides first, so that a function which calls showMessage again leaves its new message
            // on view.
            dismiss();
            if (run)
                run();
        });
        m_buttons->addWidget(button);
    }
    show();
}

void NotificationBar::dismiss()
{
    hide();
}

QString NotificationBar::text() const
{
    // Unlike !isVisible(), isHidden() stays false while only a parent is hidden, so a message set
    // before the window appears is still reported.
    return isHidden() ? QString() : m_label->text();
}

QStringList NotificationBar::actions() const
{
    QStringList captions;
    for (int i = 0; i < m_buttons->count(); ++i) {
        if (auto *button = qobject_cast<QPushButton *>(m_buttons->itemAt(i)->widget()))
            captions << withoutAccel(button->text());
    }
    return captions;
}

bool NotificationBar::trigger(const QString &caption)
{
    for (int i = 0; i < m_buttons->count(); ++i) {
        auto *button = qobject_cast<QPushButton *>(m_buttons->itemAt(i)->widget());
        if (button && withoutAccel(button->text()) == caption) {
            button->click();
            // Stops here because the click may have rebuilt m_buttons.
            return true;
        }
    }
    return false;
}

} // namespace orvex
