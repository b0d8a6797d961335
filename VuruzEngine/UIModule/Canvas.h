#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Material.h"

// Canvas/WillRenderCanvases: delegate void ()
struct VuruzEngine_Canvas_WillRenderCanvases
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Canvas_WillRenderCanvases);

// VuruzEngine.Canvas: the root of a tree of interface graphics. Everything but the frame's event
// lives in the engine.
struct VuruzEngine_Canvas
{
    VuruzEngine_Behaviour base;
};

struct VuruzEngine_Canvas_StaticFields
{
    VuruzEngine_Canvas_WillRenderCanvases* willRenderCanvases;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Canvas);

// Render modes as the engine reports them.
enum : int32_t
{
    kCanvasRenderModeScreenSpaceOverlay = 0,
    kCanvasRenderModeScreenSpaceCamera = 1,
    kCanvasRenderModeWorldSpace = 2,
};

void Canvas_ctor(VuruzEngine_Canvas* self);
int32_t Canvas_get_renderMode(VuruzEngine_Canvas* self);
bool Canvas_get_isRootCanvas(VuruzEngine_Canvas* self);
// Both act on the root canvas.
float Canvas_get_scaleFactor(VuruzEngine_Canvas* self);
void Canvas_set_scaleFactor(VuruzEngine_Canvas* self, float value);
float Canvas_get_referencePixelsPerUnit(VuruzEngine_Canvas* self);
void Canvas_set_referencePixelsPerUnit(VuruzEngine_Canvas* self, float value);
bool Canvas_get_pixelPerfect(VuruzEngine_Canvas* self);
int32_t Canvas_get_renderOrder(VuruzEngine_Canvas* self);
bool Canvas_get_overrideSorting(VuruzEngine_Canvas* self);
void Canvas_set_overrideSorting(VuruzEngine_Canvas* self, bool value);
// Stored as a signed 16-bit value: 40000 reads back as -25536.
int32_t Canvas_get_sortingOrder(VuruzEngine_Canvas* self);
void Canvas_set_sortingOrder(VuruzEngine_Canvas* self, int32_t value);
int32_t Canvas_get_targetDisplay(VuruzEngine_Canvas* self);
int32_t Canvas_get_sortingLayerID(VuruzEngine_Canvas* self);
void Canvas_set_sortingLayerID(VuruzEngine_Canvas* self, int32_t value);
int32_t Canvas_get_additionalShaderChannels(VuruzEngine_Canvas* self);
void Canvas_set_additionalShaderChannels(VuruzEngine_Canvas* self, int32_t value);
VuruzEngine_Canvas* Canvas_get_rootCanvas(VuruzEngine_Canvas* self);
VuruzEngine_Camera* Canvas_get_worldCamera(VuruzEngine_Canvas* self);
VuruzEngine_Material* Canvas_GetDefaultCanvasMaterial();
VuruzEngine_Material* Canvas_GetETC1SupportedCanvasMaterial();

// Lock-free: safe from any thread.
void Canvas_add_willRenderCanvases(VuruzEngine_Canvas_WillRenderCanvases* value);
void Canvas_remove_willRenderCanvases(VuruzEngine_Canvas_WillRenderCanvases* value);
// Called by the engine by name once a frame before canvases are batched; a subscriber's exception
// stops the others and propagates.
void Canvas_SendWillRenderCanvases();
void Canvas_ForceUpdateCanvases();
