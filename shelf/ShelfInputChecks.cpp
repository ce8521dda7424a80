/*
 * Checks the raw values the shelf service sends before they are used as file names, settings keys,
 * fetch addresses or request path parts, trims text to byte limits and sniffs PNG headers. Every
 * function stands alone and shares no state. The helpers in the anonymous namespace classify plain
 * ASCII by range, so the results do not depend on the C locale.
 */
#include "shelf/ShelfInputChecks.h"

#include <cstdio>
#include <cstring>

#include "common/StringUtils.h"

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool isLowerAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || isAsciiDigit(c); }

bool endsWith(const std::string& text, const std::string& ending)
{
    // The size test comes first so that text.size() - ending.size() cannot wrap around for a short
    // text.
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

uint32_t bigEndian32(const unsigned char* bytes)
{
    // Reads four bytes most significant first, the order PNG uses for its integers: bytes 00 00 08
    // 00 give 2048.
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

}  // namespace

// Applies every file-name rule and also turns away "shelf.json".
bool isSafeShelfImageName(const std::string& name) { return isSafeShelfFileName(name) && name != "shelf.json"; }

bool isSafeShelfFileName(const std::string& name)
{
    // The length limit counts bytes. A leading dot turns away ".", ".." and hidden names. The
    // ".tmp" test is case sensitive.
    if (name.empty() || name.size() > shelf_limits::kFileNameLength || name[0] == '.' || endsWith(name, ".tmp")) {
        return false;
    }
    for (char c : name) {
        // The allowed set has no '/' or '\\', so an accepted name is always one path component.
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '.' && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

bool isReverseDnsIdentifier(const std::string& bundleId)
{
    if (bundleId.empty() || bundleId.size() > shelf_limits::kBundleIdLength || !isAsciiLetter(bundleId[0])) {
        return false;
    }
    // labels counts the dots that close a non-empty label. For "com.maker.app" it ends at 2 with
    // labelLength 3, so the result is true. "com." ends with labelLength 0, "a..b" fails at the
    // second dot and "app" has no dot; all three are false.
    size_t labels = 0;
    size_t labelLength = 0;
    for (char c : bundleId) {
        if (c == '.') {
            if (labelLength == 0) return false;
            ++labels;
            labelLength = 0;
        } else if (isAsciiLetter(c) || isAsciiDigit(c) || c == '-') {
            ++labelLength;
        } else {
            return false;
        }
    }
    return labelLength > 0 && labels >= 1;
}

bool isHttpsAddress(const std::string& address)
{
    const std::string scheme = "https://";
    if (address.size() <= scheme.size() || toLower(address.substr(0, scheme.size())) != scheme) {
        return false;
    }
    const char first = address[scheme.size()];
    // The first character after the scheme may not open a path, query, fragment, user part or
    // port. Only then can a host begin there.
    if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') {
        return false;
    }
    // The whole address is scanned, scheme included. Reading through unsigned char makes bytes of
    // 0x80 and above compare as large values, so any non-ASCII byte is turned away, together with
    // space, control characters and DEL.
    for (unsigned char c : address) {
        if (c <= ' ' || c >= 0x7f) {
            return false;
        }
    }
    return true;
}

std::string shelfRequestLanguage(const std::string& appLocale)
{
    const std::string code = toLower(appLocale);
    // i ends at the count of leading lower-case letters. "pt-BR" becomes "pt-br" with i = 2,
    // "english" gives i = 7 and "" gives i = 0.
    size_t i = 0;
    while (i < code.size() && code[i] >= 'a' && code[i] <= 'z') ++i;
    bool plain = i >= 2 && i <= 3;
    if (plain && i < code.size()) {
        size_t tail = 0;
        plain = code[i] == '-';
        // tail counts the characters after the '-'. For "pt-br" it reaches 2, so "pt-br" is kept.
        // "en_US" fails on '_', and "pt-" leaves tail at 0; both fall back to "en".
        for (size_t j = i + 1; plain && j < code.size(); ++j, ++tail) {
            plain = isLowerAlphanumeric(code[j]);
        }
        plain = plain && tail >= 2 && tail <= 4;
    }
    // The code is returned in lower case, so "zh-Hans" is sent as "zh-hans".
    return plain ? code : "en";
}

std::string cutUtf8(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text;
    }
    // text[maxBytes] exists because text is longer than maxBytes. If that byte starts a character,
    // the cut falls exactly there. For "a\xC3\xA9" with maxBytes 2, text[2] is a continuation
    // byte, so end becomes 1 and only "a" is kept. maxBytes 0 gives "".
    size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

bool isAcceptablePng(const std::string& path, unsigned maxSide)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // 24 bytes hold the 8-byte signature, the first chunk's length and its type "IHDR", then width
    // and height.
    unsigned char head[24];
    const size_t got = std::fread(head, 1, sizeof head, file);
    // The file is closed before any test, so no return path leaves it open. A short file fails on
    // the byte count.
    std::fclose(file);
    if (got != sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        return false;
    }
    const uint32_t width = bigEndian32(head + 16);
    const uint32_t height = bigEndian32(head + 20);
    // A zero width or height is turned away as well as any side above maxSide.
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide;
}
