/*
 * Runs a Downloader's transfers on one background thread through a libcurl multi handle. start
 * queues a task under _mutex and wakes the thread. run then starts up to the configured number of
 * transfers, drives them, and passes each finished one to finish, which checks it, makes it
 * durable and renames it into place. Results go to the main thread through postToOwner, guarded by
 * a shared alive flag. A process-wide set of storage paths stops two tasks from writing the same
 * file, and begin's failure path, finish and abandonAll each release the claim. _active is touched
 * only by the worker thread.
 */
#include "network/DownloaderWorker.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "base/CCConsole.h"
#include "base/MainThreadWork.h"
#include "network/CurlHandle.h"

namespace cocos2d {
namespace network {

namespace {

using Clock = std::chrono::steady_clock;
// Throttles progress reports to one per transfer per 100 ms. It is also the poll timeout, so
// progress is still posted when no data arrives.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
// Becomes the stall limit: below 1 byte/s for 10 s, the transfer is abandoned.
constexpr long kStallSeconds = 10;

std::mutex s_pathsMutex;
// Shared by every Downloader in the process and guarded by s_pathsMutex.
std::set<std::string> s_pathsInUse;

// Flushes the file to disk and closes it; false if any of it failed (disk full, I/O error).
bool closeDurably(FILE*& file)
{
    // fsync after fflush makes the bytes reach the disk before the rename publishes them.
    bool ok = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    // fclose runs first in this expression, so the file is closed even when the flush failed.
    ok = std::fclose(file) == 0 && ok;
    // Nulling the pointer keeps a later discard from closing the file twice.
    file = nullptr;
    return ok;
}

}  // namespace

// Holds one download's state. Its address is given to libcurl as WRITEDATA and PRIVATE, so it
// lives behind a unique_ptr in _active, where growth of the vector does not move it.
struct DownloaderWorker::Transfer {
    std::shared_ptr<const DownloadTask> task;
    std::string tempPath;
    FILE* file = nullptr;
    CurlHandle curl;
    int64_t received = 0;
    // Bytes already reported; the next report sends received minus this as its delta.
    int64_t reported = 0;
    Clock::time_point lastReport = Clock::now();
    bool writeFailed = false;
    bool tooLarge = false;
    int64_t maxBytes = 0;

    // Returning less than size*count makes libcurl fail the transfer with CURLE_WRITE_ERROR. The
    // limit is checked before writing. For example, with maxBytes 1000, received 900 and a
    // 200-byte chunk, the total would be 1100, so the transfer is flagged tooLarge and nothing is
    // written.
    static size_t write(char* data, size_t size, size_t count, void* self)
    {
        auto* transfer = static_cast<Transfer*>(self);
        if (transfer->maxBytes > 0 && transfer->received + static_cast<int64_t>(size * count) > transfer->maxBytes) {
            transfer->tooLarge = true;
            return 0;
        }
        const size_t written = std::fwrite(data, size, count, transfer->file);
        transfer->received += static_cast<int64_t>(written * size);
        // A short write means a file error, which finish reports as ERROR_FILE_OP_FAILED rather
        // than as a network failure.
        if (written != count) {
            transfer->writeFailed = true;
        }
        return written * size;
    }

    // Drops the partial file; the target, if one exists, is left as it was.
    void discard()
    {
        if (file != nullptr) {
            std::fclose(file);
            file = nullptr;
        }
        std::remove(tempPath.c_str());
    }
};

bool DownloaderWorker::claimStoragePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_pathsMutex);
    // insert reports false when the path is already present, which refuses the duplicate claim.
    return s_pathsInUse.insert(path).second;
}

void DownloaderWorker::releaseStoragePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_pathsMutex);
    s_pathsInUse.erase(path);
}

DownloaderWorker::DownloaderWorker(Downloader* owner, const DownloaderHints& hints)
    : _owner(owner), _hints(hints), _alive(std::make_shared<std::atomic<bool>>(true))
{
    // A limit of 0 is raised to 1, since with 0 waitForWork would never take a task.
    _hints.countOfMaxProcessingTasks = std::max<uint32_t>(1, _hints.countOfMaxProcessingTasks);
    CurlHandle::initialiseLibrary();
    _multi = curl_multi_init();
    // The thread starts last, after every member it reads has been set.
    _thread = std::thread(&DownloaderWorker::run, this);
}

DownloaderWorker::~DownloaderWorker()
{
    // Clearing the flag first turns reports already queued for the main thread into no-ops.
    _alive->store(false);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // Interrupts curl_multi_poll, so the loop sees _stopping without waiting out the poll.
    curl_multi_wakeup(_multi);
    // Joined before cleanup, because run's abandonAll still removes handles from _multi.
    _thread.join();
    curl_multi_cleanup(_multi);
}

