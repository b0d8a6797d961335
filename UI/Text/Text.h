#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "UI/Text/FontData.h"
#include "UI/Widgets/MaskableGraphic.h"
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"

// VuruzEngine.UI.Text: one string in one font, laid out by the managed text generator (with its
// cache) and drawn as the generated glyph quads. A second generator answers the layout's size
// queries so that measuring never replaces the drawn result. Main thread only.
struct VuruzEngine_UI_Text
{
    VuruzEngine_UI_MaskableGraphic base;
    VuruzEngine_UI_FontData* m_FontData;
    ScriptingString* m_Text;
    VuruzEngine_TextGenerator* m_TextGenerator;
    VuruzEngine_TextGenerator* m_LayoutTextGenerator;
    // Set while populating: the population itself may rebuild the font texture.
    bool m_DisableFontTextureRebuiltCallback;
    ScriptingArray* m_TempVerts;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Text);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_Text*, "VuruzEngine.UI.Text", VuruzEngine_UI_Text);

void Text_ctor(VuruzEngine_UI_Text* self);
VuruzEngine_TextGenerator* Text_get_textGenerator(VuruzEngine_UI_Text* self);
VuruzEngine_TextGenerator* Text_get_layoutTextGenerator(VuruzEngine_UI_Text* self);
VuruzEngine_Texture* Text_get_mainTexture(VuruzEngine_UI_Text* self);
VuruzEngine_Font* Text_get_font(VuruzEngine_UI_Text* self);
// Moves the text between the tracker's fonts and marks everything dirty.
void Text_set_font(VuruzEngine_UI_Text* self, VuruzEngine_Font* value);
// The built-in "Arial.ttf".
void Text_AssignDefaultFont(VuruzEngine_UI_Text* self);
ScriptingString* Text_get_text(VuruzEngine_UI_Text* self);
// Null is the empty string; emptying marks only the vertices.
void Text_set_text(VuruzEngine_UI_Text* self, ScriptingString* value);
// Each setter marks nothing for an equal value.
void Text_set_richText(VuruzEngine_UI_Text* self, bool value);
void Text_set_bestFit(VuruzEngine_UI_Text* self, bool value);
void Text_set_minSize(VuruzEngine_UI_Text* self, int32_t value);
void Text_set_maxSize(VuruzEngine_UI_Text* self, int32_t value);
void Text_set_alignment(VuruzEngine_UI_Text* self, int32_t value);
void Text_set_alignByGeometry(VuruzEngine_UI_Text* self, bool value);
void Text_set_fontSize(VuruzEngine_UI_Text* self, int32_t value);
void Text_set_horizontalOverflow(VuruzEngine_UI_Text* self, int32_t value);
void Text_set_verticalOverflow(VuruzEngine_UI_Text* self, int32_t value);
void Text_set_lineSpacing(VuruzEngine_UI_Text* self, float value);
void Text_set_fontStyle(VuruzEngine_UI_Text* self, int32_t value);
// 1 off a canvas; the canvas scale for a dynamic font; otherwise the font's size over the asked one.
float Text_get_pixelsPerUnit(VuruzEngine_UI_Text* self);
// A font that is not dynamic is asked for size 0 and best-fit range 0: it renders at its own size.
VuruzEngine_TextGenerationSettings Text_GetGenerationSettings(VuruzEngine_UI_Text* self, VuruzEngine_Vector2 extents);
// Values outside 0..8 give (0, 0).
VuruzEngine_Vector2 Text_GetTextAnchorPivot(int32_t anchor);
// The generator's last four vertices are never drawn.
void Text_OnPopulateMesh(VuruzEngine_UI_Text* self, VuruzEngine_UI_VertexHelper* toFill);
void Text_UpdateGeometry(VuruzEngine_UI_Text* self);
// The tracker's call after the font's texture was rebuilt.
void Text_FontTextureChanged(VuruzEngine_UI_Text* self);
float Text_get_preferredWidth(VuruzEngine_UI_Text* self);
float Text_get_preferredHeight(VuruzEngine_UI_Text* self);
void Text_OnEnable(VuruzEngine_UI_Text* self);
void Text_OnDisable(VuruzEngine_UI_Text* self);
