/*
 * Resolves the app and voice-over languages and serves localised texts and file paths, keeping
 * every result in one process-wide cache that only clearLocalizationCaches empties. Each language
 * code is read once from UserDefault, and the system language is used when the stored value is
 * empty. The voice-over code must also appear in the shipped list file, else it becomes "en".
 * Texts are loaded lazily per language from every search path's copy of Localized.strings. Lookups
 * fall back to English and then to the key itself.
 */
#include "common/Localization.h"

#include "base/CCConsole.h"
#include "base/CCUserDefault.h"
#include "common/Containers.h"
#include "common/PlatformServices.h"
#include "common/StringUtils.h"
#include "platform/CCFileUtils.h"

namespace {

const char* const kAppLocaleKey = "appSpecifiedLocale";
const char* const kVoiceOverLocaleKey = "appSpecifiedVoceiOverLocale";
const char* const kStringsFile = "Localized.strings";
const char* const kVoiceOverListFile = "voice-over-locale-list.txt";

struct LocalizationCaches {
    std::string appLocale;
    std::string voiceOverLocale;
    std::vector<std::string> voiceOverLocales;
    bool voiceOverListRead = false;
    // Entries per language code. An empty map counts as not yet loaded, so a language whose files
    // give no entries is searched again on every localize call.
    std::map<std::string, std::map<std::string, std::string>> texts;
};

LocalizationCaches& caches()
{
    // This is a function-local static, so it is built on first use; clearLocalizationCaches
    // replaces the whole object by assignment.
    static LocalizationCaches instance;
    return instance;
}

// Languages whose files stand in for another language's missing ones.
const std::map<std::string, std::string>& pathFallbacks()
{
    static const std::map<std::string, std::string> table = {{"zh-Hans", "zh-Hant"}};
    return table;
}

// Only an empty string is replaced. Any other code, even one missing from the table, is passed
// through unchanged.
std::string orAppLocale(const std::string& locale) { return locale.empty() ? getAppLocale() : locale; }

std::string localizedPathIn(const std::string& code, const std::string& file)
{
    // The folder is the English name, so a code missing from the language table resolves to the
    // "English" folder.
    return "localization/" + getLanguageName(code, false) + "/" + file;
}

// Pop-up notices about missing files are for the engine's own assets, not for optional
// language files; this keeps them off while a language is looked up.
class QuietFileLookups {
public:
    // The previous setting is saved before it is switched off, so nested scopes restore it in
    // reverse order.
    QuietFileLookups() : saved_(cocos2d::FileUtils::getInstance()->isPopupNotify())
    {
        cocos2d::FileUtils::getInstance()->setPopupNotify(false);
    }
    // Restoring in the destructor also covers an early return or an exception inside the lookup.
    // Copying is deleted so the restore runs only once.
    ~QuietFileLookups() { cocos2d::FileUtils::getInstance()->setPopupNotify(saved_); }
    QuietFileLookups(const QuietFileLookups&) = delete;
    QuietFileLookups& operator=(const QuietFileLookups&) = delete;

private:
    bool saved_;
};

void loadLanguage(const std::string& lang, std::map<std::string, std::string>& entries)
{
    QuietFileLookups quiet;
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    // The path may belong to a fallback language, or be the bare file name when no localised copy
    // exists. The entries are still stored under `lang`.
    const std::string relativePath = getLocalizedPath(kStringsFile, lang);
    // Every search path may carry its own copy; later copies override earlier entries.
    for (const std::string& searchPath : files->getSearchPaths()) {
        // Each search path is joined directly with the relative path. Files missing or unreadable
        // under one search path are skipped rather than treated as errors.
        const std::string fullPath = searchPath + relativePath;
        if (!files->isFileExist(fullPath)) {
            continue;
        }
        std::string contents;
        if (files->getContents(fullPath, &contents) == cocos2d::FileUtils::Status::OK) {
            parseLocalizedStrings(contents, entries);
        }
    }
}

}  // namespace

