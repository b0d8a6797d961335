/*
 * Turns laid-out characters and sprites into mesh vertices, and builds underlines and highlights
 * as extra quads. A save step stores positions, colours and atlas coordinates in a character
 * record; a fill step later copies that record into the mesh its material index picks, so a record
 * must be saved before it is filled. The decoration functions bypass the records: they write into
 * mesh 0 at an index the caller holds, growing the mesh first if it is too short. The registration
 * at the end exposes these functions to managed code under their class member names.
 */
#include "Typeset/TextVertices.h"
#include <algorithm>
#include <cmath>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/Asset.h"
#include "Typeset/ColorGradient.h"
#include "Typeset/ExtensionMethods.h"
#include "Typeset/FontAsset.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/Settings.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Texture.h"

namespace
{
typedef VuruzEngine_Color32 Color32;
typedef VuruzEngine_Color Color;
typedef VuruzEngine_Vector2 Vector2;
typedef VuruzEngine_Vector3 Vector3;
typedef Typeset_TYP_CharacterInfo CharacterInfo;
typedef Typeset_TYP_MeshInfo MeshInfo;

// The reference points into the managed array itself, so writes reach the record directly, and it
// must not be kept across a resize of that array.
CharacterInfo& Record(Typeset_TYP_Text* self, int32_t i)
{
    return vo2rod_collections::Elements<CharacterInfo>(self->m_textInfo->characterInfo)[i];
}

MeshInfo& Mesh(Typeset_TYP_Text* self, int32_t m)
{
    return vo2rod_collections::Elements<MeshInfo>(self->m_textInfo->meshInfo)[m];
}

// A colour never shows more opaque than the font colour lets it.
Color32 CappedAlpha(Typeset_TYP_Text* self, Color32 c)
{
    c.a = std::min(c.a, self->m_fontColor32.a);
    return c;
}

// Multiplies in floating-point colour and converts back to bytes once per call. A white corner
// leaves the colour as it was, since each channel is multiplied by 1.
Color32 Times(Color corner, Color32 c)
{
    return Color32_op_Implicit_FromColor(Color_op_Multiply(corner, Color32_op_Implicit_ToColor(c)));
}

struct Corners
{
    Color topLeft, topRight, bottomLeft, bottomRight;
};

// The preset asset wins over the component's own four colours.
Corners GradientOf(Typeset_TYP_Text* self)
{
    const Typeset_TYP_ColorGradient* preset = self->m_colorGradientPreset;
    if (TYP_Asset_Alive(preset))
        return Corners{preset->topLeft, preset->topRight, preset->bottomLeft, preset->bottomRight};
    const Typeset_VertexColorGradient& own = self->m_colorGradient;
    return Corners{own.topLeft, own.topRight, own.bottomLeft, own.bottomRight};
}

// Returns true when the caller has to stop. Turning warnings off silences the message but not the
// result, so the caller still draws nothing.
bool WarnWithoutUnderlineGlyph(Typeset_TYP_Text* self)
{
    if (self->m_cached_Underline_Glyph != nullptr)
        return false;
    if (!TYP_Settings_get_warningsDisabled())
        Debug_LogWarningWithContext(
            reinterpret_cast<ScriptingObject*>(scripting_string_new(
                "The font has no underline glyph (U+005F): underline, strikethrough and highlight are not drawn.")),
            reinterpret_cast<ScriptingObject*>(self));
    return true;
}

// The four vertex streams of a mesh, written in place.
struct Streams
{
    Vector3* vertices;
    Vector2* uvs;
    Vector2* uvs2;
    Color32* colors;

