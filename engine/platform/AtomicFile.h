#pragma once
#include <cstddef>
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// Replaces the file at `path` with `size` bytes in one step: the bytes go to a temporary file
// in the same folder, are flushed to the disk, and the temporary file is renamed over the
// target. A reader or a crash sees either the old file or the new one, never a mix; on
// failure the old file is left as it was, the temporary file is removed, and a line is logged.
bool writeFileAtomically(const std::string& path, const void* data, size_t size);

// Removes temporary files that writes of `path` left behind when the process died mid-write.
void removeLeftoverTemporaryFiles(const std::string& path);

NS_CC_END
