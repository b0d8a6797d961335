/*
 * Holds the common half of an item class as static functions over a caller's struct, so different
 * label kinds can share one implementation. Describe registers the fields, accessors and handlers
 * with the class builder, while OwnerOfClass is called by the handlers at run time. The template
 * has no state; everything lives in the Item passed as self.
 */
#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Component.h"

// What every dropdown's item behaviour has alike: the four serialized references, their
// properties, the two event handlers and the lookup of the list's owner. Item is the item struct,
// TextT the label kind it refers to.
template <class Item, class TextT>
struct DropdownItemMembers
{
    // The accessors just load or store a pointer, so Item must have fields with exactly these
    // names. Setting one neither updates the old or new object nor refreshes anything on screen.
    static TextT* get_text(Item* self) { return self->m_Text; }
    static void set_text(Item* self, TextT* value) { self->m_Text = value; }
    static VuruzEngine_UI_Image* get_image(Item* self) { return self->m_Image; }
    static void set_image(Item* self, VuruzEngine_UI_Image* value) { self->m_Image = value; }
    static VuruzEngine_RectTransform* get_rectTransform(Item* self) { return self->m_RectTransform; }
    static void set_rectTransform(Item* self, VuruzEngine_RectTransform* value) { self->m_RectTransform = value; }
    static VuruzEngine_UI_Toggle* get_toggle(Item* self) { return self->m_Toggle; }
    static void set_toggle(Item* self, VuruzEngine_UI_Toggle* value) { self->m_Toggle = value; }
    // Empty, but Describe needs a function to register as the constructor.
    static void ctor(Item*) {}

    // The dropdown of that class above the item, or null when there is none.
    static ScriptingObject* OwnerOfClass(Item* self, ScriptingClass* dropdownClass)
    {
        // The class comes in as a runtime value, so this template needs no dropdown struct. The
        // result is untyped: the caller must cast it to the struct that belongs to the class it
        // passed.
        ScriptingObject* dropdown = Component_GetComponentInParent(reinterpret_cast<VuruzEngine_Component*>(self),
                                                                   scripting_class_get_type_object(dropdownClass));
        // The existence test replaces a plain pointer check, so callers need only compare the
        // result with null.
        return UIExists(dropdown) ? dropdown : nullptr;
    }

    // Interfaces, fields and methods, in the order both item classes list them.
    template <void (&OnPointerEnter)(Item*, VuruzEngine_EventSystems_PointerEventData*),
              void (&OnCancel)(Item*, VuruzEngine_EventSystems_BaseEventData*)>
    static void Describe(ClassBuilder& builder, const char* textType)
    {
        builder.Interface("VuruzEngine.EventSystems.IPointerEnterHandler");
        builder.Interface("VuruzEngine.EventSystems.ICancelHandler");
        const uint32_t serialized = kFieldAttrPrivate;
        // textType must name the managed class of TextT, as VuruzEngine.UI.Text does for
        // VuruzEngine_UI_Text. The two are given separately, so change them together.
        VO2ROD_FIELD_OF(Item, m_Text, textType, serialized);
        // The attribute call names no field and belongs to the one declared just before it; keep
        // each pair adjacent. It makes the engine serialize the field although it is private.
        builder.FieldAttribute("VuruzEngine.SerializeField");
        VO2ROD_FIELD_OF(Item, m_Image, "VuruzEngine.UI.Image", serialized);
        builder.FieldAttribute("VuruzEngine.SerializeField");
        VO2ROD_FIELD_OF(Item, m_RectTransform, "VuruzEngine.RectTransform", serialized);
        builder.FieldAttribute("VuruzEngine.SerializeField");
        VO2ROD_FIELD_OF(Item, m_Toggle, "VuruzEngine.UI.Toggle", serialized);
        builder.FieldAttribute("VuruzEngine.SerializeField");
        const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
        // Virtual with a new slot, because these methods implement the interfaces declared above
        // rather than override a base method.
        const uint32_t handler = kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrNewSlot;
        VO2ROD_METHOD(".ctor", ctor, "System.Void", "", prop);
        VO2ROD_METHOD("get_text", get_text, textType, "", prop);
        VO2ROD_METHOD("set_text", set_text, "System.Void", textType, prop);
        VO2ROD_METHOD("get_image", get_image, "VuruzEngine.UI.Image", "", prop);
        VO2ROD_METHOD("set_image", set_image, "System.Void", "VuruzEngine.UI.Image", prop);
        VO2ROD_METHOD("get_rectTransform", get_rectTransform, "VuruzEngine.RectTransform", "", prop);
        VO2ROD_METHOD("set_rectTransform", set_rectTransform, "System.Void", "VuruzEngine.RectTransform", prop);
        VO2ROD_METHOD("get_toggle", get_toggle, "VuruzEngine.UI.Toggle", "", prop);
        VO2ROD_METHOD("set_toggle", set_toggle, "System.Void", "VuruzEngine.UI.Toggle", prop);
        // The handler is a template argument, so each item class binds its own function here at
        // compile time.
        VO2ROD_METHOD("OnPointerEnter", OnPointerEnter, "System.Void", "VuruzEngine.EventSystems.PointerEventData",
                      handler);
        VO2ROD_METHOD("OnCancel", OnCancel, "System.Void", "VuruzEngine.EventSystems.BaseEventData", handler);
    }
};
