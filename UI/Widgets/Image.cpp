/*
 * Draws a sprite as a UI mesh and answers the layout, raycast and serialization calls that go with
 * it. Setters store a value and mark the graphic dirty; a later mesh request enters
 * Image_OnPopulateMesh, which picks a generator by m_Type and fills the vertex helper in the
 * rectangle's local space. The generators share the active sprite, the pixel-adjusted rectangle
 * and the pixels-per-unit ratio, and raycasts run the same border mapping backwards to find the
 * texel under a point. Images whose sprite has no texture yet wait in a static list until an atlas
 * that can bind to the sprite is registered. The table at the end exposes the functions to the
 * managed runtime by name and signature.
 */
#include "UI/Widgets/Image.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/UIComponentLookup.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/PropertySetHelper.h"
#include "VuruzEngine/CoreModule/SpriteAtlas.h"
#include "VuruzEngine/CoreModule/SpriteAtlasManager.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

namespace
{
typedef VuruzEngine_UI_Image Image;
typedef VuruzEngine_Vector2 Vector2;
typedef VuruzEngine_Vector3 Vector3;
typedef VuruzEngine_Vector4 Vector4;
typedef VuruzEngine_Rect Rect;

// A tiling above this many vertices is coarsened to fit one mesh.
constexpr double kMaxTiledVertices = 65000.0;
// Compared with the texture's wrap mode in GenerateTiledSprite: a sprite whose texture has another
// mode is tiled with separate quads, since the sampler would not repeat it.
constexpr int32_t kWrapModeRepeat = 0;

// Runs the class constructor if it has not run yet, so callers find the tracking list already
// created. Code outside Image_cctor should reach the statics through here.
VuruzEngine_UI_Image_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_Image));
    return VO2ROD_STATICS(VuruzEngine_UI_Image);
}

// Reads the static block directly instead of through Statics(), because it is itself the
// initializer that Statics() triggers.
void Image_cctor()
{
    VuruzEngine_UI_Image_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_UI_Image);
    statics->m_TrackedTexturelessImages = List_New<Image*>();
    statics->s_ETC1DefaultUI = nullptr;
}

// Upcast by address: the Graphic part is embedded two levels deep, in the MaskableGraphic base, so
// the pointer stays valid as long as the image does.
VuruzEngine_UI_Graphic* AsGraphic(Image* self)
{
    return &self->base.base;
}

// The declaring method is looked up once and kept in a function static; the override is resolved
// again on each call, because the object may be of a class derived from Image.
void SetAllDirty(Image* self)
{
    static const ScriptingMethodPtr s_Declared =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetAllDirty", 0);
    UIOverrideOf<void (*)(Image*)>(self, s_Declared)(self);
}

// The lighter mark, for changes that move vertices or texture coordinates but leave material and
// layout as they are. Sprite changes use SetAllDirty instead.
void SetVerticesDirty(Image* self)
{
    static const ScriptingMethodPtr s_Declared =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetVerticesDirty", 0);
    UIOverrideOf<void (*)(Image*)>(self, s_Declared)(self);
}

// Shared body of the plain geometry setters. The vertices are marked only when the helper reports
// a change, so assigning the same value again costs no mesh rebuild.
template <typename T>
void SetGeometryValue(Image* self, T& field, T value)
{
    if (PropertySetHelper_SetStruct(field, value))
        SetVerticesDirty(self);
}

