#pragma once
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// The user's preferred languages, first choice first, as the platform's user defaults keep them
// under "AppleLanguages" (codes such as "en-GB" or "zh-Hant-TW"). On Linux the list comes from the
// locale variables; tests pin it to stand in for another device.
std::vector<core::string> GetPreferredLanguages();

// Pins the answer (an empty list is a device without a preference) until ClearPreferredLanguages.
void SetPreferredLanguages(const std::vector<core::string>& languages);
void ClearPreferredLanguages();

// A POSIX locale name ("pt_BR.UTF-8", "sr_RS@latin") as a language code ("pt-BR", "sr-RS"); "en" for
// the "C" and "POSIX" locales ("C.UTF-8" too), whose programs speak English.
core::string LanguageCodeFromLocaleName(const char* locale);
