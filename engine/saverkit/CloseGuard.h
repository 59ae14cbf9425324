// The close-while-busy guard of the playing windows. Work that a close must
// not cut short (a frame step, a transition step, a show handler that waits
// in a message box, a walk along the playlist) is marked with a TWork while
// it runs; nested work counts once. Whatever would free what that work uses
// (closing the window, freeing the engine, reloading the playlist) is handed
// to RunWhenIdle: it runs at once when no work is under way, else when the
// outermost work ends.
#pragma once

#include <functional>
#include <utility>
#include <vector>

class TCloseGuard {
public:
    class TWork {
    public:
        explicit TWork(TCloseGuard& guard) : FGuard(guard) { ++FGuard.FDepth; }
        ~TWork() {
            if (--FGuard.FDepth == 0) FGuard.RunPending();
        }
        TWork(const TWork&) = delete;
        TWork& operator=(const TWork&) = delete;

    private:
        TCloseGuard& FGuard;
    };

    bool Busy() const { return FDepth > 0; }

    // Runs step as work and gives its result (a transition's step).
    bool RunAsWork(const std::function<bool()>& step) {
        TWork work(*this);
        return step();
    }
    bool HasPending() const { return !FPending.empty(); }

    // Runs action now when no work is under way; otherwise once the
    // outermost work has ended, after the actions handed in before it.
    void RunWhenIdle(std::function<void()> action) {
        if (!action) return;
        if (!Busy()) {
            action();
            return;
        }
        FPending.push_back(std::move(action));
    }
    // Forgets the actions still waiting.
    void DropPending() { FPending.clear(); }

private:
    void RunPending() {
        // An action may start work of its own; what it hands in then waits
        // for that work.
        while (!Busy() && !FPending.empty()) {
            std::function<void()> next = std::move(FPending.front());
            FPending.erase(FPending.begin());
            next();
        }
    }

    int FDepth = 0;
    std::vector<std::function<void()>> FPending;
};
