#pragma once
#include <cstdint>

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

// The state one draw needs; consecutive draws with equal keys share one batch.
struct DrawStateKey
{
    enum FlagBits : uint32_t
    {
        kSubShaderMask = 0x7FFF,
        kOddNegativeScale = 1u << 15,
        kLODFade = 1u << 16,
        // Set only by loops whose draws receive a shadow map; a change needs another variant.
        kReceivesShadows = 1u << 17,
    };
    const SharedMaterialData* material;
    Shader* shader;
    ShaderFormPass* pass;
    uint32_t flags;
    uint32_t lightmapIndices; // baked index low 16 bits, real-time index high 16 bits
    uint32_t stencilReference;
};

// Batch-break reasons the comparisons answer (0: the draw may join the pending batch).
enum DrawStateBreakReason : int32_t
{
    kDrawStateSame = 0,
    kDrawStateOther = 1,
    kDrawStateMaterial = 3,
    kDrawStatePass = 4,
    kDrawStateOddNegativeScale = 5,
    kDrawStateShadows = 6,
    kDrawStateLayerStencil = 8,
    kDrawStateLightmaps = 14,
};

// The flags word: subshader index, the node's odd-negative-scale bit and LOD fade above 0.
uint32_t MakeDrawStateFlags(int32_t subShaderIndex, const RenderNode& node);
// The key of one pass of a node's material; flags and lightmap word come from the node.
DrawStateKey MakeDrawStateKey(const SharedMaterialData* material, Shader* shader, ShaderFormPass* pass,
                              int32_t subShaderIndex, const RenderNode& node, uint32_t stencilReference);
// True when the pass is of the given type and the material does not disable its light mode.
bool PassDrawsForMaterial(const ShaderFormPass& pass, int32_t passType, const SharedMaterialData& material);
int32_t CompareDrawStateKey(const DrawStateKey& a, const DrawStateKey& b);
// CompareDrawStateKey, then the stencil reference: 8 when the layer bits differ, else 1.
int32_t CompareDeferredDrawKey(const DrawStateKey& a, const DrawStateKey& b);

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
