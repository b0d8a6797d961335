/*
 * Finds which font can draw a character code by looking in a font's own dictionary and then, depth
 * first, through its fallback fonts. Both public searches run the same recursive Search and share
 * one static list of the fallback ids already tried. FindGlyph empties that list first, while
 * FindGlyphInList adds to what is there, so a caller that needs a fresh search over a list has to
 * clear the ids itself.
 */
#include "Typeset/FontSearch.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"

typedef Typeset_TYP_FontAsset Font;
typedef Typeset_TYP_FontGlyph Glyph;

namespace
{
struct Typeset_TYP_FontSearch
{
    ScriptingObject header;
};

Typeset_TYP_FontSearch_StaticFields* Statics();

ManagedList<int32_t>* Visited()
{
    Typeset_TYP_FontSearch_StaticFields* statics = Statics();
    if (statics->visitedFontIds == nullptr)
        statics->visitedFontIds = List_New<int32_t>(16);
    return statics->visitedFontIds;
}

// The visited list is passed down so that a search resolves the class statics once.
Font* Search(Font* font, int32_t code, Glyph** glyph, ManagedList<int32_t>* visited)
{
    *glyph = nullptr;
    if (!TYP_Asset_Alive(font))
        return nullptr;
    // The dictionary is built from the font definition on first use. If there is still none after
    // that, this font's fallbacks are not searched either.
    if (font->characterDictionary == nullptr)
    {
        TYP_FontAsset_ReadFontDefinition(font);
        if (font->characterDictionary == nullptr)
            return nullptr;
    }
    if (Dictionary_TryGetValue(font->characterDictionary, code, glyph))
        return font;
    ManagedList<Font*>* fallbacks = font->fallbackFontAssets;
    if (fallbacks == nullptr)
        return nullptr;
    const int32_t count = List_get_Count(fallbacks);
    for (int32_t i = 0; i < count && *glyph == nullptr; ++i)
    {
        Font* fallback = List_get_Item(fallbacks, i);
        if (fallback == nullptr)
            continue;
        const int32_t id = TYP_Asset_InstanceID(fallback);
        if (List_Contains(visited, id))
            continue;
        // The id is recorded before going deeper, which is what stops a cycle. With A falling back
        // to B and B back to A, a search from A records B, then A, and then skips B.
        List_Add(visited, id);
        if (Font* found = Search(fallback, code, glyph, visited))
            return found;
    }
    return nullptr;
}
} // namespace

Typeset_TYP_FontAsset* TYP_FontSearch_FindGlyph(Typeset_TYP_FontAsset* font, int32_t code, Typeset_TYP_FontGlyph** glyph)
{
    ManagedList<int32_t>* visited = Visited();
    List_Clear(visited);
    return Search(font, code, glyph, visited);
}

Typeset_TYP_FontAsset* TYP_FontSearch_FindGlyphInList(ManagedList<Typeset_TYP_FontAsset*>* fonts, int32_t code,
                                                      Typeset_TYP_FontGlyph** glyph)
{
    *glyph = nullptr;
    if (fonts == nullptr)
        return nullptr;
    ManagedList<int32_t>* visited = Visited();
    const int32_t count = List_get_Count(fonts);
    // The fonts of the list are not checked against the visited ids; those hold back only
    // fallbacks.
    for (int32_t i = 0; i < count; ++i)
        if (Font* found = Search(List_get_Item(fonts, i), code, glyph, visited))
            return found;
    return nullptr;
}

ManagedList<int32_t>* TYP_FontSearch_VisitedFontIds()
{
    return Visited();
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_FontSearch, VUZ_TYPESET_IMAGE, "Typeset", "TYP_FontSearch", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(Typeset_TYP_FontSearch_StaticFields, visitedFontIds,
                        "System.Collections.Generic.List`1<System.Int32>", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("FindGlyph", TYP_FontSearch_FindGlyph, "Typeset.TYP_FontAsset",
                  "Typeset.TYP_FontAsset,System.Int32,Typeset.TYP_FontGlyph&", shared);
    VO2ROD_METHOD("FindGlyphInList", TYP_FontSearch_FindGlyphInList, "Typeset.TYP_FontAsset",
                  "System.Collections.Generic.List`1<Typeset.TYP_FontAsset>,System.Int32,Typeset.TYP_FontGlyph&", shared);
VO2ROD_CLASS_END()

namespace
{
Typeset_TYP_FontSearch_StaticFields* Statics()
{
    // Class initialisation has to run before the static storage is handed out.
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_FontSearch));
    return VO2ROD_STATICS(Typeset_TYP_FontSearch);
}
} // namespace
