/*
 * Exposes the engine's animation clip to scripts by forwarding the managed object to internal
 * calls, with no clip data stored in these functions. The constructor has to run first, as it
 * creates the native clip that the getters ask about.
 */
#include "VuruzEngine/AnimationModule/AnimationClip.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"

namespace
{
ScriptingObjectPtr Self(VuruzEngine_AnimationClip* self)
{
    return reinterpret_cast<ScriptingObjectPtr>(self);
}
} // namespace

void AnimationClip_ctor(VuruzEngine_AnimationClip* self)
{
    // The base part is set up before the object is handed to the engine.
    Motion_ctor(&self->base);
    Binding::AnimationClip_Internal_CreateAnimationClip::Call(Self(self));
}

float AnimationClip_get_length(VuruzEngine_AnimationClip* self)
{
    // Asked from the engine on each call, so no cached value can go stale.
    return Binding::AnimationClip_get_length::Call(Self(self));
}

float AnimationClip_get_frameRate(VuruzEngine_AnimationClip* self)
{
    return Binding::AnimationClip_get_frameRate::Call(Self(self));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_AnimationClip, VUZ_ANIMATION_MODULE_IMAGE, "VuruzEngine", "AnimationClip",
                   VO2ROD_DEF(VuruzEngine_Motion), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD(".ctor", AnimationClip_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // Only getters are registered, so this class offers scripts no way to set either value.
    const uint32_t getter = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_length", AnimationClip_get_length, "System.Single", "", getter);
    VO2ROD_METHOD("get_frameRate", AnimationClip_get_frameRate, "System.Single", "", getter);
VO2ROD_CLASS_END()
