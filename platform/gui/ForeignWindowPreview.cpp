/*
 * Draws a picture into another program's X11 window over a display connection opened just for the
 * call. It polls until the window is viewable, scales the picture to the window's size and sends
 * it as one image. Failures reported by the X server reach the code through gXError, set by a
 * temporary error handler.
 */
#include "ForeignWindowPreview.h"

#include "Tick.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// X errors (a window id that is gone, say) must not end the program.
bool gXError = false;
// Xlib's default handler would exit the process; this one only leaves a mark to be tested after
// the request.
int RecordXError(Display*, XErrorEvent*) {
    gXError = true;
    return 0;
}

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

}  // namespace

bool ParseWindowId(const char* text, uint64_t& id) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    // Base 0 takes the base from the prefix: "1234" is decimal, "0x1F" is 31 and "010" is 8.
    const unsigned long long v = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0') return false;
    id = v;
    return true;
}

bool DrawIntoForeignWindow(uint64_t windowId, const TBitmap32& picture, int timeoutMs,
                           const std::function<bool()>& stop) {
    if (!std::getenv("DISPLAY") || windowId == 0) return false;
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) return false;
    Display* d = display.get();
    // The handler is process-wide, so every path from here on must reach the restoring call at the
    // end.
    auto* oldHandler = XSetErrorHandler(RecordXError);
    gXError = false;
    const Window w = Window(windowId);

    XWindowAttributes attr{};
    const int64_t deadline = GetTickCount64() + timeoutMs;
    bool visible = false;
    while (true) {
        if (!XGetWindowAttributes(d, w, &attr) || gXError) break;
        if (attr.map_state == IsViewable) {
            visible = true;
            break;
        }
        // Tested after the window, so even a timeout of 0 looks once.
        if (GetTickCount64() >= deadline || (stop && stop())) break;
        SleepMs(20);
    }
    bool drawn = false;
    // The frame's pixels are sent unconverted, so the window must use 32-bit pixels with red and
    // blue in the same places.
    if (visible && attr.width > 0 && attr.height > 0 && (attr.depth == 24 || attr.depth == 32) &&
        attr.visual->red_mask == 0xFF0000 && attr.visual->blue_mask == 0xFF) {
        TBitmap32 frame(attr.width, attr.height);
        if (!picture.Empty()) picture.StretchSmoothTo(frame, frame.BoundsRect());
        XImage* image = XCreateImage(d, attr.visual, unsigned(attr.depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(frame.Bits()), unsigned(attr.width),
                                     unsigned(attr.height), 32, attr.width * 4);
        if (image) {
            GC gc = XCreateGC(d, w, 0, nullptr);
            XPutImage(d, w, gc, image, 0, 0, 0, 0, unsigned(attr.width), unsigned(attr.height));
            // Waits until the server has handled the requests, so that an error is recorded before
            // gXError is read.
            XSync(d, False);
            XFreeGC(d, gc);
            // XDestroyImage would otherwise free this memory as well.
            image->data = nullptr;  // the pixels belong to frame
            XDestroyImage(image);
            drawn = !gXError;
        }
    }
    XSetErrorHandler(oldHandler);
    return drawn;
}
