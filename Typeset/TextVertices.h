#pragma once
#include <cmath>
#include <cstdint>
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

class ClassBuilder;
struct Typeset_TYP_Text;

// The quad of each laid-out element and the decoration geometry. The save steps record the element
// at the current character count in its character record; the fills copy a recorded quad into its
// material's buffers at their vertex count (the vertex-index arguments are not read). Quad corners
// go bottom left, top left, top right, bottom right.
void TYP_Text_SaveGlyphVertexInfo(Typeset_TYP_Text* self, float padding, float stylePadding,
                                  VuruzEngine_Color32 vertexColor);
void TYP_Text_SaveSpriteVertexInfo(Typeset_TYP_Text* self, VuruzEngine_Color32 vertexColor);
void TYP_Text_FillCharacterVertexBuffers(Typeset_TYP_Text* self, int32_t i, int32_t index);
// The world text's form: a volumetric glyph also writes its back face.
void TYP_Text_FillCharacterVertexBuffers(Typeset_TYP_Text* self, int32_t i, int32_t index, bool isVolumetric);
void TYP_Text_FillSpriteVertexBuffers(Typeset_TYP_Text* self, int32_t i, int32_t index);
// Twelve vertices into mesh 0 at index, which moves past them; the mesh's vertex count stays. Without
// an underline glyph in the font nothing is written.
void TYP_Text_DrawUnderlineMesh(Typeset_TYP_Text* self, VuruzEngine_Vector3 start, VuruzEngine_Vector3 end,
                                int32_t* index, float startScale, float endScale, float maxScale, float sdfScale,
                                VuruzEngine_Color32 underlineColor);
// Four vertices into mesh 0, sampling the solid middle of the underline glyph.
void TYP_Text_DrawTextHighlight(Typeset_TYP_Text* self, VuruzEngine_Vector3 start, VuruzEngine_Vector3 end,
                                int32_t* index, VuruzEngine_Color32 highlightColor);
// trunc(x * 511) * 4096 + trunc(y * 511): exact in a float for x and y in [0, 1].
float TYP_Text_PackUV(float x, float y);
// std::trunc is a library call without SSE4.1; the integer conversion truncates the same way in range.
inline float TYP_Text_Truncated(float v)
{
    return std::fabs(v) < 2147483648.0f ? static_cast<float>(static_cast<int32_t>(v)) : std::trunc(v);
}
// Its halves, trunc(v * 511), and their sum: a quad's corners share two of each half. Inline: the
// output loop packs four per glyph. The products are truncated in float, as the single-precision
// form does; only the sum is wider.
inline double TYP_Text_PackUnit(float v)
{
    return TYP_Text_Truncated(v * 511.0f);
}
inline float TYP_Text_PackUnits(double x, double y)
{
    return static_cast<float>(x * 4096.0 + y);
}
// The same in single precision, paired with the scale.
VuruzEngine_Vector2 TYP_Text_PackUV(float x, float y, float scale);

// The members above in the text object's class record.
void DescribeTextVertexMembers(ClassBuilder& builder);
