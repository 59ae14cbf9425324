/*
 * Ends the process from a watcher thread when the deadline passes before a Disarm. Arm fixes the
 * deadline and starts the thread, which sleeps in short steps and checks the flags under FLock
 * between them.
 */
#include "ExitDeadline.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The watcher looks at the clock at least this often.
constexpr int64_t kWatchStepMs = 10;

}  // namespace

void EndProcessNow(int code) {
    // _Exit need not flush the C streams, so buffered output could be lost without this.
    std::fflush(nullptr);
    std::_Exit(code);
}

TExitDeadline::TExitDeadline(TTickSource clock, TSleep sleep, TEndProcess endProcess)
    : FClock(std::move(clock)), FSleep(std::move(sleep)), FEndProcess(std::move(endProcess)) {}

TExitDeadline::~TExitDeadline() {
    Disarm();
    // Joined outside the lock, since the watcher needs FLock to see that it was disarmed.
    if (FWatcher.joinable()) FWatcher.join();
}

void TExitDeadline::Arm(int64_t budgetMs, int code) {
    std::lock_guard<std::mutex> lock(FLock);
    if (FDisarmed) return;
    // Set before the FArmed test, so a second call still replaces the code.
    FCode = code;
    if (FArmed) return;
    FArmed = true;
    // A negative budget counts as 0, which makes the watcher act on its first look.
    const int64_t deadline = FClock() + std::max<int64_t>(budgetMs, 0);
    FWatcher = std::thread([this, deadline] { Watch(deadline); });
}

void TExitDeadline::Disarm() {
    std::lock_guard<std::mutex> lock(FLock);
    FDisarmed = true;
    FArmed = false;
}

bool TExitDeadline::Armed() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FArmed;
}

void TExitDeadline::Watch(int64_t deadline) {
    for (;;) {
        int64_t left;
        {
            std::lock_guard<std::mutex> lock(FLock);
            if (FDisarmed) return;
            left = deadline - FClock();
            if (left <= 0) {
                // Under the lock: a Disarm that comes later finds it done.
                FArmed = false;
                FEndProcess(FCode);
                return;
            }
        }
        // With 25 ms left and exact sleeps the steps are 10, 10 and 5; a Disarm is noticed after
        // the current step.
        FSleep(std::min(left, kWatchStepMs));
    }
}