// Reads the color through the virtual getter, so an override in a derived class takes part, and
// converts it once per mesh to the 32-bit form that the vertices carry.
VuruzEngine_Color32 VertexColor(Image* self)
{
    return Color32_op_Implicit_FromColor(
        UI_VIRTUAL(VuruzEngine_Color (*)(Image*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "get_color", 0)(self));
}

Rect PixelAdjustedRect(Image* self)
{
    return Graphic_GetPixelAdjustedRect(AsGraphic(self));
}

VuruzEngine_RectTransform* RectOf(Image* self)
{
    return Graphic_get_rectTransform(AsGraphic(self));
}

bool HasSprite(Image* self)
{
    return UIExists(Image_get_activeSprite(self));
}

// Lets the border code loop over both axes: 0 is the width, another value the height.
float Size(const Rect& r, int axis)
{
    return axis == 0 ? r.width : r.height;
}

// The factor is clamped, so the result stays between a and b: Lerp(0, 10, 1.5) gives 10. The
// radial cuts and the raycast's texture lookup rely on this to stay inside the sprite.
float Lerp(float a, float b, float t)
{
    return a + (b - a) * std::min(1.0f, std::max(0.0f, t));
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Appends an axis-aligned quad with p0 as its lower left and p1 as its upper right corner. Indices
// count from the current vertex count, so quads can be added one after another; clearing the
// helper is the caller's task.
void AddQuad(VuruzEngine_UI_VertexHelper* vh, Vector2 p0, Vector2 p1, VuruzEngine_Color32 color, Vector2 uv0,
             Vector2 uv1)
{
    const int32_t start = VertexHelper_get_currentVertexCount(vh);
    VertexHelper_AddVert(vh, Vector3{p0.x, p0.y, 0.0f}, color, Vector2{uv0.x, uv0.y});
    VertexHelper_AddVert(vh, Vector3{p0.x, p1.y, 0.0f}, color, Vector2{uv0.x, uv1.y});
    VertexHelper_AddVert(vh, Vector3{p1.x, p1.y, 0.0f}, color, Vector2{uv1.x, uv1.y});
    VertexHelper_AddVert(vh, Vector3{p1.x, p0.y, 0.0f}, color, Vector2{uv1.x, uv0.y});
    VertexHelper_AddTriangle(vh, start, start + 1, start + 2);
    VertexHelper_AddTriangle(vh, start + 2, start + 3, start);
}

// Takes free corners in the same order as the other overload. A radial cut may put two corners on
// one point; one of the two triangles then has no area and the quad shows as a triangle.
void AddQuad(VuruzEngine_UI_VertexHelper* vh, const Vector3 (&xy)[4], VuruzEngine_Color32 color, const Vector3 (&uv)[4])
{
    const int32_t start = VertexHelper_get_currentVertexCount(vh);
    for (int i = 0; i < 4; ++i)
        VertexHelper_AddVert(vh, xy[i], color, Vector2{uv[i].x, uv[i].y});
    VertexHelper_AddTriangle(vh, start, start + 1, start + 2);
    VertexHelper_AddTriangle(vh, start + 2, start + 3, start);
}

// Size in sprite pixels, or (0, 0) without a sprite. Callers test for the zero size before they
// form an aspect ratio from it.
Vector2 SpriteSize(VuruzEngine_Sprite* sprite)
{
    if (!UIExists(sprite))
        return Vector2{0.0f, 0.0f};
    const Rect r = Sprite_get_rect(sprite);
    return Vector2{r.width, r.height};
}

// Shrinks one side of the rectangle to the sprite's ratio and shares out the freed space by the
// pivot. A 200x100 sprite in a 100x100 rectangle with pivot 0.5 gets height 50, and y moves up by
// 25, which centers it. Neither side of the sprite or the rectangle may make a ratio zero or
// undefined, as nothing here checks for it.
void PreserveSpriteAspectRatio(Image* self, Rect& rect, Vector2 spriteSize)
{
    const float spriteRatio = spriteSize.x / spriteSize.y;
    const float rectRatio = rect.width / rect.height;
    const Vector2 pivot = RectTransform_get_pivot(RectOf(self));
    if (spriteRatio > rectRatio)
    {
        const float oldHeight = rect.height;
        rect.height = rect.width * (1.0f / spriteRatio);
        rect.y += (oldHeight - rect.height) * pivot.y;
    }
    else
    {
        const float oldWidth = rect.width;
        rect.width = rect.height * spriteRatio;
        rect.x += (oldWidth - rect.width) * pivot.x;
    }
}

// Returns edges, not a size: (left, bottom, right, top) of the area the sprite's visible pixels
// cover.
Vector4 GetDrawingDimensions(Image* self, bool shouldPreserveAspect)
{
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    const bool has = UIExists(sprite);
    const Vector4 padding = has ? Sprite_GetPadding(sprite) : Vector4{0, 0, 0, 0};
    const Vector2 size = SpriteSize(sprite);
    Rect r = PixelAdjustedRect(self);
    const float w = static_cast<float>(std::lround(size.x));
    const float h = static_cast<float>(std::lround(size.y));
    // Transparent padding as fractions of the full sprite. With width 100, left padding 10 and
    // right padding 20 the fractions are 0.1 and 0.8, so a rectangle 200 wide starting at 0 is
    // drawn from 20 to 160.
    const Vector4 f{padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h};
    // Must come before the edges are computed below, as it changes the rectangle that the
    // fractions are applied to.
    if (shouldPreserveAspect && size.x * size.x + size.y * size.y > 0.0f)
        PreserveSpriteAspectRatio(self, r, size);
    return Vector4{r.x + r.width * f.x, r.y + r.height * f.y, r.x + r.width * f.z, r.y + r.height * f.w};
}

// Fits borders, already in local units, to the rectangle. They are ordered left, bottom, right,
// top, so x pairs with z and y with w; the two pointer arrays let one loop serve both axes.
Vector4 GetAdjustedBorders(Image* self, Vector4 border, const Rect& adjustedRect)
{
    const Rect original = RectTransform_get_rect(RectOf(self));
    float* low[2] = {&border.x, &border.y};
    float* high[2] = {&border.z, &border.w};
    for (int axis = 0; axis <= 1; ++axis)
    {
        // Borders follow pixel snapping.
        if (Size(original, axis) != 0.0f)
        {
            // The snapped rectangle can differ slightly from the original, and scaling by their
            // ratio keeps the borders in the same proportion to it. The test above guards the
            // division for an empty rectangle.
            const float ratio = Size(adjustedRect, axis) / Size(original, axis);
            *low[axis] *= ratio;
            *high[axis] *= ratio;
        }
        // Borders that do not fit shrink until they meet.
        const float combined = *low[axis] + *high[axis];
        if (combined != 0.0f && Size(adjustedRect, axis) < combined)
        {
            // Both borders of the axis lose the same share: 30 and 30 in a width of 40 are scaled
            // by 2/3 to 20 and 20. The middle is then empty instead of turned inside out.
            const float ratio = Size(adjustedRect, axis) / combined;
            *low[axis] *= ratio;
            *high[axis] *= ratio;
        }
    }
    return border;
}

// Used to turn sprite pixels into local units by dividing by the pixels-per-unit ratio.
Vector4 Divide(Vector4 v, float d)
{
    return Vector4{v.x / d, v.y / d, v.z / d, v.w / d};
}

// One quad over the drawing dimensions with the sprite's outer texture coordinates. It also serves
// sliced images without a border, which pass false and so ignore the aspect setting.
void GenerateSimpleSprite(Image* self, VuruzEngine_UI_VertexHelper* vh, bool preserveAspect)
{
    const Vector4 v = GetDrawingDimensions(self, preserveAspect);
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    const Vector4 uv = UIExists(sprite) ? Sprite_GetOuterUVs(sprite) : Vector4{0, 0, 0, 0};
    const VuruzEngine_Color32 color = VertexColor(self);
    // The helper may still hold an earlier mesh. Clearing it is also what makes the fixed indices
    // 0 to 3 below correct.
    VertexHelper_Clear(vh);
    VertexHelper_AddVert(vh, Vector3{v.x, v.y, 0.0f}, color, Vector2{uv.x, uv.y});
    VertexHelper_AddVert(vh, Vector3{v.x, v.w, 0.0f}, color, Vector2{uv.x, uv.w});
    VertexHelper_AddVert(vh, Vector3{v.z, v.w, 0.0f}, color, Vector2{uv.z, uv.w});
    VertexHelper_AddVert(vh, Vector3{v.z, v.y, 0.0f}, color, Vector2{uv.z, uv.y});
    VertexHelper_AddTriangle(vh, 0, 1, 2);
    VertexHelper_AddTriangle(vh, 2, 3, 0);
}

// Draws the sprite's own mesh instead of a quad, stretched to the rectangle. It asks the sprite
// for its pivot and arrays without a check, so a sprite must exist; Image_OnPopulateMesh makes
// sure of that.
void GenerateSprite(Image* self, VuruzEngine_UI_VertexHelper* vh, bool preserveAspect)
{
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    const Vector2 size = SpriteSize(sprite);
    const Vector2 spritePivot = Sprite_get_pivot(sprite);
    // The sprite's pivot comes in pixels and is made a fraction of its size here, so that it can
    // be compared with the rectangle's pivot, which already is one.
    const Vector2 pivot{spritePivot.x / size.x, spritePivot.y / size.y};
    const Vector2 rectPivot = RectTransform_get_pivot(RectOf(self));
    Rect r = PixelAdjustedRect(self);
    if (preserveAspect && size.x * size.x + size.y * size.y > 0.0f)
        PreserveSpriteAspectRatio(self, r, size);
    const Vector2 drawingSize{r.width, r.height};
    const VuruzEngine_Bounds bounds = Sprite_get_bounds(sprite);
    // The bounds store half sizes, hence the doubling.
    const Vector2 boundsSize{bounds.m_Extent.x * 2.0f, bounds.m_Extent.y * 2.0f};
    // Shifts the mesh from the sprite's pivot to the rectangle's. With rectangle pivot 0.5, sprite
    // pivot 0 and width 200 the offset is 100, so vertices that scale to 0..200 end up at
    // -100..100.
    const Vector2 offset{(rectPivot.x - pivot.x) * drawingSize.x, (rectPivot.y - pivot.y) * drawingSize.y};
    const VuruzEngine_Color32 color = VertexColor(self);
    VertexHelper_Clear(vh);
    ScriptingArray* vertices = Sprite_get_vertices(sprite);
    ScriptingArray* uvs = Sprite_get_uv(sprite);
    const int64_t count = scripting_array_length(vertices);
    const Vector2* positions = vo2rod_collections::Elements<Vector2>(vertices);
    const Vector2* coordinates = vo2rod_collections::Elements<Vector2>(uvs);
    // The loop runs over the vertex count and reads the texture coordinates with the same index,
    // so the two arrays must be equally long.
    for (int64_t i = 0; i < count; ++i)
    {
        const Vector2 v = positions[i];
        const Vector2 uv = coordinates[i];
        VertexHelper_AddVert(vh,
                             Vector3{v.x / boundsSize.x * drawingSize.x - offset.x,
                                     v.y / boundsSize.y * drawingSize.y - offset.y, 0.0f},
                             color, uv);
    }
    ScriptingArray* triangles = Sprite_get_triangles(sprite);
    const int64_t indexCount = scripting_array_length(triangles);
    const uint16_t* indices = vo2rod_collections::Elements<uint16_t>(triangles);
    // Indices go in groups of three; the bound on i + 2 ignores an incomplete group at the end.
    // They need no offset because the helper was cleared and holds just this mesh.
    for (int64_t i = 0; i + 2 < indexCount; i += 3)
        VertexHelper_AddTriangle(vh, indices[i], indices[i + 1], indices[i + 2]);
}

// Cuts rectangle and texture into a 3x3 grid: corners keep their size, edges stretch along one
// axis and the center along both. At most nine quads are made, with 36 vertices.
void GenerateSlicedSprite(Image* self, VuruzEngine_UI_VertexHelper* vh)
{
    if (!Image_get_hasBorder(self))
    {
        GenerateSimpleSprite(self, vh, false);
        return;
    }
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    const Vector4 outer = Sprite_GetOuterUVs(sprite);
    const Vector4 inner = Sprite_GetInnerUVs(sprite);
    const float ppu = Image_get_pixelsPerUnit(self);
    const Vector4 padding = Divide(Sprite_GetPadding(sprite), ppu);
    const Rect r = PixelAdjustedRect(self);
    const Vector4 adjusted = GetAdjustedBorders(self, Divide(Sprite_get_border(sprite), ppu), r);
    // Four stops per axis, measured from the rectangle's corner: outer edge, inner border, inner
    // border, outer edge. Width 100 with no padding and borders of 10 gives 0, 10, 90 and 100.
    Vector2 vert[4] = {{padding.x, padding.y},
                       {adjusted.x, adjusted.y},
                       {r.width - adjusted.z, r.height - adjusted.w},
                       {r.width - padding.z, r.height - padding.w}};
    // Moves the stops into the local space of the rectangle, whose origin is at the pivot and not
    // at its corner.
    for (Vector2& v : vert)
    {
        v.x += r.x;
        v.y += r.y;
    }
    // Texture stops in the same order as the position stops, so cell (x, y) takes entries x and x
    // + 1, y and y + 1 from both arrays.
    const Vector2 uvl[4] = {{outer.x, outer.y}, {inner.x, inner.y}, {inner.z, inner.w}, {outer.z, outer.w}};
    const VuruzEngine_Color32 color = VertexColor(self);
    VertexHelper_Clear(vh);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
        {
            // The middle cell is the one left out when the center is not filled, which leaves a
            // frame of eight quads.
            if (!self->m_FillCenter && x == 1 && y == 1)
                continue;
            AddQuad(vh, Vector2{vert[x].x, vert[y].y}, Vector2{vert[x + 1].x, vert[y + 1].y}, color,
                    Vector2{uvl[x].x, uvl[y].y}, Vector2{uvl[x + 1].x, uvl[y + 1].y});
        }
}

// Names the image in the message and passes it as the context object, so the log entry can be
// traced to the object with too many tiles.
void LogTooManyTiles(Image* self)
{
    const std::string name = scripting_string_to_utf8(EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(self)));
    Debug_LogErrorWithContext(
        reinterpret_cast<ScriptingObject*>(scripting_string_new(
            ("Too many sprite tiles on Image \"" + name + "\". The tile size will be increased.").c_str())),
        reinterpret_cast<ScriptingObject*>(self));
}

// Repeats the part of the sprite inside its borders at its natural size. Sprites with a border, in
// an atlas or with a texture that does not repeat get one quad per tile; otherwise a single quad
// lets the sampler repeat the texture.
void GenerateTiledSprite(Image* self, VuruzEngine_UI_VertexHelper* vh)
{
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    const bool has = UIExists(sprite);
    const Vector4 outer = has ? Sprite_GetOuterUVs(sprite) : Vector4{0, 0, 0, 0};
    const Vector4 inner = has ? Sprite_GetInnerUVs(sprite) : Vector4{0, 0, 0, 0};
    Vector4 border = has ? Sprite_get_border(sprite) : Vector4{0, 0, 0, 0};
    const Vector2 spriteSize = has ? SpriteSize(sprite) : Vector2{100.0f, 100.0f};
    const Rect r = PixelAdjustedRect(self);
    const float ppu = Image_get_pixelsPerUnit(self);
    // Needs the border still in sprite pixels, so it has to stay before the line that replaces it
    // with the fitted border in local units. A 64 pixel sprite with borders of 10 and a ratio of 1
    // has tiles 44 wide.
    float tileWidth = (spriteSize.x - border.x - border.z) / ppu;
    float tileHeight = (spriteSize.y - border.y - border.w) / ppu;
    border = GetAdjustedBorders(self, Divide(border, ppu), r);
    const Vector2 uvMin{inner.x, inner.y};
    const Vector2 uvMax{inner.z, inner.w};
    const float xMin = border.x, xMax = r.width - border.z;
    const float yMin = border.y, yMax = r.height - border.w;
    VertexHelper_Clear(vh);
    // Borders that use up the whole sprite leave no tile width. One tile then spans the whole
    // middle, and the divisions below do not see that zero or negative width.
    if (tileWidth <= 0.0f)
        tileWidth = xMax - xMin;
    if (tileHeight <= 0.0f)
        tileHeight = yMax - yMin;
    const bool hasBorder = Image_get_hasBorder(self);
    const VuruzEngine_Color32 color = VertexColor(self);
    const Vector2 pos{r.x, r.y};
    // Tile positions are counted from the rectangle's lower left corner; this adds the corner's
    // local position at the last moment.
    const auto at = [&pos](float x, float y) { return Vector2{x + pos.x, y + pos.y}; };
    if (has && (hasBorder || Sprite_get_packed(sprite) ||
                Texture_get_wrapMode(reinterpret_cast<VuruzEngine_Texture*>(Sprite_get_texture(sprite))) !=
                    kWrapModeRepeat))
    {
        // Counts stay zero for a sprite with neither a border nor a filled center, so the loops
        // below then add nothing.
        int64_t nW = 0, nH = 0;
        if (self->m_FillCenter)
        {
            // Rounded up, so a partly visible tile counts as one: a middle 250 wide with tiles of
            // 100 needs 3 columns. 64-bit counts leave room for tiny tiles over a large area
            // before the limit is checked.
            nW = static_cast<int64_t>(std::ceil((xMax - xMin) / tileWidth));
            nH = static_cast<int64_t>(std::ceil((yMax - yMin) / tileHeight));
            // Four vertices per quad; a border adds one row or column on each side. Without one,
            // 127x127 tiles need 64516 vertices and fit, while 128x128 need 65536 and do not. The
            // product is formed in double so it cannot wrap around.
            const double estimate =
                hasBorder ? 4.0 * (double(nW) + 2.0) * (double(nH) + 2.0) : 4.0 * double(nW) * double(nH);
            if (estimate > kMaxTiledVertices)
            {
                LogTooManyTiles(self);
                const double ratio = hasBorder ? (double(nW) + 2.0) / (double(nH) + 2.0) : double(nW) / double(nH);
                double targetW = std::sqrt(16250.0 / ratio);
                double targetH = targetW * ratio;
                if (hasBorder)
                {
                    targetW -= 2.0;
                    targetH -= 2.0;
                }
                nW = static_cast<int64_t>(std::floor(targetW));
                nH = static_cast<int64_t>(std::floor(targetH));
                tileWidth = (xMax - xMin) / nW;
                tileHeight = (yMax - yMin) / nH;
            }
        }
        else if (hasBorder)
        {
            nW = static_cast<int64_t>(std::ceil((xMax - xMin) / tileWidth));
            nH = static_cast<int64_t>(std::ceil((yMax - yMin) / tileHeight));
            // Without the center there are two columns of nH quads, two rows of nW quads and four
            // corners, which is 2 * (nH + nW + 2) quads of four vertices.
            const double estimate = (double(nH) + double(nW) + 2.0) * 2.0 * 4.0;
            if (estimate > kMaxTiledVertices)
            {
                LogTooManyTiles(self);
                const double ratio = double(nW) / double(nH);
                const double targetW = 16246.0 / (2.0 * (1.0 + ratio));
                const double targetH = targetW * ratio;
                nW = static_cast<int64_t>(std::floor(targetW));
                nH = static_cast<int64_t>(std::floor(targetH));
                tileWidth = (xMax - xMin) / nW;
                tileHeight = (yMax - yMin) / nH;
            }
        }
        // The last row and column are cut short, their texture coordinates in proportion.
        const auto rowEnds = [&](int64_t j, float& y1, float& y2, float& clippedY)
        {
            // Computed from the index and not by adding up tile heights, so rounding errors do not
            // build up along the rows.
            y1 = yMin + j * tileHeight;
            y2 = yMin + (j + 1) * tileHeight;
            clippedY = uvMax.y;
            if (y2 > yMax)
            {
                // Has to use y2 before it is cut. With yMin 0, yMax 25 and tiles of 10, row 2
                // spans 20 to 30; half of it is visible, so half of the texture range is used and
                // the tile is cropped, not squeezed.
                clippedY = uvMin.y + (uvMax.y - uvMin.y) * (yMax - y1) / (y2 - y1);
                y2 = yMax;
            }
        };
        // Same as rowEnds for the horizontal axis.
        const auto columnEnds = [&](int64_t i, float& x1, float& x2, float& clippedX)
        {
            x1 = xMin + i * tileWidth;
            x2 = xMin + (i + 1) * tileWidth;
            clippedX = uvMax.x;
            if (x2 > xMax)
            {
                clippedX = uvMin.x + (uvMax.x - uvMin.x) * (xMax - x1) / (x2 - x1);
                x2 = xMax;
            }
        };
        float x1, x2, y1, y2, cx, cy;
        // Rows are the outer loop because a row's ends are the same for its columns and need
        // computing once.
        if (self->m_FillCenter)
            for (int64_t j = 0; j < nH; ++j)
            {
                rowEnds(j, y1, y2, cy);
                for (int64_t i = 0; i < nW; ++i)
                {
                    columnEnds(i, x1, x2, cx);
                    AddQuad(vh, at(x1, y1), at(x2, y2), color, uvMin, Vector2{cx, cy});
                }
            }
        if (hasBorder)
        {
            // Left and right edges repeat with the same row ends as the center, so their pattern
            // and their cut last row line up with the tiles beside them.
            for (int64_t j = 0; j < nH; ++j)
            {
                rowEnds(j, y1, y2, cy);
                AddQuad(vh, at(0.0f, y1), at(xMin, y2), color, Vector2{outer.x, uvMin.y}, Vector2{uvMin.x, cy});
                AddQuad(vh, at(xMax, y1), at(r.width, y2), color, Vector2{uvMax.x, uvMin.y}, Vector2{outer.z, cy});
            }
            // Bottom and top edges likewise share the columns of the center.
            for (int64_t i = 0; i < nW; ++i)
            {
                columnEnds(i, x1, x2, cx);
                AddQuad(vh, at(x1, 0.0f), at(x2, yMin), color, Vector2{uvMin.x, outer.y}, Vector2{cx, uvMin.y});
                AddQuad(vh, at(x1, yMax), at(x2, r.height), color, Vector2{uvMin.x, uvMax.y}, Vector2{cx, outer.w});
            }
            // The four corners appear once each and are not repeated; with borders already shrunk
            // to fit they do not overlap.
            AddQuad(vh, at(0.0f, 0.0f), at(xMin, yMin), color, Vector2{outer.x, outer.y}, Vector2{uvMin.x, uvMin.y});
            AddQuad(vh, at(xMax, 0.0f), at(r.width, yMin), color, Vector2{uvMax.x, outer.y}, Vector2{outer.z, uvMin.y});
            AddQuad(vh, at(0.0f, yMax), at(xMin, r.height), color, Vector2{outer.x, uvMax.y}, Vector2{uvMin.x, outer.w});
            AddQuad(vh, at(xMax, yMax), at(r.width, r.height), color, Vector2{uvMax.x, uvMax.y},
                    Vector2{outer.z, outer.w});
        }
        return;
    }
    // The texture repeats by itself: one quad.
    const Vector2 scale{(xMax - xMin) / tileWidth, (yMax - yMin) / tileHeight};
    if (self->m_FillCenter)
        AddQuad(vh, at(xMin, yMin), at(xMax, yMax), color, Vector2{uvMin.x * scale.x, uvMin.y * scale.y},
                Vector2{uvMax.x * scale.x, uvMax.y * scale.y});
}

// Moves the corners of a quad so that what is left lies on one side of a ray from the given
// corner. Cosine works along x and sine along y. Without invert the part between the horizontal
// edge and the ray stays, with invert the part between the ray and the vertical edge. Odd corners
// need their own branch because their neighbors along x and y are swapped.
void RadialCutPoints(Vector3 (&xy)[4], float cos, float sin, bool invert, int corner)
{
    const int i0 = corner, i1 = (corner + 1) % 4, i2 = (corner + 2) % 4, i3 = (corner + 3) % 4;
    if ((corner & 1) == 1)
    {
        if (sin > cos)
        {
            // Dividing by the larger component stretches the ray until it meets the far edge of
            // the unit square. At 60 degrees the cosine 0.5 becomes 0.577 and the sine 1, so the
            // ray leaves through the far horizontal edge at 57.7 percent of the width.
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                // When the kept part is cut by the far edge two corners must move, so the second
                // one copies the first.
                xy[i1].x = Lerp(xy[i0].x, xy[i2].x, cos);
                xy[i2].x = xy[i1].x;
            }
        }
        else if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                xy[i2].y = Lerp(xy[i0].y, xy[i2].y, sin);
                xy[i3].y = xy[i2].y;
            }
        }
        else
            cos = sin = 1.0f;
        // The remaining corner is moved onto the ray's end. Where the ray already ended on this
        // corner's far edge, the component is 1 and two corners coincide, which leaves a triangle.
        if (!invert)
            xy[i3].x = Lerp(xy[i0].x, xy[i2].x, cos);
        else
            xy[i1].y = Lerp(xy[i0].y, xy[i2].y, sin);
    }
    else
    {
        if (cos > sin)
        {
            // Mirror of the odd case. For corner 0 at 30 degrees without invert, sine becomes
            // 0.577; corners 1 and 2 both end up on the right edge at 57.7 percent of the height,
            // and the triangle below the ray remains.
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                xy[i1].y = Lerp(xy[i0].y, xy[i2].y, sin);
                xy[i2].y = xy[i1].y;
            }
        }
        else if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                xy[i2].x = Lerp(xy[i0].x, xy[i2].x, cos);
                xy[i3].x = xy[i2].x;
            }
        }
        else
            cos = sin = 1.0f;
        if (invert)
            xy[i3].y = Lerp(xy[i0].y, xy[i2].y, sin);
        else
            xy[i1].x = Lerp(xy[i0].x, xy[i2].x, cos);
    }
}

