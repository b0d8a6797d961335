/*
 * Registers the slider's drag record as a managed class, so the state-object store can create one
 * per control id and SliderHandler can read it back on later events.
 */
#include "VuruzEngine/IMGUIModule/SliderState.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
// Leaves the fields alone; SliderHandler writes them on mouse down.
void SliderState_ctor(VuruzEngine_SliderState*)
{
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_SliderState, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "SliderState",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic)
    VO2ROD_FIELD(dragStartPos, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(dragStartValue, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(isDragging, "System.Boolean", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", SliderState_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
