// The widget side of designed windows: a form text read and built into a
// live window of controls (TFormBuilder and every control's properties),
// its frame, visibility and alignment applied, and a small window drawn.
// Whatever the text, building raises only the reader's errors, and no
// window or picture exceeds what a screen can show.
#include "ComponentFromText.h"
#include "Errors.h"
#include "FormPicture.h"
#include "FormReader.h"
#include "FuzzCommon.h"
#include "FuzzQt.h"
#include "ScreenGraphics.h"

#include <QImage>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    FuzzQtApplication();
    static const bool colours = [] {
        InstallSystemColors();
        return true;
    }();
    (void)colours;
    std::unique_ptr<TfmOVCOnfigWindow> window;
    try {
        window = ComponentFromText(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const EOrvaneError&) {
        return 0;
    }
    const QSize client = window->DesignedClientSize;
    if (int64_t(client.width()) * client.height() > kMaxDesignedWindowPixels) std::abort();
    window->ApplyFrameOptions(true);
    window->ApplyTagVisibility();
    window->Realign();
    // Small windows are drawn, every control's painting with them.
    if (client.width() > 0 && client.height() > 0 && client.width() <= 256 && client.height() <= 256) {
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        (void)window->grab().toImage();
        window->hide();
    }
    return 0;
}
