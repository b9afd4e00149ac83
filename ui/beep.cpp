/*
 * Sounds the same application beep for every kind and counts each call.
 */
#include "ui/beep.h"

#include <QApplication>

namespace orvex {

namespace {
int g_beeps = 0;
}

void messageBeep(BeepKind)
{
    ++g_beeps;
    QApplication::beep();
}

int beepCount()
{
    return g_beeps;
}

} // namespace orvex
