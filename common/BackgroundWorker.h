#pragma once
// One thread that runs jobs one after another, in the order they were handed in, so that work which
// may take long (a child process, a slow disk) never holds up the main loop. The thread starts with
// the first job. Jobs must not touch the engine: they hand their results back through state of
// their own, which the main thread reads between frames.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class BackgroundWorker {
public:
    BackgroundWorker() = default;
    // Jobs not yet started are dropped; a job that is running is finished first.
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void post(std::function<void()> job);
    // Blocks until every job handed in so far has run: for the tests, never for the main loop.
    void waitUntilIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
