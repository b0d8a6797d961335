#pragma once
#include <cmath>
#include <cstdint>
#include <algorithm>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/Asset.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/FontAsset.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/Text.h"
#include "Typeset/TextElement.h"
#include "Typeset/TextInfo.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

class ClassBuilder;

// The quad of each laid-out element and the decoration geometry. The save steps record the element
// at the current character count in its character record; the fills copy a recorded quad into its
// material's buffers at their vertex count (the vertex-index arguments are not read). Quad corners
// go bottom left, top left, top right, bottom right.
// The vertex colours of a glyph through the component's gradient and the gradient tag.
void TYP_Text_ShadeGlyphVertices(Typeset_TYP_Text* self, Typeset_TYP_CharacterInfo& info, VuruzEngine_Color32 c);
// Inline: the layout pass saves every glyph's quad; most texts have no gradient.
inline void TYP_Text_SaveGlyphVertexInfo(Typeset_TYP_Text* self, float padding, float stylePadding,
                                         VuruzEngine_Color32 vertexColor)
{
    Typeset_TYP_CharacterInfo& info =
        vo2rod_collections::Elements<Typeset_TYP_CharacterInfo>(self->m_textInfo->characterInfo)[self->m_characterCount];
    info.vertex_BL.position = info.bottomLeft;
    info.vertex_TL.position = info.topLeft;
    info.vertex_TR.position = info.topRight;
    info.vertex_BR.position = info.bottomRight;

    // A colour never shows more opaque than the font colour lets it.
    VuruzEngine_Color32 c = vertexColor;
    c.a = std::min(c.a, self->m_fontColor32.a);
    if (!self->m_enableVertexGradient && !TYP_Asset_Alive(self->m_gradientPreset))
    {
        info.vertex_BL.color = c;
        info.vertex_TL.color = c;
        info.vertex_TR.color = c;
        info.vertex_BR.color = c;
    }
    else
    {
        TYP_Text_ShadeGlyphVertices(self, info, c);
    }

    // A bitmap material has no room around the glyph for the style's extra reach.
    const float q = padding + (self->m_isSDFShader ? stylePadding : 0.0f);
    const Typeset_TYP_TextElement* glyph = self->m_cached_TextElement;
    const Typeset_TYP_FaceMetrics* face = self->m_currentFontAsset->faceInfo;
    const float w = face->atlasWidth, h = face->atlasHeight;
    const float left = (glyph->x - q) / w;
    const float right = (glyph->x + q + glyph->width) / w;
    const float bottom = 1.0f - (glyph->y + q + glyph->height) / h;
    const float top = 1.0f - (glyph->y - q) / h;
    info.vertex_BL.uv = VuruzEngine_Vector2{left, bottom};
    info.vertex_TL.uv = VuruzEngine_Vector2{left, top};
    info.vertex_TR.uv = VuruzEngine_Vector2{right, top};
    info.vertex_BR.uv = VuruzEngine_Vector2{right, bottom};
}
void TYP_Text_SaveSpriteVertexInfo(Typeset_TYP_Text* self, VuruzEngine_Color32 vertexColor);
void TYP_Text_FillCharacterVertexBuffers(Typeset_TYP_Text* self, int32_t i, int32_t index);
// The world text's form: a volumetric glyph also writes its back face.
void TYP_Text_FillCharacterVertexBuffers(Typeset_TYP_Text* self, int32_t i, int32_t index, bool isVolumetric);
void TYP_Text_FillSpriteVertexBuffers(Typeset_TYP_Text* self, int32_t i, int32_t index);
// What the fills do: the record's quad into the mesh's four streams at its vertex count, which moves
// past it. The buffers were sized by the array-sizing pass. Inline: the output loop writes one per
// element.
inline void TYP_Text_PutQuad(Typeset_TYP_MeshInfo& mesh, Typeset_TYP_CharacterInfo& info)
{
    const int32_t k = mesh.vertexCount;
    info.vertexIndex = k;
    VuruzEngine_Vector3* vertices = vo2rod_collections::Elements<VuruzEngine_Vector3>(mesh.vertices) + k;
    VuruzEngine_Vector2* uvs = vo2rod_collections::Elements<VuruzEngine_Vector2>(mesh.uvs) + k;
    VuruzEngine_Vector2* uvs2 = vo2rod_collections::Elements<VuruzEngine_Vector2>(mesh.uvs2) + k;
    VuruzEngine_Color32* colors = vo2rod_collections::Elements<VuruzEngine_Color32>(mesh.colors) + k;
    const Typeset_TYP_Vertex* corners[4] = {&info.vertex_BL, &info.vertex_TL, &info.vertex_TR, &info.vertex_BR};
    for (int32_t n = 0; n < 4; ++n)
    {
        vertices[n] = corners[n]->position;
        uvs[n] = corners[n]->uv;
        uvs2[n] = corners[n]->uv2;
        colors[n] = corners[n]->color;
    }
    mesh.vertexCount = k + 4;
}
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
