/*
 * Paints brush marks into a render texture that materials read as a mask, following the mouse and
 * several fingers at once. Start builds the pointer arrays, command buffer and stamp mesh,
 * measures the surface and creates the mask. Once per frame Update reads the pointers into slots,
 * applies a pending clear, then draws each active slot as a stamp or a row of stamps. Points
 * travel from screen to picture pixels in ConvertIntoSlot and from there to the 0..1 mask space in
 * BrushCorners. FillMask and ClearMask act at once, while RequestClear waits for Update.
 */
#include "Game/PaintMaskCanvas.h"
#include <string>
#include "Game/GameImage.h"
#include "Game/Log.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GL.h"
#include "VuruzEngine/CoreModule/Graphics.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/RenderTexture.h"
#include "VuruzEngine/CoreModule/Texture.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/Touch.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"
#include "VuruzEngine/UIModule/Canvas.h"

const char* const kRevealMaskProperty = "_MaskTex";
const char* const kRevealSurfaceTextureProperty = "_SurfaceTex";
const char* const kRevealThresholdProperty = "_Threshold";

namespace
{
using vo2rod_collections::Elements;
using vo2rod_collections::NewArray;

const char kCommandBufferName[] = "Paint Mask";
const int32_t kRenderTextureARGB32 = 0;
// Values compared with a touch's m_Phase. Moved and stationary share one case below, so a finger
// that rests right after touching down still leaves a stamp.
const int32_t kTouchBegan = 0;
const int32_t kTouchMoved = 1;
const int32_t kTouchStationary = 2;
const int32_t kTouchEnded = 3;
const int32_t kTouchCanceled = 4;

ScriptingObject* TypeOf(ScriptingClass* klass)
{
    return scripting_class_get_type_object(klass);
}

// False for a null reference and also for an engine object already destroyed, which a plain null
// check would miss.
bool Alive(void* object)
{
    return EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(object));
}

// Slot access checked as managed array access is: a slot past the end raises instead of writing
// beyond the array.
template <typename T> T& SlotOf(ScriptingArray* slots, int32_t slot)
{
    if (slot < 0 || uint64_t(slot) >= slots->length)
        RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
    return Elements<T>(slots)[slot];
}
// This and the three accessors after it return references into the managed arrays, so assigning
// through them changes the slot itself.
VuruzEngine_Vector2& StartOf(Game_PaintMaskCanvas* self, int32_t slot)
{
    return SlotOf<VuruzEngine_Vector2>(self->startPoints, slot);
}
VuruzEngine_Vector2& EndOf(Game_PaintMaskCanvas* self, int32_t slot)
{
    return SlotOf<VuruzEngine_Vector2>(self->endPoints, slot);
}
bool& ActiveOf(Game_PaintMaskCanvas* self, int32_t slot)
{
    return SlotOf<bool>(self->activeSlots, slot);
}
bool& AlternateOf(Game_PaintMaskCanvas* self, int32_t slot)
{
    return SlotOf<bool>(self->alternateSlots, slot);
}

// The four corners of a quad and their texture coordinates, in the order the triangles expect.
const VuruzEngine_Vector2 kQuadUVs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};

ScriptingArray* WhiteColors(int32_t count)
{
    ScriptingArray* colors = NewArray<VuruzEngine_Color>(count);
    for (int32_t i = 0; i < count; ++i)
        Elements<VuruzEngine_Color>(colors)[i] = VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f};
    return colors;
}

ScriptingArray* QuadUVs(int32_t quads)
{
    ScriptingArray* uvs = NewArray<VuruzEngine_Vector2>(quads * 4);
    // The four coordinates repeat for each quad and match the corner order written by
    // BrushCorners: index 5 takes entry 1, the top right corner.
    for (int32_t i = 0; i < quads * 4; ++i)
        Elements<VuruzEngine_Vector2>(uvs)[i] = kQuadUVs[i % 4];
    return uvs;
}

