#include "Typeset/Widgets/DropdownListItem.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/Widgets/Dropdown.h"
#include "Typeset/TypesetImage.h"
#include "UI/EventSystems/EventSystem.h"
#include "VuruzEngine/CoreModule/Component.h"

namespace
{
typedef Typeset_TYP_Dropdown_ListItem Item;

#define TYP_ITEM_PROPERTY(Name, Field, Type)                                                                           \
    Type* get_##Name(Item* self)                                                                                       \
    {                                                                                                                  \
        return self->Field;                                                                                            \
    }                                                                                                                  \
    void set_##Name(Item* self, Type* value)                                                                           \
    {                                                                                                                  \
        self->Field = value;                                                                                           \
    }
TYP_ITEM_PROPERTY(text, m_Text, Typeset_TYP_Text)
TYP_ITEM_PROPERTY(image, m_Image, VuruzEngine_UI_Image)
TYP_ITEM_PROPERTY(rectTransform, m_RectTransform, VuruzEngine_RectTransform)
TYP_ITEM_PROPERTY(toggle, m_Toggle, VuruzEngine_UI_Toggle)
#undef TYP_ITEM_PROPERTY

void ListItem_ctor(Item*) {}
} // namespace

void TYP_ListItem_OnPointerEnter(Typeset_TYP_Dropdown_ListItem* self, VuruzEngine_EventSystems_PointerEventData*)
{
    if (VuruzEngine_EventSystems_EventSystem* system = EventSystem_get_current())
        EventSystem_SetSelectedGameObject(system, UIGameObjectOf(self));
}

void TYP_ListItem_OnCancel(Typeset_TYP_Dropdown_ListItem* self, VuruzEngine_EventSystems_BaseEventData*)
{
    ScriptingObject* dropdown =
        Component_GetComponentInParent(reinterpret_cast<VuruzEngine_Component*>(self),
                                       scripting_class_get_type_object(VO2ROD_CLASS(Typeset_TYP_Dropdown)));
    if (UIExists(dropdown))
        TYP_Dropdown_Hide(reinterpret_cast<Typeset_TYP_Dropdown*>(dropdown));
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_Dropdown_ListItem, VUZ_TYPESET_IMAGE, "", "ListItem", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_Dropdown));
    builder.Interface("VuruzEngine.EventSystems.IPointerEnterHandler");
    builder.Interface("VuruzEngine.EventSystems.ICancelHandler");
#define TYP_ITEM_FIELD(member, type)                                                                                   \
    VO2ROD_FIELD(member, type, kFieldAttrPrivate);                                                                     \
    builder.FieldAttribute("VuruzEngine.SerializeField");
    TYP_ITEM_FIELD(m_Text, "Typeset.TYP_Text")
    TYP_ITEM_FIELD(m_Image, "VuruzEngine.UI.Image")
    TYP_ITEM_FIELD(m_RectTransform, "VuruzEngine.RectTransform")
    TYP_ITEM_FIELD(m_Toggle, "VuruzEngine.UI.Toggle")
#undef TYP_ITEM_FIELD
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t handler = kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrNewSlot;
    VO2ROD_METHOD(".ctor", ListItem_ctor, "System.Void", "", prop);
#define TYP_ITEM_PROPERTY(Name, Type)                                                                                  \
    VO2ROD_METHOD("get_" #Name, get_##Name, Type, "", prop);                                                           \
    VO2ROD_METHOD("set_" #Name, set_##Name, "System.Void", Type, prop);
    TYP_ITEM_PROPERTY(text, "Typeset.TYP_Text")
    TYP_ITEM_PROPERTY(image, "VuruzEngine.UI.Image")
    TYP_ITEM_PROPERTY(rectTransform, "VuruzEngine.RectTransform")
    TYP_ITEM_PROPERTY(toggle, "VuruzEngine.UI.Toggle")
#undef TYP_ITEM_PROPERTY
    VO2ROD_METHOD("OnPointerEnter", TYP_ListItem_OnPointerEnter, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData", handler);
    VO2ROD_METHOD("OnCancel", TYP_ListItem_OnCancel, "System.Void", "VuruzEngine.EventSystems.BaseEventData", handler);
VO2ROD_CLASS_END()
