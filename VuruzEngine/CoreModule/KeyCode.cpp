/*
 * Registers the key code enum as a value type backed by a 32-bit integer, without listing named
 * constants.
 */
#include "VuruzEngine/CoreModule/KeyCode.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

VO2ROD_ENUM_BEGIN(VuruzEngine_KeyCode, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "KeyCode", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()
