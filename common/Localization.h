#pragma once
// Which language the game speaks, and the texts and files of that language.
//
// Three codes are resolved: the system language (from the user's preferred languages), the app
// language (texts and localised images) and the voice-over language (chosen by a grown-up from
// the shipped list). An empty locale argument always means the app language.

#include <map>
#include <string>
#include <utility>
#include <vector>

using LanguageNames = std::map<std::string, std::pair<std::string, std::string>>;

// Code -> (native name, English name); the English name is also the language's folder.
const LanguageNames& getLanguageNames();
std::string getLanguageName(const std::string& locale, bool native);

std::string getSystemLocale();
std::string getAppLocale();

std::vector<std::string> getVoiceOverLocales();
std::string getVoiceOverLocale();
void setVoiceOverLocale(const std::string& locale, bool save);

// "localization/<English name>/<file>" of the language, else of Chinese-Traditional for
// Simplified Chinese, else of English; the file itself when none of them exists.
std::string getLocalizedPath(const std::string& file, const std::string& locale);

// The text under `key` in the language's Localized.strings files, else the English text,
// else the key itself.
std::string localize(const std::string& key, const std::string& locale = "");

// Reads one Localized.strings file into `entries`: "key = text" a line, white space around key
// and text dropped, anything after a second '=' ignored, later lines replacing earlier ones.
void parseLocalizedStrings(const std::string& contents, std::map<std::string, std::string>& entries);

// Codes of the voice-over list file that are in the language table, in file order.
std::vector<std::string> parseVoiceOverLocaleList(const std::string& contents);

// The language caches live for the whole run; tests start each case from nothing.
void clearLocalizationCaches();
