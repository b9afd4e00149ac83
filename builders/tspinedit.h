#pragma once

#include <QSpinBox>

namespace orvex {

// A spin edit whose range is any signed 32-bit number. A text that is not a
// whole number reads as 0; keys other than digits, signs and the decimal
// separator are refused with a beep.
class TSpinEdit : public QSpinBox
{
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    // The value the field's text stands for.
    int textValue() const;

    void fixup(QString &input) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace orvex