ScriptingArray* QuadTriangles(int32_t quads)
{
    ScriptingArray* triangles = NewArray<int32_t>(quads * 6);
    int32_t* out = Elements<int32_t>(triangles);
    for (int32_t k = 0; k < quads; ++k)
    {
        // Quads share no vertices, so quad 1 gives 4, 5, 6 and 6, 7, 4: two triangles that meet
        // along the diagonal from corner 4 to corner 6.
        const int32_t first = 4 * k;
        const int32_t order[6] = {first, first + 1, first + 2, first + 2, first + 3, first};
        for (int32_t i = 0; i < 6; ++i)
            out[6 * k + i] = order[i];
    }
    return triangles;
}

// Brush rectangle corners around p (picture pixels) in mask space 0..1.
void BrushCorners(Game_PaintMaskCanvas* self, VuruzEngine_Vector2 p, VuruzEngine_Vector3* corners)
{
    VuruzEngine_Texture* brush = Material_get_mainTexture(self->brushMaterial);
    const float bx = self->brushScale.x * float(Texture_VirtualGetWidth(brush));
    const float by = self->brushScale.y * float(Texture_VirtualGetHeight(brush));
    // With a 64 by 64 brush at scale 1, a 512 by 256 picture and p at (256, 128), x runs from 224
    // / 512 = 0.4375 to 0.5625 and y from 96 / 256 = 0.375 to 0.625. Nothing is clamped, so a
    // brush at the border reaches outside 0..1 and that part misses the mask.
    const float xMin = (p.x - bx / 2.0f) / self->pictureSize.x;
    const float yMin = (p.y - by / 2.0f) / self->pictureSize.y;
    const float xMax = xMin + bx / self->pictureSize.x;
    const float yMax = yMin + by / self->pictureSize.y;
    // Top left, top right, bottom right, bottom left: the order kQuadUVs and the triangle indices
    // rely on.
    corners[0] = VuruzEngine_Vector3{xMin, yMax, 0.0f};
    corners[1] = VuruzEngine_Vector3{xMax, yMax, 0.0f};
    corners[2] = VuruzEngine_Vector3{xMax, yMin, 0.0f};
    corners[3] = VuruzEngine_Vector3{xMin, yMin, 0.0f};
}

void DrawIntoMask(Game_PaintMaskCanvas* self, VuruzEngine_Mesh* mesh)
{
    // The orthographic projection covers 0..1 in x and y, which is why the corners are given in
    // that range and the mesh is drawn with the identity matrix.
    GL_LoadOrtho();
    // The buffer is reused, so it is emptied first; otherwise earlier commands would run again
    // with this one.
    CommandBuffer_Clear(self->commands);
    CommandBuffer_SetRenderTarget(self->commands, self->maskTarget);
    CommandBuffer_DrawMesh(self->commands, mesh, Matrix4x4_get_identity(), self->brushMaterial);
    Graphics_ExecuteCommandBuffer(self->commands);
}

void ClearMaskTo(Game_PaintMaskCanvas* self, VuruzEngine_Color color)
{
    CommandBuffer_Clear(self->commands);
    CommandBuffer_SetRenderTarget(self->commands, self->maskTarget);
    CommandBuffer_ClearRenderTarget(self->commands, false, true, color);
    Graphics_ExecuteCommandBuffer(self->commands);
}

void Stamp(Game_PaintMaskCanvas* self, VuruzEngine_Vector2 point)
{
    // The stamp mesh keeps the texture coordinates, colours and triangles set in Start; only its
    // four vertices move.
    ScriptingArray* vertices = NewArray<VuruzEngine_Vector3>(4);
    BrushCorners(self, point, Elements<VuruzEngine_Vector3>(vertices));
    Mesh_set_vertices(self->stampMesh, vertices);
    DrawIntoMask(self, self->stampMesh);
}

