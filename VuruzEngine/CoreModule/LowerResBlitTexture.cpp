/*
 * Registers a sealed engine object class whose one method is a marker with no work to do.
 */
#include "VuruzEngine/CoreModule/LowerResBlitTexture.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// The body is empty because the method matters by its registered name, not by what it does.
void LowerResBlitTexture_LowerResBlitTextureDontStripMe(VuruzEngine_LowerResBlitTexture*)
{
}

VO2ROD_CLASS_BEGIN(VuruzEngine_LowerResBlitTexture, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "LowerResBlitTexture",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("LowerResBlitTextureDontStripMe", LowerResBlitTexture_LowerResBlitTextureDontStripMe, "System.Void", "",
                  kMethodAttrPrivate);
VO2ROD_CLASS_END()
