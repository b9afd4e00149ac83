/*
 * Shows a frameless dialog, centred on the primary screen's available area at each show, which
 * ends as accepted when its button is clicked.
 */
#include "app/tsplash.h"

#include "ui_tsplash.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvex {

Tsplash::Tsplash(QWidget *parent) : QDialog(parent), ui(new Ui::Tsplash)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &Tsplash::BitBtn1Click);
}

Tsplash::~Tsplash()
{
    delete ui;
}

void Tsplash::BitBtn1Click()
{
    accept();
}

void Tsplash::showEvent(QShowEvent *event)
{
    // Without a primary screen the window keeps the position it already has.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    ui->BitBtn1->setFocus();
    QDialog::showEvent(event);
}

} // namespace orvex
