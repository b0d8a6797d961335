/*
 * Registers the managed Motion class, whose constructor does no more than make sure the base
 * object class is initialized.
 */
#include "VuruzEngine/AnimationModule/Motion.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"

// The instance is left untouched, and repeated calls are cheap because a class constructor runs
// once.
void Motion_ctor(VuruzEngine_Motion*)
{
    // The engine reads the instance-id offset that VuruzEngine.Object's class constructor prepares.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Object));
}

// The constructor has family access, so only derived classes can call it.
VO2ROD_CLASS_BEGIN(VuruzEngine_Motion, VUZ_ANIMATION_MODULE_IMAGE, "VuruzEngine", "Motion",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", Motion_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