// Cuts a quad to a share of the quarter turn around one of its corners. False means that nothing
// is left and the caller must not add the quad; true means that xy and uv hold the part to draw.
bool RadialCut(Vector3 (&xy)[4], Vector3 (&uv)[4], float fill, bool invert, int corner)
{
    if (fill < 0.001f)
        return false;
    // Going clockwise starts at the vertical edge for even corners and at the horizontal edge for
    // odd ones, so the side to keep flips with the corner's parity.
    if ((corner & 1) == 1)
        invert = !invert;
    // A full part needs no cut. The inverted case needs no such exit: its angle becomes 0, which
    // leaves the corners where they are.
    if (!invert && fill > 0.999f)
        return true;
    float angle = Clamp01(fill);
    // The kept part lies beyond the ray here, so a larger fill needs a smaller angle: fill 0.25
    // puts the ray at 67.5 degrees, a quarter of the way down from the vertical edge.
    if (invert)
        angle = 1.0f - angle;
    // Turns the share into radians of a quarter turn; the factor is half of pi.
    angle *= 1.5707964f;
    const float cos = std::cos(angle);
    const float sin = std::sin(angle);
    // Positions and texture coordinates go through the same cut with the same angle, so the
    // picture stays in place while it is uncovered.
    RadialCutPoints(xy, cos, sin, invert, corner);
    RadialCutPoints(uv, cos, sin, invert, corner);
    return true;
}

