/*
 * Runs posted jobs on one worker thread that post starts lazily. The thread and the caller share
 * jobs_, busy_ and stopping_ under mutex_, and changed_ is notified after every change.
 */
#include "common/BackgroundWorker.h"

BackgroundWorker::~BackgroundWorker()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // stopping_ is set and the queue is cleared under the lock, so run returns without taking
        // another job.
        stopping_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundWorker::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
    }
    changed_.notify_all();
}

void BackgroundWorker::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ is needed because a job that has been popped and is still running leaves the queue
    // empty.
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BackgroundWorker::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The lock is released while the job runs so that post can queue more work in the
        // meantime.
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}
