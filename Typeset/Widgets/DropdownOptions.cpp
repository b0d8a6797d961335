/*
 * Implements the constructors and accessors of a dropdown's option and of the holder that keeps
 * the option list, and registers both as serializable classes nested in the dropdown. Native code
 * creates them through the two New functions, which allocate the managed object and then run the
 * matching constructor by hand. Managed code reaches the same constructors and accessors through
 * the registrations at the end.
 */
#include "Typeset/Widgets/DropdownOptions.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/Widgets/Dropdown.h"
#include "Typeset/TypesetImage.h"

namespace
{
typedef Typeset_TYP_Dropdown_OptionData Option;
typedef Typeset_TYP_Dropdown_OptionList Holder;

// Writes nothing, so text and image stay as the allocation left them.
void Option_ctor(Option*) {}
void Option_ctorText(Option* self, ScriptingString* text)
{
    self->m_Text = text;
}
void Option_ctorImage(Option* self, VuruzEngine_Sprite* image)
{
    self->m_Image = image;
}
void Option_ctorBoth(Option* self, ScriptingString* text, VuruzEngine_Sprite* image)
{
    self->m_Text = text;
    self->m_Image = image;
}
ScriptingString* Option_get_text(Option* self)
{
    return self->m_Text;
}
void Option_set_text(Option* self, ScriptingString* value)
{
    self->m_Text = value;
}
VuruzEngine_Sprite* Option_get_image(Option* self)
{
    return self->m_Image;
}
void Option_set_image(Option* self, VuruzEngine_Sprite* value)
{
    self->m_Image = value;
}

// Gives the holder its own list at once, so options can be added without first calling the setter.
void Holder_ctor(Holder* self)
{
    self->m_Options = List_New<Option*>();
}
TYP_DropdownOptions* Holder_get_options(Holder* self)
{
    return self->m_Options;
}
// Replaces the list object itself; the items are not copied, so the holder and the caller share
// one list afterwards.
void Holder_set_options(Holder* self, TYP_DropdownOptions* value)
{
    self->m_Options = value;
}
} // namespace

Typeset_TYP_Dropdown_OptionData* TYP_OptionData_New(ScriptingString* text, VuruzEngine_Sprite* image)
{
    auto* option = vo2rod_collections::NewObject<Option>(VO2ROD_CLASS(Typeset_TYP_Dropdown_OptionData));
    Option_ctorBoth(option, text, image);
    return option;
}

Typeset_TYP_Dropdown_OptionList* TYP_OptionList_New()
{
    // Allocation and construction are separate steps here. Without the Holder_ctor call the new
    // holder would have no list.
    auto* holder = vo2rod_collections::NewObject<Holder>(VO2ROD_CLASS(Typeset_TYP_Dropdown_OptionList));
    Holder_ctor(holder);
    return holder;
}

// One spelling of the list's type name for the field and both accessors, whose signatures have to
// agree. The slash marks OptionData as nested in TYP_Dropdown.
#define TYP_OPTION_LIST "System.Collections.Generic.List`1<Typeset.TYP_Dropdown/OptionData>"
VO2ROD_CLASS_BEGIN(Typeset_TYP_Dropdown_OptionData, VUZ_TYPESET_IMAGE, "", "OptionData", VO2ROD_DEF(System_Object),
                   kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_Dropdown));
    VO2ROD_FIELD(m_Text, "System.String", kFieldAttrPrivate);
    // The call names no field, so it has to stay directly behind the field it marks.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Image, "VuruzEngine.Sprite", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t special = kMethodAttrPublic | kMethodAttrSpecialName;
    // The four constructors share one name and are told apart by their parameter lists alone.
    VO2ROD_METHOD(".ctor", Option_ctor, "System.Void", "", special);
    VO2ROD_METHOD(".ctor", Option_ctorText, "System.Void", "System.String", special);
    VO2ROD_METHOD(".ctor", Option_ctorImage, "System.Void", "VuruzEngine.Sprite", special);
    VO2ROD_METHOD(".ctor", Option_ctorBoth, "System.Void", "System.String,VuruzEngine.Sprite", special);
    VO2ROD_METHOD("get_text", Option_get_text, "System.String", "", special);
    VO2ROD_METHOD("set_text", Option_set_text, "System.Void", "System.String", special);
    VO2ROD_METHOD("get_image", Option_get_image, "VuruzEngine.Sprite", "", special);
    VO2ROD_METHOD("set_image", Option_set_image, "System.Void", "VuruzEngine.Sprite", special);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Typeset_TYP_Dropdown_OptionList, VUZ_TYPESET_IMAGE, "", "OptionList", VO2ROD_DEF(System_Object),
                   kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_Dropdown));
    VO2ROD_FIELD(m_Options, TYP_OPTION_LIST, kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t special = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", Holder_ctor, "System.Void", "", special);
    VO2ROD_METHOD("get_options", Holder_get_options, TYP_OPTION_LIST, "", special);
    VO2ROD_METHOD("set_options", Holder_set_options, "System.Void", TYP_OPTION_LIST, special);
VO2ROD_CLASS_END()
