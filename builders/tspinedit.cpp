/*
 * Filters the characters typed into the field and takes any text that is not a whole number as 0,
 * both in textValue() and when Qt calls fixup() on input its validator does not accept.
 */
#include "builders/tspinedit.h"

#include "ui/beep.h"

#include <QKeyEvent>
#include <QLocale>

#include <limits>

namespace orvex {

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent)
{
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setValue(0);
}

int TSpinEdit::textValue() const
{
    bool ok = false;
    const int value = text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

void TSpinEdit::fixup(QString &input) const
{
    bool ok = false;
    input.trimmed().toInt(&ok);
    if (!ok)
        input = QStringLiteral("0");
}

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Keys without printable text, such as Backspace, the arrows or Ctrl+C, skip the filter and
    // reach QSpinBox.
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        const QChar c = typed.at(0);
        const bool accepted = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                              c == QLatin1Char('+') || c == QLatin1Char('-') ||
                              c == locale().decimalPoint().at(0);
        if (!accepted) {
            messageBeep(BeepKind::Default);
            event->accept();
            return;
        }
    }
    QSpinBox::keyPressEvent(event);
}

} // namespace orvex
