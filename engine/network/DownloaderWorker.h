#pragma once
// Internal to the network module: the thread that runs a Downloader's transfers.
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/CCDownloader.h"

namespace cocos2d {
namespace network {

class DownloaderWorker {
public:
    DownloaderWorker(Downloader* owner, const DownloaderHints& hints);
    // Abandons every transfer (their partial files are removed) and waits for the thread.
    ~DownloaderWorker();

    void start(std::shared_ptr<const DownloadTask> task);

    // Only one live task may write a given file; false when another one already does.
    static bool claimStoragePath(const std::string& path);
    static void releaseStoragePath(const std::string& path);

private:
    struct Transfer;

    void run();
    std::vector<std::shared_ptr<const DownloadTask>> waitForWork();
    void begin(const std::shared_ptr<const DownloadTask>& task);
    void collectFinished();
    void finish(Transfer& transfer, CURLcode result);
    void reportProgress(Transfer& transfer, bool evenIfUnchanged);
    void abandonAll();

    void postProgress(const Transfer& transfer, int64_t delta);
    void postError(const std::shared_ptr<const DownloadTask>& task, int code, int internalCode,
                   const std::string& message);
    void postSuccess(const std::shared_ptr<const DownloadTask>& task);
    // Runs `report` on the main thread, unless the downloader is gone by then.
    void postToOwner(std::function<void(Downloader&)> report);

    Downloader* _owner;
    DownloaderHints _hints;
    std::shared_ptr<std::atomic<bool>> _alive;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<const DownloadTask>> _pending;
    bool _stopping = false;

    CURLM* _multi;
    std::vector<std::unique_ptr<Transfer>> _active;
    std::thread _thread;
};

}  // namespace network
}  // namespace cocos2d
