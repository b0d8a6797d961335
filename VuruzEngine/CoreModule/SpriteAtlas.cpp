/*
 * Exposes the sprite atlas's two queries to scripts. Each function casts its managed references to
 * the types the engine binding takes, makes one internal call and converts the result back; the
 * class table at the end publishes both as instance methods.
 */
#include "VuruzEngine/CoreModule/SpriteAtlas.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
ScriptingObject* AsObject(void* value)
{
    return reinterpret_cast<ScriptingObject*>(value);
}
} // namespace

bool SpriteAtlas_CanBindTo(VuruzEngine_U2D_SpriteAtlas* self, VuruzEngine_Sprite* sprite)
{
    // The binding answers with a number, so the comparison turns every nonzero answer into true.
    return Binding::U2D_SpriteAtlas_CanBindTo::Call(AsObject(self), AsObject(sprite)) != 0;
}

VuruzEngine_Sprite* SpriteAtlas_GetSprite(VuruzEngine_U2D_SpriteAtlas* self, ScriptingString* name)
{
    return reinterpret_cast<VuruzEngine_Sprite*>(Binding::U2D_SpriteAtlas_GetSprite::Call(AsObject(self), name));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_U2D_SpriteAtlas, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.U2D", "SpriteAtlas",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("CanBindTo", SpriteAtlas_CanBindTo, "System.Boolean", "VuruzEngine.Sprite", kMethodAttrPublic);
    VO2ROD_METHOD("GetSprite", SpriteAtlas_GetSprite, "VuruzEngine.Sprite", "System.String", kMethodAttrPublic);
VO2ROD_CLASS_END()
