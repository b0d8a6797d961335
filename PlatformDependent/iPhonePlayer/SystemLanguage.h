#pragma once
#include <cstdint>

// The index of a language in the scripting API's SystemLanguage enumeration.
enum
{
    kSystemLanguageChineseSimplified = 40,
    kSystemLanguageChineseTraditional = 41,
    kSystemLanguageUnknown = 42,
};

// The language number of a code such as "pt-BR" or "zh-Hant-TW" (case-sensitive); 42 when the
// code names no language of the enumeration.
int32_t SystemLanguageFromCode(const char* code);

// The number of the user's first preferred language, computed once (42 when there is none).
int32_t GetSystemLanguage();
// What scripts and analytics read as the system language.
int32_t GetApplicationSystemLanguage();
