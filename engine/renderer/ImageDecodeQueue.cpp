#include "renderer/ImageDecodeQueue.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/CCImage.h"

NS_CC_BEGIN

ImageDecodeQueue::Ticket::Ticket(std::string fullPath, Callback onFinished)
    : _path(std::move(fullPath)), _onFinished(std::move(onFinished))
{}

ImageDecodeQueue::Ticket::~Ticket()
{
    if (_image != nullptr) _image->release();
}

ImageDecodeQueue::~ImageDecodeQueue()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
        // Whoever still waits on these learns from the cancellation that nothing will come.
        for (auto& ticket : _queued) ticket->cancel();
        for (auto& ticket : _finished) ticket->cancel();
        _queued.clear();
        _finished.clear();
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

std::shared_ptr<ImageDecodeQueue::Ticket> ImageDecodeQueue::enqueue(const std::string& fullPath, Callback onFinished)
{
    auto ticket = std::make_shared<Ticket>(fullPath, std::move(onFinished));
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queued.push_back(ticket);
        if (!_worker.joinable()) _worker = std::thread(&ImageDecodeQueue::run, this);
    }
    _wake.notify_one();
    return ticket;
}

size_t ImageDecodeQueue::deliverFinished(size_t maxDecoded)
{
    // Taken out under the lock, called back outside it: a callback may queue the next request.
    std::vector<std::shared_ptr<Ticket>> taken;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        size_t decoded = 0;
        for (auto it = _finished.begin(); it != _finished.end();) {
            const bool carriesImage = !(*it)->isCancelled() && (*it)->_image != nullptr;
            if (carriesImage && decoded == maxDecoded) {
                ++it;
                continue;
            }
            if (carriesImage) ++decoded;
            taken.push_back(std::move(*it));
            it = _finished.erase(it);
        }
    }
    for (auto& ticket : taken) {
        // An earlier callback of this delivery may have cancelled it.
        if (ticket->isCancelled() || !ticket->_onFinished) continue;
        auto onFinished = std::move(ticket->_onFinished);
        ticket->_onFinished = nullptr;
        onFinished(ticket->_image);
    }
    return taken.size();
}

size_t ImageDecodeQueue::getOutstandingCount() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _queued.size() + _finished.size() + (_decoding ? 1 : 0);
}

Image* ImageDecodeQueue::decodeFile(const std::string& fullPath)
{
    // Read directly rather than through FileUtils: the path is already resolved, and the
    // worker should share nothing with the main thread that it does not need.
    std::ifstream file(fullPath, std::ios::binary);
    if (!file.is_open()) return nullptr;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto* image = new Image();
    if (bytes.empty() || !image->initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size()))) {
        image->release();
        return nullptr;
    }
    return image;
}

void ImageDecodeQueue::run()
{
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _quit || !_queued.empty(); });
        if (_quit) return;
        std::shared_ptr<Ticket> ticket = std::move(_queued.front());
        _queued.pop_front();
        if (ticket->isCancelled()) continue;
        _decoding = true;
        lock.unlock();
        ticket->_image = decodeFile(ticket->_path);
        lock.lock();
        // Marked finished only once it can also be found among the finished ones.
        ticket->_finished.store(true, std::memory_order_release);
        _decoding = false;
        if (_quit) {
            ticket->cancel();
        } else {
            _finished.push_back(std::move(ticket));
        }
    }
}

NS_CC_END
