#pragma once
#include "Runtime/Utilities/CoreString.h"
#include <vector>

// One installed font face as the font look-up sees it.
struct SystemFontInfo
{
    core::string fontName;
    core::string familyName;
    core::string styleName;
    // Empty when the font has no file or its path does not fit the path buffer.
    core::string filePath;
    bool bold = false;
    bool italic = false;
};

// Every installed font, in the order the font configuration lists them.
std::vector<SystemFontInfo> EnumerateSystemFonts();
// The best installed match of the family, or an empty record when the family is not installed:
// only the family must match, so a bold request may answer a regular face.
SystemFontInfo FindSystemFontByName(const core::string& familyName, bool bold, int italicTraits);
// The record of one matched or listed pattern (an FcPattern).
SystemFontInfo GetSystemFontInfo(const void* pattern);

// The families to try for text of the language ("ja", "zh-Hant", "ko-KR" ...), best first, ended by
// a null entry; built once per language and kept until SetSystemFontFolder or shutdown.
const char* const* GetFallbackFontNames(const char* language);

// Tests: look fonts up in this folder alone instead of the system's configuration (the scan's cache
// is kept in the folder); null goes back to the system's. Drops the cached fallback lists.
void SetSystemFontFolder(const char* folder);
// Releases the configuration and the cached lists.
void CleanupSystemFonts();
