// The pictures of the creator's preview page, drawn by code: the
// display-settings dialog its mock shows, and the picture beside each of the
// page's three previews.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

// The size of the display-settings dialog picture, and where the screen of
// the monitor drawn in it lies (the screensaver's preview picture goes
// there). The OK and Cancel buttons lie under kDisplaySettingsOk and
// kDisplaySettingsCancel.
constexpr QSize kDisplaySettingsSize(398, 422);
constexpr QRect kDisplaySettingsScreen(123, 61, 152, 112);
constexpr QRect kDisplaySettingsOk(159, 393, 66, 19);
constexpr QRect kDisplaySettingsCancel(239, 393, 66, 19);

// A display-settings dialog on its screensaver tab: a monitor with a black
// screen, the screensaver's choice and start delay, the power settings and
// the OK, Cancel and Apply buttons, on the dialog colour RGB(239, 235, 222).
QImage DisplaySettingsPicture();

// The picture beside each preview of the page, size w x h on white.
enum class TPreviewPicture {
    DisplayProperties,    // the display-settings dialog with a landscape in its monitor
    ScreensaverSettings,  // a small settings window with thumbnails and buttons
    RunScreensaver,       // a monitor playing a landscape
};
QImage PreviewPagePicture(TPreviewPicture picture, const QSize& size);
