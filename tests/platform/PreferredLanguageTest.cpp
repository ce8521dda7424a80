/*
 * Checks how languageCodeOfTag reduces language tags to codes and how preferredLanguageCode picks
 * a code from LANGUAGE, LC_ALL, LC_MESSAGES and LANG. Each environment case is set by a
 * LocaleEnvironment that lives for one loop pass, so the variables are restored before the next
 * case starts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/PlatformServices.h"
#include "platform/desktop/PreferredLanguage.h"
#include "support/ScopedEnvironment.h"

namespace {

// Sets the locale variables for one case (an empty value: not set) and restores them afterwards.
class LocaleEnvironment {
public:
    // Every one of the four variables is either set or unset, so a value left over from an earlier
    // case or from the real environment cannot leak into this one.
    LocaleEnvironment(const std::string& language, const std::string& lcAll, const std::string& lcMessages,
                      const std::string& lang)
    {
        set("LANGUAGE", language);
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
    }

private:
    void set(const char* name, const std::string& value)
    {
        // An empty string means absent, so a case cannot express a variable that is set to the
        // empty string.
        if (value.empty()) {
            environment_.unset(name);
        } else {
            environment_.set(name, value);
        }
    }
    kz_test::ScopedEnvironment environment_;
};

TEST(PreferredLanguage, LanguageCodeOfPreferredTags)
{
    // The region is dropped except for pt-BR, and Chinese keeps its script subtag: zh-Hant-HK
    // gives zh-Hant, while a bare zh stays zh.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fil-PH", "fil"},         {"he-IL", "he"},    {"zh-Hant-HK", "zh-Hant"},
        {"zh-Hans-CN", "zh-Hans"}, {"pt-BR", "pt-BR"}, {"pt-PT", "pt"},
        {"en-GB", "en"},           {"de", "de"},       {"zh", "zh"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageCodeOfTag(c.first), c.second) << c.first;
    }
}

struct EnvironmentCase {
    std::string language, lcAll, lcMessages, lang, expectedCode;
};

TEST(PreferredLanguage, ComesFromTheFirstUsableLocaleVariable)
{
    // Fields are LANGUAGE, LC_ALL, LC_MESSAGES, LANG and the expected code. LANGUAGE is a colon
    // list whose first entry wins, so fr_FR:en gives fr. A list of only empty entries falls
    // through to LC_MESSAGES, and LC_ALL beats LC_MESSAGES. A C locale is passed over, so the
    // search moves on to LANG. With nothing usable left, the result is en.
    const std::vector<EnvironmentCase> cases = {
        {"", "", "", "de_DE.UTF-8", "de"},
        {"", "", "", "pt_BR.UTF-8", "pt-BR"},
        {"", "", "", "pt_PT", "pt"},
        {"", "", "", "zh_TW.UTF-8", "zh-Hant"},
        {"", "", "", "zh_HK", "zh-Hant"},
        {"", "", "", "zh_CN.GB2312", "zh-Hans"},
        {"", "", "", "fil_PH", "fil"},
        {"", "", "", "sr_RS@latin", "sr"},
        {"fr_FR:en", "de_DE.UTF-8", "", "es_ES", "fr"},
        {":", "", "ru_RU.UTF-8", "es_ES", "ru"},
        {"", "it_IT", "ru_RU", "es_ES", "it"},
        {"", "C.UTF-8", "", "es_ES", "es"},
        {"", "", "", "C", "en"},
        {"", "", "", "", "en"},
    };
    for (const EnvironmentCase& c : cases) {
        LocaleEnvironment environment(c.language, c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(preferredLanguageCode(), c.expectedCode) << c.language << "|" << c.lcAll << "|" << c.lang;
    }
}

}  // namespace
