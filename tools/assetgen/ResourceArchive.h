#pragma once
// The resource archive: files that the game unpacks into its writable folder at the first start
// ("compressable/compressed.zip") and the list beside it ("compressable/compressed.txt": a
// "Version: <v>" line, then one entry name a line). Jobs that make archived files write them
// below the staging folder; the archive job packs what is there once they are done.
#include <string>
#include <vector>

#include "BundleOutput.h"

namespace assetgen {

// Where a job writes a file that ships inside the archive, by its entry name ("sounds/click.wav").
inline std::string archivedPath(const std::string& entryName) { return ".work/compressable/" + entryName; }

const char* const kArchiveFile = "compressable/compressed.zip";
const char* const kArchiveListFile = "compressable/compressed.txt";
// Archived files of which the bundle keeps a copy of its own, for use before the unpacking ends.
const char* const kBundleCopies[] = {"sounds/click.wav"};

// The entry names below the staging folder, sorted.
std::vector<std::string> stagedEntryNames(const BundleOutput& out);
// Changes whenever the tool or any staged name or content changes.
std::string archiveJobKey(const BundleOutput& out, const std::string& toolHash);
// The version written into the list: derived from the names and contents, so it changes with them.
std::string archiveVersion(const BundleOutput& out, const std::vector<std::string>& names);
bool buildResourceArchive(const BundleOutput& out, std::string& error);

}  // namespace assetgen