// One part of the quad (fractions of the drawing rectangle) into the scratch corners.
void SetPart(Vector3 (&xy)[4], Vector3 (&uv)[4], const Vector4& v, const Vector4& t, float fx0, float fx1, float fy0,
             float fy1)
{
    // Rewrites x and y of the four corners and so discards an earlier cut; this is what lets the
    // radial loops reuse the same arrays for part after part.
    xy[0].x = xy[1].x = Lerp(v.x, v.z, fx0);
    xy[2].x = xy[3].x = Lerp(v.x, v.z, fx1);
    xy[0].y = xy[3].y = Lerp(v.y, v.w, fy0);
    xy[1].y = xy[2].y = Lerp(v.y, v.w, fy1);
    uv[0].x = uv[1].x = Lerp(t.x, t.z, fx0);
    uv[2].x = uv[3].x = Lerp(t.x, t.z, fx1);
    uv[0].y = uv[3].y = Lerp(t.y, t.w, fy0);
    uv[1].y = uv[2].y = Lerp(t.y, t.w, fy1);
}

// Shows a share of the sprite, m_FillAmount, along a line or around a point. Linear fills shorten
// the rectangle and end in the single quad at the bottom; radial fills below 1 are made of one,
// two or four parts, each cut by RadialCut.
void GenerateFilledSprite(Image* self, VuruzEngine_UI_VertexHelper* vh, bool preserveAspect)
{
    VertexHelper_Clear(vh);
    const float amount = self->m_FillAmount;
    // After the clear, so an empty fill leaves an empty mesh and not the previous one.
    if (amount < 0.001f)
        return;
    Vector4 v = GetDrawingDimensions(self, preserveAspect);
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    const Vector4 outer = UIExists(sprite) ? Sprite_GetOuterUVs(sprite) : Vector4{0, 0, 0, 0};
    float tx0 = outer.x, ty0 = outer.y, tx1 = outer.z, ty1 = outer.w;
    const int32_t method = self->m_FillMethod;
    const int32_t origin = self->m_FillOrigin;
    if (method == kFillMethodHorizontal || method == kFillMethodVertical)
    {
        if (method == kFillMethodHorizontal)
        {
            // The texture range shrinks by the same share as the rectangle, so the sprite is
            // cropped. At 0.25 an image from 0 to 200 ends at 50 with a quarter of the texture;
            // with origin 1 it starts at 150 with the last quarter.
            const float fill = (tx1 - tx0) * amount;
            if (origin == 1)
            {
                v.x = v.z - (v.z - v.x) * amount;
                tx0 = tx1 - fill;
            }
            else
            {
                v.z = v.x + (v.z - v.x) * amount;
                tx1 = tx0 + fill;
            }
        }
        else
        {
            const float fill = (ty1 - ty0) * amount;
            if (origin == 1)
            {
                v.y = v.w - (v.w - v.y) * amount;
                ty0 = ty1 - fill;
            }
            else
            {
                v.w = v.y + (v.w - v.y) * amount;
                ty1 = ty0 + fill;
            }
        }
    }
    // Index 0 is the lower left corner; the corners run clockwise.
    Vector3 xy[4] = {{v.x, v.y, 0.0f}, {v.x, v.w, 0.0f}, {v.z, v.w, 0.0f}, {v.z, v.y, 0.0f}};
    Vector3 uv[4] = {{tx0, ty0, 0.0f}, {tx0, ty1, 0.0f}, {tx1, ty1, 0.0f}, {tx1, ty0, 0.0f}};
    const VuruzEngine_Color32 color = VertexColor(self);
    const bool clockwise = self->m_FillClockwise;
    const Vector4 t{tx0, ty0, tx1, ty1};
    // A full radial fill needs no cuts and falls through to the single quad, as do the linear
    // methods, whose rectangle was already shortened.
    if (amount < 1.0f && method != kFillMethodHorizontal && method != kFillMethodVertical)
    {
        if (method == kFillMethodRadial90)
        {
            // One quad, with the origin used directly as the index of the corner that the fill
            // turns around.
            if (RadialCut(xy, uv, amount, clockwise, origin))
                AddQuad(vh, xy, color, uv);
        }
        else if (method == kFillMethodRadial180)
            for (int side = 0; side < 2; ++side)
            {
                // Selects which half comes first, so that side 0 is the first half in clockwise
                // order for the four origins: the left half when turning around the bottom, the
                // right half around the top.
                const int even = origin > 1 ? 1 : 0;
                float fx0, fx1, fy0, fy1;
                if (origin == 0 || origin == 2)
                {
                    fy0 = 0.0f;
                    fy1 = 1.0f;
                    fx0 = side == even ? 0.0f : 0.5f;
                    fx1 = side == even ? 0.5f : 1.0f;
                }
                else
                {
                    fx0 = 0.0f;
                    fx1 = 1.0f;
                    fy0 = side == even ? 0.5f : 0.0f;
                    fy1 = side == even ? 1.0f : 0.5f;
                }
                SetPart(xy, uv, v, t, fx0, fx1, fy0, fy1);
                // The amount is spread over two halves. Clockwise at 0.75, side 0 gets 1.5,
                // clamped to 1, and side 1 gets 0.5. Counterclockwise the halves fill in the
                // opposite order.
                const float value = clockwise ? amount * 2.0f - side : amount * 2.0f - (1 - side);
                // The turning point is the middle of an outer edge, which is a different corner of
                // each half. For origin 0 that is corner 3 of the left half and corner 0 of the
                // right, both at the bottom center.
                if (RadialCut(xy, uv, Clamp01(value), clockwise, (side + origin + 3) % 4))
                    AddQuad(vh, xy, color, uv);
            }
        else if (method == kFillMethodRadial360)
            for (int corner = 0; corner < 4; ++corner)
            {
                // Part numbers follow the corner order, clockwise from the lower left quarter.
                const float fx0 = corner < 2 ? 0.0f : 0.5f, fx1 = corner < 2 ? 0.5f : 1.0f;
                const float fy0 = (corner == 0 || corner == 3) ? 0.0f : 0.5f;
                const float fy1 = (corner == 0 || corner == 3) ? 0.5f : 1.0f;
                SetPart(xy, uv, v, t, fx0, fx1, fy0, fy1);
                // The part's place in the clockwise filling order; the origin shifts where the
                // filling starts.
                const int k = (corner + origin) % 4;
                // At 0.6 clockwise the four parts in order get 2.4, 1.4, 0.4 and -0.6, clamped to
                // 1, 1, 0.4 and 0. RadialCut refuses the last one, so it adds no quad.
                const float value = clockwise ? amount * 4.0f - k : amount * 4.0f - (3 - k);
                // The corner opposite to the part's own number is the one at the center of the
                // image, around which the four parts turn.
                if (RadialCut(xy, uv, Clamp01(value), clockwise, (corner + 2) % 4))
                    AddQuad(vh, xy, color, uv);
            }
        return;
    }
    AddQuad(vh, xy, color, uv);
}

