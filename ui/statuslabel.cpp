#include "ui/statuslabel.h"

#include <QAccessible>

namespace orvex {

StatusLabel::StatusLabel(const QString &purpose, QWidget *parent)
    : QLabel(parent), m_purpose(purpose)
{
    setAccessibleName(m_purpose);
    setAccessibleDescription(m_purpose);
}

// A new accessible name is announced to screen readers (Qt sends a
// NameChanged event for it); the same text again, after a second search
// that found nothing, is announced again.
void StatusLabel::showStatus(const QString &text)
{
    if (text == QLabel::text()) {
        if (!text.isEmpty()) {
            QAccessibleEvent again(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&again);
        }
        return;
    }
    setText(text);
    setAccessibleName(text.isEmpty() ? m_purpose : text);
}

} // namespace orvex