void Segment(Game_PaintMaskCanvas* self, VuruzEngine_Vector2 s, VuruzEngine_Vector2 e)
{
    // Integer division on purpose: a move shorter than the spacing draws nothing and is measured
    // again from the stored points on the next sample.
    const int32_t n = int32_t(Vector2_Distance(s, e)) / self->qualityDivisor;
    // With qualityDivisor 2, a distance of 10.7 is cut to 10 and gives n = 5, while 1.9 gives 0.
    // The divisor must not be 0, as this is an integer division.
    if (n <= 0)
        return;
    if (!Alive(self->strokeMesh))
    {
        self->strokeMesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        Mesh_ctor(self->strokeMesh);
    }
    // The quad count differs between strokes, so the old triangles go first; they could point past
    // a shorter vertex array.
    Mesh_Clear(self->strokeMesh);
    ScriptingArray* vertices = NewArray<VuruzEngine_Vector3>(4 * n);
    // From x = 0 to 10 with n = 5 the brushes fall at 0, 2, 4, 6 and 8, so e itself gets no brush
    // in this call.
    const VuruzEngine_Vector2 step = {(e.x - s.x) / float(n), (e.y - s.y) / float(n)};
    for (int32_t k = 0; k < n; ++k)
        BrushCorners(self, VuruzEngine_Vector2{s.x + step.x * float(k), s.y + step.y * float(k)},
                     Elements<VuruzEngine_Vector3>(vertices) + 4 * k);
    Mesh_set_vertices(self->strokeMesh, vertices);
    Mesh_set_colors(self->strokeMesh, WhiteColors(4 * n));
    Mesh_set_uv(self->strokeMesh, QuadUVs(n));
    Mesh_set_triangles(self->strokeMesh, QuadTriangles(n));
    DrawIntoMask(self, self->strokeMesh);
}

void ConvertIntoSlot(Game_PaintMaskCanvas* self, VuruzEngine_Vector3 screen, int32_t slot)
{
    const VuruzEngine_Vector3 flat = {screen.x, screen.y, 0.0f};
    // On an overlay canvas screen pixels already are world coordinates, so the camera is left out.
    const VuruzEngine_Vector3 world = self->overlay ? flat : Camera_ScreenToWorldPoint(self->camera, flat);
    const VuruzEngine_Vector3 local = Transform_InverseTransformPoint(self->surface, world);
    const VuruzEngine_Vector3 lossy = Transform_get_lossyScale(self->surface);
    // Multiplying by the lossy scale gives the offset from the surface's origin in world units;
    // adding half the size moves zero to the lower left corner, which holds only if the origin is
    // the centre. With worldSize 4, pictureSize 512 and an offset of 1, x is (1 + 2) * 512 / 4 =
    // 384.
    self->currentPoint.x = (local.x * lossy.x + self->halfSize.x) * self->pictureSize.x / self->worldSize.x;
    self->currentPoint.y = (local.y * lossy.y + self->halfSize.y) * self->pictureSize.y / self->worldSize.y;
    VuruzEngine_Vector2& start = StartOf(self, slot);
    VuruzEngine_Vector2& end = EndOf(self, slot);
    // The flag chooses which end receives the new point. Samples P0, P1, P2 and P3 leave the pair
    // (start, end) as (P0, P0), (P0, P1), (P2, P0) and (P2, P3), so consecutive pairs share a
    // point.
    if (AlternateOf(self, slot))
    {
        end = start;
        start = self->currentPoint;
    }
    else
        end = self->currentPoint;
    AlternateOf(self, slot) = !AlternateOf(self, slot);
    // The first sample after a press sets both ends to the same point. This drops what the slot
    // still held from an earlier stroke, and Update then stamps once instead of drawing a line
    // from there.
    if (!ActiveOf(self, slot))
    {
        end = start;
        ActiveOf(self, slot) = true;
    }
}

