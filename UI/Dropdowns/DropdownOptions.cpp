/*
 * Implements the option record, a text with an image, and the serializable wrapper around a list
 * of such records. Native code creates both through the two New functions, which allocate and then
 * run the same constructor bodies that are registered for managed callers. The class definitions
 * at the end tie each function to its managed name and signature.
 */
#include "UI/Dropdowns/DropdownOptions.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "UI/Dropdowns/Dropdown.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_Dropdown_OptionData OptionData;
typedef VuruzEngine_UI_Dropdown_OptionDataList OptionDataList;

// Leaves both fields as the allocation set them; the one-argument forms below likewise leave the
// other field alone.
void OptionData_ctor(OptionData*) {}
void OptionData_ctorText(OptionData* self, ScriptingString* text)
{
    self->m_Text = text;
}
void OptionData_ctorImage(OptionData* self, VuruzEngine_Sprite* image)
{
    self->m_Image = image;
}
// The one constructor that native code also uses, through OptionData_New.
void OptionData_ctorTextImage(OptionData* self, ScriptingString* text, VuruzEngine_Sprite* image)
{
    self->m_Text = text;
    self->m_Image = image;
}
ScriptingString* OptionData_get_text(OptionData* self)
{
    return self->m_Text;
}
void OptionData_set_text(OptionData* self, ScriptingString* value)
{
    self->m_Text = value;
}
VuruzEngine_Sprite* OptionData_get_image(OptionData* self)
{
    return self->m_Image;
}
void OptionData_set_image(OptionData* self, VuruzEngine_Sprite* value)
{
    self->m_Image = value;
}

// Starts with an empty list rather than none, so options can be added right after construction.
void OptionDataList_ctor(OptionDataList* self)
{
    self->m_Options = List_New<OptionData*>();
}
// Hands out the list itself, not a copy: what a caller adds or removes changes this object's
// options.
DropdownOptionList* OptionDataList_get_options(OptionDataList* self)
{
    return self->m_Options;
}
// Replaces the reference and copies no elements, so the caller's list is shared from here on; a
// null is stored as it is.
void OptionDataList_set_options(OptionDataList* self, DropdownOptionList* value)
{
    self->m_Options = value;
}
} // namespace

VuruzEngine_UI_Dropdown_OptionData* OptionData_New(ScriptingString* text, VuruzEngine_Sprite* image)
{
    // Allocation takes no constructor arguments, so the constructor is called by hand on the next
    // line.
    auto* option = vo2rod_collections::NewObject<OptionData>(VO2ROD_CLASS(VuruzEngine_UI_Dropdown_OptionData));
    OptionData_ctorTextImage(option, text, image);
    return option;
}

VuruzEngine_UI_Dropdown_OptionDataList* OptionDataList_New()
{
    auto* list = vo2rod_collections::NewObject<OptionDataList>(VO2ROD_CLASS(VuruzEngine_UI_Dropdown_OptionDataList));
    // Skipping this call would leave the wrapper without the list its constructor creates.
    OptionDataList_ctor(list);
    return list;
}

// Declared as nested in the dropdown class, which gives the slash form Dropdown/OptionData used in
// the list type names further down.
VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Dropdown_OptionData, VUZ_UI_LIBRARY_IMAGE, "", "OptionData",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Dropdown));
    VO2ROD_FIELD(m_Text, "System.String", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Image, "VuruzEngine.Sprite", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    // Despite its name, this flag set also serves the property accessors.
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    // The four constructors share one name and differ only in the parameter string, which must
    // match the function's parameters after self: "System.String,VuruzEngine.Sprite" pairs with
    // text, then image.
    VO2ROD_METHOD(".ctor", OptionData_ctor, "System.Void", "", ctor);
    VO2ROD_METHOD(".ctor", OptionData_ctorText, "System.Void", "System.String", ctor);
    VO2ROD_METHOD(".ctor", OptionData_ctorImage, "System.Void", "VuruzEngine.Sprite", ctor);
    VO2ROD_METHOD(".ctor", OptionData_ctorTextImage, "System.Void", "System.String,VuruzEngine.Sprite", ctor);
    VO2ROD_METHOD("get_text", OptionData_get_text, "System.String", "", ctor);
    VO2ROD_METHOD("set_text", OptionData_set_text, "System.Void", "System.String", ctor);
    VO2ROD_METHOD("get_image", OptionData_get_image, "VuruzEngine.Sprite", "", ctor);
    VO2ROD_METHOD("set_image", OptionData_set_image, "System.Void", "VuruzEngine.Sprite", ctor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Dropdown_OptionDataList, VUZ_UI_LIBRARY_IMAGE, "", "OptionDataList",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Dropdown));
    // The `1 is the count of generic arguments. This same spelling must appear in the getter's
    // return type and the setter's parameter.
    VO2ROD_FIELD(m_Options, "System.Collections.Generic.List`1<VuruzEngine.UI.Dropdown/OptionData>", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", OptionDataList_ctor, "System.Void", "", prop);
    VO2ROD_METHOD("get_options", OptionDataList_get_options,
                  "System.Collections.Generic.List`1<VuruzEngine.UI.Dropdown/OptionData>", "", prop);
    VO2ROD_METHOD("set_options", OptionDataList_set_options, "System.Void",
                  "System.Collections.Generic.List`1<VuruzEngine.UI.Dropdown/OptionData>", prop);
VO2ROD_CLASS_END()
