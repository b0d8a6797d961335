/*
 * Registers the scroll view's state record as a managed class with its fields and a parameterless
 * constructor, which the state-object store needs to create it.
 */
#include "VuruzEngine/IMGUIModule/ScrollViewState.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
// Sets nothing, so a new record keeps the field values its allocation gave it.
void Ctor(VuruzEngine_ScrollViewState*)
{
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_ScrollViewState, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "ScrollViewState",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic)
    VO2ROD_FIELD(position, "VuruzEngine.Rect", kFieldAttrPublic);
    VO2ROD_FIELD(visibleRect, "VuruzEngine.Rect", kFieldAttrPublic);
    VO2ROD_FIELD(viewRect, "VuruzEngine.Rect", kFieldAttrPublic);
    VO2ROD_FIELD(scrollPosition, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(apply, "System.Boolean", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
