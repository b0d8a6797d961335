/*
 * Supplies the colour block's default values, equality, hash and property accessors, and registers
 * it as a value type. ColorBlock_Equals is the one comparison: the typed Equals, the boxed Equals
 * and both operators end there, so they cannot disagree. Selectable's colour setter depends on it
 * too, since a block that compares equal causes no refresh. Accessors work on the block they are
 * given; a selectable hands out a copy, so an edited block has to be set back as a whole.
 */
#include "UI/Selectables/ColorBlock.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Color32.h"

namespace
{
typedef VuruzEngine_UI_ColorBlock ColorBlock;

// Goes through the engine's byte-colour conversion, so the defaults match colours that were
// converted the same way.
VuruzEngine_Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return Color32_op_Implicit_ToColor(VuruzEngine_Color32{r, g, b, a});
}

// The Type argument here is the C++ type; the macro of the same name in the class record takes the
// managed type name instead.
#define VUZ_COLOR_BLOCK_ACCESSORS(Name, field, Type)                        \
    Type ColorBlock_get_##Name(ColorBlock* self) { return self->field; }    \
    void ColorBlock_set_##Name(ColorBlock* self, Type value) { self->field = value; }
VUZ_COLOR_BLOCK_ACCESSORS(normalColor, m_NormalColor, VuruzEngine_Color)
VUZ_COLOR_BLOCK_ACCESSORS(highlightedColor, m_HighlightedColor, VuruzEngine_Color)
VUZ_COLOR_BLOCK_ACCESSORS(pressedColor, m_PressedColor, VuruzEngine_Color)
VUZ_COLOR_BLOCK_ACCESSORS(disabledColor, m_DisabledColor, VuruzEngine_Color)
VUZ_COLOR_BLOCK_ACCESSORS(colorMultiplier, m_ColorMultiplier, float)
VUZ_COLOR_BLOCK_ACCESSORS(fadeDuration, m_FadeDuration, float)
#undef VUZ_COLOR_BLOCK_ACCESSORS

bool EqualsBlock(ColorBlock* self, ColorBlock other)
{
    return ColorBlock_Equals(self, other);
}
bool EqualsObject(ColorBlock* self, ScriptingObject* other)
{
    return ColorBlock_EqualsObject(self, other);
}
bool OpEquality(ColorBlock a, ColorBlock b)
{
    return ColorBlock_Equals(&a, b);
}
// Defined as the negation of equality, so exactly one of the two operators holds for a pair of
// blocks.
bool OpInequality(ColorBlock a, ColorBlock b)
{
    return !ColorBlock_Equals(&a, b);
}
// Hashes the value according to its class record, so it depends on the fields registered below.
int32_t GetHashCode(ColorBlock* self)
{
    return ValueTypeValueHash(VO2ROD_CLASS(VuruzEngine_UI_ColorBlock), self);
}
} // namespace

// Pressed and disabled share the same grey, 200/255 or about 0.784, and differ only in alpha: 255
// gives 1, while 128 gives about 0.502, so a disabled widget is half see-through. Each field is
// assigned, as the local starts uninitialized.
VuruzEngine_UI_ColorBlock ColorBlock_get_defaultColorBlock()
{
    ColorBlock block;
    block.m_NormalColor = FromBytes(255, 255, 255, 255);
    block.m_HighlightedColor = FromBytes(245, 245, 245, 255);
    block.m_PressedColor = FromBytes(200, 200, 200, 255);
    block.m_DisabledColor = FromBytes(200, 200, 200, 128);
    block.m_ColorMultiplier = 1.0f;
    block.m_FadeDuration = 0.1f;
    return block;
}

// Stops at the first difference. The two floats are compared with ==, so 0.1 and 0.1001 differ,
// and a NaN in either makes the block unequal even to itself.
bool ColorBlock_Equals(const VuruzEngine_UI_ColorBlock* self, VuruzEngine_UI_ColorBlock other)
{
    return Color_op_Equality(self->m_NormalColor, other.m_NormalColor) &&
           Color_op_Equality(self->m_HighlightedColor, other.m_HighlightedColor) &&
           Color_op_Equality(self->m_PressedColor, other.m_PressedColor) &&
           Color_op_Equality(self->m_DisabledColor, other.m_DisabledColor) &&
           self->m_ColorMultiplier == other.m_ColorMultiplier && self->m_FadeDuration == other.m_FadeDuration;
}

bool ColorBlock_EqualsObject(const VuruzEngine_UI_ColorBlock* self, ScriptingObject* other)
{
    // The class has to be checked before the unboxing, because the cast below reads the object's
    // bytes as a colour block whatever they are. An exact match is enough, since a value type
    // cannot be derived from.
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_UI_ColorBlock))
        return false;
    return ColorBlock_Equals(self, *static_cast<const ColorBlock*>(ScriptingObjectUnbox(other)));
}

// The layout is sequential, so the fields are registered in the order in which the struct declares
// them; a new field belongs at the same place in both.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_UI_ColorBlock, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "ColorBlock",
                       kTypeAttrPublic | kTypeAttrSequentialLayout | kTypeAttrSerializable)
    VO2ROD_FIELD(m_NormalColor, "VuruzEngine.Color", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_HighlightedColor, "VuruzEngine.Color", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_PressedColor, "VuruzEngine.Color", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_DisabledColor, "VuruzEngine.Color", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_ColorMultiplier, "System.Single", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_FadeDuration, "System.Single", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
#define VUZ_COLOR_BLOCK_ACCESSORS(Name, Type)                                                          \
    VO2ROD_METHOD("get_" #Name, ColorBlock_get_##Name, Type, "", accessor);                            \
    VO2ROD_METHOD("set_" #Name, ColorBlock_set_##Name, "System.Void", Type, accessor);
    VUZ_COLOR_BLOCK_ACCESSORS(normalColor, "VuruzEngine.Color")
    VUZ_COLOR_BLOCK_ACCESSORS(highlightedColor, "VuruzEngine.Color")
    VUZ_COLOR_BLOCK_ACCESSORS(pressedColor, "VuruzEngine.Color")
    VUZ_COLOR_BLOCK_ACCESSORS(disabledColor, "VuruzEngine.Color")
    VUZ_COLOR_BLOCK_ACCESSORS(colorMultiplier, "System.Single")
    VUZ_COLOR_BLOCK_ACCESSORS(fadeDuration, "System.Single")
#undef VUZ_COLOR_BLOCK_ACCESSORS
    VO2ROD_METHOD("get_defaultColorBlock", ColorBlock_get_defaultColorBlock, "VuruzEngine.UI.ColorBlock", "",
                  accessor | kMethodAttrStatic);
    // Two methods share the name Equals and the parameter count 1; only the parameter type tells
    // the boxed form from the typed one.
    VO2ROD_METHOD("Equals", EqualsObject, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Equals", EqualsBlock, "System.Boolean", "VuruzEngine.UI.ColorBlock",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrFinal);
    // Operators are static and take both blocks by value, so neither operand can be changed by the
    // comparison.
    VO2ROD_METHOD("op_Equality", OpEquality, "System.Boolean", "VuruzEngine.UI.ColorBlock,VuruzEngine.UI.ColorBlock",
                  accessor | kMethodAttrStatic);
    VO2ROD_METHOD("op_Inequality", OpInequality, "System.Boolean", "VuruzEngine.UI.ColorBlock,VuruzEngine.UI.ColorBlock",
                  accessor | kMethodAttrStatic);
    VO2ROD_METHOD("GetHashCode", GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
