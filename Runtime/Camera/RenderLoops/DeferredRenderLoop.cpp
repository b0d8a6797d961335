/*
 * Renders a camera's opaque draw list with deferred shading. DoDeferredRenderLoop sorts a private
 * copy of the list, and PrepareDeferredEntries then moves what the deferred path cannot shade into
 * the caller's leftover list while collecting shadow receiver bounds and layer stencil bits. The
 * G-buffer, depth texture, reflections, lights and final blit follow in that order, each using
 * what the earlier steps left in the DeferredRenderLoop object, the G-buffer targets and the
 * global shader properties. The loop object and its scratch are allocated per call and released at
 * the end.
 */
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingCamera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredGBufferPass.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/DeferredLoopSupport.h"
#include "Runtime/Camera/RenderLoops/DeferredReflections.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoopScratch.h"
#include "Runtime/Camera/RenderLoops/DepthPassHelpers.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// DeferredFinalPass draws pass index 1 of the deferred material, so two passes are asked for.
const int32_t kDeferredShadingPasses = 2;
const int32_t kReflectionsPasses = 1;
// Indices 0 to 0xFFFD count as a lightmap in the mixed-light test of PrepareDeferredEntries;
// 0xFFFE and 0xFFFF do not.
const uint16_t kLastLightmapIndex = 0xFFFD;

// Both slots outlive a single loop. DoDeferredRenderLoop and DeferredFinalPass pass the same
// deferred slot with the same shader and pass count, so keep those arguments in step.
int32_t s_DeferredMaterial = 0;
int32_t s_ReflectionsMaterial = 0;

float ShadowDistance()
{
    // Without quality settings the distance comes from a default-constructed QualitySetting.
    // Receiver tests and shadow fade both read this function, so they agree on where shadows end.
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowDistance : QualitySetting().shadowDistance;
}

// The global keyword set leaves the loop as it came in, and keyword 31 as it was, however the loop ends.
class PassContextKeywordsScope
{
public:
    explicit PassContextKeywordsScope(ShaderPassContext& context) : m_Context(context), m_Keywords(context.keywords) {}
    ~PassContextKeywordsScope() { m_Context.keywords = m_Keywords; }
    // Not copyable, because a second scope over the same context would write the saved keywords
    // back a second time.
    PassContextKeywordsScope(const PassContextKeywordsScope&) = delete;
    PassContextKeywordsScope& operator=(const PassContextKeywordsScope&) = delete;

private:
    ShaderPassContext& m_Context;
    ShaderKeywordSet m_Keywords;
};

// The depth texture globals carry the camera target's size, whichever texture holds the depth.
void SetDepthTextureGlobals(ShaderPassContext& passContext, uint32_t textureID, const CameraLoopContext& context,
                            RenderTexture* cameraTarget)
{
    const int32_t width = cameraTarget != nullptr ? cameraTarget->GetDataWidth() : static_cast<int32_t>(context.pixelRect[2]);
    const int32_t height = cameraTarget != nullptr ? cameraTarget->GetDataHeight() : static_cast<int32_t>(context.pixelRect[3]);
    // A zero size gives a texel size of 0 instead of a division by zero; a 1920 by 1080 target
    // gives 1/1920 and 1/1080.
    const float texelWidth = width > 0 ? 1.0f / static_cast<float>(width) : 0.0f;
    const float texelHeight = height > 0 ? 1.0f / static_cast<float>(height) : 0.0f;
    for (const char* name : {"_CameraDepthTexture", "_LastCameraDepthTexture"})
    {
        TexturePropertyNames names{FastPropertyName(name)};
        passContext.GetProperties().SetTextureWithSize(names, textureID, width, height, texelWidth, texelHeight);
    }
}
} // namespace

// Hands out stencil bits 3, 2, 1 and 0 to the layers of the mask, lowest layer first. Mask 0x25
// holds layers 0, 2 and 5, which get bits 3, 2 and 1. From the fifth layer on the entry stays -1,
// yet count still includes it, so count can exceed the number of bits given.
void BuildLayerStencilTable(DeferredLayerStencilTable& table, uint32_t mask)
{
    table.mask = mask;
    table.count = 0;
    int32_t nextBit = 3;
    for (int32_t layer = 0; layer < 32; ++layer)
    {
        table.bits[layer] = -1;
        // The unsigned literal keeps the shift well defined for layer 31.
        if ((mask & (1u << layer)) == 0)
            continue;
        ++table.count;
        if (nextBit >= 0)
            table.bits[layer] = nextBit--;
    }
}

