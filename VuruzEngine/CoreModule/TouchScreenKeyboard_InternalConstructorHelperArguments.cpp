/*
 * Registers the keyboard constructor's argument block with the runtime as a value type, field by
 * field in the order of the C++ struct.
 */
#include "VuruzEngine/CoreModule/TouchScreenKeyboard_InternalConstructorHelperArguments.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_TouchScreenKeyboard_InternalConstructorHelperArguments, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine", "TouchScreenKeyboard_InternalConstructorHelperArguments",
                       kTypeAttrNotPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(keyboardType, "System.UInt32", kFieldAttrPublic);
    // The four flags are registered as 32-bit integers, not as Boolean, because each fills a whole
    // word in the struct.
    VO2ROD_FIELD(autocorrection, "System.UInt32", kFieldAttrPublic);
    VO2ROD_FIELD(multiline, "System.UInt32", kFieldAttrPublic);
    VO2ROD_FIELD(secure, "System.UInt32", kFieldAttrPublic);
    VO2ROD_FIELD(alert, "System.UInt32", kFieldAttrPublic);
    VO2ROD_FIELD(characterLimit, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()
