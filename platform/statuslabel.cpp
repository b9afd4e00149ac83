#include "platform/statuslabel.h"

namespace orvex {

StatusLabel::StatusLabel(const QString &purpose, QWidget *parent)
    : QLabel(parent), m_purpose(purpose)
{
    setAccessibleName(m_purpose);
    setAccessibleDescription(m_purpose);
}

// A new accessible name is announced to screen readers (Qt sends a
// NameChanged event for it).
void StatusLabel::showStatus(const QString &text)
{
    if (text == QLabel::text())
        return;
    setText(text);
    setAccessibleName(text.isEmpty() ? m_purpose : text);
}

} // namespace orvex
