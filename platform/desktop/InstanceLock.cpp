/*
 * Keeps one running copy per writable folder with an exclusive, non-blocking flock on a lock file
 * there. The winner writes its process id into the file and the loser reads it for its message;
 * the lock lasts until the InstanceLock is destroyed.
 */
#include "platform/desktop/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

const char* const InstanceLock::kFileName = "koruzud.lock";

namespace {

std::string readHolder(int descriptor)
{
    char text[32] = {};
    // Reads at most 31 bytes from the start, so the buffer keeps a NUL; "1234\n" becomes "process
    // 1234", an empty file "another process".
    const ssize_t length = pread(descriptor, text, sizeof text - 1, 0);
    std::string holder = length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) {
        holder.pop_back();
    }
    return holder.empty() ? "another process" : "process " + holder;
}

// The holder's process id, for the message a second copy shows.
void writeHolder(int descriptor)
{
    const std::string pid = std::to_string(getpid()) + "\n";
    // Truncating first keeps a shorter id from leaving digits of an older one: "12345\n" rewritten
    // as "987\n" would otherwise read "987\n5\n".
    if (ftruncate(descriptor, 0) == 0) {
        (void)!pwrite(descriptor, pid.data(), pid.size(), 0);
    }
}

}  // namespace

InstanceLock::Attempt InstanceLock::acquire(const std::string& folder)
{
    Attempt attempt;
    const std::string path = folder + kFileName;
    // O_CLOEXEC keeps programs the game starts from inheriting the descriptor and holding the lock
    // after the game ends.
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        attempt.detail = path + ": " + std::strerror(errno);
        return attempt;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        attempt.heldByAnotherCopy = error == EWOULDBLOCK;
        attempt.detail = attempt.heldByAnotherCopy ? readHolder(descriptor) : path + ": " + std::strerror(error);
        close(descriptor);
        return attempt;
    }
    writeHolder(descriptor);
    attempt.lock.reset(new InstanceLock(descriptor));
    return attempt;
}

InstanceLock::~InstanceLock()
{
    // Closing drops the lock; the file stays for the next start.
    close(descriptor_);
}
