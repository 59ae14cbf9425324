// A small set of persistent worker threads that run the parts of one job
// side by side. The caller takes part in the job itself and gets control
// back only when every part has finished, so to the caller a job is one
// ordinary synchronous call. Nothing is allocated per job.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class TWorkerPool {
public:
    // participants: the caller plus participants - 1 worker threads (at least
    // the caller alone).
    explicit TWorkerPool(int participants);
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;

    int Participants() const { return int(FThreads.size()) + 1; }

    // Calls task(i) once for every i in 0 .. count-1, spread over the caller
    // and the workers, in no fixed order; returns when all calls are done.
    // The task must not throw.
    template <class F>
    void Run(int count, F& task) {
        RunRaw(count, [](void* ctx, int i) { (*static_cast<F*>(ctx))(i); }, &task, nullptr, nullptr, Participants());
    }
    // The same, with first() run on the caller's thread while the workers
    // already start on the parts (before any part when there are no workers),
    // and with at most participants threads (the caller among them) taking
    // part: the other workers are not woken.
    template <class F, class G>
    void Run(int count, F& task, G& first, int participants) {
        RunRaw(count, [](void* ctx, int i) { (*static_cast<F*>(ctx))(i); }, &task,
               [](void* ctx) { (*static_cast<G*>(ctx))(); }, &first, participants);
    }

    // Wakes the workers ahead of a job that the caller is about to run:
    // they wait for it on their processors for a short while (a sleeping
    // thread can take long to be woken, milliseconds on some virtual
    // machines).
    void Prepare();

    // A participant count that suits this machine: its hardware threads,
    // at most limit.
    static int DefaultParticipants(int limit = 16);

private:
    using TTaskFn = void (*)(void*, int);
    using TFirstFn = void (*)(void*);

    void RunRaw(int count, TTaskFn fn, void* ctx, TFirstFn first, void* firstCtx, int participants);
    void WorkerLoop();
    // Spins until a job after generation seen is posted, or for a while.
    void AwaitJob(uint32_t seen);
    // Claims and runs parts of job generation gen until none is left.
    void Drain(uint32_t gen, int count, TTaskFn fn, void* ctx);

    std::vector<std::thread> FThreads;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FQuit = false;
    uint32_t FGeneration = 0;
    uint32_t FPrepared = 0;  // calls of Prepare
    uint32_t FSpread = 0;    // the calls of Prepare passed on to all workers
    int FCount = 0;
    int FSeats = 0;  // workers that may still join the job posted last
    TTaskFn FFn = nullptr;
    void* FCtx = nullptr;
    // Job generation in the high 32 bits, next unclaimed part in the low 32:
    // a worker that wakes late can never claim a part of a later job.
    std::atomic<uint64_t> FTicket{0};
    std::atomic<int> FDone{0};
};