    // Takes raw element pointers at construction. Build it after any resize of the mesh, because a
    // resize can put new arrays in place of the ones pointed to.
    explicit Streams(MeshInfo& mesh)
        : vertices(vo2rod_collections::Elements<Vector3>(mesh.vertices)),
          uvs(vo2rod_collections::Elements<Vector2>(mesh.uvs)),
          uvs2(vo2rod_collections::Elements<Vector2>(mesh.uvs2)),
          colors(vo2rod_collections::Elements<Color32>(mesh.colors))
    {
    }
    void Put(int32_t at, Vector3 position, Vector2 uv, Vector2 uv2, Color32 color) const
    {
        vertices[at] = position;
        uvs[at] = uv;
        uvs2[at] = uv2;
        colors[at] = color;
    }
};

// A mesh without a vertex array counts as length 0, so EnsureRoom treats it as one that has to
// grow.
int32_t LengthOf(const MeshInfo& mesh)
{
    return mesh.vertices != nullptr ? scripting_array_length32(mesh.vertices) : 0;
}

// Rounded up to whole quads; false when the mesh cannot hold them even grown (it stops at the limit
// of 16-bit indices), so that nothing is written past its buffers.
bool EnsureRoom(MeshInfo& mesh, int32_t needed)
{
    // The need is in vertices but the resize takes quads: 32 vertices ask for 8 quads, 33 ask for
    // 9.
    if (needed > LengthOf(mesh))
        TYP_MeshInfo_ResizeMeshInfo(&mesh, (needed + 3) / 4);
    // The length is read again because the resize may have granted less than was asked; the
    // callers skip drawing when this is false.
    return needed <= LengthOf(mesh);
}
} // namespace

// Expects c with its alpha already capped by the font colour, as the inline save step passes it.
// It is reached when the component gradient is on or a gradient tag's asset is alive, so the plain
// branch still matters: it gives the tag's gradient a flat base to multiply.
void TYP_Text_ShadeGlyphVertices(Typeset_TYP_Text* self, CharacterInfo& info, Color32 c)
{
    // An open colour tag beats the gradient unless the component overrides colour tags.
    if (!self->m_enableVertexGradient || (!self->m_overrideColorTags && self->m_markupColorStack.index > 1))
    {
        info.vertex_BL.color = c;
        info.vertex_TL.color = c;
        info.vertex_TR.color = c;
        info.vertex_BR.color = c;
    }
    else
    {
        const Corners g = GradientOf(self);
        info.vertex_BL.color = Times(g.bottomLeft, c);
        info.vertex_TL.color = Times(g.topLeft, c);
        info.vertex_TR.color = Times(g.topRight, c);
        info.vertex_BR.color = Times(g.bottomRight, c);
    }
    // The tag's gradient multiplies what the corners already hold, so with both gradients active a
    // corner ends as component corner times tag corner times c.
    const Typeset_TYP_ColorGradient* tag = self->m_gradientPreset;
    if (TYP_Asset_Alive(tag))
    {
        info.vertex_BL.color = Times(tag->bottomLeft, info.vertex_BL.color);
        info.vertex_TL.color = Times(tag->topLeft, info.vertex_TL.color);
        info.vertex_TR.color = Times(tag->topRight, info.vertex_TR.color);
        info.vertex_BR.color = Times(tag->bottomRight, info.vertex_BR.color);
    }
}

