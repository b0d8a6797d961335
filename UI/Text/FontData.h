#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/TextRenderingModule/Font.h"

// VuruzEngine.UI.FontData: the font settings a text carries and saves. The setters store without
// checks; only loading clamps the sizes.
struct VuruzEngine_UI_FontData
{
    ScriptingObject header;
    VuruzEngine_Font* m_Font;
    int32_t m_FontSize;
    int32_t m_FontStyle;
    bool m_BestFit;
    int32_t m_MinSize;
    int32_t m_MaxSize;
    int32_t m_Alignment;
    bool m_AlignByGeometry;
    bool m_RichText;
    int32_t m_HorizontalOverflow;
    int32_t m_VerticalOverflow;
    float m_LineSpacing;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_FontData);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_FontData*, "VuruzEngine.UI.FontData", VuruzEngine_UI_FontData);

// Every field zero, false or null.
VuruzEngine_UI_FontData* FontData_New();
// Size 14, best-fit range 10..40, rich text on, line spacing 1, the rest zero.
VuruzEngine_UI_FontData* FontData_get_defaultFontData();
// Size into 0..300, then the minimum into 0..size and the maximum into size..300.
void FontData_OnAfterDeserialize(VuruzEngine_UI_FontData* self);
