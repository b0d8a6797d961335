/*
 * Finds the FreeType faces for a font's names and characters, and derives its ascent and line
 * spacing from them. Faces live in each font's m_FaceCache under a family name and style:
 * LoadFromMemory seeds the cache from the font's own data, and FindFace adds system faces on
 * demand. FindFaceForCharacter goes through TryFace to FindFace, first for the given names and
 * then for a fallback list shared by all fonts. That list is built on first use and lasts until
 * CleanupFontFallbackList, after which references to it are dead.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include "Modules/TextRendering/Public/Font.h"
#include "Modules/TextRendering/Public/FreeTypeLibrary.h"
#include "Modules/TextRendering/Public/SystemFontRegistry.h"
#include "Platform/Foundation/PreferredLanguages.h"
#include "Platform/SystemFonts/SystemFonts.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuiltinResourceTable.h"

namespace TextRendering
{
namespace
{
dynamic_array<core::string>* s_FallbackList = nullptr;

bool HasGlyph(FT_Face face, uint32_t code)
{
    return face != nullptr && FT_Get_Char_Index(face, code) != 0;
}

// Removes the word from the name; true when it was there.
bool StripWord(core::string& name, const char* word)
{
    const size_t at = name.find(word);
    if (at == core::string::npos)
        return false;
    name.erase(at, std::strlen(word));
    return true;
}
} // namespace

void CleanupFontFallbackList()
{
    delete s_FallbackList;
    // Null makes the next GetFontFallbackList build the list again instead of returning the
    // deleted one.
    s_FallbackList = nullptr;
}

const dynamic_array<core::string>& GetFontFallbackList()
{
    // The preferred languages are read only while the list is built, so a change in them shows
    // only after CleanupFontFallbackList.
    if (s_FallbackList != nullptr)
        return *s_FallbackList;
    s_FallbackList = new dynamic_array<core::string>(kMemFont);
    static const char* const kFixed[] = {"Arial",         "Arial Unicode MS", "Helvetica Neue",
                                         "Microsoft Sans Serif", "Microsoft YaHei", "Malgun Gothic",
                                         "Gulim",         "MS Gothic",        "Nirmala UI"};
    for (const char* name : kFixed)
        s_FallbackList->push_back(core::string(name));
    const std::vector<core::string> languages = GetPreferredLanguages();
    const char* const* platform = GetFallbackFontNames(languages.empty() ? "en" : languages.front().c_str());
    for (; platform != nullptr && *platform != nullptr; ++platform)
        s_FallbackList->push_back(core::string(*platform));
    s_FallbackList->push_back(core::string("LastResort"));
    return *s_FallbackList;
}

Font* GetDefaultFont()
{
    Object* object = GetBuiltinResourceTable().GetResource(&TypeRecords::Font, core::string("Arial.ttf"));
    return object != nullptr && object->IsDerivedFrom(Font::GetStaticType()) ? static_cast<Font*>(object) : nullptr;
}

void Font::LoadFromMemory()
{
    FontImpl& impl = *m_Impl;
    FT_Library library = GetFreeTypeLibrary();
    // The empty cache check keeps a second call from opening the data again: overwriting the
    // cached entries would lose faces that CloseFaces has to close.
    if (!impl.m_FontData.empty() && impl.m_FaceCache.empty() && library != nullptr)
    {
        // FreeType reads a memory face from this buffer without copying it, so m_FontData must
        // stay unchanged while the faces are open.
        const FT_Byte* data = reinterpret_cast<const FT_Byte*>(impl.m_FontData.data());
        const FT_Long size = static_cast<FT_Long>(impl.m_FontData.size());
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, data, size, 0, &face) != 0)
        {
            ErrorStringObject("Failed to load font from memory", GetInstanceID());
        }
        else
        {
            const core::string family(face->family_name != nullptr ? face->family_name : "Unreadeable font name.");
            // Placed in front, the font's own family is the first name ComputeMetricsFromFaces
            // tries, before any system font.
            if (impl.m_FontNames.empty() || impl.m_FontNames[0] != family)
                impl.m_FontNames.insert(impl.m_FontNames.begin(), family);
            const uint32_t style = GetFaceStyleBits(face);
            impl.m_FaceCache[FontImpl::FaceKey(family, style)] = face;
            // The plain style must find the font's own face too.
            FT_Face plain = nullptr;
            // Opens a second face rather than storing the first one twice, because CloseFaces
            // calls FT_Done_Face once per entry.
            if (style != 0 && FT_New_Memory_Face(library, data, size, 0, &plain) == 0)
                impl.m_FaceCache[FontImpl::FaceKey(family, 0)] = plain;
        }
    }
    if (impl.m_Ascent != 0)
        return;
    if (ComputeMetricsFromFaces(impl.m_FontNames) || ComputeMetricsFromFaces(GetFontFallbackList()))
        return;
    Font* fallback = GetDefaultFont();
    if (fallback != nullptr && fallback != this)
    {
        impl.m_Ascent = fallback->m_Impl->m_Ascent;
        m_LineSpacing = fallback->m_LineSpacing;
    }
}

bool Font::ComputeMetricsFromFaces(const dynamic_array<core::string>& names)
{
    for (const core::string& name : names)
    {
        FT_Face face = FindFace(name, 0);
        if (face == nullptr)
            continue;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(m_FontSize));
        // Converts font units to pixels: with y_ppem 16 and units_per_EM 2048 the ratio is 1/128,
        // so an ascender of 1536 becomes 12.
        const float ratio = static_cast<float>(face->size->metrics.y_ppem) / static_cast<float>(face->units_per_EM);
        m_Impl->m_Ascent = static_cast<float>(face->ascender) * ratio;
        m_LineSpacing = static_cast<float>(face->height) * ratio;
        return true;
    }
    return false;
}

bool Font::ComputeMetricsFromFaces(const char* const* names)
{
    dynamic_array<core::string> list(kMemTempAlloc);
    for (; names != nullptr && *names != nullptr; ++names)
        list.push_back(core::string(*names));
    return ComputeMetricsFromFaces(list);
}

// Looks in this font's cache, then in the caches of its fallback fonts, then among the system
// fonts. A face found in a fallback font stays owned by that font and is not copied into this
// cache, since both fonts would then close it.
FT_Face Font::FindFace(const core::string& name, uint32_t style)
{
    const FontImpl::FaceKey key(name, style);
    FontImpl::FaceCache& cache = m_Impl->m_FaceCache;
    auto own = cache.find(key);
    if (own != cache.end())
        return own->second;
    for (const PPtr<Font>& reference : m_Impl->m_FallbackFonts)
    {
        Object* object = reference.Dereference();
        if (object == nullptr || !object->IsDerivedFrom(Font::GetStaticType()) || object == this)
            continue;
        const FontImpl::FaceCache& other = static_cast<Font*>(object)->m_Impl->m_FaceCache;
        auto found = other.find(key);
        if (found != other.end())
            return found->second;
    }
    FT_Face face = nullptr;
    // A name that the system lookup rejects is not cached, so it is looked up again next time.
    if (!FindSystemFontFace(name, style, face))
        return nullptr;
    // Kept even when null, so that a file FreeType refuses is opened once per font.
    cache[key] = face;
    return face;
}

FT_Face Font::TryFace(const core::string& name, uint32_t style, uint32_t code)
{
    FT_Face face = FindFace(name, style);
    if (HasGlyph(face, code))
        return face;
    if (style == 0)
        return nullptr;
    face = FindFace(name, 0);
    return HasGlyph(face, code) ? face : nullptr;
}

FT_Face Font::FindFaceForCharacter(const dynamic_array<core::string>& names, uint32_t style, uint32_t code)
{
    for (const core::string& name : names)
    {
        if (FT_Face face = TryFace(name, style, code))
            return face;
        // A name such as "Arial Bold Italic" is also tried as family plus style: with style 0 it
        // becomes "Arial" with kStyleBold and kStyleItalic, and TryFace goes on to plain "Arial"
        // if that has no glyph.
        core::string shortened = name;
        uint32_t shortenedStyle = style;
        if (StripWord(shortened, " Bold"))
            shortenedStyle |= kStyleBold;
        if (StripWord(shortened, " Italic"))
            shortenedStyle |= kStyleItalic;
        if (shortened != name)
            if (FT_Face face = TryFace(shortened, shortenedStyle, code))
                return face;
    }
    for (const core::string& name : GetFontFallbackList())
        if (FT_Face face = TryFace(name, style, code))
            return face;
    return nullptr;
}
} // namespace TextRendering
