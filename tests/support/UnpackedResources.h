#pragma once
// The generated bundle's resource archive, unpacked once per test program into a temporary folder
// that plays the part of the game's writable "compressable/" folder: put its "sounds/" on the
// search path and the shared effects, the music and the pictures' voices are found as in a game
// whose first start has unpacked them.

#include <string>

namespace kz_test {

// The folder holding the unpacked archive, ending in '/'; empty (with a test failure) when the
// archive cannot be unpacked.
const std::string& unpackedResourceFolder();

}  // namespace kz_test