// Turns the table's bit index into a mask: index 3 gives 8, index 0 gives 1. A result of 0 covers
// a layer out of range, one not in the mask and one that came after the four bits ran out.
uint32_t LayerStencilBitOf(const DeferredLayerStencilTable& table, int32_t layer)
{
    if (layer < 0 || layer >= 32 || table.bits[layer] < 0)
        return 0;
    return 1u << table.bits[layer];
}

DeferredRenderLoop::DeferredRenderLoop(CameraLoopContext& loopContext, MemLabelId arrayLabel)
    : ThreadSharedObject(kMemTempJobAlloc), context(loopContext), lightmapData(nullptr), entries(arrayLabel),
      leftoverMarks(arrayLabel), leftoverReceiver(false), leftoverList(nullptr), order(arrayLabel),
      lightmapDecode(1.0f, 1.0f, 0.0f, 0.0f), dynamicLightmapDecode(1.0f, 1.0f, 0.0f, 0.0f), flags(kDynamicBatching)
{
    // An inverted box marks "no receivers yet": minimum at plus infinity, maximum at minus
    // infinity. HasReceivers tests for exactly these values, so change both together.
    const float infinity = std::numeric_limits<float>::infinity();
    receiverBounds.minimum = Vector3f(infinity, infinity, infinity);
    receiverBounds.maximum = Vector3f(-infinity, -infinity, -infinity);
    BuildLayerStencilTable(layerStencil, 0);
}

DeferredRenderLoop::~DeferredRenderLoop()
{
    // The loop owns one reference to the lightmap data, if it has any, and gives it up here.
    if (lightmapData != nullptr)
        lightmapData->Release();
}

// True once any component differs from the inverted box set by the constructor. Padding or other
// edits of an empty box must not bring in finite values, or it would read as having receivers.
bool DeferredRenderLoop::HasReceivers() const
{
    const float infinity = std::numeric_limits<float>::infinity();
    return receiverBounds.minimum.x != infinity || receiverBounds.minimum.y != infinity ||
           receiverBounds.minimum.z != infinity || receiverBounds.maximum.x != -infinity ||
           receiverBounds.maximum.y != -infinity || receiverBounds.maximum.z != -infinity;
}

// Strict ordering for std::sort: each key decides only when the ones before it tie, and two equal
// entries give false both ways. Any new key must keep that property, since std::sort has undefined
// behaviour with an inconsistent comparison.
bool DeferredEntryLess(const RenderNodeQueue& queue, bool distanceSort, const DrawListEntry& a, const DrawListEntry& b)
{
    // Compared as unsigned, so a negative sorting value lands after all the non-negative ones: -1
    // becomes 0xFFFFFFFF and sorts last.
    if (a.sortingValue != b.sortingValue)
        return static_cast<uint32_t>(a.sortingValue) < static_cast<uint32_t>(b.sortingValue);
    if (a.renderQueue != b.renderQueue)
        return a.renderQueue < b.renderQueue;
    if (distanceSort)
    {
        // Just the top byte counts here, which groups entries into coarse distance bands. Within
        // one band the batching keys below decide, so state changes stay few.
        const uint8_t ta = DistanceKeyTopByte(a.distanceKey);
        const uint8_t tb = DistanceKeyTopByte(b.distanceKey);
        if (ta != tb)
            return ta < tb;
    }
    const RenderNode& na = queue.GetNode(a.nodeIndex);
    const RenderNode& nb = queue.GetNode(b.nodeIndex);
    const bool sa = na.staticBatchSubMeshCount != 0;
    const bool sb = nb.staticBatchSubMeshCount != 0;
    // Two statically batched nodes are settled here and never reach the lightmap, instancing or
    // distance keys. Ordering by batch and then by first submesh puts neighbouring submeshes next
    // to each other.
    if (sa && sb)
    {
        if (a.materialSortKey != b.materialSortKey)
            return a.materialSortKey < b.materialSortKey;
        if (static_cast<int32_t>(na.batchKey) != static_cast<int32_t>(nb.batchKey))
            return static_cast<int32_t>(na.batchKey) < static_cast<int32_t>(nb.batchKey);
        return na.staticBatchFirstSubMesh < nb.staticBatchFirstSubMesh;
    }
    // Within a tie so far, statically batched nodes come before the rest, which keeps the two
    // groups from interleaving.
    if (sa != sb)
        return sa;
    const uint32_t la = GetRenderNodeLightmapWord(na);
    const uint32_t lb = GetRenderNodeLightmapWord(nb);
    if (la != lb)
        return la < lb;
    if (a.materialSortKey != b.materialSortKey)
        return a.materialSortKey < b.materialSortKey;
    // The last two keys run in descending order, unlike those above: the larger instancing key
    // comes first, then the larger distance key.
    if (a.instancingKey != b.instancingKey)
        return a.instancingKey > b.instancingKey;
    return a.distanceKey > b.distanceKey;
}

