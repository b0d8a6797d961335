/*
 * Finds the file and face index of an installed font by family and style, and opens it with
 * FreeType. The registry starts with the platform's list, whose entries name a file but no face
 * yet. A lookup that meets such an entry, or none, asks the platform, scans the file it names and
 * stores what was learned, including absence. The registry is a lazily created global, and the
 * FreeType library must be initialized before faces can be scanned or opened.
 */
#include "Modules/TextRendering/Public/SystemFontRegistry.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <map>
#include <set>
#include <utility>
#include "Modules/TextRendering/Public/CharacterInfo.h"
#include "Modules/TextRendering/Public/FreeTypeLibrary.h"
#include "Platform/SystemFonts/SystemFonts.h"

namespace TextRendering
{
namespace
{
struct FontLocation
{
    // Empty for a font known to be absent. Such an entry carries face index 0, so Register treats
    // it as settled.
    core::string path;
    // -1: the file is known but its faces are not yet scanned.
    int32_t faceIndex;
    bool operator==(const FontLocation& other) const { return faceIndex == other.faceIndex && path == other.path; }
};
typedef std::pair<core::string, uint32_t> RegistryKey;

struct Registry
{
    std::map<RegistryKey, FontLocation> entries;
    std::set<core::string> scannedFiles;
    bool built = false;
};
Registry* s_Registry = nullptr;

// A scanned entry is never replaced; anything else takes the newer answer.
void Register(Registry& registry, const RegistryKey& key, const FontLocation& location)
{
    auto found = registry.entries.find(key);
    if (found != registry.entries.end() && (found->second.faceIndex != -1 || found->second == location))
        return;
    registry.entries[key] = location;
}

void ScanFile(Registry& registry, const core::string& path)
{
    // The insertion doubles as the check: a second request for the same path stops here.
    if (!registry.scannedFiles.insert(path).second)
        return;
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr)
        return;
    // The real count is known after the first face is opened. A collection of three faces starts
    // at 1, becomes 3, and indices 0 to 2 are read.
    long faceCount = 1;
    for (long i = 0; i < faceCount; ++i)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), i, &face) != 0)
            break;
        faceCount = face->num_faces;
        // Bitmap-only faces and faces without a family name are not registered.
        if (FT_IS_SCALABLE(face) && face->family_name != nullptr)
            Register(registry, RegistryKey(core::string(face->family_name), GetFaceStyleBits(face)),
                     FontLocation{path, static_cast<int32_t>(i)});
        FT_Done_Face(face);
    }
}

Registry& GetRegistry()
{
    if (s_Registry == nullptr)
        s_Registry = new Registry();
    Registry& registry = *s_Registry;
    if (!registry.built)
    {
        registry.built = true;
        for (const SystemFontInfo& info : EnumerateSystemFonts())
        {
            if (info.familyName.empty())
                continue;
            const uint32_t style = (info.bold ? kStyleBold : 0u) | (info.italic ? kStyleItalic : 0u);
            Register(registry, RegistryKey(info.familyName, style), FontLocation{info.filePath, -1});
        }
    }
    return registry;
}

void LookUpOnPlatform(Registry& registry, const RegistryKey& key)
{
    const FontLocation absent{core::string(), 0};
    const SystemFontInfo answer = FindSystemFontByName(key.first, (key.second & kStyleBold) != 0,
                                                       (key.second & kStyleItalic) != 0 ? 1 : 0);
    if (answer.filePath.empty())
    {
        Register(registry, key, absent);
        return;
    }
    ScanFile(registry, answer.filePath);
    if (answer.familyName == key.first)
    {
        // The file was scanned but held no face under this key. An entry still at -1 is left
        // alone, and FindSystemFontFace then opens face 0 of its file.
        if (registry.entries.find(key) == registry.entries.end())
            Register(registry, key, absent);
        return;
    }
    const RegistryKey answered(answer.familyName,
                               (answer.bold ? kStyleBold : 0u) | (answer.italic ? kStyleItalic : 0u));
    auto known = registry.entries.find(answered);
    if (known != registry.entries.end() && !known->second.path.empty())
    {
        // The platform answered with another family. The requested key becomes an alias of that
        // face, so the next request is met from the registry if the face index is known.
        const FontLocation alias = known->second;
        registry.entries[key] = alias;
    }
    else
    {
        Register(registry, key, absent);
        Register(registry, answered, absent);
    }
}
} // namespace

bool FindSystemFontFace(const core::string& family, uint32_t style, FT_Face& face)
{
    face = nullptr;
    Registry& registry = GetRegistry();
    const RegistryKey key(family, style);
    auto found = registry.entries.find(key);
    if (found == registry.entries.end() || found->second.faceIndex == -1)
    {
        // The lookup can add or replace the entry, so it is searched for again afterwards.
        LookUpOnPlatform(registry, key);
        found = registry.entries.find(key);
    }
    if (found == registry.entries.end() || found->second.path.empty())
        return false;
    FT_Library library = GetFreeTypeLibrary();
    const int32_t index = found->second.faceIndex < 0 ? 0 : found->second.faceIndex;
    if (library == nullptr || FT_New_Face(library, found->second.path.c_str(), index, &face) != 0)
        face = nullptr;
    // A known file that would not open still counts as found, with a null face. An opened face is
    // not kept here; the caller has to release it.
    return true;
}

void CleanupSystemFontRegistry()
{
    delete s_Registry;
    s_Registry = nullptr;
}
} // namespace TextRendering
