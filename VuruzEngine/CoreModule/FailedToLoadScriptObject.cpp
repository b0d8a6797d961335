/*
 * Registers VuruzEngine.FailedToLoadScriptObject as a public class directly under
 * VuruzEngine.Object, with no methods described.
 */
#include "VuruzEngine/CoreModule/FailedToLoadScriptObject.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

VO2ROD_CLASS_BEGIN(VuruzEngine_FailedToLoadScriptObject, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "FailedToLoadScriptObject", VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()
