#include "TWorkerPool.h"

#include <algorithm>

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
    uint32_t seen = 0;
    for (;;) {
        uint32_t gen;
        int count;
        TTaskFn fn;
        void* ctx;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            FWake.wait(lock, [&] { return FQuit || FGeneration != seen; });
            if (FQuit) return;
            seen = gen = FGeneration;
            count = FCount;
            fn = FFn;
            ctx = FCtx;
        }
        Drain(gen, count, fn, ctx);
    }
}

void TWorkerPool::RunRaw(int count, TTaskFn fn, void* ctx, TFirstFn first, void* firstCtx) {
    if (count <= 0) {
        if (first) first(firstCtx);
        return;
    }
    if (FThreads.empty() || count == 1) {
        if (first) first(firstCtx);
        for (int i = 0; i < count; ++i) fn(ctx, i);
        return;
    }
    uint32_t gen;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        gen = ++FGeneration;
        FCount = count;
        FFn = fn;
        FCtx = ctx;
        FDone.store(0, std::memory_order_relaxed);
        FTicket.store(uint64_t(gen) << 32, std::memory_order_release);
    }
    FWake.notify_all();
    if (first) first(firstCtx);
    Drain(gen, count, fn, ctx);
    // Every part has been claimed; wait for the ones still running elsewhere.
    int done = FDone.load(std::memory_order_acquire);
    for (int spin = 0; done < count && spin < 2000; ++spin) done = FDone.load(std::memory_order_acquire);
    while (done < count) {
        FDone.wait(done, std::memory_order_acquire);
        done = FDone.load(std::memory_order_acquire);
    }
}
