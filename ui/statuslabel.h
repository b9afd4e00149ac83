#pragma once

#include <QLabel>

namespace orvex {

// A window's line of feedback ("3 replaced", "Not found") that a screen
// reader hears: the text is the label's accessible name, and each change is
// announced. While the line is empty the name is the line's purpose.
class StatusLabel : public QLabel
{
public:
    explicit StatusLabel(const QString &purpose, QWidget *parent = nullptr);

    void showStatus(const QString &text);
    void clearStatus() { showStatus(QString()); }
    const QString &purpose() const { return m_purpose; }

private:
    QString m_purpose;
};

} // namespace orvex
