/*
 * Holds a named pair of markup texts and derives from them a name hash and two integer arrays.
 * RefreshStyle does all of the deriving; the name setter does not, so it must run after a name or
 * definition has changed. The getters hand out the stored fields as they are.
 */
#include "Typeset/Style.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TextUtilities.h"
#include "Typeset/TypesetImage.h"

typedef Typeset_TYP_Style Style;

namespace
{
// Widens each UTF-16 unit to one integer: "<b>" becomes 60, 98, 62, and an empty text an empty
// array. A character beyond the basic plane takes two entries, so U+1F600 becomes 55357, 56832.
ScriptingArray* UnitsOf(ScriptingString* text)
{
    // A missing definition raises the managed null-reference error; it is not treated as empty
    // text.
    if (text == nullptr)
        vo2rod_collections::RaiseNullReference();
    const int32_t length = scripting_string_length(text);
    ScriptingArray* units = vo2rod_collections::NewArray<int32_t>(length);
    const uint16_t* chars = scripting_string_chars(text);
    int32_t* out = vo2rod_collections::Elements<int32_t>(units);
    for (int32_t i = 0; i < length; ++i)
        out[i] = chars[i];
    return units;
}

// Nothing to set: a new object starts with null references and a hash of 0 until it is filled in.
void Ctor(Style*)
{
}

ScriptingString* GetName(Style* self)
{
    return self->name;
}

int32_t GetHashCode(Style* self)
{
    return self->hashCode;
}

ScriptingString* GetOpening(Style* self)
{
    return self->openingDefinition;
}

ScriptingString* GetClosing(Style* self)
{
    return self->closingDefinition;
}

// Returns the style's own array, not a copy, so writing into it changes the style.
ScriptingArray* GetOpeningTags(Style* self)
{
    return self->openingTagArray;
}

ScriptingArray* GetClosingTags(Style* self)
{
    return self->closingTagArray;
}
} // namespace

// Allocates without calling the constructor registered below. That works because the constructor
// is empty; any work added to it would have to be run here too.
Typeset_TYP_Style* TYP_Style_New()
{
    return reinterpret_cast<Style*>(scripting_object_new(VO2ROD_CLASS(Typeset_TYP_Style)));
}

// The hash is stored first, so if a null definition raises an error, the new hash is already in
// place beside the old arrays. Fresh arrays are made at each call, and ones fetched earlier no
// longer follow the style.
void TYP_Style_RefreshStyle(Typeset_TYP_Style* self)
{
    self->hashCode = TYP_TextUtilities_ComputeHashCode(self->name);
    self->openingTagArray = UnitsOf(self->openingDefinition);
    self->closingTagArray = UnitsOf(self->closingDefinition);
}

// Leaves hashCode at the old name's value until RefreshStyle runs.
void TYP_Style_set_name(Typeset_TYP_Style* self, ScriptingString* name)
{
    if (!StringEquals(self->name, name))
        self->name = name;
}

// A hash set here lasts only until the next RefreshStyle, which computes it from the name again.
void TYP_Style_set_hashCode(Typeset_TYP_Style* self, int32_t hashCode)
{
    if (self->hashCode != hashCode)
        self->hashCode = hashCode;
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_Style, VUZ_TYPESET_IMAGE, "Typeset", "TYP_Style", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    const uint32_t field = kFieldAttrPrivate;
    VO2ROD_FIELD(name, "System.String", field);
    // Applies to the field registered just before it, so each pair must stay together. The
    // attribute is what makes the engine save a private field.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(hashCode, "System.Int32", field);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(openingDefinition, "System.String", field);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(closingDefinition, "System.String", field);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(openingTagArray, "System.Int32[]", field);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(closingTagArray, "System.Int32[]", field);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", accessor);
    VO2ROD_METHOD("get_name", GetName, "System.String", "", accessor);
    VO2ROD_METHOD("set_name", TYP_Style_set_name, "System.Void", "System.String", accessor);
    VO2ROD_METHOD("get_hashCode", GetHashCode, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_hashCode", TYP_Style_set_hashCode, "System.Void", "System.Int32", accessor);
    VO2ROD_METHOD("get_styleOpeningDefinition", GetOpening, "System.String", "", accessor);
    VO2ROD_METHOD("get_styleClosingDefinition", GetClosing, "System.String", "", accessor);
    VO2ROD_METHOD("get_styleOpeningTagArray", GetOpeningTags, "System.Int32[]", "", accessor);
    VO2ROD_METHOD("get_styleClosingTagArray", GetClosingTags, "System.Int32[]", "", accessor);
    VO2ROD_METHOD("RefreshStyle", TYP_Style_RefreshStyle, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
