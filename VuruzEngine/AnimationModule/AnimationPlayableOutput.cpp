/*
 * Registers the managed wrapper around a playable output handle and hands that handle out by
 * value, so a caller that changes its copy leaves the wrapper as it was.
 */
#include "VuruzEngine/AnimationModule/AnimationPlayableOutput.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"

ManagedPlayableOutputHandle AnimationPlayableOutput_GetHandle(VuruzEngine_Animations_AnimationPlayableOutput* self)
{
    return self->m_Handle;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Animations_AnimationPlayableOutput, VUZ_ANIMATION_MODULE_IMAGE,
                       "VuruzEngine.Animations", "AnimationPlayableOutput", kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, "VuruzEngine.Playables.PlayableOutputHandle", kFieldAttrPrivate);
    // The row gives the return type and an empty parameter list; self is implied for an instance
    // method and is not listed.
    VO2ROD_METHOD("GetHandle", AnimationPlayableOutput_GetHandle, "VuruzEngine.Playables.PlayableOutputHandle", "",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()
