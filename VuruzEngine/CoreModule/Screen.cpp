/*
 * Forwards each screen query to an engine binding and returns the answer as given. Nothing is
 * cached here, so every call asks the engine again.
 */
#include "VuruzEngine/CoreModule/Screen.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

int32_t Screen_get_width() { return Binding::Screen_get_width::Call(); }
int32_t Screen_get_height() { return Binding::Screen_get_height::Call(); }
float Screen_get_dpi() { return Binding::Screen_get_dpi::Call(); }
int32_t Screen_get_orientation() { return Binding::Screen_GetScreenOrientation::Call(); }

VuruzEngine_Resolution Screen_get_currentResolution()
{
    // The binding fills the struct through this pointer; the zeros make every field defined before
    // the call.
    VuruzEngine_Resolution resolution = {0, 0, 0};
    Binding::Screen_get_currentResolution_Injected::Call(&resolution);
    return resolution;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Screen, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Screen", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