// Maps a point measured from the rectangle's lower left corner to sprite pixels, the reverse of
// what the generators draw. The sprite must exist, and the rectangle must have a size for the
// simple and filled types.
Vector2 MapCoordinate(Image* self, Vector2 local, const Rect& rect)
{
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    const Rect spriteRect = Sprite_get_rect(sprite);
    // One scale over the whole area: 50 in a width of 200 with a 64 pixel sprite becomes 16.
    if (self->m_Type == kImageTypeSimple || self->m_Type == kImageTypeFilled)
        return Vector2{local.x * spriteRect.width / rect.width, local.y * spriteRect.height / rect.height};
    const Vector4 border = Sprite_get_border(sprite);
    const Vector4 adjusted = GetAdjustedBorders(self, Divide(border, Image_get_pixelsPerUnit(self)), rect);
    // Pointers into the by-value parameter, so the loop changes the point that is returned.
    float* point[2] = {&local.x, &local.y};
    const float lowBorder[2] = {border.x, border.y}, highBorder[2] = {border.z, border.w};
    const float lowAdjusted[2] = {adjusted.x, adjusted.y}, highAdjusted[2] = {adjusted.z, adjusted.w};
    for (int i = 0; i < 2; ++i)
    {
        float& p = *point[i];
        const float rectSize = Size(rect, i), spriteSize = Size(spriteRect, i);
        if (p <= lowAdjusted[i])
            continue;
        // Inside the far border the distance to the far edge is kept: 195 in a width of 200 with a
        // 64 pixel sprite becomes 59, still 5 from the edge.
        if (rectSize - p <= highAdjusted[i])
        {
            p -= rectSize - spriteSize;
            continue;
        }
        if (self->m_Type == kImageTypeSliced)
        {
            // The middle of a sliced image is stretched. With borders of 10, width 200 and a 64
            // pixel sprite, 100 is halfway between the borders and maps to 32. An empty middle
            // uses 0 and avoids the division.
            const float between = rectSize - highAdjusted[i] - lowAdjusted[i];
            const float t = between != 0.0f ? Clamp01((p - lowAdjusted[i]) / between) : 0.0f;
            p = Lerp(lowBorder[i], spriteSize - highBorder[i], t);
            continue;
        }
        // For tiled images the offset into the middle is reduced to one tile. With the same sizes
        // the period is 44; 100 is 90 past the border, two whole tiles are dropped, and 2 + 10
        // gives 12.
        const float period = spriteSize - lowBorder[i] - highBorder[i];
        const float offset = p - lowAdjusted[i];
        p = offset - std::floor(offset / period) * period + lowBorder[i];
    }
    return local;
}

// Text of the managed exception for the log, or an empty string when there is no exception object
// or it has no message.
std::string ExceptionMessage(const ManagedException& e)
{
    auto* exception = reinterpret_cast<System_Exception*>(e.GetException());
    return exception != nullptr && exception->_message != nullptr ? scripting_string_to_utf8(exception->_message) : "";
}

