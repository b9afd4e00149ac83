#pragma once

#include <QDialog>

namespace Ui {
class Tsplash;
}

namespace orvex {

// The about window: shown once at start-up and by Help, About.
class Tsplash : public QDialog
{
    Q_OBJECT

public:
    explicit Tsplash(QWidget *parent = nullptr);
    ~Tsplash() override;

public Q_SLOTS:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui::Tsplash *ui;
};

} // namespace orvex
