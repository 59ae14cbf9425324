/*
 * Sets up a QWidget as a black window over the whole screen and takes the size from the widget's
 * own screen where there is one.
 */
#include "SaverWindow.h"

#include "OrvaneApplication.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void MakeSaverFullScreen(QWidget* window) {
    // Qt hides a visible window when its flags change, so the window has to be shown after this
    // call.
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setCursor(Qt::BlankCursor);
    window->setMouseTracking(true);
    const TScreenSize s = ScreenSizeOf(window);
    window->setGeometry(0, 0, s.Width, s.Height);
    window->setWindowState(window->windowState() | Qt::WindowFullScreen);
}

void PrepareSaverWindow(QWidget* window) {
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, Qt::black);
    window->setPalette(pal);
    // Without this a child widget would not paint the palette's black.
    window->setAutoFillBackground(true);
    window->setFocusPolicy(Qt::StrongFocus);
    window->setWindowTitle(TOrvaneApplication::Title());
}

void RestoreCursor(QWidget* window) { window->unsetCursor(); }

TScreenSize ScreenSizeOf(const QWidget* window) {
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, callers still get a usable size.
    if (!screen) return {640, 480};
    const QRect g = screen->geometry();
    return {g.width(), g.height()};
}