// Called when an atlas is registered. Images whose sprite can bind to it are redrawn and leave the
// list; the others go on waiting for a later atlas.
void RebuildImage(VuruzEngine_U2D_SpriteAtlas* atlas)
{
    ManagedList<Image*>* tracked = Statics()->m_TrackedTexturelessImages;
    // Runs backwards because RemoveAt shifts the later entries down; going forwards would skip the
    // entry after a removed one.
    for (int32_t i = List_get_Count(tracked) - 1; i >= 0; --i)
    {
        Image* image = List_get_Item(tracked, i);
        if (SpriteAtlas_CanBindTo(atlas, Image_get_activeSprite(image)))
        {
            SetAllDirty(image);
            List_RemoveAt(tracked, i);
        }
    }
}

void TrackImage(Image* image)
{
    VuruzEngine_UI_Image_StaticFields* statics = Statics();
    if (!statics->s_Initialized)
    {
        // Subscribes once, with the first image that has to wait. The delegate has no target
        // because the handler is static, and it is found by name and parameter count, so it
        // depends on the RebuildImage entry in the method table below.
        SpriteAtlasManager_add_atlasRegistered(reinterpret_cast<VuruzEngine_U2D_SpriteAtlasAction*>(ManagedDelegate::Create(
            VO2ROD_CLASS(VuruzEngine_U2D_SpriteAtlasAction), nullptr,
            scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_Image), "RebuildImage", 1))));
        statics->s_Initialized = true;
    }
    List_Add(statics->m_TrackedTexturelessImages, image);
}

void UnTrackImage(Image* image)
{
    List_Remove(Statics()->m_TrackedTexturelessImages, image);
}

// Puts the image on the waiting list if its sprite exists but has no texture yet. The sprite is
// read anew, so this must run after the sprite fields have been changed.
void TrackSprite(Image* self)
{
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    if (UIExists(sprite) && !UIExists(Sprite_get_texture(sprite)))
    {
        TrackImage(self);
        self->m_Tracked = true;
    }
}

// The base comes first; a sprite assigned through serialized data has not passed through
// SetSprite, so this is where it gets its check.
void Image_OnEnable(Image* self)
{
    MaskableGraphic_OnEnable(&self->base);
    TrackSprite(self);
}

void Image_OnDisable(Image* self)
{
    MaskableGraphic_OnDisable(&self->base);
    // The flag saves a search through the shared list for images that were not added to it.
    if (self->m_Tracked)
        UnTrackImage(self);
}

// Common path for the sprite and the override; the field is passed by reference. A reported change
// marks everything, because a new sprite can alter mesh, texture, material and preferred size.
void SetSprite(Image* self, VuruzEngine_Sprite*& field, VuruzEngine_Sprite* value)
{
    if (!PropertySetHelper_SetClass(field, value))
        return;
    SetAllDirty(self);
    TrackSprite(self);
}

// Gives the sprite in effect: without an existing override the caller gets the normal sprite and
// not null.
VuruzEngine_Sprite* Image_get_overrideSprite(Image* self)
{
    return Image_get_activeSprite(self);
}

int32_t Image_get_type(Image* self)
{
    return self->m_Type;
}

bool Image_get_preserveAspect(Image* self)
{
    return self->m_PreserveAspect;
}

bool Image_get_fillCenter(Image* self)
{
    return self->m_FillCenter;
}

int32_t Image_get_fillMethod(Image* self)
{
    return self->m_FillMethod;
}

bool Image_get_fillClockwise(Image* self)
{
    return self->m_FillClockwise;
}

int32_t Image_get_fillOrigin(Image* self)
{
    return self->m_FillOrigin;
}

bool Image_get_useSpriteMesh(Image* self)
{
    return self->m_UseSpriteMesh;
}

float Image_get_alphaHitTestMinimumThreshold(Image* self)
{
    return self->m_AlphaHitTestMinimumThreshold;
}

void Image_set_alphaHitTestMinimumThreshold(Image* self, float value)
{
    self->m_AlphaHitTestMinimumThreshold = value;
}

// Fetched on first use and shared by the images through the static field. The existence test also
// fetches it again if the material has been destroyed.
VuruzEngine_Material* Image_get_defaultETC1GraphicMaterial()
{
    VuruzEngine_UI_Image_StaticFields* statics = Statics();
    if (!UIExists(statics->s_ETC1DefaultUI))
        statics->s_ETC1DefaultUI = Canvas_GetETC1SupportedCanvasMaterial();
    return statics->s_ETC1DefaultUI;
}

// An explicitly assigned material wins, then the one for sprites with a separate alpha texture,
// then the default from the virtual getter, which a derived class may replace.
VuruzEngine_Material* Image_get_material(Image* self)
{
    if (UIExists(AsGraphic(self)->m_Material))
        return AsGraphic(self)->m_Material;
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    if (UIExists(sprite) && UIExists(Sprite_get_associatedAlphaSplitTexture(sprite)))
        return Image_get_defaultETC1GraphicMaterial();
    return UI_VIRTUAL(VuruzEngine_Material* (*)(Image*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic),
                      "get_defaultMaterial", 0)(self);
}

// Falls back from the sprite to the material's texture and then to plain white, so an image
// without a sprite shows its vertex color. A sprite still waiting for its atlas takes the first
// branch and yields no texture.
VuruzEngine_Texture* Image_get_mainTexture(Image* self)
{
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    if (UIExists(sprite))
        return reinterpret_cast<VuruzEngine_Texture*>(Sprite_get_texture(sprite));
    VuruzEngine_Material* material = Image_get_material(self);
    if (UIExists(material) && UIExists(Material_get_mainTexture(material)))
        return Material_get_mainTexture(material);
    return reinterpret_cast<VuruzEngine_Texture*>(Texture2D_get_whiteTexture());
}

// The base update runs first; after it the renderer gets the separate alpha texture of a split
// sprite, or null when there is no sprite at all.
void Image_UpdateMaterial(Image* self)
{
    Graphic_UpdateMaterial(AsGraphic(self));
    VuruzEngine_CanvasRenderer* renderer = Graphic_get_canvasRenderer(AsGraphic(self));
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    if (!UIExists(sprite))
    {
        CanvasRenderer_SetAlphaTexture(renderer, nullptr);
        return;
    }
    VuruzEngine_Texture2D* alpha = Sprite_get_associatedAlphaSplitTexture(sprite);
    if (UIExists(alpha))
        CanvasRenderer_SetAlphaTexture(renderer, reinterpret_cast<VuruzEngine_Texture*>(alpha));
}

// Sliced and tiled images prefer their borders only; the others the sprite's size.
float PreferredSize(Image* self, int axis)
{
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    if (!UIExists(sprite))
        return 0.0f;
    if (self->m_Type == kImageTypeSliced || self->m_Type == kImageTypeTiled)
    {
        const Vector2 minimum = Sprite_GetBorderMinimumSize(sprite);
        // Converted to local units like the full size below: a 64 pixel sprite at a ratio of 2
        // prefers 32.
        return (axis == 0 ? minimum.x : minimum.y) / Image_get_pixelsPerUnit(self);
    }
    return Size(Sprite_get_rect(sprite), axis) / Image_get_pixelsPerUnit(self);
}

// Stands in for callbacks that need no work here. The layout passes have nothing to prepare
// because the preferred sizes are computed when asked for.
void Nothing(Image*)
{
}

float Zero(Image*)
{
    return 0.0f;
}

// A negative value tells the layout system that this element states no flexible size.
float NoFlexibleSize(Image*)
{
    return -1.0f;
}

int32_t Image_get_layoutPriority(Image*)
{
    return 0;
}
} // namespace

// Sets the fields before the base constructor runs, in the order of managed field initializers.
// The result is a simple image whose fill settings, if it is switched to filled, show the whole
// sprite.
void Image_ctor(VuruzEngine_UI_Image* self)
{
    self->m_Type = kImageTypeSimple;
    self->m_FillCenter = true;
    self->m_FillMethod = kFillMethodRadial360;
    self->m_FillAmount = 1.0f;
    self->m_FillClockwise = true;
    MaskableGraphic_ctor(&self->base);
    AsGraphic(self)->useLegacyMeshGeneration = false;
}