void SortDeferredEntries(DrawListEntry* first, DrawListEntry* end, bool distanceSort, const RenderNodeQueue& queue)
{
    // std::sort is not stable, so entries that tie on every key may end up in either order.
    std::sort(first, end, [&queue, distanceSort](const DrawListEntry& a, const DrawListEntry& b) {
        return DeferredEntryLess(queue, distanceSort, a, b);
    });
}

// Splits the sorted entries between the deferred path and the leftover list, and fills the
// receiver bounds and layer stencil table used later by the light code. The light probes, the
// order array and the scratch's mixed-light and shadow mask settings must be set beforehand.
void PrepareDeferredEntries(DeferredRenderLoopScratch& scratch, DeferredRenderLoop& loop, uint32_t lightCulledLayers)
{
    const size_t n = loop.entries.size();
    DrawList* leftovers = loop.leftoverList;
    // Reserves for the worst case, where every entry is left over, so the pushes below need not
    // reallocate.
    if (leftovers != nullptr)
        leftovers->reserve(leftovers->size() + n);
    loop.leftoverReceiver = false;
    loop.leftoverMarks.resize_initialized(n, 0);
    // Clears the whole range, whatever the array held before the resize.
    std::fill(loop.leftoverMarks.begin(), loop.leftoverMarks.end(), 0);
    if (loop.context.nodeQueue == nullptr)
    {
        BuildLayerStencilTable(loop.layerStencil, 0);
        return;
    }
    const RenderNodeQueue& queue = *loop.context.nodeQueue;
    const float shadowDistance = ShadowDistance();
    uint32_t deferredLayers = 0;
    for (size_t i = 0; i < n && i < loop.order.size(); ++i)
    {
        const uint32_t index = loop.order[i];
        if (index >= n)
            continue;
        const DrawListEntry& entry = loop.entries[index];
        const RenderNode& node = queue.GetNode(entry.nodeIndex);
        const bool within = (node.rendererFlags & RenderNode::kReceiveShadows) != 0 &&
                            IsWithinShadowDistance(loop.context, entry, node, shadowDistance);
        // Receivers grow the bounds before the split, so leftover entries count too and the light
        // list is built for both kinds.
        if (within)
            GrowBounds(loop.receiverBounds, GetRenderNodeReceiverBounds(node));
        const int32_t subShader = GetDeferredPathSubShader(entry.shader, entry.subShaderIndex, kShaderPathDeferredShading);
        bool leftover = subShader < 0;
        if (!leftover)
        {
            const int32_t lightingMode = GetRendererLightingMode(loop.lightProbes, node, false);
            // A deferred subshader is not enough. With a mixed main light, an entry with a
            // lightmap or a lighting mode of 2 or more is left over; in forward shadow mask mode,
            // so is any entry whose lightmap index is not kLightmapIndexNone.
            leftover = (scratch.mixedMainLight && (node.lightmapIndex <= kLastLightmapIndex || lightingMode >= 2)) ||
                       (scratch.shadowMaskMode == DeferredRenderLoopScratch::kShadowMaskForward &&
                        node.lightmapIndex != kLightmapIndexNone);
            // The mark means "has a deferred subshader but must not use it". Entries without such
            // a subshader go to the leftover list unmarked. Marks are indexed by position in
            // order, not by entry index.
            if (leftover)
                loop.leftoverMarks[i] |= DeferredRenderLoop::kLeftoverMark;
        }
        if (leftover)
        {
            if (leftovers != nullptr)
                leftovers->push_back(entry);
            if (within)
                loop.leftoverReceiver = true;
            continue;
        }
        if (node.layer >= 0 && node.layer < 32)
            deferredLayers |= 1u << node.layer;
    }
    // Four bits must serve up to 32 layers, so a layer gets one only if a deferred entry uses it
    // and the light culling mask names it.
    BuildLayerStencilTable(loop.layerStencil, deferredLayers & lightCulledLayers);
}

