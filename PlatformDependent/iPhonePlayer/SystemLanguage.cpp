/*
 * Maps a language code to the scripting API's number and remembers the user's language. A code is
 * tried against the longer Chinese prefixes first and then on its first two letters, so script and
 * region matter only for Chinese. GetSystemLanguage does this on first use and answers from an
 * atomic afterwards, so a later change of the preferred language is not seen by the running
 * process.
 */
#include "PlatformDependent/iPhonePlayer/SystemLanguage.h"
#include <atomic>
#include <cstring>
#include "PlatformDependent/iPhonePlayer/DeviceInformation.h"

namespace
{
struct LanguageCode
{
    const char* code;
    int32_t language;
};

// Chinese scripts and regions first: they share the two letters "zh" with plain Chinese.
const LanguageCode kPrefixes[] = {
    {"zh-Hans", kSystemLanguageChineseSimplified},
    {"zh-Hant", kSystemLanguageChineseTraditional},
    {"zh-HK", kSystemLanguageChineseTraditional},
    {"zh-TW", kSystemLanguageChineseTraditional},
};

// Compared on the first two characters. "iw" and "in" are the old codes of Hebrew and Indonesian.
const LanguageCode kTwoLetterCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

// -1 means not computed yet. Each mapped result is 0 or more, the unknown 42 included, so an
// unknown language is not looked up again.
std::atomic<int32_t> s_SystemLanguage{-1};
} // namespace

int32_t SystemLanguageFromCode(const char* code)
{
    if (code == nullptr)
        return kSystemLanguageUnknown;
    // "zh-Hant-TW" stops at "zh-Hant" and gives 41; "zh-CN" matches no prefix and falls through to
    // plain "zh", 6.
    for (const LanguageCode& entry : kPrefixes)
        if (std::strncmp(code, entry.code, std::strlen(entry.code)) == 0)
            return entry.language;
    // "pt-BR" is compared as "pt" and gives 28. An empty or one-letter code matches nothing,
    // because the comparison includes its terminator.
    for (const LanguageCode& entry : kTwoLetterCodes)
        if (std::strncmp(code, entry.code, 2) == 0)
            return entry.language;
    return kSystemLanguageUnknown;
}

int32_t GetSystemLanguage()
{
    int32_t language = s_SystemLanguage.load(std::memory_order_relaxed);
    if (language < 0)
    {
        language = SystemLanguageFromCode(ShellSystemLanguage());
        // Two threads may both get here on first use; each stores a complete number and no other
        // data depends on it, so relaxed order is enough.
        s_SystemLanguage.store(language, std::memory_order_relaxed);
    }
    return language;
}

int32_t GetApplicationSystemLanguage()
{
    return GetSystemLanguage();
}