void DownloaderWorker::start(std::shared_ptr<const DownloadTask> task)
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _pending.push_back(std::move(task));
    }
    _wake.notify_all();
    // Both wakeups are needed: the condition variable wakes an idle thread, and the multi wakeup
    // ends a poll.
    curl_multi_wakeup(_multi);
}

void DownloaderWorker::run()
{
    for (;;) {
        auto starting = waitForWork();
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stopping) {
                break;
            }
        }
        for (const auto& task : starting) {
            begin(task);
        }
        int running = 0;
        // Non-blocking: it advances every transfer as far as the data at hand allows.
        curl_multi_perform(_multi, &running);
        collectFinished();
        for (auto& transfer : _active) {
            reportProgress(*transfer, false);
        }
        if (!_active.empty()) {
            // Skipped when idle, since waitForWork blocks instead. Otherwise it returns on socket
            // activity, on a wakeup, or after 100 ms.
            curl_multi_poll(_multi, nullptr, 0, static_cast<int>(kProgressInterval.count()), nullptr);
        }
    }
    abandonAll();
}

// Sleeps while there is nothing to do, then takes as many queued tasks as there are free slots.
std::vector<std::shared_ptr<const DownloadTask>> DownloaderWorker::waitForWork()
{
    std::unique_lock<std::mutex> lock(_mutex);
    // With transfers active, this returns at once, so run keeps driving them.
    if (_active.empty()) {
        _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
    }
    std::vector<std::shared_ptr<const DownloadTask>> starting;
    // For example, with a limit of 6, 4 active and 5 pending, 2 are taken and 3 stay queued.
    while (!_stopping && !_pending.empty() && _active.size() + starting.size() < _hints.countOfMaxProcessingTasks) {
        starting.push_back(std::move(_pending.front()));
        _pending.pop_front();
    }
    return starting;
}

void DownloaderWorker::begin(const std::shared_ptr<const DownloadTask>& task)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->task = task;
    // For example, "a/b.png" with ".tmp" gives "a/b.png.tmp".
    transfer->tempPath = task->storagePath + _hints.tempFileNameSuffix;

    const std::filesystem::path folder = std::filesystem::path(task->storagePath).parent_path();
    std::error_code folderError;
    // A bare file name has an empty parent, so nothing is created. A folder that already exists is
    // not an error.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, folderError);
    }
    // A fresh temporary file every time: stale bytes of an earlier attempt must not be kept.
    transfer->file = folderError ? nullptr : std::fopen(transfer->tempPath.c_str(), "wb");
    if (transfer->file == nullptr) {
        const std::string reason = folderError ? folderError.message() : std::strerror(errno);
        // Released here because no transfer will ever reach finish to do it.
        releaseStoragePath(task->storagePath);
        postError(task, DownloadTask::ERROR_FILE_OP_FAILED, 0, "cannot write " + transfer->tempPath + ": " + reason);
        return;
    }

    CurlOptions options;
    options.url = task->requestURL;
    options.caFile = _hints.caFile;
    options.connectTimeoutSeconds = _hints.timeoutInSeconds;
    options.stallTimeoutSeconds = kStallSeconds;
    options.httpsOnly = _hints.httpsOnly;
    options.maxBodyBytes = _hints.maxFileSize;
    // Both checks use the same limit. Transfer::write also catches bodies whose length was absent
    // or misstated.
    transfer->maxBytes = _hints.maxFileSize;
    CURL* curl = transfer->curl.get();
    transfer->curl.configure(options);
    // A status of 400 or more fails the transfer with CURLE_HTTP_RETURNED_ERROR.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer.get());
    // Lets collectFinished map a finished easy handle back to its Transfer.
    curl_easy_setopt(curl, CURLOPT_PRIVATE, transfer.get());
    curl_multi_add_handle(_multi, curl);
    _active.push_back(std::move(transfer));
}

void DownloaderWorker::collectFinished()
{
    int remaining = 0;
    // Drains every queued message. Messages other than DONE are skipped.
    while (CURLMsg* message = curl_multi_info_read(_multi, &remaining)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        const CURLcode result = message->data.result;
        // The handle leaves the multi handle before its Transfer, and with it the CurlHandle, is
        // destroyed by the erase.
        curl_multi_remove_handle(_multi, message->easy_handle);
        finish(*transfer, result);
        _active.erase(std::find_if(_active.begin(), _active.end(),
                                   [transfer](const auto& active) { return active.get() == transfer; }));
    }
}