void DeferredFinalPass(DeferredRenderLoop& loop, RenderTexture* cameraTarget, RenderTexture* accumulationTarget,
                       RenderSurfaceBase* explicitDepth)
{
    GfxDevice& device = GetGfxDevice();
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    Camera* camera = loop.context.camera;
    ShaderPassContext& passContext = GetDefaultPassContext();
    device.SetUserBackfaceMode(false);
    // An explicit depth buffer takes precedence over the camera target's own depth.
    BindColorAndDepth(device, ColorSurfaceOf(device, cameraTarget),
                      explicitDepth != nullptr ? explicitDepth : DepthSurfaceOf(device, cameraTarget), 0);
    const bool wireframe = device.GetWireframe();
    // The blit has to fill its area even when the scene is drawn in wireframe; the saved mode
    // returns at the end.
    device.SetWireframe(false);
    passContext.GetProperties().SetFloat(FastPropertyName("_StencilNonBackground"), 0, static_cast<float>(kDeferredStencilGeometry));
    if (camera != nullptr && hooks.clearCamera != nullptr)
        hooks.clearCamera(*camera);
    if (accumulationTarget != nullptr)
        SetGlobalRenderTexture(passContext, "_LightBuffer", accumulationTarget);
    else
    {
        // White stands in for the light buffer so the blit does not sample a texture left from an
        // earlier pass.
        TexturePropertyNames names{FastPropertyName("_LightBuffer")};
        passContext.GetProperties().SetTexture(names, GetWhiteTexture());
    }
    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, kCameraEventBeforeFinalPass, loop.context.commandBufferNodeQueue);
    if (Material* material = DeferredBuiltinMaterial(kBuiltinShaderDeferred, s_DeferredMaterial, kDeferredShadingPasses))
        BlitWithMaterial(passContext, nullptr, cameraTarget, 0, *material, 1, 0, -1, Vector2f(1.0f, 1.0f),
                         Vector2f(0.0f, 0.0f));
    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, kCameraEventAfterFinalPass, loop.context.commandBufferNodeQueue);
    device.SetWireframe(wireframe);
}