void TYP_Text_SaveSpriteVertexInfo(Typeset_TYP_Text* self, Color32 vertexColor)
{
    // The record is chosen by the current character count, so this has to run before the layout
    // moves on to the next character.
    CharacterInfo& info = Record(self, self->m_characterCount);
    info.vertex_BL.position = info.bottomLeft;
    info.vertex_TL.position = info.topLeft;
    info.vertex_TR.position = info.topRight;
    info.vertex_BR.position = info.bottomRight;

    Color32 s = self->m_spriteColor;
    // The tint-all setting switches the per-sprite flag on and nothing here switches it back. The
    // gradient steps below read that flag, so this must come first.
    if (self->m_tintAllSprites)
        self->m_tintSprite = true;
    if (self->m_tintSprite)
        s = ExtensionMethods_Multiply(s, vertexColor);
    const uint8_t fontAlpha = self->m_fontColor32.a;
    // Caps the sprite by the font alpha, and by the vertex alpha only when the sprite is below the
    // font alpha. Untinted, sprite alpha 200 with font alpha 255 and vertex alpha 128 gives 128;
    // sprite alpha 255 with font alpha 255 gives 255, and the vertex alpha is not consulted.
    s.a = s.a < fontAlpha ? std::min(s.a, vertexColor.a) : fontAlpha;

    Color32 bl = s, tl = s, tr = s, br = s;
    // An untinted sprite keeps its own colours: both the component gradient and the tag's gradient
    // are skipped for it.
    if (self->m_enableVertexGradient && self->m_tintSprite)
    {
        const Corners g = GradientOf(self);
        bl = ExtensionMethods_Multiply(s, Color32_op_Implicit_FromColor(g.bottomLeft));
        tl = ExtensionMethods_Multiply(s, Color32_op_Implicit_FromColor(g.topLeft));
        tr = ExtensionMethods_Multiply(s, Color32_op_Implicit_FromColor(g.topRight));
        br = ExtensionMethods_Multiply(s, Color32_op_Implicit_FromColor(g.bottomRight));
    }
    const Typeset_TYP_ColorGradient* tag = self->m_gradientPreset;
    if (TYP_Asset_Alive(tag) && self->m_tintSprite)
    {
        bl = ExtensionMethods_Multiply(bl, Color32_op_Implicit_FromColor(tag->bottomLeft));
        tl = ExtensionMethods_Multiply(tl, Color32_op_Implicit_FromColor(tag->topLeft));
        tr = ExtensionMethods_Multiply(tr, Color32_op_Implicit_FromColor(tag->topRight));
        br = ExtensionMethods_Multiply(br, Color32_op_Implicit_FromColor(tag->bottomRight));
    }
    info.vertex_BL.color = bl;
    info.vertex_TL.color = tl;
    info.vertex_TR.color = tr;
    info.vertex_BR.color = br;

    // Sprites take no padding: the sheet has no distance field around them.
    const Typeset_TYP_TextElement* sprite = self->m_cached_TextElement;
    VuruzEngine_Texture* sheet = self->m_currentSpriteAsset->spriteSheet;
    // The sheet's size is converted to float so the divisions below give fractions. On a sheet 256
    // wide, a sprite at x 64 with width 32 spans 0.25 to 0.375.
    const float tw = static_cast<float>(Texture_VirtualGetWidth(sheet));
    const float th = static_cast<float>(Texture_VirtualGetHeight(sheet));
    const float x0 = sprite->x / tw, x1 = (sprite->x + sprite->width) / tw;
    // There is no 1 - y flip here, unlike for glyphs: a sprite's y is its lower edge counted up
    // from the bottom of the sheet, while a glyph's y counts down from the top of the atlas.
    const float y0 = sprite->y / th, y1 = (sprite->y + sprite->height) / th;
    info.vertex_BL.uv = Vector2{x0, y0};
    info.vertex_TL.uv = Vector2{x0, y1};
    info.vertex_TR.uv = Vector2{x1, y1};
    info.vertex_BR.uv = Vector2{x1, y0};
}

namespace
{
// Returns the index of the quad's first vertex. PutQuad stores it in the record before moving the
// mesh's count, so it stays right although the count is already 4 further on.
int32_t WriteQuad(Typeset_TYP_Text* self, int32_t i, MeshInfo** meshOut)
{
    CharacterInfo& info = Record(self, i);
    MeshInfo& mesh = Mesh(self, info.materialReferenceIndex);
    TYP_Text_PutQuad(mesh, info);
    *meshOut = &mesh;
    return info.vertexIndex;
}
} // namespace

void TYP_Text_FillCharacterVertexBuffers(Typeset_TYP_Text* self, int32_t i, int32_t)
{
    MeshInfo* mesh = nullptr;
    WriteQuad(self, i, &mesh);
}

