#include "ScreenGraphics.h"

#include "SystemColors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <array>
#include <atomic>

namespace {

constexpr int kSystemColorCount = 31;

// The resolved colours; written on the main thread, read from anywhere.
std::array<std::atomic<TColor>, kSystemColorCount> gColors;

TColor FromQColor(const QColor& c) { return RGBColor(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

TColor PaletteSystemColor(int index) {
    return index >= 0 && index < kSystemColorCount ? gColors[size_t(index)].load(std::memory_order_relaxed)
                                                   : DefaultSystemColor(index);
}

}  // namespace

int GetScreenColorDepth(const QScreen* screen) {
    if (!screen && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 16;
}

void InstallSystemColors() {
    const QPalette p = QApplication::palette();
    const auto set = [](int index, const QColor& c) { gColors[size_t(index)].store(FromQColor(c)); };
    for (int i = 0; i < kSystemColorCount; ++i) gColors[size_t(i)].store(DefaultSystemColor(i));
    set(0, p.color(QPalette::Button));                           // scroll bar
    set(2, p.color(QPalette::Active, QPalette::Highlight));      // active caption
    set(4, p.color(QPalette::Window));                           // menu
    set(5, p.color(QPalette::Base));                             // window
    set(7, p.color(QPalette::WindowText));                       // menu text
    set(8, p.color(QPalette::Text));                             // window text
    set(9, p.color(QPalette::Active, QPalette::HighlightedText));  // caption text
    set(10, p.color(QPalette::Window));                          // active border
    set(11, p.color(QPalette::Window));                          // inactive border
    set(12, p.color(QPalette::Mid));                             // application workspace
    set(13, p.color(QPalette::Active, QPalette::Highlight));      // highlight
    set(14, p.color(QPalette::Active, QPalette::HighlightedText));  // highlight text
    set(15, p.color(QPalette::Button));                          // button face
    set(16, p.color(QPalette::Dark));                            // button shadow
    set(17, p.color(QPalette::Disabled, QPalette::Text));        // grey text
    set(18, p.color(QPalette::ButtonText));                      // button text
    set(20, p.color(QPalette::Light));                           // button highlight
    set(21, p.color(QPalette::Shadow));                          // 3D dark shadow
    set(22, p.color(QPalette::Midlight));                        // 3D light
    set(23, p.color(QPalette::ToolTipText));                     // tooltip text
    set(24, p.color(QPalette::ToolTipBase));                     // tooltip background
    set(26, p.color(QPalette::Link));                            // hot-tracked item
    set(29, p.color(QPalette::Active, QPalette::Highlight));      // menu highlight
    set(30, p.color(QPalette::Window));                          // menu bar
    SetSystemColorFunction(PaletteSystemColor);
}
