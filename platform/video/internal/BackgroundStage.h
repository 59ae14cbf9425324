// One job at a time on a thread of its own, so that the caller can prepare
// the next job meanwhile: the video writer converts frame n + 1 while frame
// n is encoded and written. The first job that throws stops the stage; its
// exception comes back from the next Post or Drain.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace video {

class TBackgroundStage {
public:
    explicit TBackgroundStage(std::function<void(int job)> work);
    // Waits for the running job (its error is dropped) and ends the thread.
    ~TBackgroundStage();
    TBackgroundStage(const TBackgroundStage&) = delete;
    TBackgroundStage& operator=(const TBackgroundStage&) = delete;

    // Waits for the running job, rethrows an error of any job, then starts job.
    void Post(int job);
    // Waits for the running job and rethrows an error of any job.
    void Drain();

private:
    void Run();

    std::function<void(int)> FWork;
    std::mutex FMutex;
    std::condition_variable FChanged;
    int FJob = -1;  // the job posted or running; -1 when idle
    bool FStop = false;
    std::exception_ptr FError;
    std::thread FThread;
};

}  // namespace video
