// The "/P id" still preview: draws a picture stretched over a window that
// another program owns, given its native (X11) window id. Waits at most
// timeoutMs for the window to become visible, and no longer once stop (when
// given) answers true. Returns false where there is no X11 display, the id
// is no window, or the wait times out or is stopped.
#pragma once

#include "TBitmap32.h"

#include <cstdint>
#include <functional>

bool DrawIntoForeignWindow(uint64_t windowId, const TBitmap32& picture, int timeoutMs = 5000,
                           const std::function<bool()>& stop = {});

// Parses the window id argument ("/P 1234" or "0x4a0000b"); false when it is
// not a number.
bool ParseWindowId(const char* text, uint64_t& id);
