#pragma once
// Turns the bytes of a version-5 scene file into a CCBDocument, checking every index, count
// and nesting level on the way. Knows nothing of nodes or loaders; CCBReader builds the node
// tree from the result.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cocosbuilder/CCBDocument.h"

namespace cocosbuilder {

class CCBFileParser {
public:
    // Deeper graphs are refused rather than followed into a stack overflow.
    static constexpr int kMaxNodeDepth = 100;

    // On failure returns false and describes the first problem (with its byte offset) in
    // `error`; `document` is then unspecified.
    static bool parse(const uint8_t* data, size_t size, CCBDocument& document, std::string& error);
};

}  // namespace cocosbuilder
