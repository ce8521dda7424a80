// Scene file parser under arbitrary bytes: it must fail cleanly or produce a document, and a
// document the writer accepts must read back identically.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "cocosbuilder/CCBFileParser.h"
#include "cocosbuilder/CCBWriter.h"

using namespace cocosbuilder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCBDocument document;
    std::string error;
    if (!CCBFileParser::parse(data, size, document, error)) {
        return 0;
    }
    std::vector<uint8_t> rewritten;
    try {
        rewritten = CCBWriter::write(document);
    } catch (const std::invalid_argument&) {
        return 0;  // values the reader tolerates but the writer refuses to produce
    }
    CCBDocument again;
    if (!CCBFileParser::parse(rewritten.data(), rewritten.size(), again, error) || !(again == document)) {
        std::abort();
    }
    return 0;
}
