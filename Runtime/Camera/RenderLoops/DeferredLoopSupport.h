#pragma once
#include <cstdint>
#include "Runtime/Math/Vector4.h"

// Small device and target steps the deferred and legacy pre-pass loops share.
struct AABB;
struct CameraLoopContext;
struct DeviceBuiltinValues;
struct GfxStencilState;
struct MinMaxAABB;
struct QualitySetting;
class GfxDevice;
class Camera;
class Material;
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
// Clears the active target's stencil to 0 when the context's camera asks for it after lighting.
void ClearStencilAfterLightingIfAsked(GfxDevice& device, const CameraLoopContext& context);
// The material of a built-in shader slot, made on first use into cache; null when the slot is off or
// its shader no longer is the slot's (a shader that lost passes keeps its old material, which must not
// be drawn with).
Material* DeferredBuiltinMaterial(int32_t slot, int32_t& cache, int32_t requiredPasses);
// The frame builtins both loops set before drawing: the shadow fade centre and the ambient sky colour
// (made linear when the project renders in linear space), then marked dirty. Answers the lights'
// shadow fade terms, zero when the camera has no culling parameters.
Vector4f SetShadowFadeAndAmbientBuiltins(const Camera& camera, DeviceBuiltinValues& builtins, float shadowDistance);
