#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN
namespace network {

class DownloaderWorker;

// One download, as handed back by Downloader::createDownloadFileTask.
class DownloadTask final {
public:
    static constexpr int ERROR_NO_ERROR = 0;
    static constexpr int ERROR_INVALID_PARAMS = -1;
    static constexpr int ERROR_FILE_OP_FAILED = -2;
    static constexpr int ERROR_IMPL_INTERNAL = -3;

    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

struct DownloaderHints {
    uint32_t countOfMaxProcessingTasks = 6;
    uint32_t timeoutInSeconds = 45;           // to connect; a stalled transfer gives up after 10 s
    std::string tempFileNameSuffix = ".tmp";  // the partial file lives beside the target
    std::string caFile;                       // certificate authorities to trust; empty: the system's
    bool httpsOnly = false;                   // refuse http addresses and redirects to them
    int64_t maxFileSize = 0;                  // 0: no limit; a longer body fails the task
};

// Downloads files on a worker thread and reports on the main thread, through the scheduler.
// A file is written to "<storagePath><suffix>" and renamed over storagePath only once the whole
// body has arrived and checked out, so a failed download never spoils a good file.
// The callbacks may be replaced at any time, also from inside a callback.
class Downloader final {
public:
    Downloader();
    explicit Downloader(const DownloaderHints& hints);
    // Abandons the transfers in flight; none of their callbacks run afterwards.
    ~Downloader();

    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    std::function<void(const DownloadTask& task)> onFileTaskSuccess;

    // bytesReceived: since the previous report; totalBytesExpected: -1 while unknown.
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;

    // errorCode: one of DownloadTask's ERROR_ values; errorCodeInternal: the transfer library's code.
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr)>
        onTaskError;

    // An empty address or path fails at once: onTaskError runs before this returns null.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& srcUrl,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

private:
    friend class DownloaderWorker;

    void reportProgress(const DownloadTask& task, int64_t received, int64_t total, int64_t expected);
    void reportSuccess(const DownloadTask& task);
    void reportError(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& message);

    std::unique_ptr<DownloaderWorker> _worker;
};

}  // namespace network
NS_CC_END