VuruzEngine_Sprite* Image_get_sprite(VuruzEngine_UI_Image* self)
{
    return self->m_Sprite;
}

void Image_set_sprite(VuruzEngine_UI_Image* self, VuruzEngine_Sprite* value)
{
    SetSprite(self, self->m_Sprite, value);
}

void Image_set_overrideSprite(VuruzEngine_UI_Image* self, VuruzEngine_Sprite* value)
{
    SetSprite(self, self->m_OverrideSprite, value);
}

// The one place that decides between override and normal sprite; drawing, sizing and hit testing
// go through it. An override that was destroyed no longer counts, and the normal sprite comes
// back.
VuruzEngine_Sprite* Image_get_activeSprite(VuruzEngine_UI_Image* self)
{
    return UIExists(self->m_OverrideSprite) ? self->m_OverrideSprite : self->m_Sprite;
}

void Image_set_type(VuruzEngine_UI_Image* self, int32_t value)
{
    SetGeometryValue(self, self->m_Type, value);
}

void Image_set_preserveAspect(VuruzEngine_UI_Image* self, bool value)
{
    SetGeometryValue(self, self->m_PreserveAspect, value);
}

void Image_set_fillCenter(VuruzEngine_UI_Image* self, bool value)
{
    SetGeometryValue(self, self->m_FillCenter, value);
}

// Changing the method resets the origin, since its meaning and range depend on the method: 3 is an
// edge for a 180 degree fill but has no counterpart in a horizontal one. Callers must therefore
// set the origin after the method.
void Image_set_fillMethod(VuruzEngine_UI_Image* self, int32_t value)
{
    if (!PropertySetHelper_SetStruct(self->m_FillMethod, value))
        return;
    SetVerticesDirty(self);
    self->m_FillOrigin = 0;
}

float Image_get_fillAmount(VuruzEngine_UI_Image* self)
{
    return self->m_FillAmount;
}

// Clamped before the comparison, so raising an already full image to 1.5 changes nothing and marks
// nothing.
void Image_set_fillAmount(VuruzEngine_UI_Image* self, float value)
{
    SetGeometryValue(self, self->m_FillAmount, Clamp01(value));
}

void Image_set_fillClockwise(VuruzEngine_UI_Image* self, bool value)
{
    SetGeometryValue(self, self->m_FillClockwise, value);
}

void Image_set_fillOrigin(VuruzEngine_UI_Image* self, int32_t value)
{
    SetGeometryValue(self, self->m_FillOrigin, value);
}

void Image_set_useSpriteMesh(VuruzEngine_UI_Image* self, bool value)
{
    SetGeometryValue(self, self->m_UseSpriteMesh, value);
}

// The same setting as the minimum alpha, counted from the other end: a threshold of 0.25 here is a
// minimum alpha of 0.75.
float Image_get_eventAlphaThreshold(VuruzEngine_UI_Image* self)
{
    return 1.0f - self->m_AlphaHitTestMinimumThreshold;
}

void Image_set_eventAlphaThreshold(VuruzEngine_UI_Image* self, float value)
{
    self->m_AlphaHitTestMinimumThreshold = 1.0f - value;
}

// True when at least one side is not zero; summing the squares tests the four sides at once.
bool Image_get_hasBorder(VuruzEngine_UI_Image* self)
{
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    if (!UIExists(sprite))
        return false;
    const Vector4 b = Sprite_get_border(sprite);
    return b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w > 0.0f;
}

// Ratio of the sprite's density to the canvas's, used to divide sprite pixels into local units. A
// sprite at 200 on a canvas at 100 gives 2, so it appears at half its pixel size. A missing sprite
// or canvas counts as 100.
float Image_get_pixelsPerUnit(VuruzEngine_UI_Image* self)
{
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    const float spritePixelsPerUnit = UIExists(sprite) ? Sprite_get_pixelsPerUnit(sprite) : 100.0f;
    VuruzEngine_Canvas* canvas = Graphic_get_canvas(AsGraphic(self));
    const float referencePixelsPerUnit = UIExists(canvas) ? Canvas_get_referencePixelsPerUnit(canvas) : 100.0f;
    return spritePixelsPerUnit / referencePixelsPerUnit;
}

// Entry point for the mesh. Without a sprite the base draws its plain shape, so the generators
// behind the switch can rely on one. A type outside the four known values leaves the helper as it
// was passed in.
void Image_OnPopulateMesh(VuruzEngine_UI_Image* self, VuruzEngine_UI_VertexHelper* toFill)
{
    if (!HasSprite(self))
    {
        Graphic_OnPopulateMesh(AsGraphic(self), toFill);
        return;
    }
    switch (self->m_Type)
    {
    case kImageTypeSimple:
        if (self->m_UseSpriteMesh)
            GenerateSprite(self, toFill, self->m_PreserveAspect);
        else
            GenerateSimpleSprite(self, toFill, self->m_PreserveAspect);
        break;
    case kImageTypeSliced:
        GenerateSlicedSprite(self, toFill);
        break;
    case kImageTypeTiled:
        GenerateTiledSprite(self, toFill);
        break;
    case kImageTypeFilled:
        GenerateFilledSprite(self, toFill, self->m_PreserveAspect);
        break;
    default:
        break;
    }
}

void Image_SetNativeSize(VuruzEngine_UI_Image* self)
{
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    if (!UIExists(sprite))
        return;
    const float ppu = Image_get_pixelsPerUnit(self);
    const Rect r = Sprite_get_rect(sprite);
    VuruzEngine_RectTransform* rect = RectOf(self);
    // With both anchors on one point the size delta is the size itself and no longer an addition
    // to the parent's stretch. A 128 pixel sprite at a ratio of 2 becomes 64 units wide.
    RectTransform_set_anchorMax(rect, RectTransform_get_anchorMin(rect));
    RectTransform_set_sizeDelta(rect, Vector2{r.width / ppu, r.height / ppu});
    SetAllDirty(self);
}

float Image_get_preferredWidth(VuruzEngine_UI_Image* self)
{
    return PreferredSize(self, 0);
}

float Image_get_preferredHeight(VuruzEngine_UI_Image* self)
{
    return PreferredSize(self, 1);
}

// Decides whether a point that hit the rectangle also hits a sufficiently opaque texel. The point
// goes from the screen to local space, to sprite pixels, to texture coordinates and then to an
// alpha value.
bool Image_IsRaycastLocationValid(VuruzEngine_UI_Image* self, VuruzEngine_Vector2 screenPoint,
                                  VuruzEngine_Camera* eventCamera)
{
    const float threshold = self->m_AlphaHitTestMinimumThreshold;
    // The cheap answers come first: at 0 or below the whole rectangle counts and the texture is
    // not read, and above 1 no alpha value could reach the threshold.
    if (threshold <= 0.0f)
        return true;
    if (threshold > 1.0f)
        return false;
    VuruzEngine_Sprite* sprite = Image_get_activeSprite(self);
    if (!UIExists(sprite))
        return true;
    Vector2 local{};
    if (!RectTransformUtility_ScreenPointToLocalPointInRectangle(RectOf(self), screenPoint, eventCamera, local))
        return false;
    const Rect rect = PixelAdjustedRect(self);
    const Vector2 pivot = RectTransform_get_pivot(RectOf(self));
    // Local points are relative to the pivot, while MapCoordinate expects the lower left corner as
    // origin. With pivot 0.5 and width 200 a point at 0 becomes 100.
    local.x += pivot.x * rect.width;
    local.y += pivot.y * rect.height;
    local = MapCoordinate(self, local, rect);
    const Rect tr = Sprite_get_textureRect(sprite);
    VuruzEngine_Texture2D* texture = Sprite_get_texture(sprite);
    auto* asTexture = reinterpret_cast<VuruzEngine_Texture*>(texture);
    // Places the sprite pixel inside the sprite's area of the texture and scales it to 0..1. Pixel
    // 16 of a 64 wide area starting at 128 is texel 144, which in a 512 wide texture gives
    // 0.28125. The clamp in Lerp keeps the lookup out of neighboring sprites.
    const float u = Lerp(tr.x, tr.x + tr.width, local.x / tr.width) / Texture_VirtualGetWidth(asTexture);
    const float v = Lerp(tr.y, tr.y + tr.height, local.y / tr.height) / Texture_VirtualGetHeight(asTexture);
    // Reading a texture that is not readable raises a managed exception. It is logged with the
    // image as context, and the point counts as a hit, so the control still responds.
    try
    {
        return Texture2D_GetPixelBilinear(texture, u, v).a >= threshold;
    }
    catch (const ManagedException& e)
    {
        Debug_LogErrorWithContext(
            reinterpret_cast<ScriptingObject*>(scripting_string_new(
                ("Using alphaHitTestMinimumThreshold greater than 0 on Image whose sprite texture cannot be read. " +
                 ExceptionMessage(e) + " Also make sure to disable sprite packing for this sprite.")
                    .c_str())),
            reinterpret_cast<ScriptingObject*>(self));
        return true;
    }
}

