/*
 * Keeps the size in two globals that change only when ReadScreenSize runs, so a later change of
 * resolution goes unseen until the next call.
 */
#include "common/ui/ScreenSize.h"

#include <QGuiApplication>
#include <QScreen>

namespace norvane {
namespace {

int g_screenWidth = 0;
int g_screenHeight = 0;

} // namespace

void ReadScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen != nullptr ? screen->size() : QSize(0, 0);
    g_screenWidth = size.width();
    g_screenHeight = size.height();
}

int ScreenWidth() {
    return g_screenWidth;
}

int ScreenHeight() {
    return g_screenHeight;
}

} // namespace norvane
