#include "Runtime/Misc/PlayerPlatformQueries.h"
#include <ctime>

namespace
{
// In the order of the managed SystemLanguage enumeration: ChineseSimplified is 40, ChineseTraditional 41,
// as the shell numbers them.
const char* const kLanguageCodes[] = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo",      "fi",
    "fr", "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no",      "pl",
    "pt", "ro", "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh-hans", "zh-hant",
};
const int32_t kLanguageCount = static_cast<int32_t>(sizeof(kLanguageCodes) / sizeof(kLanguageCodes[0]));
static_assert(sizeof(kLanguageCodes) / sizeof(kLanguageCodes[0]) == 42, "42 language codes");
} // namespace

int32_t GetRuntimePlatform()
{
    return 8;
}

int32_t GetOperatingSystemFamily()
{
    return 0;
}

const char* PlayerPlatformName()
{
    return "iPhonePlayer";
}

const char* GetSystemLanguageName(int32_t index)
{
    // A negative index is as far outside the table as one past its end.
    return index >= 0 && index < kLanguageCount ? kLanguageCodes[index] : "";
}

int64_t GetCurrentCalendarTimeSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}
