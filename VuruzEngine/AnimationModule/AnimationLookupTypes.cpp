/*
 * Registers animation types that the engine finds by name, with no fields and, for the value
 * types, no methods. The value types go through one macro, since they differ only in struct,
 * namespace and name. The attribute is written out by hand because it derives from
 * System_Attribute, is sealed and has a constructor row.
 */
#include "VuruzEngine/AnimationModule/AnimationLookupTypes.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"

namespace
{
// Empty because the attribute adds no state: its presence on a class is the whole message.
void SharedBetweenAnimatorsAttribute_ctor(VuruzEngine_SharedBetweenAnimatorsAttribute*)
{
}
} // namespace

// BEGIN and END stand with no rows between them, so a type defined this way exposes just its name
// and layout. A type that gains a field needs its own block with VO2ROD_FIELD rows instead of this
// macro.
#define LOOKUP_VALUE_TYPE(S, namespaze, name)                                                                      \
    VO2ROD_VALUETYPE_BEGIN(S, VUZ_ANIMATION_MODULE_IMAGE, namespaze, name,                                         \
                           kTypeAttrPublic | kTypeAttrSequentialLayout)                                            \
    VO2ROD_CLASS_END()

LOOKUP_VALUE_TYPE(VuruzEngine_AnimatorTransitionInfo, "VuruzEngine", "AnimatorTransitionInfo")
LOOKUP_VALUE_TYPE(VuruzEngine_HumanBone, "VuruzEngine", "HumanBone")
LOOKUP_VALUE_TYPE(VuruzEngine_SkeletonBone, "VuruzEngine", "SkeletonBone")
LOOKUP_VALUE_TYPE(VuruzEngine_Experimental_Animations_AnimationStream, "VuruzEngine.Experimental.Animations",
                  "AnimationStream")
LOOKUP_VALUE_TYPE(VuruzEngine_Experimental_Animations_AnimationHumanStream, "VuruzEngine.Experimental.Animations",
                  "AnimationHumanStream")

VO2ROD_CLASS_BEGIN(VuruzEngine_SharedBetweenAnimatorsAttribute, VUZ_ANIMATION_MODULE_IMAGE, "VuruzEngine",
                   "SharedBetweenAnimatorsAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD(".ctor", SharedBetweenAnimatorsAttribute_ctor, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
