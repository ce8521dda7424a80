#pragma once
#include <cstddef>
#include <string>

#include "base/CCValue.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// Reads the XML property-list dialect: <dict> with <key>/value pairs, <array>, <string>,
// <integer>, <real>, <true/>, <false/>. The first <dict> (or <array>) in the document is the
// root; the <plist> wrapper, declaration and doctype are optional. Elements of other kinds
// (<date>, <data>, anything unknown) are skipped together with their key. Broken XML gives a
// log line naming `sourceName` and an empty result.
class PlistReader {
public:
    static ValueMap readMap(const char* xml, size_t size, const std::string& sourceName);
    static ValueVector readVector(const char* xml, size_t size, const std::string& sourceName);
};

NS_CC_END
