// How a playing window closes: input asks for a close, which the event loop
// carries out later (never inside the handler that asked, once however often
// it was asked meanwhile); a close that arrives while work is under way
// (TCloseGuard) waits for that work to end and is asked for again then, so
// nothing is freed under running code.
#pragma once

#include "CloseGuard.h"

#include <functional>
#include <utility>

class TDeferredClose {
public:
    // post: queues a call for the event loop (dropped when the window has
    // gone); close: starts the window's close.
    using TPost = std::function<void(std::function<void()>)>;

    TDeferredClose(TCloseGuard& guard, TPost post, std::function<void()> close)
        : FGuard(guard), FPost(std::move(post)), FClose(std::move(close)) {}

    void Request() {
        if (FQueued) return;
        FQueued = true;
        FPost([this] {
            FQueued = false;
            FClose();
        });
    }

    // For the window's close handler: true when the close may go ahead now;
    // false when work is under way (the close is asked for again when it
    // has ended).
    bool MayCloseNow() {
        if (!FGuard.Busy()) return true;
        if (!FGuard.HasPending()) FGuard.RunWhenIdle([this] { Request(); });
        return false;
    }

private:
    TCloseGuard& FGuard;
    TPost FPost;
    std::function<void()> FClose;
    bool FQueued = false;
};
