/*
 * Exposes the engine's active colour space to managed code: the static getter forwards to one
 * internal call, and the registration below publishes it as a special-name property getter, with
 * no state kept on this side.
 */
#include "VuruzEngine/CoreModule/QualitySettings.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

int32_t QualitySettings_get_activeColorSpace()
{
    return Binding::QualitySettings_get_activeColorSpace::Call();
}

VO2ROD_CLASS_BEGIN(VuruzEngine_QualitySettings, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "QualitySettings",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("get_activeColorSpace", QualitySettings_get_activeColorSpace, "VuruzEngine.ColorSpace", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