void ReadPointers(Game_PaintMaskCanvas* self)
{
    if (!Input_get_touchSupported() || Input_get_mousePresent())
    {
        if (Input_GetMouseButtonDown(0))
        {
            // alternate must be true here so that the coming sample is written to start, which the
            // first-sample step then copies into end.
            ActiveOf(self, 0) = false;
            AlternateOf(self, 0) = true;
        }
        // On the frame of the press the button also reads as held, so the mouse stamps in that
        // same frame; a touch waits for its next phase.
        if (Input_GetMouseButtonUp(0))
            ActiveOf(self, 0) = false;
        else if (Input_GetMouseButton(0))
            ConvertIntoSlot(self, Input_get_mousePosition(), 0);
    }
    if (!Input_get_touchSupported())
        return;
    const int32_t count = Input_get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const VuruzEngine_Touch touch = Input_GetTouch(i);
        // Fingers past the last slot have nowhere to paint; they are left out rather than folded in.
        if (touch.m_FingerId < 0 || touch.m_FingerId > kPaintHighestFinger)
            continue;
        // Slot 0 belongs to the mouse, so finger 0 uses slot 1.
        const int32_t slot = touch.m_FingerId + 1;
        switch (touch.m_Phase)
        {
        case kTouchBegan:
            ActiveOf(self, slot) = false;
            AlternateOf(self, slot) = true;
            break;
        case kTouchMoved:
        case kTouchStationary:
            ConvertIntoSlot(self, VuruzEngine_Vector3{touch.m_Position.x, touch.m_Position.y, 0.0f}, slot);
            break;
        case kTouchEnded:
        case kTouchCanceled:
            ActiveOf(self, slot) = false;
            break;
        default:
            break;
        }
    }
}

// The picture and world sizes of the surface; false when it has neither a renderer nor a rect.
bool MeasureSurface(Game_PaintMaskCanvas* self)
{
    VuruzEngine_Component* surface = reinterpret_cast<VuruzEngine_Component*>(self->surface);
    self->surfaceRenderer = reinterpret_cast<VuruzEngine_Renderer*>(
        Component_GetComponent(surface, TypeOf(VO2ROD_CLASS(VuruzEngine_Renderer))));
    // A renderer wins over a RectTransform. The picture size is then the texture's pixels, and the
    // world size is twice the extents, which are half sizes.
    if (Alive(self->surfaceRenderer))
    {
        VuruzEngine_Texture* picture = Material_get_mainTexture(Renderer_get_sharedMaterial(self->surfaceRenderer));
        self->pictureSize = VuruzEngine_Vector2{float(Texture_VirtualGetWidth(picture)),
                                                float(Texture_VirtualGetHeight(picture))};
        const VuruzEngine_Bounds bounds = Renderer_get_bounds(self->surfaceRenderer);
        self->worldSize = VuruzEngine_Vector2{bounds.m_Extent.x * 2.0f, bounds.m_Extent.y * 2.0f};
    }
    else
    {
        self->surfaceRect = reinterpret_cast<VuruzEngine_RectTransform*>(
            Component_GetComponent(surface, TypeOf(VO2ROD_CLASS(VuruzEngine_RectTransform))));
        if (!Alive(self->surfaceRect))
        {
            LogErrorLine("PaintMaskCanvas: the surface has neither a renderer nor a RectTransform");
            return false;
        }
        const VuruzEngine_Rect rect = RectTransform_get_rect(self->surfaceRect);
        const VuruzEngine_Vector3 lossy = Transform_get_lossyScale(self->surface);
        // The rect's own units serve as picture pixels: a 400 by 300 rect at scale 0.5 gives a
        // picture of 400 by 300 and a world size of 200 by 150.
        self->pictureSize = VuruzEngine_Vector2{rect.width, rect.height};
        self->worldSize = VuruzEngine_Vector2{rect.width * lossy.x, rect.height * lossy.y};
        VuruzEngine_Canvas* canvas = reinterpret_cast<VuruzEngine_Canvas*>(
            Component_GetComponentInParent(surface, TypeOf(VO2ROD_CLASS(VuruzEngine_Canvas))));
        self->overlay = Alive(canvas) && Canvas_get_renderMode(canvas) == kCanvasRenderModeScreenSpaceOverlay;
    }
    self->halfSize = VuruzEngine_Vector2{self->worldSize.x / 2.0f, self->worldSize.y / 2.0f};
    return true;
}

