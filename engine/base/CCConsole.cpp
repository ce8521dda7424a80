/*
 * Formats a printf-style message, first into a 1024-byte stack buffer and, if it did not fit,
 * again into a heap string sized from the first result. It then writes the message as one line
 * under a mutex, so lines from different threads do not interleave.
 */
#include "base/CCConsole.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

NS_CC_BEGIN

namespace {
std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}
}  // namespace

void log(const char* format, ...)
{
    char stackBuffer[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf consumes args, so the second pass needs this copy.
    va_copy(copy, args);
    int needed = vsnprintf(stackBuffer, sizeof(stackBuffer), format, args);
    va_end(args);
    std::string line;
    if (needed < 0) {
        line = "(log: bad format)";
    } else if (static_cast<size_t>(needed) < sizeof(stackBuffer)) {
        line.assign(stackBuffer, static_cast<size_t>(needed));
    } else {
        // The extra byte is for the terminator. For example, a 1500-character message gives needed
        // 1500, a 1501-byte buffer, then a trim to 1500.
        line.resize(static_cast<size_t>(needed) + 1);
        vsnprintf(&line[0], line.size(), format, copy);
        line.resize(static_cast<size_t>(needed));
    }
    va_end(copy);
    std::lock_guard<std::mutex> lock(logMutex());
    fprintf(stderr, "%s\n", line.c_str());
}

NS_CC_END
