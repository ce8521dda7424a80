/*
 * Implements Downloader's side of a download. It checks the arguments, claims the target path, and
 * hands the task to the worker thread. The worker, as a friend, calls the report methods back on
 * the main thread, and each of them forwards to the user's current callback.
 */
#include "network/CCDownloader.h"

#include "network/DownloaderWorker.h"

NS_CC_BEGIN
namespace network {

Downloader::Downloader() : Downloader(DownloaderHints()) {}

Downloader::Downloader(const DownloaderHints& hints) : _worker(std::make_unique<DownloaderWorker>(this, hints)) {}

Downloader::~Downloader() = default;

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& srcUrl,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier)
{
    auto task = std::make_shared<DownloadTask>();
    task->requestURL = srcUrl;
    task->storagePath = storagePath;
    task->identifier = identifier;
    // On this path the caller gets null, while the error callback has already seen the task. No
    // path was claimed yet, so there is nothing to release.
    if (srcUrl.empty() || storagePath.empty()) {
        reportError(*task, DownloadTask::ERROR_INVALID_PARAMS, 0, "empty address or storage path");
        return nullptr;
    }
    // The claim set is process-wide, so a second live task for the same storagePath is refused
    // even when it comes from another Downloader.
    if (!DownloaderWorker::claimStoragePath(storagePath)) {
        reportError(*task, DownloadTask::ERROR_FILE_OP_FAILED, 0, "another download is writing " + storagePath);
        return nullptr;
    }
    // From here on, the worker releases the claim when the task ends, whatever the outcome.
    _worker->start(task);
    return task;
}

// Each report calls a copy of the callback, so that the callback may replace itself.
void Downloader::reportProgress(const DownloadTask& task, int64_t received, int64_t total, int64_t expected)
{
    const auto callback = onTaskProgress;
    if (callback) {
        callback(task, received, total, expected);
    }
}

void Downloader::reportSuccess(const DownloadTask& task)
{
    const auto callback = onFileTaskSuccess;
    if (callback) {
        callback(task);
    }
}

void Downloader::reportError(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& message)
{
    const auto callback = onTaskError;
    if (callback) {
        callback(task, errorCode, errorCodeInternal, message);
    }
}

}  // namespace network
NS_CC_END