// Loaded data bypasses the setters, so the ranges are restored here. Linear fills know origins 0
// and 1, the others 0 to 3: an origin of 2 is kept for a radial fill but becomes 0 for a
// horizontal one.
void Image_OnAfterDeserialize(VuruzEngine_UI_Image* self)
{
    const bool linear = self->m_FillMethod == kFillMethodHorizontal || self->m_FillMethod == kFillMethodVertical;
    if (self->m_FillOrigin < 0 || (linear && self->m_FillOrigin > 1) || self->m_FillOrigin > 3)
        self->m_FillOrigin = 0;
    self->m_FillAmount = Clamp01(self->m_FillAmount);
}

// Describes the class to the managed runtime. Names and signatures are looked up as strings, here
// and by unseen callers of the runtime, so they must match exactly; a misspelled entry would not
// be caught by the C++ compiler.
VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Image, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Image",
                   VO2ROD_DEF(VuruzEngine_UI_MaskableGraphic), kTypeAttrPublic)
    builder.Interface("VuruzEngine.ISerializationCallbackReceiver");
    builder.Interface("VuruzEngine.UI.ILayoutElement");
    builder.Interface("VuruzEngine.ICanvasRaycastFilter");
    const uint32_t stored = kFieldAttrPrivate;
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrNotSerialized;
    // A FieldAttribute call belongs to the field registered just before it, so keep the pairs
    // together when adding or moving fields.
    VO2ROD_FIELD(m_Sprite, "VuruzEngine.Sprite", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    // Not serialized, like the hit-test threshold and the tracking flag below: these are runtime
    // state and have to be set again after loading.
    VO2ROD_FIELD(m_OverrideSprite, "VuruzEngine.Sprite", hidden);
    VO2ROD_FIELD(m_Type, "System.Int32", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_PreserveAspect, "System.Boolean", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_FillCenter, "System.Boolean", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_FillMethod, "System.Int32", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_FillAmount, "System.Single", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_FillClockwise, "System.Boolean", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_FillOrigin, "System.Int32", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_AlphaHitTestMinimumThreshold, "System.Single", hidden);
    VO2ROD_FIELD(m_Tracked, "System.Boolean", hidden);
    VO2ROD_FIELD(m_UseSpriteMesh, "System.Boolean", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    // The alias names the static block for the macros below and, within this scope, hides the
    // function of the same name.
    typedef VuruzEngine_UI_Image_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_ETC1DefaultUI, "VuruzEngine.Material", kFieldAttrFamily | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, m_TrackedTexturelessImages,
                        "System.Collections.Generic.List`1<VuruzEngine.UI.Image>", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, s_Initialized, "System.Boolean", kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&Image_cctor);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virtProp = virt | kMethodAttrSpecialName;
    // For protected virtual methods that are reached through the base classes, such as OnEnable
    // and OnPopulateMesh.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", Image_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_sprite", Image_get_sprite, "VuruzEngine.Sprite", "", prop);
    VO2ROD_METHOD("set_sprite", Image_set_sprite, "System.Void", "VuruzEngine.Sprite", prop);
    VO2ROD_METHOD("get_overrideSprite", Image_get_overrideSprite, "VuruzEngine.Sprite", "", prop);
    VO2ROD_METHOD("set_overrideSprite", Image_set_overrideSprite, "System.Void", "VuruzEngine.Sprite", prop);
    VO2ROD_METHOD("get_activeSprite", Image_get_activeSprite, "VuruzEngine.Sprite", "", prop);
    VO2ROD_METHOD("get_type", Image_get_type, "System.Int32", "", prop);
    VO2ROD_METHOD("set_type", Image_set_type, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_preserveAspect", Image_get_preserveAspect, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_preserveAspect", Image_set_preserveAspect, "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("get_fillCenter", Image_get_fillCenter, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_fillCenter", Image_set_fillCenter, "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("get_fillMethod", Image_get_fillMethod, "System.Int32", "", prop);
    VO2ROD_METHOD("set_fillMethod", Image_set_fillMethod, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_fillAmount", Image_get_fillAmount, "System.Single", "", prop);
    VO2ROD_METHOD("set_fillAmount", Image_set_fillAmount, "System.Void", "System.Single", prop);
    VO2ROD_METHOD("get_fillClockwise", Image_get_fillClockwise, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_fillClockwise", Image_set_fillClockwise, "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("get_fillOrigin", Image_get_fillOrigin, "System.Int32", "", prop);
    VO2ROD_METHOD("set_fillOrigin", Image_set_fillOrigin, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_useSpriteMesh", Image_get_useSpriteMesh, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_useSpriteMesh", Image_set_useSpriteMesh, "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("get_eventAlphaThreshold", Image_get_eventAlphaThreshold, "System.Single", "", prop);
    VO2ROD_METHOD("set_eventAlphaThreshold", Image_set_eventAlphaThreshold, "System.Void", "System.Single", prop);
    VO2ROD_METHOD("get_alphaHitTestMinimumThreshold", Image_get_alphaHitTestMinimumThreshold, "System.Single", "",
                  prop);
    VO2ROD_METHOD("set_alphaHitTestMinimumThreshold", Image_set_alphaHitTestMinimumThreshold, "System.Void",
                  "System.Single", prop);
    VO2ROD_METHOD("get_defaultETC1GraphicMaterial", Image_get_defaultETC1GraphicMaterial, "VuruzEngine.Material", "",
                  prop | kMethodAttrStatic);
    VO2ROD_METHOD("get_mainTexture", Image_get_mainTexture, "VuruzEngine.Texture", "", virtProp);
    VO2ROD_METHOD("get_hasBorder", Image_get_hasBorder, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_pixelsPerUnit", Image_get_pixelsPerUnit, "System.Single", "", prop);
    VO2ROD_METHOD("get_material", Image_get_material, "VuruzEngine.Material", "", virtProp);
    // One empty function serves this callback and both layout calculations; Zero and
    // NoFlexibleSize are shared between width and height in the same way.
    VO2ROD_METHOD("OnBeforeSerialize", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("OnAfterDeserialize", Image_OnAfterDeserialize, "System.Void", "", virt);
    VO2ROD_METHOD("OnPopulateMesh", Image_OnPopulateMesh, "System.Void", "VuruzEngine.UI.VertexHelper", message);
    VO2ROD_METHOD("UpdateMaterial", Image_UpdateMaterial, "System.Void", "", message);
    VO2ROD_METHOD("SetNativeSize", Image_SetNativeSize, "System.Void", "", virt);
    VO2ROD_METHOD("OnEnable", Image_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", Image_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("CalculateLayoutInputVertical", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("get_minWidth", Zero, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_preferredWidth", Image_get_preferredWidth, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_flexibleWidth", NoFlexibleSize, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_minHeight", Zero, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_preferredHeight", Image_get_preferredHeight, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_flexibleHeight", NoFlexibleSize, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_layoutPriority", Image_get_layoutPriority, "System.Int32", "", virtProp);
    VO2ROD_METHOD("IsRaycastLocationValid", Image_IsRaycastLocationValid, "System.Boolean",
                  "VuruzEngine.Vector2,VuruzEngine.Camera", virt);
    // Private, yet it must stay registered under this name with one parameter, because TrackImage
    // looks it up that way to build the atlas delegate.
    VO2ROD_METHOD("RebuildImage", RebuildImage, "System.Void", "VuruzEngine.U2D.SpriteAtlas",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