const LanguageNames& getLanguageNames()
{
    static const LanguageNames table = {
        {"ar", {"العربية", "Arabic"}},
        {"bg", {"Български", "Bulgarian"}},
        {"ca", {"Català", "Catalan"}},
        {"cs", {"Čeština", "Czech"}},
        {"da", {"Dansk", "Danish"}},
        {"de", {"Deutsch", "German"}},
        {"el", {"Ελληνικά", "Greek"}},
        {"en", {"English", "English"}},
        {"es", {"Español", "Spanish"}},
        {"et", {"Eesti", "Estonian"}},
        {"fi", {"Suomi", "Finnish"}},
        {"fil", {"Filipino", "Filipino"}},
        {"fr", {"Français", "French"}},
        {"he", {"עברית", "Hebrew"}},
        {"hi", {"हिन्दी", "Hindi"}},
        {"hr", {"Hrvatski", "Croatian"}},
        {"hu", {"Magyarul", "Hungarian"}},
        {"id", {"Bahasa Indonesia", "Indonesian"}},
        {"it", {"Italiano", "Italian"}},
        {"iw", {"עִברִית", "Hebrew"}},
        {"ja", {"日本語", "Japanese"}},
        {"ko", {"한국어", "Korean"}},
        {"lt", {"Lietuvių", "Lithuanian"}},
        {"lv", {"Latviešu", "Latvian"}},
        {"ml", {"മലയാളം", "Malayalam"}},
        {"ms", {"Melayu", "Malay"}},
        {"nb", {"Norsk Bokmål", "Norwegian"}},
        {"nl", {"Nederlands", "Dutch"}},
        {"pl", {"Polszczyzna", "Polish"}},
        {"pt", {"Português", "Portuguese"}},
        {"pt-BR", {"Português", "Portuguese-Brazil"}},
        {"ro", {"Română", "Romanian"}},
        {"ru", {"Русский", "Russian"}},
        {"sk", {"Slovenčina", "Slovak"}},
        {"sl", {"Slovenščina", "Slovenian"}},
        {"sr", {"Српски", "Serbian"}},
        {"sv", {"Svenska", "Swedish"}},
        {"th", {"ไทย", "Thai"}},
        {"tr", {"Türkçe", "Turkish"}},
        {"uk", {"Українська", "Ukrainian"}},
        {"vi", {"Tiếng Việt", "Vietnamese"}},
        {"zh", {"中國傳統的", "Chinese-Traditional"}},
        {"zh-Hans", {"简体中文", "Chinese-Simplified"}},
        {"zh-Hant", {"中國傳統的", "Chinese-Traditional"}},
    };
    return table;
}

std::string getLanguageName(const std::string& locale, bool native)
{
    const LanguageNames& names = getLanguageNames();
    const auto found = names.find(orAppLocale(locale));
    if (found == names.end()) {
        // This is returned for either `native` value when the code is unknown.
        return "English";
    }
    return native ? found->second.first : found->second.second;
}

std::string getSystemLocale()
{
    // Codes the game distinguishes beyond their first two letters.
    const std::map<std::string, std::string> mapping = {
        {"fil", "fil"},         {"he", "iw"},           {"zh", "zh-Hant"},
        {"zh-Hant", "zh-Hant"}, {"zh-Hans", "zh-Hans"}, {"pt-BR", "pt-BR"},
    };
    const std::string code = preferredLanguageCode();
    const auto found = mapping.find(code);
    // For example, "de-AT" becomes "de", "he" becomes "iw", "pt-BR" is kept whole, and "zh"
    // becomes "zh-Hant".
    std::string result = found != mapping.end() ? found->second : code.substr(0, 2);
    // An empty or one-letter code from the platform falls back to English.
    if (result.size() < 2) {
        result = "en";
    }
    return result;
}

std::string getAppLocale()
{
    LocalizationCaches& cache = caches();
    // Only an empty cache is refilled. After the first non-empty result, later changes to the
    // stored key are not seen until the caches are cleared.
    if (cache.appLocale.empty()) {
        cache.appLocale = cocos2d::UserDefault::getInstance()->getStringForKey(kAppLocaleKey);
    }
    if (cache.appLocale.empty()) {
        // The system choice is cached for the run but not written back to UserDefault.
        cache.appLocale = getSystemLocale();
    }
    return cache.appLocale;
}

