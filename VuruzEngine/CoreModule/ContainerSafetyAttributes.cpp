/*
 * Defines each attribute class of the header's list as a public sealed class derived from
 * System_Attribute and records where it may be used.
 */
#include "VuruzEngine/CoreModule/ContainerSafetyAttributes.h"
#include "Platform/VO2ROD/CorlibAttribute.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// The usage record follows the class definition in the same row, so a new list entry gets both.
#define CONTAINER_SAFETY_ATTRIBUTE_CLASS(S, namespaze, name, targets)                                            \
    VO2ROD_CLASS_BEGIN(S, VUZ_CORE_MODULE_IMAGE, namespaze, name, VO2ROD_DEF(System_Attribute),                 \
                       kTypeAttrPublic | kTypeAttrSealed)                                                        \
    VO2ROD_CLASS_END()                                                                                           \
    VO2ROD_ATTRIBUTE_USAGE(S, targets, false, true);
CONTAINER_SAFETY_ATTRIBUTES(CONTAINER_SAFETY_ATTRIBUTE_CLASS)
#undef CONTAINER_SAFETY_ATTRIBUTE_CLASS
