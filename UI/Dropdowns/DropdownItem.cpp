#include "UI/Dropdowns/DropdownItem.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Dropdowns/Dropdown.h"
#include "UI/EventSystems/EventSystem.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_DropdownItem Item;

#define VUZ_ITEM_PROPERTY(Name, Field, Type)        \
    Type* get_##Name(Item* self)                    \
    {                                               \
        return self->Field;                         \
    }                                               \
    void set_##Name(Item* self, Type* value)        \
    {                                               \
        self->Field = value;                        \
    }
VUZ_ITEM_PROPERTY(text, m_Text, VuruzEngine_UI_Text)
VUZ_ITEM_PROPERTY(image, m_Image, VuruzEngine_UI_Image)
VUZ_ITEM_PROPERTY(rectTransform, m_RectTransform, VuruzEngine_RectTransform)
VUZ_ITEM_PROPERTY(toggle, m_Toggle, VuruzEngine_UI_Toggle)
#undef VUZ_ITEM_PROPERTY

void DropdownItem_ctor(Item*) {}
} // namespace

void DropdownItem_OnPointerEnter(VuruzEngine_UI_DropdownItem* self, VuruzEngine_EventSystems_PointerEventData*)
{
    EventSystem_SetSelectedGameObject(EventSystem_get_current(), UIGameObjectOf(self));
}

void DropdownItem_OnCancel(VuruzEngine_UI_DropdownItem* self, VuruzEngine_EventSystems_BaseEventData*)
{
    ScriptingObject* dropdown =
        Component_GetComponentInParent(reinterpret_cast<VuruzEngine_Component*>(self),
                                       scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_Dropdown)));
    if (UIExists(dropdown))
        Dropdown_Hide(reinterpret_cast<VuruzEngine_UI_Dropdown*>(dropdown));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_DropdownItem, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "DropdownItem",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IPointerEnterHandler");
    builder.Interface("VuruzEngine.EventSystems.ICancelHandler");
    const uint32_t serialized = kFieldAttrPrivate;
    VO2ROD_FIELD(m_Text, "VuruzEngine.UI.Text", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Image, "VuruzEngine.UI.Image", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_RectTransform, "VuruzEngine.RectTransform", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Toggle, "VuruzEngine.UI.Toggle", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t handler = pub | kMethodAttrVirtual | kMethodAttrNewSlot;
    VO2ROD_METHOD(".ctor", DropdownItem_ctor, "System.Void", "", prop);
#define VUZ_ITEM_PROPERTY(Name, Type)                              \
    VO2ROD_METHOD("get_" #Name, get_##Name, Type, "", prop);       \
    VO2ROD_METHOD("set_" #Name, set_##Name, "System.Void", Type, prop);
    VUZ_ITEM_PROPERTY(text, "VuruzEngine.UI.Text")
    VUZ_ITEM_PROPERTY(image, "VuruzEngine.UI.Image")
    VUZ_ITEM_PROPERTY(rectTransform, "VuruzEngine.RectTransform")
    VUZ_ITEM_PROPERTY(toggle, "VuruzEngine.UI.Toggle")
#undef VUZ_ITEM_PROPERTY
    VO2ROD_METHOD("OnPointerEnter", DropdownItem_OnPointerEnter, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData", handler);
    VO2ROD_METHOD("OnCancel", DropdownItem_OnCancel, "System.Void", "VuruzEngine.EventSystems.BaseEventData", handler);
VO2ROD_CLASS_END()
