// Language files and the voice-over list under arbitrary bytes: both read to the end without
// fault, and every code read from the list is one the language table knows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "common/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string contents(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> entries;
    parseLocalizedStrings(contents, entries);
    for (const std::string& code : parseVoiceOverLocaleList(contents)) {
        if (getLanguageNames().count(code) == 0) {
            std::abort();
        }
    }
    return 0;
}
