/*
 * FJob is the whole handshake between the caller and the thread: Post sets it from -1 to a job
 * number, Run sets it back after the work, and both sides wait on FChanged. FMutex guards it but
 * is released while FWork runs.
 */
#include "BackgroundStage.h"

namespace video {

TBackgroundStage::TBackgroundStage(std::function<void(int job)> work) : FWork(std::move(work)) {
    FThread = std::thread([this] { Run(); });
}

TBackgroundStage::~TBackgroundStage() {
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return FJob < 0; });
        FStop = true;
    }
    FChanged.notify_all();
    FThread.join();
}

void TBackgroundStage::Post(int job) {
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return FJob < 0; });
        if (FError) std::rethrow_exception(FError);
        // A job number must be 0 or more, since a negative one reads as idle.
        FJob = job;
    }
    FChanged.notify_all();
}

void TBackgroundStage::Drain() {
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [this] { return FJob < 0; });
    if (FError) std::rethrow_exception(FError);
}

void TBackgroundStage::Run() {
    std::unique_lock lock(FMutex);
    for (;;) {
        FChanged.wait(lock, [this] { return FStop || FJob >= 0; });
        if (FJob < 0) return;  // stopped while idle
        const int job = FJob;
        lock.unlock();
        std::exception_ptr error;
        try {
            FWork(job);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !FError) FError = error;
        // Set under the same lock as FError, so whoever sees the stage idle also sees the error.
        FJob = -1;
        FChanged.notify_all();
    }
}

}  // namespace video
