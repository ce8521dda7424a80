#pragma once
// Brings the writable folder's "compressable/" up to date with the resource archive that ships
// with the game, on a worker thread.
//
// At every start the archive's list is compared with the version stored in the settings: a new
// version empties the folder and unpacks every listed file, the same version unpacks only the
// files missing on disk. Progress and the result reach the delegate on the main thread; a failure
// first shows an alert whose button hands it over, so the delegate can start again.
//
// The worker touches no engine state but the settings store, which may be used from any thread:
// the list, the archive, the stored version and the target folder are resolved on the main thread
// before it starts; the worker forgets the stored version before it empties the folder for a new
// one, and the new version is stored on the main thread once the whole run has succeeded. So a run
// that fails, is stopped or is killed part-way leaves no version behind, and the next run unpacks
// everything again.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ResourceManagerDelegate.h"

namespace cocos2d {
class Scheduler;
}

enum UncompressingState : int {
    UNCOMPRESSING_IDLE = 0,
    UNCOMPRESSING_FINISHED = 2,
    UNCOMPRESSING_FAILED = 3,
};

enum UncompressingError : int {
    UNCOMPRESSING_ERROR_NONE = 0,
    UNCOMPRESSING_ERROR_NO_SPACE = 1,
    UNCOMPRESSING_ERROR_IO = 3,
};

// Preloads the sound effects every scene shares.
void preloadSounds();

class ResourceManager {
public:
    // What a worker needs, resolved on the main thread. Empty paths mean "not found".
    struct Job {
        std::string listPath;
        std::string archivePath;
        std::string storedVersion;
        std::string targetFolder;
        // False when the writable folder is no place to write or empty (empty, relative or the root).
        bool targetIsSafe = false;
    };

    // Starts a thread running `run`; null when it cannot be started.
    using ThreadStarter = std::function<std::thread*(std::function<void()> run)>;

    static const char* const kListFile;
    static const char* const kArchiveFile;
    static const char* const kVersionKey;

    explicit ResourceManager(ResourceManagerDelegate* delegate);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Starts a run unless the last one succeeded.
    void uncompress();

    // The writable folder followed by "compressable/".
    static std::string getCompressablePath();
    // Appends the target folder followed by `folder` to the search paths.
    static void addCompressableSearchPath(const std::string& folder);
    // Removes the target folder with everything in it (never anything else).
    void removeCompressableDirectory();
    // Creates the folders above `filePath` that are missing.
    static bool createParentDirectory(const std::string& filePath);

    // Read and written on the main thread only; null stops the hand-offs to a delegate.
    void setDelegate(ResourceManagerDelegate* newDelegate) { delegate = newDelegate; }
    UncompressingState getState() const { return static_cast<UncompressingState>(state.load()); }
    // Joins a worker that is still running (tests and shutdown).
    void waitForWorker();
    // Asks a run under way to stop at its next buffer and waits for it. The file it was writing
    // is removed and nothing is handed over (so no version is stored): the next run starts over.
    // The game quits this way without waiting for the whole archive.
    void stop();

    // Replaces how workers are started; an empty function restores std::thread.
    static void setThreadStarterForTesting(ThreadStarter starter);

private:
    Job _resolveJob() const;
    void _checkFiles(const Job& job);
    bool _readList(const Job& job, std::string& newVersion);
    UncompressingError _extractFiles(const Job& job);
    UncompressingError _extractCurrentEntry(void* archive, const std::string& name, const std::string& destination);
    bool _isStopping() const { return stopRequested.load(); }
    void _reportProgress(float rate);
    void _onUncompressingFinish(UncompressingState newState, UncompressingError error,
                                const std::string& versionToStore = std::string());
    void _handOff(std::function<void()> function);
    void _showFailure(UncompressingError error);

    ResourceManagerDelegate* delegate;
    std::atomic<int> state{UNCOMPRESSING_IDLE};
    std::atomic<bool> stopRequested{false};
    std::thread* worker = nullptr;
    std::vector<std::string> files;

    // The main loop's scheduler, taken on the main thread for the worker's hand-offs.
    cocos2d::Scheduler* scheduler = nullptr;
    // Cleared when the manager goes, so hand-offs still queued then do nothing.
    std::shared_ptr<bool> alive;
};
