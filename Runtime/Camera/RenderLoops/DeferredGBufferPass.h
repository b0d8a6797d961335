#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/DrawStateKey.h"

class Camera;
class DeferredRenderLoop;
class DeferredRenderLoopScratch;
class RenderTexture;
class Shader;
class ShaderFormPass;
class SharedMaterialData;
struct LightProbeContext;
struct RenderNode;
struct RenderSurfaceBase;

// True when the pass is of the given type and the material does not disable its light mode.
bool PassDrawsForMaterial(const ShaderFormPass& pass, int32_t passType, const SharedMaterialData& material);

// The node's lighting mode: 0 lightmapped (or real-time lightmapped), 1 neither lightmap nor probes,
// 3 lightmapped with probes, 4 probes, 5 custom probes.
int32_t GetRendererLightingMode(const LightProbeContext& probes, const RenderNode& node, bool cullingOutputFlag);
// 192 for nodes with neither a baked lightmap nor light probes, else 128.
uint32_t DeferredStencilBase(int32_t lightingMode, const RenderNode& node);

// The subshader an entry draws with in a deferred path (path 4 deferred shading, 3 light pre-pass);
// -1 when the shader has none.
int32_t GetDeferredPathSubShader(Shader* shader, uint16_t entrySubShader, int32_t shaderPath);
enum
{
    kShaderPathLegacyDeferred = 3,
    kShaderPathDeferredShading = 4,
};

enum GBufferTargetType : int32_t
{
    kGBufferTarget0Type = 10,
    kGBufferTarget1Type = 11,
    kGBufferTarget2Type = 12,
    kGBufferTarget3Type = 13,
    kGBufferTarget4Type = 16,
};

// Camera event ids of the deferred steps.
enum DeferredCameraEvent : int32_t
{
    kCameraEventBeforeGBuffer = 4,
    kCameraEventAfterGBuffer = 5,
    kCameraEventBeforeLighting = 6,
    kCameraEventAfterLighting = 7,
    kCameraEventBeforeFinalPass = 8,
    kCameraEventAfterFinalPass = 9,
    kCameraEventBeforeReflections = 21,
    kCameraEventAfterReflections = 22,
};

// Makes, clears and binds the G-buffer and draws the loop's deferred entries into it. outTargets[3]
// is the camera target itself for an HDR camera; outTargets[4] is null outside shadow-mask mode 1.
// Answers the bound target count.
int32_t RenderGBuffer(DeferredRenderLoop& loop, RenderTexture* cameraTarget, RenderTexture* outTargets[5], bool hdr,
                      DeferredRenderLoopScratch& prepareScratch, RenderSurfaceBase* explicitDepth);
// Draws the scratch's range of sorted positions.
void RenderGBufferJob(DeferredRenderLoopScratch& scratch, DeferredRenderLoop& loop);

// The camera renders in HDR: it allows it and the graphics tier uses it.
bool IsCameraHDR(const Camera& camera);
