#pragma once
#include "VuruzEngine/CoreModule/Color.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

// VuruzEngine.UI.ColorBlock: a selectable's tint per state, with its multiplier and fade time.
struct VuruzEngine_UI_ColorBlock
{
    VuruzEngine_Color m_NormalColor;
    VuruzEngine_Color m_HighlightedColor;
    VuruzEngine_Color m_PressedColor;
    VuruzEngine_Color m_DisabledColor;
    float m_ColorMultiplier;
    float m_FadeDuration;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ColorBlock);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_ColorBlock, "VuruzEngine.UI.ColorBlock", VuruzEngine_UI_ColorBlock);

// Built from bytes over 255, so the highlighted tint is 245/255 and not a rounded decimal.
VuruzEngine_UI_ColorBlock ColorBlock_get_defaultColorBlock();
// Colours under colour equality, in field order; multiplier and fade time exactly.
bool ColorBlock_Equals(const VuruzEngine_UI_ColorBlock* self, VuruzEngine_UI_ColorBlock other);
// False for null and for anything that is not a boxed colour block.
bool ColorBlock_EqualsObject(const VuruzEngine_UI_ColorBlock* self, ScriptingObject* other);

// The setters of the widgets compare colour blocks by their own equality.
inline bool PropertySetHelper_Same(const VuruzEngine_UI_ColorBlock& current, const VuruzEngine_UI_ColorBlock& value)
{
    return ColorBlock_Equals(&current, value);
}