std::vector<std::string> parseVoiceOverLocaleList(const std::string& contents)
{
    std::vector<std::string> codes;
    const LanguageNames& names = getLanguageNames();
    for (const std::string& line : split(contents, '\n')) {
        // A line is kept only when it matches a table code exactly; no trimming is done here.
        if (in_map(line, names)) {
            codes.push_back(line);
        }
    }
    return codes;
}

std::vector<std::string> getVoiceOverLocales()
{
    LocalizationCaches& cache = caches();
    if (cache.voiceOverListRead) {
        return cache.voiceOverLocales;
    }
    QuietFileLookups quiet;
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    if (!files->isFileExist(kVoiceOverListFile)) {
        cocos2d::log("file not found - voice over locale list");
    } else {
        std::string contents;
        if (files->getContents(kVoiceOverListFile, &contents) != cocos2d::FileUtils::Status::OK) {
            cocos2d::log("can't read - voice over locale list");
        } else {
            cache.voiceOverLocales = parseVoiceOverLocaleList(contents);
        }
    }
    // The file counts as read even when it is missing or unreadable, so the list stays empty for
    // the run and is not retried.
    cache.voiceOverListRead = true;
    return cache.voiceOverLocales;
}

std::string getVoiceOverLocale()
{
    LocalizationCaches& cache = caches();
    if (cache.voiceOverLocale.empty()) {
        cache.voiceOverLocale = cocos2d::UserDefault::getInstance()->getStringForKey(kVoiceOverLocaleKey);
    }
    if (cache.voiceOverLocale.empty()) {
        cache.voiceOverLocale = getSystemLocale();
    }
    // With an empty list every code fails this test, so the result is "en". "en" itself is not
    // checked against the list.
    if (!in_vector(cache.voiceOverLocale, getVoiceOverLocales())) {
        cache.voiceOverLocale = "en";
    }
    return cache.voiceOverLocale;
}

void setVoiceOverLocale(const std::string& locale, bool save)
{
    // The code is not validated here; the next getVoiceOverLocale call may still replace it with
    // "en". Passing save as false keeps the choice for this run only.
    caches().voiceOverLocale = locale;
    if (save) {
        cocos2d::UserDefault::getInstance()->setStringForKey(kVoiceOverLocaleKey, locale);
    }
}

std::string getLocalizedPath(const std::string& file, const std::string& locale)
{
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const std::string code = orAppLocale(locale);
    std::string path = localizedPathIn(code, file);
    // For example, "zh-Hans" first tries the Chinese-Simplified folder, then Chinese-Traditional,
    // then English. Other codes go straight to English.
    if (!files->isFileExist(path)) {
        const auto fallback = pathFallbacks().find(code);
        if (fallback != pathFallbacks().end()) {
            path = localizedPathIn(fallback->second, file);
        }
    }
    if (!files->isFileExist(path)) {
        path = localizedPathIn("en", file);
    }
    // The final check decides between the English path and the unlocalised file name.
    return files->isFileExist(path) ? path : file;
}

void parseLocalizedStrings(const std::string& contents, std::map<std::string, std::string>& entries)
{
    for (const std::string& line : split(contents, '\n')) {
        const std::vector<std::string> parts = split(line, '=');
        // Lines without an '=' are skipped, and so are blank lines.
        if (parts.size() < 2) {
            continue;
        }
        entries[trim(parts[0])] = trim(parts[1]);
    }
}

std::string localize(const std::string& key, const std::string& locale)
{
    const std::string lang = orAppLocale(locale);
    // operator[] inserts an empty map for a new code, which marks that language as not yet loaded.
    std::map<std::string, std::string>& entries = caches().texts[lang];
    if (entries.empty()) {
        loadLanguage(lang, entries);
    }
    const auto found = entries.find(key);
    if (found != entries.end()) {
        return found->second;
    }
    // The recursion is at most one level deep, because the English call returns the key itself
    // when the key is missing there too.
    return lang == "en" ? key : localize(key, "en");
}

void clearLocalizationCaches() { caches() = LocalizationCaches(); }
