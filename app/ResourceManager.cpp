/*
 * Unpacks the bundled resource archive into "compressable/" in the writable folder on a worker
 * thread, guided by the list file and the version kept in UserDefault. uncompress gathers paths
 * and the stored version on the calling thread into a Job. The worker then reads the list, picks
 * the entries to unpack, writes each through a StagedFile and reports progress and the outcome.
 * Every report reaches the delegate on the engine thread through the scheduler, guarded by the
 * shared `alive` flag that the destructor clears. A changed version empties the folder first, the
 * new one is stored only after a whole run, and stop and the destructor join the worker.
 */
#include "app/ResourceManager.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include <unzip.h>

#include "app/ResourceList.h"
#include "app/StagedFile.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCUserDefault.h"
#include "common/Localization.h"
#include "common/PlatformServices.h"
#include "common/SoundHelper.h"
#include "platform/CCFileUtils.h"

namespace fs = std::filesystem;

const char* const ResourceManager::kListFile = "compressable/compressed.txt";
const char* const ResourceManager::kArchiveFile = "compressable/compressed.zip";
const char* const ResourceManager::kVersionKey = "compressed_data_version";

namespace {

const size_t kCopyBufferSize = 8192;
const char* const kTargetFolderName = "compressable/";

// A function-local static that tests may replace; while it is empty startThread makes a plain
// std::thread.
ResourceManager::ThreadStarter& threadStarter()
{
    static ResourceManager::ThreadStarter starter;
    return starter;
}

// Returns null when no thread could be made, for allocation failure (nothrow new) or a refused
// start (system_error); uncompress then reports an IO failure.
std::thread* startThread(std::function<void()> run)
{
    if (threadStarter()) return threadStarter()(std::move(run));
    // A thread the system refuses to start is reported as a failed run, never thrown further.
    try {
        return new (std::nothrow) std::thread(std::move(run));
    } catch (const std::system_error& error) {
        cocos2d::log("ResourceManager: could not start the worker (%s)", error.what());
        return nullptr;
    }
}

// A writable folder the unpacker may write into and empty: absolute, and not the root.
bool isUsableWritablePath(const std::string& writablePath)
{
    // Only an absolute path passes: a relative one fails here, and "/" or "//" normalize to the
    // root and fail below.
    if (writablePath.empty() || writablePath.front() != '/') return false;
    const fs::path folder = fs::path(writablePath).lexically_normal();
    if (folder == folder.root_path()) return false;
    for (const fs::path& component : folder) {
        if (component == "..") return false;
    }
    return true;
}

std::string resolveBundleFile(const std::string& name)
{
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    // Empty when FileUtils finds no such file on any search path; _checkFiles treats empty as
    // missing.
    return !path.empty() && files->isFileExist(path) ? path : std::string();
}

bool readWholeFile(const std::string& path, std::string& text)
{
    // Binary mode keeps the bytes as they are; the text is appended to, so callers pass an empty
    // string, and a read error makes the result false even after data came in.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[kCopyBufferSize];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        text.append(buffer, count);
    }
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool isRegularFile(const std::string& path)
{
    struct stat info = {};
    // A folder or a missing path counts as absent, so that entry is unpacked again.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void removeTargetFolder(const std::string& targetFolder)
{
    std::error_code error;
    // The error_code overload logs a failure instead of throwing; a folder that does not exist is
    // no error.
    fs::remove_all(fs::path(targetFolder), error);
    if (error) cocos2d::log("ResourceManager: could not empty %s (%s)", targetFolder.c_str(), error.message().c_str());
}

}  // namespace

void preloadSounds()
{
    // Runs only after a successful run, on the engine thread, when the unpacked sounds are on
    // disk.
    for (const char* name : {"brush",           "click",
                             "firework1.mp3",   "firework2.mp3",
                             "firework3.mp3",   "gallery-scroll-short",
                             "gallery-scroll",  "game-object-appear",
                             "game-right",      "menu-scroll",
                             "menu-to-gallery", "menu-to-menu",
                             "parental-right",  "parental-wrong",
                             "popup-koru-down", "popup-koru-smeh",
                             "popup-koru-up",   "popup-yeahhh",
                             "puzzles-correct", "puzzles-end",
                             "puzzles-get",     "puzzles-put",
                             "puzzles-shake1",  "puzzles-shake2",
                             "puzzles-shuffle", "ep-fanfars.mp3"}) {
        preloadSoundEffect(name);
    }
}

ResourceManager::ResourceManager(ResourceManagerDelegate* delegate)
    : delegate(delegate), alive(std::make_shared<bool>(true))
{
    cocos2d::log("ResourceManager::ResourceManager()");
}

ResourceManager::~ResourceManager()
{
    cocos2d::log("ResourceManager::~ResourceManager()");
    *alive = false;
    waitForWorker();
    delete worker;
}

void ResourceManager::setThreadStarterForTesting(ThreadStarter starter) { threadStarter() = std::move(starter); }

void ResourceManager::waitForWorker()
{
    // After one join the thread is no longer joinable, so later calls just return.
    if (worker && worker->joinable()) worker->join();
}

void ResourceManager::stop()
{
    // The request is set before the join, so the worker can end early instead of being waited for
    // to the end of the archive.
    stopRequested = true;
    waitForWorker();
}

std::string ResourceManager::getCompressablePath()
{
    std::string path = cocos2d::FileUtils::getInstance()->getWritablePath();
    // "/data" and "/data/" both give "/data/compressable/".
    if (path.empty() || path.back() != '/') path += '/';
    return path + kTargetFolderName;
}

void ResourceManager::addCompressableSearchPath(const std::string& folder)
{
    cocos2d::FileUtils::getInstance()->addSearchPath(getCompressablePath() + folder, false);
}

void ResourceManager::removeCompressableDirectory()
{
    // The same check as for unpacking, so remove_all never runs on the root or a relative path.
    if (!isUsableWritablePath(cocos2d::FileUtils::getInstance()->getWritablePath())) {
        cocos2d::log("ResourceManager: refusing to empty a folder outside the application's writable folder");
        return;
    }
    removeTargetFolder(getCompressablePath());
}

bool ResourceManager::createParentDirectory(const std::string& filePath)
{
    // Both separators count; a bare file name needs no folder, and an existing folder returns
    // early without creating anything.
    const size_t slash = filePath.find_last_of("/\\");
    if (slash == std::string::npos) return true;
    const std::string folder = filePath.substr(0, slash);
    std::error_code error;
    if (fs::is_directory(folder, error)) return true;
    fs::create_directories(folder, error);
    return !error;
}

void ResourceManager::uncompress()
{
    cocos2d::log("ResourceManager::uncompress");
    cocos2d::log("ResourceManager::PRODUCTION");
    // Once a run has finished, later calls do nothing, so a new intro in the same process does not
    // unpack twice; a failed run may be started again.
    if (getState() == UNCOMPRESSING_FINISHED) return;
    // Taken on the calling thread; every hand-off from the worker goes through it.
    scheduler = cocos2d::Director::getInstance()->getScheduler();
    // A previous worker is joined and freed before a new one starts, and a stop request left from
    // it is cleared.
    waitForWorker();
    delete worker;
    stopRequested = false;
    // FileUtils and UserDefault are read here, before the thread starts; the worker gets its own
    // copy of the Job by value.
    const Job job = _resolveJob();
    worker = startThread([this, job] { _checkFiles(job); });
    if (!worker) _onUncompressingFinish(UNCOMPRESSING_FAILED, UNCOMPRESSING_ERROR_IO);
}

ResourceManager::Job ResourceManager::_resolveJob() const
{
    Job job;
    job.listPath = resolveBundleFile(kListFile);
    job.archivePath = resolveBundleFile(kArchiveFile);
    job.storedVersion = cocos2d::UserDefault::getInstance()->getStringForKey(kVersionKey, "");
    job.targetFolder = getCompressablePath();
    job.targetIsSafe = isUsableWritablePath(cocos2d::FileUtils::getInstance()->getWritablePath());
    return job;
}

void ResourceManager::_checkFiles(const Job& job)
{
    cocos2d::log("ResourceManager::checkFiles()");
    // A missing list or archive, the list checked first, means nothing to unpack: the run finishes
    // without error and the resources count as ready.
    for (const std::string* path : {&job.listPath, &job.archivePath}) {
        if (path->empty()) {
            const char* name = path == &job.listPath ? kListFile : kArchiveFile;
            cocos2d::log("ResourceManager:checkFiles file not found %s", name);
            _onUncompressingFinish(UNCOMPRESSING_FINISHED, UNCOMPRESSING_ERROR_NONE);
            return;
        }
    }
    cocos2d::log("ResourceManager:checkFiles %s, %s", job.listPath.c_str(), job.archivePath.c_str());
    // Checked only after both files are found, so a run without an archive still finishes.
    if (!job.targetIsSafe) {
        cocos2d::log("ResourceManager: refusing to unpack into %s: not the application's writable folder",
                     job.targetFolder.c_str());
        _onUncompressingFinish(UNCOMPRESSING_FAILED, UNCOMPRESSING_ERROR_IO);
        return;
    }
    std::string newVersion;
    if (!_readList(job, newVersion)) {
        _onUncompressingFinish(UNCOMPRESSING_FAILED, UNCOMPRESSING_ERROR_IO);
        return;
    }
    // No files to unpack (no version line, or the same version with every file present) means the
    // archive is never opened.
    const UncompressingError error = files.empty() ? UNCOMPRESSING_ERROR_NONE : _extractFiles(job);
    if (_isStopping()) {
        // The game is quitting: nobody is left to hand anything to.
        cocos2d::log("ResourceManager: stopped before the end of the run");
        return;
    }
    if (error != UNCOMPRESSING_ERROR_NONE) {
        _onUncompressingFinish(UNCOMPRESSING_FAILED, error);
        return;
    }
    _onUncompressingFinish(UNCOMPRESSING_FINISHED, UNCOMPRESSING_ERROR_NONE, newVersion);
    // Runs after the finish report has been queued, on the worker.
    excludeFromBackup(job.targetFolder);
}

// Fills `files` with what this run unpacks; `newVersion` is the version to store after success,
// empty when it stays as it is. False when the list cannot be read or names an unsafe path.
bool ResourceManager::_readList(const Job& job, std::string& newVersion)
{
    files.clear();
    std::string text;
    if (!readWholeFile(job.listPath, text)) {
        cocos2d::log("ResourceManager: error while opening file %s ", job.listPath.c_str());
        return false;
    }
    const ResourceList list = parseResourceList(text);
    // Without a version line nothing is unpacked and no version is stored, yet the run still
    // succeeds.
    if (list.version.empty()) return true;
    for (const std::string& name : list.names) {
        // Every name is checked before anything is deleted, so a bad list leaves the folder and
        // the stored version as they were.
        if (!isSafeEntryName(name)) {
            cocos2d::log("ResourceManager: unsafe file name in the list: \"%s\"", printableEntryName(name).c_str());
            return false;
        }
    }
    // Stored "1.3" with listed "1.4": the key is deleted, the folder emptied, every name queued
    // and "1.4" stored after the run. With "1.4" stored, only names whose file is missing or not a
    // regular file are queued, and nothing is stored.
    const bool changed = list.version != job.storedVersion;
    if (changed) {
        cocos2d::log("ResourceManager: version updated, localVersion %s, currentVersion %s", job.storedVersion.c_str(),
                     list.version.c_str());
        // From here on the folder holds neither version until the run is through; a stored version
        // would have a later run of that version take the other one's files for its own.
        if (!job.storedVersion.empty()) cocos2d::UserDefault::getInstance()->deleteValueForKey(kVersionKey);
        removeTargetFolder(job.targetFolder);
        newVersion = list.version;
    } else {
        cocos2d::log("ResourceManager: version not updated, localVersion %s, currentVersion %s",
                     job.storedVersion.c_str(), list.version.c_str());
    }
    for (const std::string& name : list.names) {
        if (changed || !isRegularFile(job.targetFolder + name)) files.push_back(name);
    }
    return true;
}

UncompressingError ResourceManager::_extractFiles(const Job& job)
{
    unzFile archive = unzOpen64(job.archivePath.c_str());
    unz_global_info64 info = {};
    if (!archive || unzGetGlobalInfo64(archive, &info) != UNZ_OK) {
        if (archive) unzClose(archive);
        cocos2d::log("ResourceManager: error while opening file %s ", job.archivePath.c_str());
        return UNCOMPRESSING_ERROR_IO;
    }
    UncompressingError error = UNCOMPRESSING_ERROR_NONE;
    const size_t count = files.size();
    // The loop ends at the first error or stop request, and the archive is closed on every path
    // out.
    for (size_t i = 0; i < count && error == UNCOMPRESSING_ERROR_NONE && !_isStopping(); ++i) {
        error = _extractCurrentEntry(archive, files[i], job.targetFolder + files[i]);
        // The rate is i / count once entry i is written: with 4 files the rates are 0, 0.25, 0.5
        // and 0.75, and completion itself comes through onResourcesReady.
        if (error == UNCOMPRESSING_ERROR_NONE) _reportProgress(static_cast<float>(static_cast<double>(i) / count));
    }
    unzClose(archive);
    return error;
}

UncompressingError ResourceManager::_extractCurrentEntry(void* archive, const std::string& name,
                                                         const std::string& destination)
{
    unz_file_info64 info = {};
    char entryName[512];
    // 0 asks minizip for its default name comparison.
    if (unzLocateFile(archive, name.c_str(), 0) != UNZ_OK) {
        cocos2d::log("ResourceManager: could not locate to file %s", name.c_str());
        return UNCOMPRESSING_ERROR_IO;
    }
    if (unzGetCurrentFileInfo64(archive, &info, entryName, sizeof(entryName), nullptr, 0, nullptr, 0) != UNZ_OK) {
        cocos2d::log("ResourceManager: could not read file info %s", name.c_str());
        return UNCOMPRESSING_ERROR_IO;
    }
    if (unzOpenCurrentFile(archive) != UNZ_OK) {
        cocos2d::log("ResourceManager: could not open file %s", name.c_str());
        return UNCOMPRESSING_ERROR_IO;
    }
    // Every return from here on leaves `output` uncommitted except the Ok case of commit.
    StagedFile output;
    if (!createParentDirectory(destination) || !output.open(destination)) {
        cocos2d::log("ResourceManager: could not open destination file %s", destination.c_str());
        // Each early return closes the open entry before the caller closes the archive.
        unzCloseCurrentFile(archive);
        return UNCOMPRESSING_ERROR_IO;
    }
    char buffer[kCopyBufferSize];
    int read;
    // The read gives the byte count, 0 at the end of the entry or a negative error; `read` keeps
    // that last value for the check below.
    while ((read = unzReadCurrentFile(archive, buffer, sizeof(buffer))) > 0) {
        if (_isStopping()) {
            // The staged file goes with `output`: nothing half-written stays behind.
            unzCloseCurrentFile(archive);
            return UNCOMPRESSING_ERROR_IO;
        }
        // Any failed write is reported as a full disk.
        if (output.write(buffer, static_cast<size_t>(read)) != StagedFile::Status::Ok) {
            cocos2d::log("ResourceManager: the disk is full writing %s", destination.c_str());
            unzCloseCurrentFile(archive);
            return UNCOMPRESSING_ERROR_NO_SPACE;
        }
    }
    // Closing the entry checks its CRC: damaged data must not be taken for a complete file.
    const int closed = unzCloseCurrentFile(archive);
    if (read < 0 || closed != UNZ_OK) {
        cocos2d::log("ResourceManager: process error %d", read < 0 ? read : closed);
        return UNCOMPRESSING_ERROR_IO;
    }
    // NoSpace is kept apart so the alert can say the disk is full; IoError falls through to the
    // generic failure.
    switch (output.commit()) {
    case StagedFile::Status::Ok: return UNCOMPRESSING_ERROR_NONE;
    case StagedFile::Status::NoSpace:
        cocos2d::log("ResourceManager: the disk is full writing %s", destination.c_str());
        return UNCOMPRESSING_ERROR_NO_SPACE;
    case StagedFile::Status::IoError: break;
    }
    cocos2d::log("ResourceManager: could not complete %s", destination.c_str());
    return UNCOMPRESSING_ERROR_IO;
}

void ResourceManager::_reportProgress(float rate)
{
    cocos2d::log("ResourceManager: rate %f", rate);
    // The rate is captured by value; the delegate is read only when the task runs on the engine
    // thread.
    _handOff([this, rate] {
        if (delegate) delegate->onResourcesProgress(rate);
    });
}

void ResourceManager::_onUncompressingFinish(UncompressingState newState, UncompressingError error,
                                             const std::string& versionToStore)
{
    // The state changes at once on the worker's thread; the delegate hears of it later on the
    // engine thread.
    state = newState;
    _handOff([this, newState, error, versionToStore] {
        // The version vouches for the folder's contents, so it is stored only after a whole run.
        if (!versionToStore.empty()) {
            cocos2d::UserDefault::getInstance()->setStringForKey(kVersionKey, versionToStore);
        }
        // With no delegate, after the intro is gone, the version is still stored but nothing else
        // happens.
        if (!delegate) return;
        if (newState == UNCOMPRESSING_FAILED) {
            _showFailure(error);
        } else {
            preloadSounds();
            delegate->onResourcesReady();
        }
    });
}

void ResourceManager::_showFailure(UncompressingError error)
{
    // Only a full disk has its own message; every other error shares "RES_IOERR".
    const std::string message = localize(error == UNCOMPRESSING_ERROR_NO_SPACE ? "RES_NOSPACE" : "RES_IOERR", "");
    std::weak_ptr<bool> stillAlive = alive;
    // Pressing Ok lets the delegate retry; the weak pointer keeps the callback from touching a
    // manager that has been destroyed meanwhile.
    showNativeAlertWithCallback(message, localize("Ok", ""), [this, stillAlive] {
        const auto token = stillAlive.lock();
        if (token && *token && delegate) delegate->onResourcesFailed();
    });
}

void ResourceManager::_handOff(std::function<void()> function)
{
    std::weak_ptr<bool> stillAlive = alive;
    // The task runs later on the engine thread; it needs both the pointer, which expires once the
    // manager is freed, and the flag, which the destructor clears at its start.
    scheduler->performFunctionInCocosThread([stillAlive, function] {
        const auto token = stillAlive.lock();
        if (token && *token) function();
    });
}
