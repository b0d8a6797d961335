#pragma once
#include <cstdint>

// Facts about the device and its system that the engine asks the shell for. Each is computed on
// first use and then kept for the life of the process; texts are copies that stay valid forever.
// Callable from any thread.

// major * 10000 + minor * 100 + patch of a version text ("12.4.1" gives 120401, "13.5" 130500);
// missing parts count as 0, a text without a leading number gives 0.
int32_t OSVersionNumberFromText(const char* version);
int32_t GetOSVersionNumbers();

// The physical memory rounded up to a power of two, a quarter of it (2987 gives 1024).
int32_t GraphicsMemoryMBFromPhysicalMB(int32_t physicalMB);
int32_t GetGraphicsMemoryMB();

// The first of the user's preferred languages ("en-GB"), null when there is none; asked again
// until there is one.
const char* ShellSystemLanguage();

// Fonts to try, in order, for characters the chosen font lacks: 18 names and a null. The first
// four follow the language: Korean and Chinese want their own script's fonts first.
enum
{
    kFallbackFontCount = 18
};
// names has room for kFallbackFontCount + 1 entries.
void BuildFallbackFontList(const char* language, const char** names);
const char* const* ShellFallbackFontList();

// The device model begins with "iPhone".
bool IsIPhoneModel();
