/*
 * Replaces a file whole or not at all, and clears away what interrupted writes left behind.
 * writeFileAtomically writes into an exclusive temporary file beside the target, flushes and
 * closes it, renames it over the target, then syncs the folder; each failing step logs, unlinks
 * the temporary file and returns false. removeLeftoverTemporaryFiles finds those files again by
 * their shared name prefix.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/CCConsole.h"

NS_CC_BEGIN

namespace {

const char* kTemporaryInfix = ".tmp.";

// "saves/a.dat" gives "saves", "a.dat" gives "." and "/a.dat" gives "/".
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Opens a fresh temporary file beside the target. Named per process and per call, so
// concurrent writers never share one.
int openTemporary(const std::string& path, std::string* tempPath)
{
    static std::atomic<unsigned> counter{0};
    // Only a name clash (EEXIST) leads to another try; any other error returns -1 at once with
    // errno set. After 16 clashes it also returns -1.
    for (int attempt = 0; attempt < 16; ++attempt) {
        *tempPath = path + kTemporaryInfix + std::to_string(getpid()) + "." + std::to_string(counter++);
        // O_EXCL makes open fail rather than reuse a file that already exists.
        int fd = open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void syncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool fail(const std::string& path, const std::string& tempPath, const char* step, int error)
{
    log("Cannot write %s: %s failed (%s)", path.c_str(), step, strerror(error));
    if (!tempPath.empty()) unlink(tempPath.c_str());
    return false;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, size_t size)
{
    if (path.empty()) {
        log("Cannot write a file with an empty path");
        return false;
    }
    std::string tempPath;
    int fd = openTemporary(path, &tempPath);
    // The temporary path is passed as empty, so nothing is unlinked.
    if (fd < 0) return fail(path, "", "creating the temporary file", errno);
    if (!writeAll(fd, data, size)) {
        // errno is saved first because close may overwrite it.
        int error = errno;
        close(fd);
        return fail(path, tempPath, "writing", error);
    }
    // The data must reach the disk before the rename, or a crash could leave the target name on an
    // incomplete file.
    if (fsync(fd) != 0) {
        int error = errno;
        close(fd);
        return fail(path, tempPath, "flushing", error);
    }
    if (close(fd) != 0) return fail(path, tempPath, "closing", errno);
    if (rename(tempPath.c_str(), path.c_str()) != 0) return fail(path, tempPath, "renaming", errno);
    syncFolder(folderOf(path));
    return true;
}

void removeLeftoverTemporaryFiles(const std::string& path)
{
    // For "saves/a.dat" the prefix is "a.dat.tmp.". With no slash, npos + 1 wraps to 0 and the
    // whole path is used.
    std::string prefix = path.substr(path.find_last_of('/') + 1) + kTemporaryInfix;
    std::error_code error;
    // A folder that cannot be read, or an error while iterating, ends the scan without removing
    // anything more.
    for (std::filesystem::directory_iterator it(folderOf(path), error), end; !error && it != end; it.increment(error)) {
        // rfind at position 0 tests whether the name starts with the prefix.
        if (it->path().filename().string().rfind(prefix, 0) != 0) continue;
        std::error_code ignored;
        std::filesystem::remove(it->path(), ignored);
    }
}

NS_CC_END
