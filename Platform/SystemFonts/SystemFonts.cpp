/*
 * Answers font questions through fontconfig: which faces are installed, which one matches a
 * family, and which families to try for a language. Each query takes s_Lock and asks CurrentConfig
 * for the configuration, which is either fontconfig's own or one that SetSystemFontFolder built.
 * GetSystemFontInfo turns a pattern into a plain record with copied text, so patterns can be
 * destroyed before a query returns. Fallback lists are cached per language and live until
 * ReleaseConfig drops them with the configuration.
 */
#include "Platform/SystemFonts/SystemFonts.h"
#include <fontconfig/fontconfig.h>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// Text from fontconfig's own buffers must be copied before the pattern goes.
const size_t kPathBufferSize = 256;

// Guards the configuration, its ownership flag and the fallback lists. It is not recursive, so the
// helpers called under it must not lock it again.
std::mutex s_Lock;
FcConfig* s_Config = nullptr;
// True only for a configuration made by SetSystemFontFolder. The one from FcConfigGetCurrent
// belongs to fontconfig and must not be destroyed here.
bool s_OwnsConfig = false;

// Language -> families; the names are owned by the list.
struct FallbackList
{
    std::vector<std::string> names;
    // Point into the strings of names, so names must not change once these are filled.
    std::vector<const char*> pointers;
};
std::map<std::string, FallbackList>* s_FallbackLists = nullptr;

// The configuration every query runs against, created on first use. Caller holds s_Lock.
FcConfig* CurrentConfig()
{
    if (s_Config == nullptr)
    {
        FcInit();
        s_Config = FcConfigGetCurrent();
        s_OwnsConfig = false;
    }
    return s_Config;
}

// Caller holds s_Lock. Deleting the lists ends the life of every array that GetFallbackFontNames
// has returned. The next query makes a configuration again through CurrentConfig.
void ReleaseConfig()
{
    if (s_Config != nullptr && s_OwnsConfig)
        FcConfigDestroy(s_Config);
    s_Config = nullptr;
    s_OwnsConfig = false;
    delete s_FallbackLists;
    s_FallbackLists = nullptr;
}

// Reads value 0 only, so of a font with several family names just the first is seen. A missing key
// gives an empty string.
core::string PatternString(const FcPattern* pattern, const char* key)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, key, 0, &value) != FcResultMatch || value == nullptr)
        return core::string();
    return core::string(reinterpret_cast<const char*>(value));
}

// The languages fontconfig knows are lower case with a hyphen: "zh-tw", not "zh_TW".
std::string FontconfigLanguage(const char* language)
{
    std::string result = language != nullptr ? language : "";
    for (char& c : result)
    {
        if (c == '_')
            c = '-';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    // Script subtags choose the Chinese variant.
    if (result.compare(0, 7, "zh-hant") == 0)
        result = "zh-tw";
    else if (result.compare(0, 7, "zh-hans") == 0)
        result = "zh-cn";
    return result;
}
} // namespace

// Takes no lock, which lets the queries call it while they hold s_Lock. A null pattern gives an
// empty record.
SystemFontInfo GetSystemFontInfo(const void* opaque)
{
    SystemFontInfo info;
    const FcPattern* pattern = static_cast<const FcPattern*>(opaque);
    if (pattern == nullptr)
        return info;
    info.fontName = PatternString(pattern, FC_FULLNAME);
    info.familyName = PatternString(pattern, FC_FAMILY);
    info.styleName = PatternString(pattern, FC_STYLE);
    const core::string path = PatternString(pattern, FC_FILE);
    // A path of 255 characters is kept; one of 256 leaves filePath empty.
    if (path.size() < kPathBufferSize)
        info.filePath = path;
    int weight = FC_WEIGHT_REGULAR;
    // Weights above bold count as bold too. Without an integer weight in the pattern the flag
    // stays false.
    if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight) == FcResultMatch)
        info.bold = weight >= FC_WEIGHT_BOLD;
    int slant = FC_SLANT_ROMAN;
    // Oblique faces count as italic as well, since anything but roman does.
    if (FcPatternGetInteger(pattern, FC_SLANT, 0, &slant) == FcResultMatch)
        info.italic = slant != FC_SLANT_ROMAN;
    return info;
}

