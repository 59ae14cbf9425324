#include "TWorkerPool.h"

#include <algorithm>
#include <chrono>

TWorkerPool::TWorkerPool(int participants) {
    const int workers = std::max(0, participants - 1);
    FThreads.reserve(size_t(workers));
    for (int i = 0; i < workers; ++i) FThreads.emplace_back([this] { WorkerLoop(); });
}

TWorkerPool::~TWorkerPool() {
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FQuit = true;
    }
    FWake.notify_all();
    for (auto& t : FThreads) t.join();
}

namespace {

// A hint to the processor that this thread is waiting on memory another
// one writes.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

int TWorkerPool::DefaultParticipants(int limit) {
    const int hw = int(std::thread::hardware_concurrency());
    return std::clamp(hw, 1, std::max(1, limit));
}

void TWorkerPool::Drain(uint32_t gen, int count, TTaskFn fn, void* ctx) {
    uint64_t ticket = FTicket.load(std::memory_order_acquire);
    for (;;) {
        if (uint32_t(ticket >> 32) != gen) return;
        const int index = int(uint32_t(ticket));
        if (index >= count) return;
        if (!FTicket.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel)) continue;
        fn(ctx, index);
        if (FDone.fetch_add(1, std::memory_order_acq_rel) + 1 == count) FDone.notify_all();
        ticket = FTicket.load(std::memory_order_acquire);
    }
}

void TWorkerPool::WorkerLoop() {
    uint32_t seen = 0, prepared = 0;
    for (;;) {
        uint32_t gen;
        int count;
        TTaskFn fn;
        void* ctx;
        bool spread;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            // A job is joined only while it has a seat left: the others go on
            // sleeping.
            FWake.wait(lock, [&] { return FQuit || (FGeneration != seen && FSeats > 0) || FPrepared != prepared; });
            if (FQuit) return;
            // Prepare wakes one worker, the first one up all the others:
            // waking a thread can take the waker a good many microseconds.
            spread = FSpread != FPrepared;
            FSpread = FPrepared;
            prepared = FPrepared;
            // A job whose seats are taken is over for this worker.
            if (FGeneration != seen && FSeats == 0) seen = FGeneration;
            if (FGeneration == seen) {  // woken ahead of a job
                lock.unlock();
                if (spread) FWake.notify_all();
                AwaitJob(seen);
                continue;
            }
            seen = gen = FGeneration;
            --FSeats;
            count = FCount;
            fn = FFn;
            ctx = FCtx;
        }
        if (spread) FWake.notify_all();
        Drain(gen, count, fn, ctx);
    }
}

void TWorkerPool::AwaitJob(uint32_t seen) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
    for (int spin = 1; uint32_t(FTicket.load(std::memory_order_acquire) >> 32) == seen; ++spin) {
        CpuRelax();
        if (spin % 256 == 0 && std::chrono::steady_clock::now() > until) return;
    }
}

void TWorkerPool::Prepare() {
    if (FThreads.empty()) return;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        ++FPrepared;
    }
    FWake.notify_one();
}

void TWorkerPool::RunRaw(int count, TTaskFn fn, void* ctx, TFirstFn first, void* firstCtx, int participants) {
    if (count <= 0) {
        if (first) first(firstCtx);
        return;
    }
    // Workers beyond the parts would find nothing to do.
    const int seats = std::clamp(std::min(participants, count) - 1, 0, int(FThreads.size()));
    if (seats == 0) {
        if (first) first(firstCtx);
        for (int i = 0; i < count; ++i) fn(ctx, i);
        return;
    }
    uint32_t gen;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        gen = ++FGeneration;
        FCount = count;
        FSeats = seats;
        FFn = fn;
        FCtx = ctx;
        FDone.store(0, std::memory_order_relaxed);
        FTicket.store(uint64_t(gen) << 32, std::memory_order_release);
    }
    // All at once: a short job would be over before a second round of
    // wake-ups. Only as many as there are seats: a worker woken for nothing
    // costs a switch to it and back.
    if (seats == int(FThreads.size()))
        FWake.notify_all();
    else
        for (int i = 0; i < seats; ++i) FWake.notify_one();
    if (first) first(firstCtx);
    Drain(gen, count, fn, ctx);
    // Every part has been claimed; wait for the ones still running elsewhere.
    // Parts are short: the caller stays on its processor meanwhile, for a
    // thread that sleeps can take long to be woken (milliseconds, on some
    // virtual machines). Only a part that takes unusually long lets it sleep.
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
    int done = FDone.load(std::memory_order_acquire);
    for (int spin = 1; done < count; ++spin) {
        CpuRelax();
        if (spin % 256 == 0 && std::chrono::steady_clock::now() > spinUntil) break;
        done = FDone.load(std::memory_order_acquire);
    }
    while (done < count) {
        FDone.wait(done, std::memory_order_acquire);
        done = FDone.load(std::memory_order_acquire);
    }
}
