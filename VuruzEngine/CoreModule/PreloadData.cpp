/*
 * Registers a sealed class derived from VuruzEngine.Object. Its one listed method is private and
 * static with an empty body, so calling it changes nothing.
 */
#include "VuruzEngine/CoreModule/PreloadData.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void PreloadData_PreloadDataDontStripMe()
{
}

VO2ROD_CLASS_BEGIN(VuruzEngine_PreloadData, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "PreloadData",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("PreloadDataDontStripMe", PreloadData_PreloadDataDontStripMe, "System.Void", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