void TYP_Text_FillCharacterVertexBuffers(Typeset_TYP_Text* self, int32_t i, int32_t, bool isVolumetric)
{
    MeshInfo* mesh = nullptr;
    const int32_t k = WriteQuad(self, i, &mesh);
    if (!isVolumetric)
        return;
    // The extrusion is as deep as the scaled font size: size 36 at scale 0.5 puts the back face 18
    // units further along z.
    const float depth = self->m_fontSize * self->m_fontScale;
    // The pointers are taken afresh after WriteQuad because the back face is copied from the front
    // quad it has just written.
    const Streams streams(*mesh);
    // The back face shows pale yellow, so the extrusion reads apart from the front.
    const Color32 back{255, 255, 128, 255};
    for (int32_t n = 0; n < 4; ++n)
    {
        const Vector3 front = streams.vertices[k + n];
        // The back quad takes the 4 vertices straight after the front one, with the same x, y and
        // texture coordinates. Nothing here checks for room, so the mesh must have been sized at 8
        // vertices per element.
        streams.Put(k + 4 + n, Vector3{front.x, front.y, front.z + depth}, streams.uvs[k + n], streams.uvs2[k + n],
                    back);
    }
    // WriteQuad moved the count to k + 4; setting it to k + 8 keeps the next element from
    // overwriting the back face.
    mesh->vertexCount = k + 8;
}

void TYP_Text_FillSpriteVertexBuffers(Typeset_TYP_Text* self, int32_t i, int32_t)
{
    MeshInfo* mesh = nullptr;
    WriteQuad(self, i, &mesh);
}

