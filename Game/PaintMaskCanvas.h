#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CommandBuffer.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/RenderTargetIdentifier.h"
#include "VuruzEngine/CoreModule/Vector2.h"

struct VuruzEngine_Camera;
struct VuruzEngine_Material;
struct VuruzEngine_Mesh;
struct VuruzEngine_RectTransform;
struct VuruzEngine_Renderer;
struct VuruzEngine_RenderTexture;
struct VuruzEngine_Texture;

// The pointer slots: 0 is the mouse, 1 + n the touch of finger n.
constexpr int32_t kPaintPointerSlots = 10;
constexpr int32_t kPaintHighestFinger = kPaintPointerSlots - 2;

// PaintMaskCanvas: keeps the painted area of one surface (a mesh, a sprite or a UI image) in a mask
// render texture. Pointer positions become brush stamps in picture pixels, drawn straight into the
// mask through one command buffer executed at once; the surface material hides what is painted.
struct Game_PaintMaskCanvas
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Camera* camera;
    VuruzEngine_Transform* surface;
    int32_t qualityDivisor;
    VuruzEngine_Material* brushMaterial;
    VuruzEngine_Material* progressMaterial;
    VuruzEngine_Material* surfaceMaterial;
    VuruzEngine_Vector2 brushScale;
    VuruzEngine_RenderTexture* mask;
    VuruzEngine_Rendering_RenderTargetIdentifier maskTarget;
    VuruzEngine_Mesh* stampMesh;
    VuruzEngine_Mesh* strokeMesh;
    VuruzEngine_Rendering_CommandBuffer* commands;
    VuruzEngine_Renderer* surfaceRenderer;
    VuruzEngine_RectTransform* surfaceRect;
    VuruzEngine_Vector2 worldSize;
    VuruzEngine_Vector2 halfSize;
    VuruzEngine_Vector2 pictureSize;
    ScriptingArray* startPoints; // Vector2[10], picture pixels
    ScriptingArray* endPoints;
    ScriptingArray* activeSlots; // bool[10]
    ScriptingArray* alternateSlots;
    VuruzEngine_Vector2 currentPoint;
    bool overlay;
    bool clearRequested;
    int32_t lastFrame;
};
VO2ROD_DECLARE_CLASS(Game_PaintMaskCanvas);
VO2ROD_MANAGED_TYPE(Game_PaintMaskCanvas*, "PaintMaskCanvas", Game_PaintMaskCanvas);

// The material property names the reveal shaders agree on.
extern const char* const kRevealMaskProperty;
extern const char* const kRevealSurfaceTextureProperty;
extern const char* const kRevealThresholdProperty;

void PaintMaskCanvas_Start(Game_PaintMaskCanvas* self);
void PaintMaskCanvas_Update(Game_PaintMaskCanvas* self);
bool PaintMaskCanvas_get_IsPainting(Game_PaintMaskCanvas* self);
void PaintMaskCanvas_FillMask(Game_PaintMaskCanvas* self);
void PaintMaskCanvas_ClearMask(Game_PaintMaskCanvas* self);
void PaintMaskCanvas_RequestClear(Game_PaintMaskCanvas* self);
void PaintMaskCanvas_ResetMask(Game_PaintMaskCanvas* self);
