/*
 * Pins the user's preferred languages or the locale variables, then checks what the language
 * queries make of them: a language number, a name for that number, or a list of codes. The pinned
 * list belongs to the process, so a test that sets it also clears it. GetSystemLanguage keeps its
 * answer when the list changes, so its test has to pin the empty list before asking.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/Foundation/PreferredLanguages.h"
#include "PlatformDependent/iPhonePlayer/DeviceInformation.h"
#include "PlatformDependent/iPhonePlayer/SystemLanguage.h"
#include "Runtime/Misc/PlayerPlatformQueries.h"
#include "Tests/Platform/Foundation/FoundationTestEnvironment.h"

namespace
{
TEST(SystemLanguageTest, CodeGivesTheLanguageNumber)
{
    struct Case
    {
        const char* code;
        int32_t language;
    };
    // A script decides ahead of the region: zh-Hans-CN gives 40, while zh-CN has no script and
    // falls to plain zh, 6. Matching respects case, so EN is unknown, 42, and zh-hant loses its
    // script and gives 6.
    const Case cases[] = {
        {"zh-Hant-TW", 41}, {"zh-Hant", 41}, {"zh-Hans-CN", 40}, {"zh-HK", 41}, {"zh-TW", 41}, {"zh-CN", 6},
        {"zh", 6},          {"en", 10},      {"en-GB", 10},      {"pt-BR", 28}, {"pt-PT", 28}, {"he", 17},
        {"iw-IL", 17},      {"id", 20},      {"in", 20},         {"nb-NO", 26}, {"no", 26},    {"hr-HR", 31},
        {"sr-Latn", 31},    {"af", 0},       {"vi", 39},         {"EN", 42},    {"zh-hant", 6}, {"e", 42},
        {"", 42},           {"xx-YY", 42},
    };
    for (const Case& row : cases)
        EXPECT_EQ(row.language, SystemLanguageFromCode(row.code)) << row.code;
    EXPECT_EQ(42, SystemLanguageFromCode(nullptr));
}

// The shell's number and the engine's code table are two sides of one managed enumeration.
TEST(SystemLanguageTest, TheNumberOfACodeNamesThatCodesLanguage)
{
    // The round trip is not exact, because several codes share a number: sr-Latn becomes 31 and
    // comes back as hr, iw-IL becomes 17 and comes back as he.
    const char* const cases[][2] = {
        {"zh-Hans-CN", "zh-hans"}, {"zh-Hant-TW", "zh-hant"}, {"zh-HK", "zh-hant"}, {"zh-CN", "zh"},
        {"pt-BR", "pt"},           {"iw-IL", "he"},           {"nb-NO", "no"},      {"sr-Latn", "hr"},
        {"vi", "vi"},              {"xx", ""},
    };
    for (const auto& row : cases)
        EXPECT_STREQ(row[1], GetSystemLanguageName(SystemLanguageFromCode(row[0]))) << row[0];
}

// A device without a preferred language reports the unknown language, and keeps reporting it.
TEST(SystemLanguageTest, NoPreferredLanguageGivesUnknownOnceAndForAll)
{
    SetPreferredLanguages(std::vector<core::string>());
    EXPECT_EQ(nullptr, ShellSystemLanguage());
    EXPECT_EQ(42, GetSystemLanguage());
    // The shell sees the new list at once, but the number stays at the answer of the first query.
    SetPreferredLanguages({"zh-Hant-TW", "en"});
    EXPECT_STREQ("zh-Hant-TW", ShellSystemLanguage());
    EXPECT_EQ(42, GetSystemLanguage());
    EXPECT_EQ(42, GetApplicationSystemLanguage());
    ClearPreferredLanguages();
}

TEST(SystemLanguageTest, LocaleNamesGiveLanguageCodes)
{
    const char* const cases[][2] = {
        {"pt_BR.UTF-8", "pt-BR"}, {"sr_RS@latin", "sr-RS"}, {"de", "de"}, {"C", "en"}, {"C.UTF-8", "en"}, {"POSIX", "en"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(core::string(row[1]), LanguageCodeFromLocaleName(row[0])) << row[0];
}

// Without a pinned list the stand-in reads the user's locale: LANGUAGE's list first, else the first
// of the locale variables that is set.
TEST(SystemLanguageTest, PreferredLanguagesComeFromTheLocaleVariables)
{
    // A pinned list would win over the variables set below.
    ClearPreferredLanguages();
    ScopedEnvironment environment;
    environment.Set("LANGUAGE", "de_CH:C:fr");
    // Unset, so that a value from the machine running the test can't take precedence over LANG.
    environment.Set("LC_ALL", nullptr);
    environment.Set("LC_MESSAGES", nullptr);
    environment.Set("LANG", "ja_JP.UTF-8");
    EXPECT_EQ((std::vector<core::string>{"de-CH", "en", "fr"}), GetPreferredLanguages());
    environment.Set("LANGUAGE", "");
    EXPECT_EQ((std::vector<core::string>{"ja-JP"}), GetPreferredLanguages());
    // LANG still says ja_JP here, so ko-KR shows that LC_MESSAGES outranks it.
    environment.Set("LC_MESSAGES", "ko_KR.UTF-8");
    EXPECT_EQ((std::vector<core::string>{"ko-KR"}), GetPreferredLanguages());
    environment.Set("LC_MESSAGES", nullptr);
    environment.Set("LANG", "C.UTF-8");
    EXPECT_EQ((std::vector<core::string>{"en"}), GetPreferredLanguages());
}
} // namespace
