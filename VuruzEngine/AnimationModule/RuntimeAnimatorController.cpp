/*
 * Registers the managed RuntimeAnimatorController class and passes its clip list on from the
 * engine through an internal call, with no state kept on the managed side.
 */
#include "VuruzEngine/AnimationModule/RuntimeAnimatorController.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"

void RuntimeAnimatorController_ctor(VuruzEngine_RuntimeAnimatorController*)
{
    // Only the static initialisation of the Object class is triggered here; the instance is not
    // touched, which is why the parameter has no name.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Object));
}

ScriptingArray* RuntimeAnimatorController_get_animationClips(VuruzEngine_RuntimeAnimatorController* self)
{
    return Binding::RuntimeAnimatorController_get_animationClips::Call(reinterpret_cast<ScriptingObjectPtr>(self));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_RuntimeAnimatorController, VUZ_ANIMATION_MODULE_IMAGE, "VuruzEngine",
                   "RuntimeAnimatorController", VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", RuntimeAnimatorController_ctor, "System.Void", "",
                  kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_animationClips", RuntimeAnimatorController_get_animationClips, "VuruzEngine.AnimationClip[]",
                  "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
