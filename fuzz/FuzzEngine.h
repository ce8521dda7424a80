#pragma once
// What the fuzz targets that need the engine share: a headless Director started once, and a
// scratch folder that is both the writable folder and the first search path, emptied between
// inputs so that files one input leaves behind cannot change how the next one is read.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Starts the engine on the first call; later calls do nothing.
void startHeadlessEngine();
// The scratch folder, ending in '/'.
const std::string& scratchFolder();
// Writes `size` bytes as the file `name` in the scratch folder; returns its full path.
std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size);
// Removes everything in the scratch folder.
void clearScratchFolder();
// Runs `frames` frames of the Director, 1/60 s each.
void stepFrames(int frames);

}  // namespace fuzzing
