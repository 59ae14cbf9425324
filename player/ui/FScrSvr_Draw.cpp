// The player window's drawing: the frame placed on the screen (centred with
// black around, or over the whole screen), the help text written into the
// engine's output, and the present step. The frame widget paints the
// engine's output from its own memory; what the window shows is also the
// old picture of the next transition.
#include "FScrSvr.h"

#include "ProjectFit.h"
#include "uAnimEngine.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

std::vector<std::string> TfmScrSvr::HelpLines(int mode) {
    std::vector<std::string> lines = {
        "Available commands",
        std::string(size_t(kHelpLineLength), '-'),
        "'+'       : Increase speed of current picture",
        "'-'       : Decrease speed of current picture",
        "'S'       : Save speed setting permanently",
        "'M'       : Mute/Unmute sound",
        "'C'       : Mute/Unmute music",
    };
    if (TScrSvrMode::ForTag(mode).Playlist) {
        lines.push_back("'N'       : Skip music");
        lines.push_back("Space Bar : Skip to the next picture");
    }
    lines.push_back("F1        : Close this help");
    for (std::string& line : lines) line.resize(size_t(kHelpLineLength), ' ');
    return lines;
}

void TfmScrSvr::DrawHelp(TBitmap32& target, int mode) {
    if (target.Empty()) return;
    // A QImage over the bitmap's own pixels: the text lands in the frame.
    QImage image(reinterpret_cast<uchar*>(target.Bits()), target.Width(), target.Height(), target.Width() * 4,
                 QImage::Format_RGB32);
    QPainter painter(&image);
    QFont font("Courier New", 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    painter.setFont(font);
    const QFontMetrics metrics(font, &image);
    const QColor navy(0, 0, 0x80), yellow(0xFF, 0xFF, 0);
    painter.setPen(yellow);
    const std::vector<std::string> lines = HelpLines(mode);
    // Backgrounds first, one 15-pixel row per line, then the text, so that
    // no line's background cuts into the line above when the font is taller.
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString text = QString::fromLatin1(lines[i].c_str());
        painter.fillRect(QRect(0, 15 * int(i), metrics.horizontalAdvance(text), 15), navy);
    }
    for (size_t i = 0; i < lines.size(); ++i)
        painter.drawText(0, 15 * int(i) + metrics.ascent(), QString::fromLatin1(lines[i].c_str()));
}

TBitmap32* TfmScrSvr::EngineOutput() { return FEngine ? &FEngine->GetOutput() : nullptr; }

void TfmScrSvr::DrawFrame() {
    const TFramePlace place = FramePlace(ScreenSize(), FDisplay, FStretch, FProportional);
    TBitmap32* output = EngineOutput();
    if (!output) return;
    if (FUnit.HelpShown && FMode.Commands) {
        // The help text over the frame: the whole window is painted again.
        DrawHelp(*output, FMode.Tag);
        ShowFrame(place.X, place.Y, *output);
    } else {
        // Only what the engine changed (the water of a project without
        // weather) is painted again; a new frame or place paints it all.
        FScreen.ShowFrame(place.X, place.Y, *output, ScreenSize(), FEngine->ChangedRect());
    }
    // Pacing: the frame loop starts the next frame 32 ms after this one's
    // start at the earliest.
}

void TfmScrSvr::ShowFrame(int x, int y, const TBitmap32& bitmap) { FScreen.ShowFrame(x, y, bitmap, ScreenSize()); }

// Shown at once: each transition step is timed with its presentation.
void TfmScrSvr::ShowGraphic(int x, int y, const TBitmap32& bitmap) { FScreen.ShowGraphic(x, y, bitmap); }
