#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Sprite.h"

// VuruzEngine.U2D.SpriteAtlas: a packed texture of sprites, asked by sprite or by name.
struct VuruzEngine_U2D_SpriteAtlas
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_U2D_SpriteAtlas);

bool SpriteAtlas_CanBindTo(VuruzEngine_U2D_SpriteAtlas* self, VuruzEngine_Sprite* sprite);
// A new sprite bound to this atlas on every call; null for a name the atlas does not hold.
VuruzEngine_Sprite* SpriteAtlas_GetSprite(VuruzEngine_U2D_SpriteAtlas* self, ScriptingString* name);
