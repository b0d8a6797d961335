#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/DeferredLightList.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class GfxDevice;
struct LightProbeContext;
class Material;
class RenderTexture;
class ShaderPassContext;
struct DeviceStencilState;
struct RenderSurfaceBase;

enum
{
    kDeferredGBufferTargetCount = 5,
    // G-buffer target 3 accumulates the lights (the camera target itself for HDR cameras).
    kDeferredAccumulationTarget = 3,
    kDeferredStencilGeometry = 128,
    kDeferredStencilNoLightmap = 64,
    kDeferredStencilInsideMark = 16,
};

// What the deferred loop hands its lighting and reflection passes.
struct DeferredPassState
{
    CameraLoopContext* context;
    ShaderPassContext* passContext;
    Material* deferredMaterial;                 // pass 0 draws the lights
    Material* reflectionsMaterial;              // null: no deferred reflections this frame
    const LightProbeContext* lightProbeContext; // ambient constants for the reflections; may be null
    bool hdr;
};

struct DeferredDeviceMatrices
{
    Matrix4x4f world;
    Matrix4x4f view;
    Matrix4x4f projection;
};
DeferredDeviceMatrices SaveDeferredDeviceMatrices(GfxDevice& device);
void RestoreDeferredDeviceMatrices(GfxDevice& device, const DeferredDeviceMatrices& saved);
// Orthographic 0..1 view and projection from 0 to farPlane with an identity world matrix.
void LoadDeferredFullScreenOrtho(GfxDevice& device, float farPlane);

// How a light's volume meets the camera's near and far planes.
struct DeferredLightShape
{
    bool asQuad;      // crosses both planes, or a directional or area light
    bool stencilMark; // a spot or point light between the planes, baked-lighting state 0
    bool inside;      // a spot or point light crossing only the near plane: back faces, depth greater
};
DeferredLightShape GetDeferredLightShape(const VisibleLightData& light);

struct DeferredStencilSetting
{
    GfxStencilState state;
    int32_t reference;
};
GfxStencilState MakeDeferredStencilOff();
// Toggles bit 4 where a volume face fails the depth test; compares against the culled bits.
DeferredStencilSetting MakeVolumeMarkStencil(uint32_t culledBits, int32_t base);
// Passes on deferred pixels not of a culled layer (and with bit 6 for bake class 1); after a mark
// only inside the mark, which it clears.
DeferredStencilSetting MakeDeferredLightStencil(uint32_t culledBits, int32_t bakeClass, bool afterMark);
// "_SrcBlend"/"_DstBlend" of the light pass: 1/1 adds for HDR, 2/0 multiplies the LDR buffer.
void GetDeferredLightBlend(bool hdr, float& srcBlend, float& dstBlend);

// Draws every light of the list, then the main light, into the accumulation target.
void RenderDeferredLights(const DeferredPassState& loop, const DeferredLightList& lightList,
                          RenderTexture* cameraTarget, RenderTexture* const gBufferTargets[kDeferredGBufferTargetCount],
                          const Vector4f& shadowFade, const DeferredLayerStencilTable& layerStencilTable,
                          bool leftoverReceiverFlag, RenderSurfaceBase* explicitDepth);
// One light; cameraTarget null stands for the back buffer.
void RenderDeferredLight(const DeferredPassState& loop, const DeferredLightRecord& lightRecord, int32_t shadowsSetting,
                         int32_t shadowProjection, RenderTexture* accumulationTarget, RenderTexture* cameraTarget,
                         DeviceStencilState* stencilOffState, const DeferredDeviceMatrices& savedMatrices,
                         const Vector4f& shadowFade, const DeferredLayerStencilTable& layerStencilTable,
                         bool leftoverReceiverFlag, RenderSurfaceBase* explicitDepth);

// The per-light steps the legacy pre-pass lighting shares.
// Light-type keywords, "vuruz_WorldToLight", the cookie, "_LightAsQuad", "_LightPos", "_LightDir",
// "_LightColor" and "_LightTextureB0" on the material.
void SetDeferredLightParameters(const DeferredLightRecord& lightRecord, bool asQuad, Material& material,
                                ShaderPassContext& passContext);
// "vuruz_LightmapFade" and "_LightShadowData" from the loop's fade vector.
void SetDeferredLightShadowFade(const VisibleLightData& light, const Vector4f& shadowFade);

// The shadow side of one light. texture: what "_ShadowMapTexture" got (null: keywords off);
// releaseAfterLight: the map the light hands back to the pool once drawn (null when the camera's
// cache owns it).
struct DeferredLightShadows
{
    RenderTexture* texture;
    RenderTexture* releaseAfterLight;
};
// Renders or reuses the light's shadow map, sets the receiver values and keywords and restores the
// saved view and projection. Nothing but the keywords off when shadows are off or there is no job
// and no cached map.
DeferredLightShadows SetupDeferredLightShadows(CameraLoopContext& context, const DeferredLightRecord& lightRecord,
                                               int32_t shadowsSetting, int32_t shadowProjection,
                                               bool leftoverReceiverFlag, Material& material,
                                               ShaderPassContext& passContext,
                                               const DeferredDeviceMatrices& savedMatrices);
void ReleaseDeferredLightShadow(RenderTexture* texture);

// Stencil-write pass and the mark states; answers the pass's channels for the mesh draw.
uint32_t SetupVolumeStencilMark(GfxDevice& device, ShaderPassContext& passContext, uint32_t culledBits, int32_t base);
// Colour writes on all eight targets, blending one/zero.
void RestoreColorWrites(GfxDevice& device);

// Whether the camera renders both eyes. The XR device is not part of the engine yet; tests and the
// XR layer answer through this (null restores the camera's own answer).
typedef bool (*DeferredCameraStereoFunction)(const Camera& camera);
void SetDeferredCameraStereoFunction(DeferredCameraStereoFunction function);
bool DeferredCameraRendersStereo(const Camera& camera);
