/*
 * Answers which languages the user prefers, from a pinned list or else from the locale environment
 * variables. A pinned list wins even when it is empty, and one mutex guards both the list and its
 * flag. Without a pin, LANGUAGE is split at its colons; when that yields nothing, the first
 * variable set among LC_ALL, LC_MESSAGES and LANG decides. The environment is read on every such
 * call, so nothing is cached.
 */
#include "Platform/Foundation/PreferredLanguages.h"
#include <cstdlib>
#include <cstring>
#include "Runtime/Threads/Mutex.h"

namespace
{
Mutex& LanguagesMutex()
{
    static Mutex mutex;
    return mutex;
}

bool s_Pinned = false;
std::vector<core::string>& PinnedLanguages()
{
    static std::vector<core::string> languages;
    return languages;
}

const char* Variable(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so an empty LC_ALL does not hide LANG.
    return value != nullptr && value[0] != 0 ? value : nullptr;
}
} // namespace

core::string LanguageCodeFromLocaleName(const char* locale)
{
    if (locale == nullptr)
        return core::string();
    // Programs under the C locale speak English, as a Linux desktop does there.
    if (std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0 || std::strncmp(locale, "C.", 2) == 0)
        return core::string("en");
    core::string code;
    // Encoding and modifier are cut off: "zh_TW.Big5" gives "zh-TW". A name that starts with "."
    // or "@" gives an empty code, which the callers drop.
    for (const char* c = locale; *c != 0 && *c != '.' && *c != '@'; ++c)
        code.push_back(*c == '_' ? '-' : *c);
    return code;
}

std::vector<core::string> GetPreferredLanguages()
{
    {
        Mutex::AutoLock lock(LanguagesMutex());
        if (s_Pinned)
            return PinnedLanguages();
    }
    std::vector<core::string> languages;
    // LANGUAGE is already a preference list ("de_CH:de:en"); the others name one locale.
    const char* list = Variable("LANGUAGE");
    if (list != nullptr)
    {
        core::string entry;
        for (const char* c = list;; ++c)
        {
            // The terminator closes an entry just as a colon does, so the last one is not lost.
            // "de_CH::en" gives "de-CH" and "en", the empty middle entry being skipped.
            if (*c == ':' || *c == 0)
            {
                const core::string code = LanguageCodeFromLocaleName(entry.c_str());
                if (!code.empty())
                    languages.push_back(code);
                entry.clear();
                if (*c == 0)
                    break;
            }
            else
                entry.push_back(*c);
        }
        if (!languages.empty())
            return languages;
    }
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : names)
    {
        const char* locale = Variable(name);
        if (locale == nullptr)
            continue;
        const core::string code = LanguageCodeFromLocaleName(locale);
        if (!code.empty())
            languages.push_back(code);
        // The first variable that is set ends the search, even if its code came out empty.
        break;
    }
    return languages;
}

void SetPreferredLanguages(const std::vector<core::string>& languages)
{
    Mutex::AutoLock lock(LanguagesMutex());
    PinnedLanguages() = languages;
    s_Pinned = true;
}

void ClearPreferredLanguages()
{
    Mutex::AutoLock lock(LanguagesMutex());
    PinnedLanguages().clear();
    s_Pinned = false;
}
