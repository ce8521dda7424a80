/*
 * Tests the localization functions: parsing of "key = text" files, the language table, the system
 * and app locales, fallback of localized paths and texts, and the voice-over locale list. The
 * fixture replaces FileUtils' search paths with fresh temporary folders and removes the locale
 * environment variables. It clears the localization caches before and after each test and restores
 * the search paths afterwards, so a value cached by one test is not seen by the next. The last
 * test reads the language files under the source tree's resources folder.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/CCUserDefault.h"
#include "common/Localization.h"
#include "platform/CCFileUtils.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"

namespace fs = std::filesystem;

namespace {

using Entries = std::map<std::string, std::string>;

// Resource folders made for one test, used as the only search paths, with the locale variables
// of the environment under the test's control.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSearchPaths_ = cocos2d::FileUtils::getInstance()->getSearchPaths();
        // With all four variables removed, only the value setLang puts into LANG decides the
        // system language.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            environment_.unset(name);
        }
        useFolders({"first"});
        // The caches are cleared after the search paths are set, so no locale or table kept from
        // an earlier test is reused.
        clearLocalizationCaches();
    }

    void TearDown() override
    {
        clearLocalizationCaches();
        cocos2d::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
    }

    void useFolders(const std::vector<std::string>& folders)
    {
        std::vector<std::string> paths;
        for (const std::string& folder : folders) {
            // Each folder is created under root_ and the folders become the search paths in the
            // given order. The FileUtils cache is purged so lookups made against the old paths are
            // dropped.
            fs::create_directories(root_ / folder);
            paths.push_back((root_ / folder).string() + "/");
        }
        cocos2d::FileUtils::getInstance()->setSearchPaths(paths);
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    }

    void write(const std::string& folder, const std::string& relativePath, const std::string& contents)
    {
        const fs::path path = root_ / folder / relativePath;
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the contents are on disk
        // before the cache purge and any following lookup.
        std::ofstream(path, std::ios::binary) << contents;
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    }

    void setLang(const std::string& value) { environment_.set("LANG", value); }

    kz_test::TemporaryWritableFolder writable_;
    kz_test::TempFolder root_;

private:
    std::vector<std::string> savedSearchPaths_;
    kz_test::ScopedEnvironment environment_;
};

TEST(LocalizedStringsFormat, KeysAndTextsAreTrimmedAndOnlyTheFirstTextCounts)
{
    struct Case {
        std::string line;
        Entries expected;
    };
    // The text ends at the next '=', so "a = b = c" gives "b". Lines with an empty text or no '='
    // are dropped, but an empty key is kept. A later duplicate replaces the earlier one. Quotes
    // and // stay as text, and non-ASCII bytes at either end survive trimming.
    const std::vector<Case> cases = {
        {"a = b = c", {{"a", "b"}}},
        {"b =", {}},
        {"= x", {{"", "x"}}},
        {"no equals sign", {}},
        {"", {}},
        {"  key\t=\ttext with  inner spaces \r", {{"key", "text with  inner spaces"}}},
        {"\xEF\xBB\xBFOk = OK", {{"\xEF\xBB\xBFOk", "OK"}}},
        {"quoted = \"kept\" // as is", {{"quoted", "\"kept\" // as is"}}},
        {"k = first\nk = second", {{"k", "second"}}},
        {"x = 1\n\n\ny = 2", {{"x", "1"}, {"y", "2"}}},
        {"greek = \xCE\xB1\xCE\xB2\xC2\xA0", {{"greek", "\xCE\xB1\xCE\xB2\xC2\xA0"}}},
    };
    for (const Case& c : cases) {
        Entries entries;
        parseLocalizedStrings(c.line, entries);
        EXPECT_EQ(entries, c.expected) << c.line;
    }
}

TEST(LanguageTable, HoldsTheFortyFourCodesWithTheirNames)
{
    // Each code maps to a pair of its native name and its English name. he and iw share the
    // English name but not the native one. The bool chooses the native name, and an unknown code
    // gives English either way.
    const LanguageNames& names = getLanguageNames();
    EXPECT_EQ(names.size(), 44u);
    EXPECT_EQ(names.at("de"), std::make_pair(std::string("Deutsch"), std::string("German")));
    EXPECT_EQ(names.at("pt-BR").second, "Portuguese-Brazil");
    EXPECT_EQ(names.at("he").second, names.at("iw").second);
    EXPECT_NE(names.at("he").first, names.at("iw").first);
    EXPECT_EQ(names.at("zh"), names.at("zh-Hant"));
    EXPECT_EQ(getLanguageName("iw", false), "Hebrew");
    EXPECT_EQ(getLanguageName("xx", false), "English");
    EXPECT_EQ(getLanguageName("xx", true), "English");
    EXPECT_EQ(getLanguageName("fr", true), "Fran\xC3\xA7"
                                           "ais");
}

TEST_F(LocalizationTest, SystemLocaleFromThePreferredLanguage)
{
    // Language and region in LANG choose the code, and the encoding suffix is ignored. Chinese
    // regions split between zh-Hans and zh-Hant, only Brazil gives pt-BR, he becomes iw, and C
    // gives en.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fil_PH.UTF-8", "fil"},    {"he_IL", "iw"},    {"zh_HK", "zh-Hant"}, {"zh_CN", "zh-Hans"},
        {"zh_TW.UTF-8", "zh-Hant"}, {"pt_BR", "pt-BR"}, {"pt_PT", "pt"},      {"en_GB", "en"},
        {"de_DE.UTF-8", "de"},      {"C", "en"},
    };
    for (const auto& c : cases) {
        setLang(c.first);
        EXPECT_EQ(getSystemLocale(), c.second) << c.first;
    }
}

TEST_F(LocalizationTest, AppLocaleIsTheStoredChoiceOrTheSystemLanguageFixedForTheRun)
{
    // The first call fixes the app locale for the run, so changing LANG to German still gives fr
    // until clearLocalizationCaches. After that, a stored appSpecifiedLocale takes priority over
    // the system language.
    setLang("fr_FR.UTF-8");
    EXPECT_EQ(getAppLocale(), "fr");
    setLang("de_DE.UTF-8");
    EXPECT_EQ(getAppLocale(), "fr");

    clearLocalizationCaches();
    cocos2d::UserDefault::getInstance()->setStringForKey("appSpecifiedLocale", "ru");
    EXPECT_EQ(getAppLocale(), "ru");
}

TEST_F(LocalizationTest, LocalizedPathsFallBackToTraditionalChineseThenEnglishThenTheFile)
{
    // Each write adds a better file, so the result moves one level up. The order is the bare name,
    // then English, then Chinese-Traditional (used for zh-Hans), then the zh-Hans folder itself.
    // Other languages with no folder of their own, such as de and xx, get English.
    EXPECT_EQ(getLocalizedPath("title.png", "zh-Hans"), "title.png");
    write("first", "localization/English/title.png", "png");
    EXPECT_EQ(getLocalizedPath("title.png", "zh-Hans"), "localization/English/title.png");
    write("first", "localization/Chinese-Traditional/title.png", "png");
    EXPECT_EQ(getLocalizedPath("title.png", "zh-Hans"), "localization/Chinese-Traditional/title.png");
    write("first", "localization/Chinese-Simplified/title.png", "png");
    EXPECT_EQ(getLocalizedPath("title.png", "zh-Hans"), "localization/Chinese-Simplified/title.png");
    EXPECT_EQ(getLocalizedPath("title.png", "de"), "localization/English/title.png");
    EXPECT_EQ(getLocalizedPath("title.png", "xx"), "localization/English/title.png");
    setLang("zh_CN");
    // An empty language means the system locale, here zh-Hans from zh_CN.
    EXPECT_EQ(getLocalizedPath("title.png", ""), "localization/Chinese-Simplified/title.png");
}

TEST_F(LocalizationTest, TextsComeFromTheLanguageThenEnglishThenTheKey)
{
    // For a key present in the German files of both folders, the value from the second folder
    // wins. A key missing in German falls back to English and then to the key itself, and the
    // unknown code xx reads English.
    useFolders({"first", "second"});
    write("first", "localization/English/Localized.strings", "Ok = OK\nonlyEnglish = English text\nshared = first\n");
    write("first", "localization/German/Localized.strings", "Ok = Gut\nshared = erste\n");
    write("second", "localization/German/Localized.strings", "shared = zweite\n");
    EXPECT_EQ(localize("Ok", "de"), "Gut");
    EXPECT_EQ(localize("shared", "de"), "zweite");
    EXPECT_EQ(localize("onlyEnglish", "de"), "English text");
    EXPECT_EQ(localize("missing", "de"), "missing");
    EXPECT_EQ(localize("missing", "en"), "missing");
    EXPECT_EQ(localize("Ok", "xx"), "OK");
    setLang("de_AT");
    // No language argument means the app locale, de from de_AT.
    EXPECT_EQ(localize("Ok"), "Gut");
}

TEST_F(LocalizationTest, WithoutAnyLanguageFileEveryLookupGivesTheKey)
{
    EXPECT_EQ(localize("Ok", "de"), "Ok");
    EXPECT_EQ(localize("Cancel", ""), "Cancel");
}

TEST_F(LocalizationTest, WithoutAVoiceOverListTheVoiceIsEnglish)
{
    setLang("de_DE");
    ASSERT_TRUE(cocos2d::FileUtils::getInstance()->isPopupNotify());
    EXPECT_TRUE(getVoiceOverLocales().empty());
    // Missing-file notices stay on for everything else.
    EXPECT_TRUE(cocos2d::FileUtils::getInstance()->isPopupNotify());
    EXPECT_EQ(getVoiceOverLocale(), "en");
    // Without a list the choice is still stored under its key, yet getVoiceOverLocale stays en and
    // the list stays empty.
    setVoiceOverLocale("de", true);
    EXPECT_EQ(getVoiceOverLocale(), "en");
    EXPECT_TRUE(getVoiceOverLocales().empty());
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("appSpecifiedVoceiOverLocale"), "de");
}

TEST_F(LocalizationTest, TheVoiceOverListKeepsTableCodesInFileOrder)
{
    // Codes outside the language table (xx) and blank lines are dropped, duplicates are kept, and
    // the line "fr\r" is dropped as well.
    write("first", "voice-over-locale-list.txt", "en\nxx\nde\n\nen\nfr\r\nru\n");
    EXPECT_EQ(getVoiceOverLocales(), (std::vector<std::string>{"en", "de", "en", "ru"}));
    // Read once per run: a changed file is not seen.
    write("first", "voice-over-locale-list.txt", "ja\n");
    EXPECT_EQ(getVoiceOverLocales().size(), 4u);

    setLang("ru_RU");
    // The system language ru is used because it is listed. fr is not listed, so en results, while
    // the listed de is taken.
    EXPECT_EQ(getVoiceOverLocale(), "ru");
    setVoiceOverLocale("fr", false);
    EXPECT_EQ(getVoiceOverLocale(), "en");
    setVoiceOverLocale("de", true);
    EXPECT_EQ(getVoiceOverLocale(), "de");
}

TEST_F(LocalizationTest, AStoredVoiceOverChoiceThatIsNotListedGivesEnglishAndStaysStored)
{
    write("first", "voice-over-locale-list.txt", "en\nde\n");
    cocos2d::UserDefault::getInstance()->setStringForKey("appSpecifiedVoceiOverLocale", "fr");
    EXPECT_EQ(getVoiceOverLocale(), "en");
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("appSpecifiedVoceiOverLocale"), "fr");
}

// The language files that ship with the game.
TEST_F(LocalizationTest, ShippedLanguagesTranslateEveryEnglishKey)
{
    // The shipped files are parsed directly from disk, while the search path is also pointed at
    // them for the localize calls at the end.
    const fs::path shipped = fs::path(KZ_SOURCE_DIR) / "resources";
    cocos2d::FileUtils::getInstance()->setSearchPaths({shipped.string() + "/"});
    Entries english;
    std::ifstream englishFile(shipped / "localization/English/Localized.strings");
    parseLocalizedStrings(std::string(std::istreambuf_iterator<char>(englishFile), {}), english);
    for (const char* key : {"Ok", "Yes", "No", "Cancel", "notificationText1", "notificationText2", "RES_NOSPACE",
                            "RES_IOERR", "Featured", "BTN_OPEN", "BTN_GET_NOW"}) {
        EXPECT_EQ(english.count(key), 1u) << key;
    }
    for (const char* code : {"de", "fr", "es", "ru", "pt-BR"}) {
        // The folder name is the English name from the table, so de reads from German.
        const std::string folder = "localization/" + getLanguageName(code, false) + "/Localized.strings";
        ASSERT_TRUE(fs::exists(shipped / folder)) << folder;
        std::ifstream file(shipped / folder);
        Entries entries;
        parseLocalizedStrings(std::string(std::istreambuf_iterator<char>(file), {}), entries);
        for (const auto& entry : english) {
            EXPECT_EQ(entries.count(entry.first), 1u) << code << " lacks " << entry.first;
        }
    }
    EXPECT_EQ(localize("Yes", "de"), "Ja");
    EXPECT_EQ(localize("Cancel", "pt-BR"), "Cancelar");
}

}  // namespace