std::vector<SystemFontInfo> EnumerateSystemFonts()
{
    std::vector<SystemFontInfo> result;
    std::lock_guard<std::mutex> guard(s_Lock);
    // An empty pattern matches every font.
    FcPattern* all = FcPatternCreate();
    // The listed patterns carry only these properties, so a new field in GetSystemFontInfo needs
    // its key added here or it stays empty in the enumeration.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* fonts = FcFontList(CurrentConfig(), all, objects);
    if (fonts != nullptr)
    {
        for (int i = 0; i < fonts->nfont; ++i)
            result.push_back(GetSystemFontInfo(fonts->fonts[i]));
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    return result;
}

SystemFontInfo FindSystemFontByName(const core::string& familyName, bool bold, int italicTraits)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    FcConfig* config = CurrentConfig();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Only the lowest bit of italicTraits is read: 3 asks for italic, 2 for roman.
    FcPatternAddInteger(pattern, FC_SLANT, (italicTraits & 1) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must run before FcFontMatch: the first applies the configuration's rules,
    // the second fills in properties the pattern leaves open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    SystemFontInfo info;
    // fontconfig always answers something; only the family the caller named counts as found.
    if (match != nullptr && result == FcResultMatch)
    {
        SystemFontInfo candidate = GetSystemFontInfo(match);
        // The comparison ignores case and uses the first family name of the match. If the family
        // is missing and fontconfig offers another one, info stays empty.
        if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(candidate.familyName.c_str()),
                               reinterpret_cast<const FcChar8*>(familyName.c_str())) == 0)
            info = candidate;
    }
    // The match is a pattern of its own that the caller must destroy, whether or not it was
    // accepted.
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return info;
}

// The returned array belongs to the cache and is read by the caller after the lock is released.
// Adding other languages does not move it, because map nodes stay in place.
const char* const* GetFallbackFontNames(const char* language)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    if (s_FallbackLists == nullptr)
        s_FallbackLists = new std::map<std::string, FallbackList>();
    const std::string key = FontconfigLanguage(language);
    auto found = s_FallbackLists->find(key);
    if (found != s_FallbackLists->end())
        return found->second.pointers.data();

    FallbackList& list = (*s_FallbackLists)[key];
    FcConfig* config = CurrentConfig();
    FcPattern* pattern = FcPatternCreate();
    // A null or empty language sets no language, so the list then follows the configuration's
    // general order.
    if (!key.empty())
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(key.c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Sorted by how well each font covers the language; trimmed of fonts that add no coverage.
    FcFontSet* sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    if (sorted != nullptr)
    {
        for (int i = 0; i < sorted->nfont; ++i)
        {
            const core::string family = PatternString(sorted->fonts[i], FC_FAMILY);
            if (family.empty())
                continue;
            bool seen = false;
            // Several faces of one family turn up in the sorted set; keeping the first leaves the
            // family at its best rank.
            for (const std::string& name : list.names)
                seen = seen || name == family.c_str();
            if (!seen)
                list.names.emplace_back(family.c_str());
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    // Done only after names is complete, because a growing vector moves its strings and would
    // leave earlier pointers dangling.
    for (const std::string& name : list.names)
        list.pointers.push_back(name.c_str());
    list.pointers.push_back(nullptr);
    return list.pointers.data();
}

void SetSystemFontFolder(const char* folder)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    // The old configuration goes first, together with the lists built from it, so no cached answer
    // outlives the folder it came from.
    ReleaseConfig();
    if (folder == nullptr)
        return;
    FcConfig* config = FcConfigCreate();
    // The scan's cache goes beside the fonts, so nothing is written elsewhere (and nothing complains).
    const std::string text = std::string("<fontconfig><dir>") + folder + "</dir><cachedir>" + folder +
                             "/.fontconfig-cache</cachedir></fontconfig>";
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcFalse);
    // Scans the folder now, under the lock, so the first query already finds the fonts.
    FcConfigBuildFonts(config);
    s_Config = config;
    s_OwnsConfig = true;
}

void CleanupSystemFonts()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    ReleaseConfig();
}
