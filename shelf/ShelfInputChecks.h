#pragma once
// Checks on what the shelf service sends. Everything in its replies is outside input: names
// become file paths, bundle identifiers become settings keys and link schemes, addresses are
// fetched and texts are drawn. Each check is a pure function so it can be tested on its own.

#include <cstddef>
#include <cstdint>
#include <string>

namespace shelf_limits {
constexpr size_t kMetadataBytes = 16 * 1024;
constexpr size_t kListBytes = 1024 * 1024;
constexpr size_t kImageBytes = 4 * 1024 * 1024;
constexpr unsigned kImageSide = 2048;
constexpr size_t kFileNameLength = 128;
constexpr size_t kBundleIdLength = 155;
constexpr size_t kTitleBytes = 120;
constexpr size_t kDescriptionBytes = 600;
}  // namespace shelf_limits

// One path component of letters, digits, '.', '_' and '-', not starting with a dot, and none of
// the names the cache keeps for itself ("shelf.json", partial downloads ending in ".tmp").
bool isSafeShelfFileName(const std::string& name);
// The same, and the list's own name is allowed.
bool isSafeShelfImageName(const std::string& name);

// A reverse-DNS identifier ("com.maker.app"): two or more dot-separated labels of letters, digits
// and '-', the first starting with a letter. Such a name can never be one of the game's own keys.
bool isReverseDnsIdentifier(const std::string& bundleId);

// "https://" followed by a host; nothing else is ever fetched or opened by the shelf.
bool isHttpsAddress(const std::string& address);

// The language code as it may stand in the request path: lower case, two or three letters,
// optionally a '-' and two to four letters or digits ("pt-br", "zh-hans"); anything else is "en".
std::string shelfRequestLanguage(const std::string& appLocale);

// Cuts valid UTF-8 text to at most maxBytes without splitting a character.
std::string cutUtf8(const std::string& text, size_t maxBytes);

// Reads the PNG signature and header of a file: true when it is a PNG of at most maxSide pixels
// on each side. Nothing else is decoded.
bool isAcceptablePng(const std::string& path, unsigned maxSide);