void DownloaderWorker::finish(Transfer& transfer, CURLcode result)
{
    int code = DownloadTask::ERROR_NO_ERROR;
    // Defaults to the libcurl result. Later branches replace it with a code that describes their
    // failure.
    int internalCode = result;
    std::string message;
    const long status = transfer.curl.responseCode();
    const curl_off_t expected = transfer.curl.contentLength();

    // The checks run in order: transport, status, length, durable close, then rename. The first
    // failure wins and skips the rest, so only a closed, verified file is renamed.
    if (result != CURLE_OK) {
        code = transfer.writeFailed ? DownloadTask::ERROR_FILE_OP_FAILED : DownloadTask::ERROR_IMPL_INTERNAL;
        // A body stopped by the write callback's own limit comes back as CURLE_WRITE_ERROR without
        // writeFailed. It is reported as ERROR_IMPL_INTERNAL with the size message.
        const bool tooLarge = transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED;
        message = tooLarge ? "the file is larger than " + std::to_string(_hints.maxFileSize) + " bytes"
                           : transfer.curl.errorMessage(result);
    } else if (status < 200 || status > 299) {
        code = DownloadTask::ERROR_IMPL_INTERNAL;
        internalCode = CURLE_HTTP_RETURNED_ERROR;
        message = "server answered with status " + std::to_string(status);
    } else if (expected >= 0 && transfer.received != expected) {
        code = DownloadTask::ERROR_IMPL_INTERNAL;
        internalCode = CURLE_PARTIAL_FILE;
        message =
            "body ended after " + std::to_string(transfer.received) + " of " + std::to_string(expected) + " bytes";
    } else if (!closeDurably(transfer.file)) {
        code = DownloadTask::ERROR_FILE_OP_FAILED;
        message = "cannot finish writing " + transfer.tempPath;
    } else if (std::rename(transfer.tempPath.c_str(), transfer.task->storagePath.c_str()) != 0) {
        code = DownloadTask::ERROR_FILE_OP_FAILED;
        message = "cannot rename " + transfer.tempPath + ": " + std::strerror(errno);
    }

    if (code != DownloadTask::ERROR_NO_ERROR) {
        // Only failures discard the temporary file. On success the file is already closed and
        // renamed.
        transfer.discard();
    }
    // On success a final report is forced, even when nothing changed. On failure the usual
    // throttle applies.
    reportProgress(transfer, code == DownloadTask::ERROR_NO_ERROR);
    // Released before the result is posted, so the callback can start a new download to the same
    // path.
    releaseStoragePath(transfer.task->storagePath);
    if (code == DownloadTask::ERROR_NO_ERROR) {
        postSuccess(transfer.task);
    } else {
        log("Downloader: %s failed: %s", transfer.task->requestURL.c_str(), message.c_str());
        postError(transfer.task, code, internalCode, message);
    }
}

void DownloaderWorker::reportProgress(Transfer& transfer, bool evenIfUnchanged)
{
    const auto now = Clock::now();
    const bool changed = transfer.received != transfer.reported;
    // For example, with received 5000, reported 3000 and 150 ms since the last report, a delta of
    // 2000 is posted.
    if (evenIfUnchanged || (changed && now - transfer.lastReport >= kProgressInterval)) {
        postProgress(transfer, transfer.received - transfer.reported);
        transfer.reported = transfer.received;
        transfer.lastReport = now;
    }
}

void DownloaderWorker::abandonAll()
{
    for (auto& transfer : _active) {
        // Removed from the multi handle before clear destroys the easy handle.
        curl_multi_remove_handle(_multi, transfer->curl.get());
        transfer->discard();
        releaseStoragePath(transfer->task->storagePath);
    }
    _active.clear();
    // Queued tasks that never started get no callback; only their claims are released.
    for (const auto& task : _pending) {
        releaseStoragePath(task->storagePath);
    }
    _pending.clear();
}

void DownloaderWorker::postProgress(const Transfer& transfer, int64_t delta)
{
    const int64_t total = transfer.received;
    // Read on the worker when the report is posted, so it stays -1 until the headers arrive.
    const int64_t expected = transfer.curl.contentLength();
    // The shared_ptr keeps the task alive until the main thread runs the report.
    postToOwner([task = transfer.task, delta, total, expected](Downloader& owner) {
        owner.reportProgress(*task, delta, total, expected);
    });
}

void DownloaderWorker::postError(const std::shared_ptr<const DownloadTask>& task, int code, int internalCode,
                                 const std::string& message)
{
    postToOwner([task, code, internalCode, message](Downloader& owner) {
        owner.reportError(*task, code, internalCode, message);
    });
}

void DownloaderWorker::postSuccess(const std::shared_ptr<const DownloadTask>& task)
{
    postToOwner([task](Downloader& owner) { owner.reportSuccess(*task); });
}

void DownloaderWorker::postToOwner(std::function<void(Downloader&)> report)
{
    Downloader* owner = _owner;
    auto alive = _alive;
    postToMainThread([owner, alive, report = std::move(report)] {
        // The flag is cleared when worker destruction begins, so reports queued before then never
        // reach the owner.
        if (alive->load()) {
            report(*owner);
        }
    });
}

}  // namespace network
}  // namespace cocos2d