// Builds the line from three quads: a left cap, a stretched middle and a right cap. The caps show
// the two halves of the underline glyph at its own proportions, so only the middle changes with
// the line's length.
void TYP_Text_DrawUnderlineMesh(Typeset_TYP_Text* self, Vector3 start, Vector3 end, int32_t* index, float startScale,
                                float endScale, float maxScale, float sdfScale, Color32 underlineColor)
{
    if (WarnWithoutUnderlineGlyph(self))
        return;
    MeshInfo& mesh = Mesh(self, 0);
    const int32_t at = *index;
    // Room is checked before anything is written, and on failure the caller's index stays put, so
    // the next decoration starts at the same place.
    if (!EnsureRoom(mesh, at + 12))
        return;
    // The line is kept level at the lower of its two ends, even where the text on it changes
    // height.
    const float y = std::min(start.y, end.y);
    start.y = y;
    end.y = y;

    const Typeset_TYP_TextElement* g = &*self->m_cached_Underline_Glyph;
    const float m = maxScale;
    const float p = self->m_padding;
    const float t = g->height;
    const float length = end.x - start.x;
    // Too short for two full caps: the caps meet and the middle quad has no width.
    const float w = length < g->width * m ? length / 2.0f : g->width / 2.0f * m;

    Vector3 v[12];
    // The line hangs below start.y by the glyph's scaled height. The scaled padding is added above
    // and below, leaving room for the distance field around the stroke.
    v[0] = Vector3{start.x, start.y - (t + p) * m, start.z};
    v[1] = Vector3{start.x, start.y + p * m, start.z};
    v[2] = Vector3{v[1].x + w, v[1].y, v[1].z};
    v[3] = Vector3{v[0].x + w, v[0].y, v[0].z};
    // Neighbouring quads meet at the same positions but need their own vertices, because their
    // texture coordinates differ along the seam.
    v[4] = v[3];
    v[5] = v[2];
    v[6] = Vector3{end.x - w, end.y + p * m, end.z};
    v[7] = Vector3{end.x - w, end.y - (t + p) * m, end.z};
    v[8] = v[7];
    v[9] = v[6];
    v[10] = Vector3{end.x, end.y + p * m, end.z};
    v[11] = Vector3{end.x, end.y - (t + p) * m, end.z};

    const Typeset_TYP_FaceMetrics* face = self->m_font->faceInfo;
    const float aw = face->atlasWidth, ah = face->atlasHeight;
    // Each end's padding is rescaled from the line's largest scale to the scale at that end. With
    // padding 6, a start scale of 1 and a largest scale of 2, sp is 3.
    const float sp = p * startScale / m, ep = p * endScale / m;
    // Glyph y counts down from the top of the atlas while texture v counts up, so the glyph's
    // lower edge, y plus height, becomes the smaller v after the flip.
    const Vector2 a{(g->x - sp) / aw, 1.0f - (g->y + p + g->height) / ah};
    const Vector2 b{a.x, 1.0f - (g->y - p) / ah};
    const Vector2 c{(g->x - sp + g->width * 0.5f) / aw, b.y};
    const Vector2 d{c.x, a.y};
    const Vector2 e{(ep + g->x + g->width * 0.5f) / aw, b.y};
    const Vector2 f{e.x, a.y};
    const Vector2 g2{(ep + g->x + g->width) / aw, b.y};
    const Vector2 h{g2.x, a.y};
    // The middle quad samples a sliver around the glyph's centre, so stretching it shows no ends.
    const float sliver = c.x * 0.001f;
    // The order must match v above: bottom left, top left, top right, bottom right for each of the
    // three quads.
    const Vector2 uv[12] = {a, b, c, d, {c.x - sliver, a.y}, {c.x - sliver, b.y}, {c.x + sliver, b.y},
                            {c.x + sliver, a.y}, f, e, g2, h};

    const float scale = std::fabs(sdfScale);
    // Gives a vertex's place along the whole line, so effects mapped over it run unbroken through
    // the three quads. For length 100 and caps of 10, u(2) is 0.1 and u(6) is 0.9.
    auto u = [&](int32_t n) { return (v[n].x - start.x) / length; };
    const Vector2 uv2[12] = {
        {TYP_Text_PackUV(0.0f, 0.0f), scale}, {TYP_Text_PackUV(0.0f, 1.0f), scale},
        {TYP_Text_PackUV(u(2), 1.0f), scale}, {TYP_Text_PackUV(u(2), 0.0f), scale},
        {TYP_Text_PackUV(u(4), 0.0f), scale}, {TYP_Text_PackUV(u(4), 1.0f), scale},
        {TYP_Text_PackUV(u(6), 1.0f), scale}, {TYP_Text_PackUV(u(6), 0.0f), scale},
        {TYP_Text_PackUV(u(8), 0.0f), scale}, {TYP_Text_PackUV(u(8), 1.0f), scale},
        {TYP_Text_PackUV(1.0f, 1.0f), scale}, {TYP_Text_PackUV(1.0f, 0.0f), scale}};

    const Color32 colour = CappedAlpha(self, underlineColor);
    const Streams streams(mesh);
    for (int32_t n = 0; n < 12; ++n)
        streams.Put(at + n, v[n], uv[n], uv2[n], colour);
    *index = at + 12;
}

void TYP_Text_DrawTextHighlight(Typeset_TYP_Text* self, Vector3 start, Vector3 end, int32_t* index,
                                Color32 highlightColor)
{
    if (WarnWithoutUnderlineGlyph(self))
        return;
    MeshInfo& mesh = Mesh(self, 0);
    const int32_t at = *index;
    if (!EnsureRoom(mesh, at + 4))
        return;
    // Start and end are opposite corners. The two corners between them are put at z 0, whatever z
    // start and end carry.
    const Vector3 v[4] = {start, {start.x, end.y, 0.0f}, end, {end.x, start.y, 0.0f}};
    const Typeset_TYP_TextElement* g = &*self->m_cached_Underline_Glyph;
    const Typeset_TYP_FaceMetrics* face = self->m_font->faceInfo;
    // The centre of the underline glyph is solid, whatever the atlas holds around it.
    const Vector2 centre{(g->x + g->width * 0.5f) / face->atlasWidth,
                         1.0f - (g->y + g->height * 0.5f) / face->atlasHeight};
    const Color32 colour = CappedAlpha(self, highlightColor);
    const Streams streams(mesh);
    // The four corners share one texture coordinate, so the quad samples a single atlas point and
    // its fill is even at any size.
    for (int32_t n = 0; n < 4; ++n)
        streams.Put(at + n, v[n], centre, Vector2{0.0f, 1.0f}, colour);
    *index = at + 4;
}

