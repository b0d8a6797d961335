#pragma once
#include <cstdint>
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Material.h"

// Typeset.TYP_Asset: what font and sprite assets share: their name hash (their key in the material
// references) and their default material with its name hash.
struct Typeset_TYP_Asset
{
    VuruzEngine_ScriptableObject base;
    int32_t hashCode;
    VuruzEngine_Material* material;
    int32_t materialHashCode;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Asset);

void TYP_Asset_ctor(Typeset_TYP_Asset* self);
// Instance id of an asset (0 for null), for the visited lists of the searches.
int32_t TYP_Asset_InstanceID(const void* asset);
// Engine equality: a destroyed asset (no native object left) counts as null. Inline, because the
// glyph search asks it of every font it visits.
inline bool TYP_Asset_Alive(const void* asset)
{
    return asset != nullptr && static_cast<const VuruzEngine_Object*>(asset)->m_CachedPtr != 0;
}
