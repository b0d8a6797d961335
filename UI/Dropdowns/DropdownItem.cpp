/*
 * Supplies the two event reactions of a list item and registers its class. The shared member
 * template does the rest: it provides the accessors and owner lookup, and its description binds
 * the handlers passed in here.
 */
#include "UI/Dropdowns/DropdownItem.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Dropdowns/Dropdown.h"
#include "UI/Dropdowns/DropdownItemMembers.h"
#include "UI/EventSystems/EventSystem.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef DropdownItemMembers<VuruzEngine_UI_DropdownItem, VuruzEngine_UI_Text> Members;
} // namespace

void DropdownItem_OnPointerEnter(VuruzEngine_UI_DropdownItem* self, VuruzEngine_EventSystems_PointerEventData*)
{
    // Without a current event system the hover is ignored.
    if (VuruzEngine_EventSystems_EventSystem* system = EventSystem_get_current())
        EventSystem_SetSelectedGameObject(system, UIGameObjectOf(self));
}

void DropdownItem_OnCancel(VuruzEngine_UI_DropdownItem* self, VuruzEngine_EventSystems_BaseEventData*)
{
    // The owner is looked up on each cancel, not stored, so an item outside any dropdown ignores
    // the event.
    if (ScriptingObject* dropdown = Members::OwnerOfClass(self, VO2ROD_CLASS(VuruzEngine_UI_Dropdown)))
        Dropdown_Hide(reinterpret_cast<VuruzEngine_UI_Dropdown*>(dropdown));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_DropdownItem, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "DropdownItem",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    Members::Describe<DropdownItem_OnPointerEnter, DropdownItem_OnCancel>(builder, "VuruzEngine.UI.Text");
VO2ROD_CLASS_END()