void CreateMask(Game_PaintMaskCanvas* self)
{
    // The mask is smaller than the picture by the divisor, with fractions cut off: 512 by 256 at 2
    // gives 256 by 128, and a width of 101 gives 50. Brush positions are in 0..1, so they do not
    // depend on this size.
    const int32_t width = int32_t(self->pictureSize.x / float(self->qualityDivisor));
    const int32_t height = int32_t(self->pictureSize.y / float(self->qualityDivisor));
    self->mask =
        reinterpret_cast<VuruzEngine_RenderTexture*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_RenderTexture)));
    RenderTexture_ctor(self->mask, width, height, 0, kRenderTextureARGB32);
    RenderTexture_Create(self->mask);
    VuruzEngine_Texture* texture = &self->mask->base;
    ScriptingString* maskName = scripting_string_new(kRevealMaskProperty);
    if (Alive(self->surfaceMaterial))
        Material_SetTexture(self->surfaceMaterial, maskName, texture);
    if (Alive(self->progressMaterial))
    {
        Material_SetTexture(self->progressMaterial, maskName, texture);
        ScriptingString* surfaceName = scripting_string_new(kRevealSurfaceTextureProperty);
        if (Material_HasProperty(self->progressMaterial, surfaceName) && Alive(self->surfaceMaterial))
            Material_SetTexture(self->progressMaterial, surfaceName, Material_get_mainTexture(self->surfaceMaterial));
    }
    // Rebuilt with each mask, since the draw and clear commands aim at maskTarget; a stale one
    // would send them to the previous texture.
    RenderTargetIdentifier_ctor(&self->maskTarget, texture);
}
} // namespace

void PaintMaskCanvas_Start(Game_PaintMaskCanvas* self)
{
    self->startPoints = NewArray<VuruzEngine_Vector2>(kPaintPointerSlots);
    self->endPoints = NewArray<VuruzEngine_Vector2>(kPaintPointerSlots);
    self->activeSlots = NewArray<bool>(kPaintPointerSlots);
    self->alternateSlots = NewArray<bool>(kPaintPointerSlots);
    // A new array holds false, while ConvertIntoSlot expects true before a slot's first sample.
    for (int32_t i = 0; i < kPaintPointerSlots; ++i)
        AlternateOf(self, i) = true;
    self->commands = reinterpret_cast<VuruzEngine_Rendering_CommandBuffer*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_Rendering_CommandBuffer)));
    CommandBuffer_ctor(self->commands);
    CommandBuffer_set_name(self->commands, scripting_string_new(kCommandBufferName));
    self->stampMesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
    Mesh_ctor(self->stampMesh);
    Mesh_set_vertices(self->stampMesh, NewArray<VuruzEngine_Vector3>(4));
    Mesh_set_uv(self->stampMesh, QuadUVs(1));
    Mesh_set_colors(self->stampMesh, WhiteColors(4));
    Mesh_set_triangles(self->stampMesh, QuadTriangles(1));
    if (!MeasureSurface(self))
        return;
    CreateMask(self);
}

void PaintMaskCanvas_Update(Game_PaintMaskCanvas* self)
{
    const int32_t frame = Time_get_frameCount();
    if (frame == self->lastFrame)
        return;
    ReadPointers(self);
    // A surface that could not be measured has no mask: the pointers are followed, nothing is drawn.
    if (!Alive(self->mask))
    {
        self->lastFrame = frame;
        return;
    }
    // Done after the pointers are read but before the slots are drawn, so strokes of this frame
    // land on the emptied mask and are kept.
    if (self->clearRequested)
    {
        ClearMaskTo(self, VuruzEngine_Color{0.0f, 0.0f, 0.0f, 0.0f});
        self->clearRequested = false;
    }
    for (int32_t slot = 0; slot < kPaintPointerSlots; ++slot)
    {
        if (!ActiveOf(self, slot))
            continue;
        const VuruzEngine_Vector2 start = StartOf(self, slot);
        const VuruzEngine_Vector2 end = EndOf(self, slot);
        // Equal ends would give Segment a distance of 0 and no brushes, so a tap needs Stamp.
        if (start.x == end.x && start.y == end.y)
            Stamp(self, start);
        else
            Segment(self, start, end);
    }
    self->lastFrame = frame;
}

