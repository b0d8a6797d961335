/*
 * Gives scripts access to a sprite renderer's sprite and tint. No value is kept on this side: each
 * accessor passes straight to the engine binding, and colours cross by address instead of by
 * value.
 */
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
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

void SpriteRenderer_set_sprite(VuruzEngine_SpriteRenderer* self, VuruzEngine_Sprite* value)
{
    Binding::SpriteRenderer_set_sprite::Call(AsObject(self), AsObject(value));
}

VuruzEngine_Color SpriteRenderer_get_color(VuruzEngine_SpriteRenderer* self)
{
    // Zeroed first, then filled by the engine through the pointer.
    VuruzEngine_Color value{};
    Binding::SpriteRenderer_get_color_Injected::Call(AsObject(self), &value);
    return value;
}

void SpriteRenderer_set_color(VuruzEngine_SpriteRenderer* self, VuruzEngine_Color value)
{
    // The address is that of this function's own copy, which lives only until the call returns.
    Binding::SpriteRenderer_set_color_Injected::Call(AsObject(self), &value);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_SpriteRenderer, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "SpriteRenderer",
                   VO2ROD_DEF(VuruzEngine_Renderer), kTypeAttrPublic | kTypeAttrSealed)
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    // The sprite has a setter entry only, while the colour has both accessors.
    VO2ROD_METHOD("set_sprite", SpriteRenderer_set_sprite, "System.Void", "VuruzEngine.Sprite", kProperty);
    VO2ROD_METHOD("get_color", SpriteRenderer_get_color, "VuruzEngine.Color", "", kProperty);
    VO2ROD_METHOD("set_color", SpriteRenderer_set_color, "System.Void", "VuruzEngine.Color", kProperty);
VO2ROD_CLASS_END()
