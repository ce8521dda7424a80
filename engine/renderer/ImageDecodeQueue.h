#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class Image;

// Decodes image files on one worker thread, oldest request first, so that reading a large PNG
// again costs the main thread only the upload. Each request is a ticket: the main thread may
// cancel it at any time (the worker then skips it, or its result is dropped unseen), and collects
// the finished ones with deliverFinished(), which runs their callbacks on the calling thread.
// The worker starts with the first request and is joined when the queue is destroyed: a decode
// in progress is finished first, queued ones are dropped.
class ImageDecodeQueue {
public:
    // Receives the decoded image, or null when the file could not be read or decoded.
    using Callback = std::function<void(Image*)>;

    class Ticket {
    public:
        Ticket(std::string fullPath, Callback onFinished);
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

        const std::string& getPath() const { return _path; }
        // Whoever asked no longer wants the result: its callback will not run.
        void cancel() { _cancelled.store(true); }
        bool isCancelled() const { return _cancelled.load(); }
        // True once the worker is done with it, whether or not the file could be decoded.
        bool isFinished() const { return _finished.load(std::memory_order_acquire); }
        // The decoded picture once finished; null when the file could not be read or decoded.
        Image* getImage() const { return isFinished() ? _image : nullptr; }

    private:
        friend class ImageDecodeQueue;
        const std::string _path;
        Callback _onFinished;  // touched by the requesting thread only
        std::atomic<bool> _cancelled{false};
        std::atomic<bool> _finished{false};
        Image* _image = nullptr;  // written by the worker before _finished is set
    };

    ImageDecodeQueue() = default;
    ~ImageDecodeQueue();
    ImageDecodeQueue(const ImageDecodeQueue&) = delete;
    ImageDecodeQueue& operator=(const ImageDecodeQueue&) = delete;

    // Queues the file (a full path) for decoding; `onFinished` later receives the image, or null
    // when the file cannot be read, unless the ticket was cancelled first.
    std::shared_ptr<Ticket> enqueue(const std::string& fullPath, Callback onFinished);
    // Runs the callbacks of finished tickets, oldest first: every failed one, and at most
    // `maxDecoded` that carry an image (each of those is an upload for a texture, so a frame
    // takes few). Cancelled tickets are dropped. Returns how many tickets it took.
    size_t deliverFinished(size_t maxDecoded);
    // Tickets queued, being decoded, or finished and not yet delivered.
    size_t getOutstandingCount() const;

private:
    void run();
    static Image* decodeFile(const std::string& fullPath);

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Ticket>> _queued;
    std::deque<std::shared_ptr<Ticket>> _finished;
    bool _decoding = false;
    bool _quit = false;
    std::thread _worker;
};

NS_CC_END