void DoDeferredRenderLoop(CameraLoopContext& context, const DrawList& opaqueList, DrawList& leftoverList,
                          CullResults& cullResults, RenderTexture*& outDepthTexture,
                          RenderTexture*& outDepthNormalsTexture, bool& outDepthTextureFlag)
{
    ShaderPassContext& passContext = GetDefaultPassContext();
    PassContextKeywordsScope keywords(passContext);
    // Outputs are reset before the early return, so a caller never sees stale pointers when the
    // loop does not run.
    outDepthTexture = nullptr;
    outDepthNormalsTexture = nullptr;
    outDepthTextureFlag = false;
    Material* deferredMaterial = DeferredBuiltinMaterial(kBuiltinShaderDeferred, s_DeferredMaterial, kDeferredShadingPasses);
    if (deferredMaterial == nullptr || context.camera == nullptr || context.nodeQueue == nullptr)
        return;
    Camera& camera = *context.camera;
    GfxDevice& device = GetGfxDevice();
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    const bool hdr = IsCameraHDR(camera);

    // From here on there must be no early return: the loop, the scratch and later the light list
    // are released only at the bottom.
    DeferredRenderLoop* loop = VZ_NEW(DeferredRenderLoop, kMemTempJobAlloc)(context, kMemTempJobAlloc);
    const BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr || !build->enableDynamicBatching)
        loop->flags &= static_cast<uint8_t>(~DeferredRenderLoop::kDynamicBatching);
    loop->entries.assign(opaqueList.begin(), opaqueList.end());
    loop->order.resize_uninitialized(loop->entries.size());
    // Identity order, so position i means the i-th entry after the sort below. The caller's opaque
    // list keeps its own order.
    for (size_t i = 0; i < loop->order.size(); ++i)
        loop->order[i] = static_cast<uint32_t>(i);
    loop->leftoverList = &leftoverList;

    // Cameras keep the default opaque sort mode.
    SortDeferredEntries(loop->entries.begin(), loop->entries.end(), UseOpaqueDistanceSort(context), *context.nodeQueue);
    SphericalHarmonicsL2 ambient;
    if (const RenderSettings* renderSettings = GetRenderSettingsPtr())
        ambient = renderSettings->GetRenderingAmbientProbe();
    // Must come before PrepareDeferredEntries, which reads these probes to find each renderer's
    // lighting mode.
    loop->lightProbes.Init(ambient, false, false);

    DeferredRenderLoopScratch* prepare = VZ_NEW(DeferredRenderLoopScratch, kMemTempJobAlloc)(passContext, context);
    prepare->firstItem = 0;
    prepare->endItem = static_cast<uint32_t>(loop->entries.size());
    const VisibleLightSet& lights = cullResults.visibleLights;
    prepare->mixedMainLight = lights.hasMainLight && lights.GetCount() > 0 && lights.records[0].bakingClass == 1;
    // With four render targets or fewer, shadow-masked entries go to the leftover list; with five
    // or more, the mask gets a target.
    if (lights.directionalShadowmask || lights.localShadowmask)
        prepare->shadowMaskMode = GetGraphicsCaps().maxRenderTargets <= 4 ? DeferredRenderLoopScratch::kShadowMaskForward
                                                                          : DeferredRenderLoopScratch::kShadowMaskTarget;
    PrepareDeferredEntries(*prepare, *loop, LightCulledLayerMask(lights));

    // Shadow fade terms.
    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    const Vector4f fade = SetShadowFadeAndAmbientBuiltins(camera, builtins, ShadowDistance());

    RenderTexture* cameraTarget = AsRenderTexture(camera.GetCurrentTargetTexture());
    if (cameraTarget != nullptr)
        cameraTarget->Create();
    Material* reflectionsMaterial =
        DeferredBuiltinMaterial(kBuiltinShaderDeferredReflections, s_ReflectionsMaterial, kReflectionsPasses);
    if (reflectionsMaterial != nullptr)
        loop->flags |= DeferredRenderLoop::kDeferredReflections;
    // The last two components are held at 1 for the G-buffer and reflections; the real fade goes
    // back in just before the lights.
    builtins.vectors[kShaderVecLightmapFade] = Vector4f(fade.x, fade.y, 1.0f, 1.0f);
    builtins.dirty = true;

    RenderSurfaceBase* explicitDepth =
        camera.GetUsesExplicitTargetBuffers() ? camera.GetTargetDepthBuffer() : nullptr;
    RenderTexture* targets[kDeferredGBufferTargetCount] = {};
    const int32_t targetCount = RenderGBuffer(*loop, cameraTarget, targets, hdr, *prepare, explicitDepth);
    outDepthTexture = targets[0];

    if (loop->HasReceivers())
    {
        // Padding gives a flat receiver some thickness: a floor at y = 0 spans -0.01 to 0.01. It
        // must precede the light list, which takes these bounds.
        const Vector3f margin(0.01f, 0.01f, 0.01f);
        loop->receiverBounds.minimum = loop->receiverBounds.minimum - margin;
        loop->receiverBounds.maximum = loop->receiverBounds.maximum + margin;
    }
    DeferredLightList lightList = {};
    BuildDeferredLightList(lightList, context, loop->receiverBounds);

    RenderSurfaceBase* depthSurface = explicitDepth != nullptr ? explicitDepth : DepthSurfaceOf(device, cameraTarget);
    RenderTexture* depthOwner = explicitDepth != nullptr ? RenderTexture::FindBySurface(explicitDepth) : cameraTarget;
    uint32_t depthIdentity = depthOwner != nullptr ? depthOwner->GetDepthSamplingTextureID().m_ID : 0;
    // Every back end here samples the depth buffer it rendered the G-buffer with.
    const bool depthFromBuffer = true;
    const int32_t depthMode = camera.GetDepthTextureMode();
    const bool mainDirectionalShadows = lights.hasMainLight && lights.GetCount() > 0 &&
                                        lights.records[0].light != nullptr && lights.records[0].lightType == 1 &&
                                        lights.records[0].light->m_Shadows.m_Type != 0;
    // Leftover entries add their depth before the depth texture is made, for a camera that wants
    // one or a main light with shadows.
    if (depthFromBuffer && ((depthMode & kDepthTextureModeDepth) != 0 || mainDirectionalShadows))
    {
        DrawLeftoverDepth(context, targets[0], &leftoverList, targets[0] != nullptr ? targets[0]->GetColorSurface() : nullptr,
                          depthSurface, (depthMode & kDepthTextureModeDepth) != 0, passContext);
        if (hdr)
            BindColorAndDepth(device, ColorSurfaceOf(device, cameraTarget), depthSurface, 0);
    }
    uint32_t depthTextureID = 0;
    RenderTexture* deferredDepth = nullptr;
    if (CreateDeferredDepthTexture(device, 2, deferredDepth, depthTextureID, outDepthTextureFlag))
    {
        // When created, this texture replaces the first G-buffer target as the output and becomes
        // the one the depth globals name.
        outDepthTexture = deferredDepth;
        depthIdentity = depthTextureID;
    }
    if (depthFromBuffer && depthIdentity != 0)
        SetDepthTextureGlobals(passContext, depthIdentity, context, cameraTarget);
    static const char* const kGBufferNames[kDeferredGBufferTargetCount] = {
        "_CameraGBufferTexture0", "_CameraGBufferTexture1", "_CameraGBufferTexture2", "_CameraGBufferTexture3",
        "_CameraGBufferTexture4"};
    for (int32_t t = 0; t < targetCount && t < kDeferredGBufferTargetCount; ++t)
    {
        if (targets[t] != nullptr)
            SetGlobalRenderTexture(passContext, kGBufferNames[t], targets[t]);
    }

    DeferredPassState state;
    state.context = &context;
    state.passContext = &passContext;
    state.deferredMaterial = deferredMaterial;
    state.reflectionsMaterial = reflectionsMaterial;
    state.lightProbeContext = &loop->lightProbes;
    state.hdr = hdr;
    if ((loop->flags & DeferredRenderLoop::kDeferredReflections) != 0)
    {
        RenderTexture* reflections = nullptr;
        RenderDeferredReflections(state, cameraTarget, reflections);
        // A null result means the reflection pass did not run, so there is nothing to add.
        if (reflections != nullptr)
            CombineDeferredReflections(state, reflections, targets[kDeferredAccumulationTarget]);
    }
    builtins.vectors[kShaderVecLightmapFade] = fade;
    builtins.dirty = true;
    RenderDeferredLights(state, lightList, cameraTarget, targets, fade, loop->layerStencil, loop->leftoverReceiver,
                         explicitDepth);

    // Keyword 31 comes back with the whole set when the scope ends.
    passContext.keywords.Disable(kKeywordStereoCubemapRenderOn);
    if (hdr)
    {
        // HDR skips the final blit, but both events still fire, so command buffers attached to
        // them run either way.
        if (hooks.runCameraEvent != nullptr)
        {
            hooks.runCameraEvent(camera, kCameraEventBeforeFinalPass, context.commandBufferNodeQueue);
            hooks.runCameraEvent(camera, kCameraEventAfterFinalPass, context.commandBufferNodeQueue);
        }
    }
    else
        DeferredFinalPass(*loop, cameraTarget, targets[kDeferredAccumulationTarget], explicitDepth);

    // Uses the full entry list, leftovers included.
    if ((depthMode & kDepthTextureModeDepthNormals) != 0)
        outDepthNormalsTexture = RenderDepthNormalsTexture(context, loop->entries, passContext);
    RenderTexture::SetActive(cameraTarget);
    ClearStencilAfterLightingIfAsked(device, context);

    device.SetViewMatrix(context.worldToCamera);
    device.SetUserBackfaceMode(false);
    builtins.vectors[kShaderVecWorldTransformParams].w = 1.0f;
    builtins.dirty = true;
    ReleaseDeferredLightList(lightList);
    // SetActive was given only the camera target, so the explicit depth is bound again for
    // whatever draws next.
    if (explicitDepth != nullptr)
        BindColorAndDepth(device, ColorSurfaceOf(device, cameraTarget), explicitDepth, 0);

    // The job ends before its scratch is released, and the loop object goes last.
    prepare->EndJob();
    device.ReleaseAsyncCommandHeader(prepare);
    device.ReleaseAsyncCommandHeader(loop);
}
