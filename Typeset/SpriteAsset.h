#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Typeset/Asset.h"
#include "Typeset/Sprite.h"

struct VuruzEngine_Texture;

// Typeset.TYP_SpriteAsset: inline pictures of one sprite sheet, with fallback sheets searched depth
// first. The look-ups are built on first use and only rebuilt by UpdateLookupTables.
struct Typeset_TYP_SpriteAsset
{
    Typeset_TYP_Asset base;
    ManagedDictionary<int32_t, int32_t>* unicodeLookup;
    ManagedDictionary<int32_t, int32_t>* nameLookup;
    VuruzEngine_Texture* spriteSheet;
    ManagedList<Typeset_TYP_Sprite*>* spriteInfoList;
    ManagedList<Typeset_TYP_SpriteAsset*>* fallbackSpriteAssets;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_SpriteAsset);
VO2ROD_MANAGED_TYPE(Typeset_TYP_SpriteAsset*, "Typeset.TYP_SpriteAsset", Typeset_TYP_SpriteAsset);

struct Typeset_TYP_SpriteAsset_StaticFields
{
    ManagedList<int32_t>* searchedSpriteAssets;
    Typeset_TYP_SpriteAsset* s_ResourcesSpriteAsset;
};

Typeset_TYP_SpriteAsset* TYP_SpriteAsset_New();
void TYP_SpriteAsset_UpdateLookupTables(Typeset_TYP_SpriteAsset* self);
// Sprite index or -1; the first sprite with a hash or code wins.
int32_t TYP_SpriteAsset_GetSpriteIndexFromHashcode(Typeset_TYP_SpriteAsset* self, int32_t hashCode);
int32_t TYP_SpriteAsset_GetSpriteIndexFromUnicode(Typeset_TYP_SpriteAsset* self, int32_t unicode);
int32_t TYP_SpriteAsset_GetSpriteIndexFromName(Typeset_TYP_SpriteAsset* self, ScriptingString* name);
// The asset that holds the sprite (index set), or null with index -1.
Typeset_TYP_SpriteAsset* TYP_SpriteAsset_SearchForSpriteByUnicode(Typeset_TYP_SpriteAsset* asset, int32_t unicode,
                                                                  bool includeFallbacks, int32_t* spriteIndex);
Typeset_TYP_SpriteAsset* TYP_SpriteAsset_SearchForSpriteByHashCode(Typeset_TYP_SpriteAsset* asset, int32_t hashCode,
                                                                   bool includeFallbacks, int32_t* spriteIndex);
VuruzEngine_Material* TYP_SpriteAsset_GetDefaultMaterial(Typeset_TYP_SpriteAsset* self);
Typeset_TYP_SpriteAsset* TYP_SpriteAsset_get_resourcesSpriteAsset();
void TYP_SpriteAsset_ResetForTests();
