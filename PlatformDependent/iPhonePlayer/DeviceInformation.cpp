/*
 * Answers what the engine asks about system version, memory, language, fonts and model. Where a
 * value needs working out, a pure function does it from its parameters and a getter supplies the
 * system's input. Version and language are kept in atomics and the font list in a function static,
 * while memory and model are asked for on each call. The font list takes its order from the
 * language found at its first call and keeps it.
 */
#include "PlatformDependent/iPhonePlayer/DeviceInformation.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Platform/Device/SystemInformation.h"
#include "Platform/Foundation/PreferredLanguages.h"
#include "PlatformDependent/iPhonePlayer/PublishedText.h"

namespace
{
std::atomic<int32_t> s_OSVersionNumber{0};
std::atomic<const char*> s_SystemLanguage{nullptr};

const char* const kDefaultFallbackFonts[kFallbackFontCount] = {
    "Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC", "Apple SD Gothic Neo", ".Sukhumvit Set UI", "AppleGothic",
    "Noto Sans Yi", "Helvetica", "Helvetica Neue", "Arial Hebrew", "Kohinoor Devanagari", "Kohinoor Bangla",
    "Kohinoor Telugu", "Lao Sangam MN", "Geeza Pro", "Kailasa", ".PhoneFallback", ".LastResort",
};
const char* const kKoreanFirst[4] = {"Apple SD Gothic Neo", "Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC"};
const char* const kChineseFirst[4] = {"Heiti TC", "Heiti SC", "Hiragino Kaku Gothic ProN", "Apple SD Gothic Neo"};
} // namespace

int32_t OSVersionNumberFromText(const char* version)
{
    if (version == nullptr)
        return 0;
    int major = 0;
    int minor = 0;
    int patch = 0;
    // sscanf gives the number of parts read, or EOF, which is negative, for an empty text; the
    // test covers both that and a text without a leading number.
    if (std::sscanf(version, "%d.%d.%d\n", &major, &minor, &patch) < 1)
        return 0;
    // Each part has two decimal digits, so minor and patch must stay below 100 for the numbers to
    // sort like versions: 12.100.0 would equal 13.0.0.
    return major * 10000 + minor * 100 + patch;
}

int32_t GetOSVersionNumbers()
{
    int32_t number = s_OSVersionNumber.load(std::memory_order_relaxed);
    if (number == 0)
    {
        core::string version;
        ShellSystemVersion(version);
        number = OSVersionNumberFromText(version.c_str());
        s_OSVersionNumber.store(number, std::memory_order_relaxed);
    }
    return number;
}

int32_t GraphicsMemoryMBFromPhysicalMB(int32_t physicalMB)
{
    if (physicalMB <= 0)
        return 0;
    // Needs 64 bits, because sizes above 1073741824 round up to 2147483648, which an int32_t
    // cannot hold; the quarter fits again. A power of two stays as it is: 2048 gives 512.
    int64_t rounded = 1;
    while (rounded < physicalMB)
        rounded <<= 1;
    return static_cast<int32_t>(rounded / 4);
}

int32_t GetGraphicsMemoryMB()
{
    return GraphicsMemoryMBFromPhysicalMB(systeminfo::GetPhysicalMemoryMB());
}

const char* ShellSystemLanguage()
{
    const char* language = s_SystemLanguage.load(std::memory_order_acquire);
    if (language != nullptr)
        return language;
    const std::vector<core::string> languages = GetPreferredLanguages();
    if (languages.empty())
        return nullptr;
    // The copy is needed because the vector and its texts are gone after the return.
    return PublishOnce(s_SystemLanguage, ::strdup(languages.front().c_str()));
}

void BuildFallbackFontList(const char* language, const char** names)
{
    for (int i = 0; i < kFallbackFontCount; ++i)
        names[i] = kDefaultFallbackFonts[i];
    names[kFallbackFontCount] = nullptr;
    const char* const* first = nullptr;
    if (language != nullptr && std::strncmp(language, "ko", 2) == 0)
        first = kKoreanFirst;
    // Tested second so that it would win; no code begins with both.
    if (language != nullptr && std::strncmp(language, "zh", 2) == 0)
        first = kChineseFirst;
    // Both orders hold the same four names as the head of the default list, so overwriting it
    // neither loses nor doubles a font.
    if (first != nullptr)
        for (int i = 0; i < 4; ++i)
            names[i] = first[i];
}

const char* const* ShellFallbackFontList()
{
    struct List
    {
        const char* names[kFallbackFontCount + 1];
    };
    static const List list = []()
    {
        List built;
        BuildFallbackFontList(ShellSystemLanguage(), built.names);
        return built;
    }();
    return list.names;
}

bool IsIPhoneModel()
{
    core::string model;
    return ShellDeviceModel(model) && std::strncmp(model.c_str(), "iPhone", 6) == 0;
}
