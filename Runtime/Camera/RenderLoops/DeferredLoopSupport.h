#pragma once
#include <cstdint>

// Small device and target steps the deferred and legacy pre-pass loops share.
struct AABB;
struct CameraLoopContext;
struct GfxStencilState;
struct MinMaxAABB;
struct QualitySetting;
class GfxDevice;
class Object;
struct RenderSurfaceBase;
class RenderTexture;

RenderTexture* AsRenderTexture(Object* object);
// The texture's surfaces, created on first use; a null texture means the back buffer.
RenderSurfaceBase* ColorSurfaceOf(GfxDevice& device, RenderTexture* texture);
RenderSurfaceBase* DepthSurfaceOf(GfxDevice& device, RenderTexture* texture);
void BindColorAndDepth(GfxDevice& device, RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t flags);
void GrowBounds(MinMaxAABB& box, const AABB& bounds);
// Light volumes never write depth.
void SetRasterAndDepth(GfxDevice& device, uint32_t cullMode, uint8_t depthFunc);
void SetStencil(GfxDevice& device, const GfxStencilState& state, int32_t reference);
// The current quality level, or the defaults when there are no quality settings.
const QualitySetting& CurrentQuality();
void RunCameraEvent(CameraLoopContext& context, int32_t event);
