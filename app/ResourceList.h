#pragma once
// The list that ships beside the resource archive: lines before the first "Version: <v>" line are
// ignored, every line after it names one archive entry, which is also the path of the unpacked
// file below the target folder.

#include <string>
#include <vector>

struct ResourceList {
    // Empty when the list has no version line: then nothing is unpacked.
    std::string version;
    std::vector<std::string> names;
};

// Reads the list text. The version is what follows the first "Version: " of a line, up to the end
// of the line or a carriage return; a line whose version would be empty does not count.
ResourceList parseResourceList(const std::string& text);

// Whether an entry name may become a path below the target folder: relative, "/" between folders,
// no empty, "." or ".." component, no backslash and no control character.
bool isSafeEntryName(const std::string& name);

// The name with control characters shown as '?', fit for a log line.
std::string printableEntryName(const std::string& name);
