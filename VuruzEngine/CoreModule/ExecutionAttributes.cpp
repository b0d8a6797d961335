/*
 * Registers the attribute classes VuruzEngine.ExecuteAlways and VuruzEngine.ExecuteInEditMode,
 * both sealed, derived from System.Attribute and without members of their own.
 */
#include "VuruzEngine/CoreModule/ExecutionAttributes.h"
#include "Platform/VO2ROD/CorlibAttribute.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// The usage entry after the class block restricts the attribute to classes.
VO2ROD_CLASS_BEGIN(VuruzEngine_ExecuteAlways, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ExecuteAlways",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(VuruzEngine_ExecuteAlways, kAttributeTargetsClass, false, false);

VO2ROD_CLASS_BEGIN(VuruzEngine_ExecuteInEditMode, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ExecuteInEditMode",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(VuruzEngine_ExecuteInEditMode, kAttributeTargetsClass, false, false);
