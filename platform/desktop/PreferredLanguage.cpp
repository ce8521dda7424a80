/*
 * Reads the user's preferred language from the POSIX locale variables and reduces it to the code
 * the game's language table uses; the first variable whose value tagOfPosixLocale turns into a
 * non-empty tag wins.
 */
#include "platform/desktop/PreferredLanguage.h"

#include "common/PlatformServices.h"

#include <cstdlib>

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // Unset reads as empty, which gives an empty tag and is skipped.
    return value ? std::string(value) : std::string();
}

// "de_DE.UTF-8@euro" -> "de-DE"; Chinese regions gain the script the region writes in.
std::string tagOfPosixLocale(const std::string& posix)
{
    // With neither '.' nor '@', npos keeps the whole name.
    std::string name = posix.substr(0, posix.find_first_of(".@"));
    for (char& c : name) {
        if (c == '_') {
            c = '-';
        }
    }
    if (name == "C" || name == "POSIX") {
        return std::string();
    }
    const std::string language = name.substr(0, name.find('-'));
    // A region must follow "zh-": "zh_HK" gives "zh-Hant-HK", "zh_SG" gives "zh-Hans-SG"; a tag
    // already naming a Han script is kept as it is.
    if (language == "zh" && name.find("-Han") == std::string::npos && name.size() > 2) {
        const std::string region = name.substr(3);
        const bool traditional = region == "TW" || region == "HK" || region == "MO";
        return std::string("zh-") + (traditional ? "Hant-" : "Hans-") + region;
    }
    return name;
}

}  // namespace

std::string preferredLanguageFromEnvironment()
{
    // LANGUAGE holds a priority list; only its first usable entry matters here.
    std::string languageList = environment("LANGUAGE");
    size_t start = 0;
    // The "<=" gives an empty list one pass, whose empty entry yields no tag.
    while (start <= languageList.size()) {
        const size_t end = languageList.find(':', start);
        const std::string entry =
            languageList.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string tag = tagOfPosixLocale(entry);
        if (!tag.empty()) {
            return tag;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string tag = tagOfPosixLocale(environment(variable));
        if (!tag.empty()) {
            return tag;
        }
    }
    return "en";
}

std::string languageCodeOfTag(const std::string& tag)
{
    // Matched anywhere in the tag, so "zh-Hant-TW" gives "zh-Hant".
    for (const char* kept : {"zh-Hant", "zh-Hans", "pt-BR"}) {
        if (tag.find(kept) != std::string::npos) {
            return kept;
        }
    }
    return tag.substr(0, tag.find('-'));
}

std::string preferredLanguageCode() { return languageCodeOfTag(preferredLanguageFromEnvironment()); }