// Example: (0.5, 1) truncates to 255 and 511 and packs to 255 * 4096 + 511 = 1044991. The largest
// result, for (1, 1), is 2093567, well below 2^24, up to which a float holds whole numbers
// exactly.
float TYP_Text_PackUV(float x, float y)
{
    return TYP_Text_PackUnits(TYP_Text_PackUnit(x), TYP_Text_PackUnit(y));
}

Vector2 TYP_Text_PackUV(float x, float y, float scale)
{
    const float packedX = TYP_Text_Truncated(x * 511.0f);
    const float packedY = TYP_Text_Truncated(y * 511.0f);
    return Vector2{packedX * 4096.0f + packedY, scale};
}

namespace
{
// The overloads, one name each for the class record.
void FillCharacter(Typeset_TYP_Text* self, int32_t i, int32_t index)
{
    TYP_Text_FillCharacterVertexBuffers(self, i, index);
}
void FillCharacterOrVolume(Typeset_TYP_Text* self, int32_t i, int32_t index, bool isVolumetric)
{
    TYP_Text_FillCharacterVertexBuffers(self, i, index, isVolumetric);
}
float PackUVPair(float x, float y)
{
    return TYP_Text_PackUV(x, y);
}
Vector2 PackUVScaled(float x, float y, float scale)
{
    return TYP_Text_PackUV(x, y, scale);
}
} // namespace

// Entries that share a managed name are told apart by their parameter list, so both the name and
// the type string have to match what managed callers use. The PackUV pair is registered as static
// and takes no text object.
void DescribeTextVertexMembers(ClassBuilder& builder)
{
    const uint32_t slot = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD("SaveGlyphVertexInfo", TYP_Text_SaveGlyphVertexInfo, "System.Void",
                  "System.Single,System.Single,VuruzEngine.Color32", slot);
    VO2ROD_METHOD("SaveSpriteVertexInfo", TYP_Text_SaveSpriteVertexInfo, "System.Void", "VuruzEngine.Color32", slot);
    VO2ROD_METHOD("FillCharacterVertexBuffers", FillCharacter, "System.Void", "System.Int32,System.Int32", slot);
    VO2ROD_METHOD("FillCharacterVertexBuffers", FillCharacterOrVolume, "System.Void",
                  "System.Int32,System.Int32,System.Boolean", slot);
    VO2ROD_METHOD("FillSpriteVertexBuffers", TYP_Text_FillSpriteVertexBuffers, "System.Void",
                  "System.Int32,System.Int32", slot);
    // The vertex index is declared by reference, matching the pointer through which the function
    // hands back the advanced value.
    VO2ROD_METHOD("DrawUnderlineMesh", TYP_Text_DrawUnderlineMesh, "System.Void",
                  "VuruzEngine.Vector3,VuruzEngine.Vector3,System.Int32&,System.Single,System.Single,System.Single,"
                  "System.Single,VuruzEngine.Color32",
                  slot);
    VO2ROD_METHOD("DrawTextHighlight", TYP_Text_DrawTextHighlight, "System.Void",
                  "VuruzEngine.Vector3,VuruzEngine.Vector3,System.Int32&,VuruzEngine.Color32", slot);
    const uint32_t shared = kMethodAttrFamily | kMethodAttrStatic;
    VO2ROD_METHOD("PackUV", PackUVPair, "System.Single", "System.Single,System.Single", shared);
    VO2ROD_METHOD("PackUV", PackUVScaled, "VuruzEngine.Vector2", "System.Single,System.Single,System.Single", shared);
}
