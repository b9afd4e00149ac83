#pragma once

#include <QFrame>

#include <functional>
#include <utility>

class QHBoxLayout;
class QLabel;

namespace orvex {

// A bar above the editor that tells of something without stopping the
// typing: a message and a few buttons, each of which also closes the bar.
class NotificationBar : public QFrame
{
    Q_OBJECT

public:
    using Action = std::pair<QString, std::function<void()>>;

    explicit NotificationBar(QWidget *parent = nullptr);

    void showMessage(const QString &text, const QList<Action> &actions);
    void dismiss();
    QString text() const;
    // The buttons' captions, without their "&".
    QStringList actions() const;
    // Presses the button with this caption; false when there is none.
    bool trigger(const QString &caption);

private:
    QLabel *m_label = nullptr;
    QHBoxLayout *m_buttons = nullptr;
};

} // namespace orvex
