// Shared pieces of the creator's display tests: picture and project files
// of one colour, pixels of a widget as drawn, colours compared with a
// tolerance (JPEG is lossy).
#pragma once

#include "../gui/GuiTestKit.h"
#include "Jpeg.h"
#include "PictureLoader.h"
#include "ScreenGraphics.h"
#include "TestSupport.h"
#include "uOVProject.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <string>

// The first member of a fixture that holds widgets: the application object
// and the system colours from its palette.
struct TCreatorApplication {
    TCreatorApplication() {
        EnsureApplication();
        InstallSystemColors();
    }
};

inline TBitmap32 SolidBitmap(int w, int h, TColor32 c) {
    TBitmap32 b(w, h);
    b.Clear(c);
    return b;
}

inline void WriteBmp(const std::string& path, int w, int h, TColor32 c) { SaveBmpFile(SolidBitmap(w, h, c), path); }

inline void WriteJpeg(const std::string& path, int w, int h, TColor32 c) {
    const std::vector<uint8_t> bytes = EncodeJpeg(SolidBitmap(w, h, c), 95);
    WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

// A water project whose picture is one colour.
inline void WriteProject(const std::string& path, int w, int h, TColor32 c, const std::string& title) {
    TProject p;
    p.Picture = SolidBitmap(w, h, c);
    p.Mask.SetSize(w, h);
    p.Title = title;
    p.SaveToFile(path);
}

inline QColor Rgb(TColor32 c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Each channel within tolerance.
inline bool Near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

inline ::testing::AssertionResult ColorNear(const QColor& actual, const QColor& expected, int tolerance = 3) {
    if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << actual.name().toStdString() << ", expected "
                                         << expected.name().toStdString();
}

// The widget as drawn now.
inline QImage Drawn(QWidget& widget) { return widget.grab().toImage(); }
