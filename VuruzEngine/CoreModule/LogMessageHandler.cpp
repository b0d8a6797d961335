/*
 * Registers two sealed delegate classes that add no fields or methods of their own; what they can
 * do comes from the System_MulticastDelegate base.
 */
#include "VuruzEngine/CoreModule/LogMessageHandler.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

VO2ROD_CLASS_BEGIN(VuruzEngine_LogMessageHandler, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "LogMessageHandler",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_LowMemoryHandler, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "LowMemoryHandler",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
