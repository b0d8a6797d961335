/*
 * Handles the pointer and cancel events of one item in an open dropdown list and registers the
 * item's managed class. Entering an item selects its game object in the current event system, if
 * there is one. Cancelling looks up the dropdown that owns the item and hides it.
 */
#include "Typeset/Widgets/DropdownListItem.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Typeset/Widgets/Dropdown.h"
#include "Typeset/TypesetImage.h"
#include "UI/Dropdowns/DropdownItemMembers.h"
#include "UI/EventSystems/EventSystem.h"

namespace
{
typedef DropdownItemMembers<Typeset_TYP_Dropdown_ListItem, Typeset_TYP_Text> Members;
} // namespace

void TYP_ListItem_OnPointerEnter(Typeset_TYP_Dropdown_ListItem* self, VuruzEngine_EventSystems_PointerEventData*)
{
    if (VuruzEngine_EventSystems_EventSystem* system = EventSystem_get_current())
        EventSystem_SetSelectedGameObject(system, UIGameObjectOf(self));
}

void TYP_ListItem_OnCancel(Typeset_TYP_Dropdown_ListItem* self, VuruzEngine_EventSystems_BaseEventData*)
{
    // An item with no owning dropdown ignores the cancel, since the look-up then gives null.
    if (ScriptingObject* dropdown = Members::OwnerOfClass(self, VO2ROD_CLASS(Typeset_TYP_Dropdown)))
        TYP_Dropdown_Hide(reinterpret_cast<Typeset_TYP_Dropdown*>(dropdown));
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_Dropdown_ListItem, VUZ_TYPESET_IMAGE, "", "ListItem", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_Dropdown));
    Members::Describe<TYP_ListItem_OnPointerEnter, TYP_ListItem_OnCancel>(builder, "Typeset.TYP_Text");
VO2ROD_CLASS_END()
