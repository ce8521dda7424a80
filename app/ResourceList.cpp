/*
 * Splits the list text on '\n' alone into a version and entry names, and checks a name before it
 * becomes a path. Every line is tried as the version line until one gives a non-empty version;
 * each line after that is kept whole as a name.
 */
#include "app/ResourceList.h"

namespace {

// sizeof counts the terminating null, hence the 1 taken off below.
const char kVersionMarker[] = "Version: ";

bool isControlCharacter(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    // Bytes are compared unsigned, so UTF-8 bytes above 0x7f pass while the C0 controls and DEL do
    // not.
    return byte < 0x20 || byte == 0x7f;
}

// The version a line announces, or empty.
std::string versionOfLine(const std::string& line)
{
    const size_t marker = line.find(kVersionMarker);
    if (marker == std::string::npos) return std::string();
    // "Version: 1.4\r" gives a start nine characters in and an end at the '\r', so the version is
    // "1.4".
    const size_t start = marker + sizeof(kVersionMarker) - 1;
    const size_t end = line.find('\r', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

ResourceList parseResourceList(const std::string& text)
{
    ResourceList list;
    size_t lineStart = 0;
    // Text ending in '\n' stops with lineStart at the end, so it yields no empty last name.
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (list.version.empty()) {
            list.version = versionOfLine(line);
        } else {
            list.names.push_back(line);
        }
    }
    return list;
}

bool isSafeEntryName(const std::string& name)
{
    if (name.empty() || name.front() == '/') return false;
    for (char c : name) {
        if (c == '\\' || isControlCharacter(c)) return false;
    }
    size_t start = 0;
    // The `<=` also checks the part after the last slash: "a/" and "a//b" have an empty component
    // and fail, "sounds/../x" fails on "..", and "sounds/a.mp3" passes.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string component = name.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string printableEntryName(const std::string& name)
{
    // A copy is changed, so the name itself stays as it was read.
    std::string shown = name;
    for (char& c : shown) {
        if (isControlCharacter(c)) c = '?';
    }
    return shown;
}