bool PaintMaskCanvas_get_IsPainting(Game_PaintMaskCanvas* self)
{
    // Follows the pointers, not the drawing: it is also true when the press lies outside the
    // surface, as no bounds are tested.
    for (int32_t slot = 0; slot < kPaintPointerSlots; ++slot)
        if (ActiveOf(self, slot))
            return true;
    return false;
}

void PaintMaskCanvas_FillMask(Game_PaintMaskCanvas* self)
{
    // Needs the command buffer and mask from Start. A clear still pending is not cancelled, so the
    // next Update would carry it out over this fill.
    ClearMaskTo(self, VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void PaintMaskCanvas_ClearMask(Game_PaintMaskCanvas* self)
{
    ClearMaskTo(self, VuruzEngine_Color{0.0f, 0.0f, 0.0f, 0.0f});
}

void PaintMaskCanvas_RequestClear(Game_PaintMaskCanvas* self)
{
    self->clearRequested = true;
}

void PaintMaskCanvas_ResetMask(Game_PaintMaskCanvas* self)
{
    // A new render texture has no defined content, so a clear is requested with it. Start must
    // already have measured pictureSize.
    CreateMask(self);
    self->clearRequested = true;
}

namespace
{
void PaintMaskCanvas_ctor(Game_PaintMaskCanvas* self)
{
    self->qualityDivisor = 2;
    self->brushScale = VuruzEngine_Vector2{1.0f, 1.0f};
    // Starting as true makes the first Update that has a mask empty it before any stroke is drawn.
    self->clearRequested = true;
    // No frame has this number, so the first Update is never skipped.
    self->lastFrame = -1;
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_PaintMaskCanvas, VUZ_GAME_IMAGE, "", "PaintMaskCanvas", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(camera, "VuruzEngine.Camera", kFieldAttrPublic);
    VO2ROD_FIELD(surface, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(qualityDivisor, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(brushMaterial, "VuruzEngine.Material", kFieldAttrPublic);
    VO2ROD_FIELD(progressMaterial, "VuruzEngine.Material", kFieldAttrPublic);
    VO2ROD_FIELD(surfaceMaterial, "VuruzEngine.Material", kFieldAttrPublic);
    VO2ROD_FIELD(brushScale, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(mask, "VuruzEngine.RenderTexture", kFieldAttrPrivate);
    VO2ROD_FIELD(maskTarget, "VuruzEngine.Rendering.RenderTargetIdentifier", kFieldAttrPrivate);
    VO2ROD_FIELD(stampMesh, "VuruzEngine.Mesh", kFieldAttrPrivate);
    VO2ROD_FIELD(strokeMesh, "VuruzEngine.Mesh", kFieldAttrPrivate);
    VO2ROD_FIELD(commands, "VuruzEngine.Rendering.CommandBuffer", kFieldAttrPrivate);
    VO2ROD_FIELD(surfaceRenderer, "VuruzEngine.Renderer", kFieldAttrPrivate);
    VO2ROD_FIELD(surfaceRect, "VuruzEngine.RectTransform", kFieldAttrPrivate);
    VO2ROD_FIELD(worldSize, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(halfSize, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(pictureSize, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(startPoints, "VuruzEngine.Vector2[]", kFieldAttrPrivate);
    VO2ROD_FIELD(endPoints, "VuruzEngine.Vector2[]", kFieldAttrPrivate);
    VO2ROD_FIELD(activeSlots, "System.Boolean[]", kFieldAttrPrivate);
    VO2ROD_FIELD(alternateSlots, "System.Boolean[]", kFieldAttrPrivate);
    VO2ROD_FIELD(currentPoint, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(overlay, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(clearRequested, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(lastFrame, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", PaintMaskCanvas_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", PaintMaskCanvas_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("get_IsPainting", PaintMaskCanvas_get_IsPainting, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("FillMask", PaintMaskCanvas_FillMask, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ClearMask", PaintMaskCanvas_ClearMask, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("RequestClear", PaintMaskCanvas_RequestClear, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ResetMask", PaintMaskCanvas_ResetMask, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD(".ctor", PaintMaskCanvas_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
