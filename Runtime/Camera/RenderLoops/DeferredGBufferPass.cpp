/*
 * Sets up the G-buffer, fills it with the loop's sorted draw entries, and holds the rules that
 * pick an entry's subshader, lighting mode and stencil value. RenderGBuffer makes and clears the
 * targets, runs the camera events around the draws and cuts the entries into ranges, each with its
 * own scratch. RenderGBufferJob walks one range, works out the per-object lighting state and
 * merges neighbouring draws with matching state keys through a DrawBatcher. Lightmap data, decode
 * values and the batching flag are written to the loop before the first job, because the jobs read
 * them from there.
 */
#include "Runtime/Camera/RenderLoops/DeferredGBufferPass.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include <algorithm>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredLoopSupport.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoopScratch.h"
#include "Runtime/Camera/RenderLoops/DepthPassHelpers.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/LightProbeSHState.h"
#include "Runtime/Camera/RenderLoops/LightmapSTState.h"
#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include "Runtime/Camera/RenderLoops/ProbeOcclusionState.h"
#include "Runtime/Camera/RenderLoops/ReflectionProbeBlend.h"
#include "Runtime/Camera/RenderLoops/ReflectionProbeState.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/TextureDecodeValues.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
const int32_t kClearFlagsNothing = 4;
// Index values from here up name no lightmap, so a node has one only when its index is lower. The
// baked index is tested against the same limit.
const uint16_t kRealtimeLightmapLimit = 0xFFFE;
const GraphicsFormat kPackedTargetFormat = static_cast<GraphicsFormat>(75);
const int32_t kRenderTextureFormatARGB32 = 0;
const int32_t kRenderTextureFormatARGB2101010 = 8;
const int32_t kLinearColorSpace = 1;

// The field is three bits wide, so the result runs from 0 to 7. GetRendererLightingMode gives a
// meaning to 1 to 4; other values count as using no probes.
uint32_t LightProbeUsageOf(const RenderNode& node)
{
    return (node.rendererFlags >> RenderNode::kLightProbeUsageShift) & 7u;
}

// The count must fit the colour slots of RenderTargetsDesc; callers here pass at most 5. Each call
// replaces the whole set, depth and flags included, and a null surface is passed on as it is.
void BindTargets(GfxDevice& device, RenderSurfaceBase* const* colors, int32_t count, RenderSurfaceBase* depth,
                 uint32_t flags)
{
    RenderTargetsDesc setup;
    for (int32_t i = 0; i < count; ++i)
        setup.color[i] = colors[i];
    setup.colorCount = static_cast<uint32_t>(count);
    setup.depth = depth;
    setup.flags = flags;
    device.SetRenderTargets(setup);
}

GfxStencilState MakeGBufferStencilState()
{
    GfxStencilState state;
    state.enabled = 1;
    state.readMask = 0xFF;
    // Bits 4 and 5 belong to the lighting passes' marks.
    state.writeMask = 0xCF;
    for (GfxStencilFaceState* face : {&state.front, &state.back})
    {
        // Every pixel that passes the depth test takes the draw's reference value through the
        // write mask. The mask 0xCF is 1100 1111, so a reference of 192 (1100 0000) is written in
        // full, while bits 4 and 5 keep what they held. A pixel that fails the depth test keeps
        // its whole stencil value.
        face->comparison = kFuncAlways;
        face->passOperation = kStencilOpReplace;
        face->failOperation = kStencilOpKeep;
        face->depthFailOperation = kStencilOpKeep;
    }
    return state;
}
} // namespace

bool PassDrawsForMaterial(const ShaderFormPass& pass, int32_t passType, const SharedMaterialData& material)
{
    if (pass.m_PassType != passType)
        return false;
    // A pass without a light mode has nothing a material could disable by name, so it draws
    // whenever the type matches.
    return !pass.HasLightMode() || !material.IsPassDisabled(pass.GetLightMode());
}

int32_t GetRendererLightingMode(const LightProbeContext& probes, const RenderNode& node, bool cullingOutputFlag)
{
    // A real-time lightmap is decided first and wins even over custom probes.
    if (node.realtimeLightmapIndex < kRealtimeLightmapLimit)
        return 0;
    const uint32_t usage = LightProbeUsageOf(node);
    if (usage == 4)
        return 5;
    // Usages 1 and 2 need the probe tetrahedra as well as the probes; usage 3 is content with the
    // probes alone.
    const bool probesApply =
        ((usage == 1 || usage == 2) && probes.HasLightProbes() && probes.HasLightProbeTetrahedra()) ||
        (usage == 3 && probes.HasLightProbes());
    const bool baked = node.lightmapIndex < kRealtimeLightmapLimit;
    // A baked node uses probes only through this branch. With usage 1, probes present and lightmap
    // index 0, a lodMask of 2 gives 3 when the flag is true, but 0 when it is false.
    // RenderGBufferJob passes false, so 3 does not arise there.
    if (probesApply && cullingOutputFlag && node.lodMask >= 2)
        return baked ? 3 : 4;
    if (baked)
        return 0;
    return probesApply ? 4 : 1;
}

uint32_t DeferredStencilBase(int32_t lightingMode, const RenderNode& node)
{
    // The baked index is tested besides the mode because mode 0 also covers nodes that have just a
    // real-time lightmap. Such a node gets 192, a baked one 128, and a node in mode 4 gets 128
    // whatever its index.
    const bool unlit = lightingMode < 2 && node.lightmapIndex >= kNoLightmapIndex;
    return unlit ? kDeferredStencilGeometry | kDeferredStencilNoLightmap : kDeferredStencilGeometry;
}

int32_t GetDeferredPathSubShader(Shader* shader, uint16_t entrySubShader, int32_t shaderPath)
{
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    if (form == nullptr)
        return -1;
    // A subshader chosen by replacement goes before the shader's own table for the path. Both pass
    // through the same range check, so a negative table value also ends as -1.
    const int32_t index = entrySubShader != kNoReplacementSubShader ? entrySubShader : form->m_PathSubShader[shaderPath];
    if (index < 0 || static_cast<size_t>(index) >= form->m_SubShaders.size())
        return -1;
    return index;
}

bool IsCameraHDR(const Camera& camera)
{
    // Until the tierUsesHDR service is installed, no camera counts as HDR, whatever it allows.
    const CameraStackServices& services = GetCameraStackServices();
    return camera.GetAllowHDR() && services.tierUsesHDR != nullptr && services.tierUsesHDR();
}

int32_t RenderGBuffer(DeferredRenderLoop& loop, RenderTexture* cameraTarget, RenderTexture* outTargets[5], bool hdr,
                      DeferredRenderLoopScratch& prepareScratch, RenderSurfaceBase* explicitDepth)
{
    GfxDevice& device = GetGfxDevice();
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    Camera* camera = loop.context.camera;
    device.SetUserBackfaceMode(false);
    const DeviceStencilState* stencil = device.CreateStencilState(MakeGBufferStencilState());

    // Targets 2 and 3 get ten bits per colour channel where the device can render to such a
    // format, and fall back to eight elsewhere.
    const int32_t packedFormat =
        GetGraphicsCaps().IsFormatSupported(kPackedTargetFormat, GraphicsCaps::kFormatUsageRender, 0)
            ? kRenderTextureFormatARGB2101010
            : kRenderTextureFormatARGB32;
    struct TargetDesc
    {
        int32_t type;
        int32_t format;
        int32_t readWrite;
    };
    const TargetDesc descs[5] = {{kGBufferTarget0Type, kRenderTextureFormatARGB32, 0},
                                 {kGBufferTarget1Type, kRenderTextureFormatARGB32, 0},
                                 {kGBufferTarget2Type, packedFormat, 1},
                                 {kGBufferTarget3Type, packedFormat, 1},
                                 {kGBufferTarget4Type, kRenderTextureFormatARGB32, 1}};
    const bool shadowMaskTarget = prepareScratch.shadowMaskMode == DeferredRenderLoopScratch::kShadowMaskTarget;

    // This array keeps the slot order for the final bind, with null where a target is absent. The
    // second one packs together the targets that are cleared to zero: 0 to 2, and 3 when the
    // camera is not HDR.
    RenderSurfaceBase* surfaces[5] = {};
    RenderSurfaceBase* cleared[5] = {};
    int32_t clearedCount = 0;
    int32_t count = 5;
    for (int32_t t = 0; t < 5; ++t)
    {
        outTargets[t] = nullptr;
        // Slot 3 borrows the camera's own target, so no temporary is made. It stays out of the
        // cleared list because the camera's clear hook takes care of it.
        if (t == 3 && hdr)
        {
            outTargets[t] = cameraTarget;
            surfaces[t] = ColorSurfaceOf(device, cameraTarget);
            continue;
        }
        if (t == 4 && !shadowMaskTarget)
            continue;
        RenderTexture* texture = GetNamedBuiltinTemporary(descs[t].type, 0, descs[t].format, descs[t].readWrite, 0, 1,
                                                          "Deferred GBuffer");
        if (texture != nullptr)
            texture->Create();
        outTargets[t] = texture;
        surfaces[t] = texture != nullptr ? texture->GetColorSurface() : nullptr;
        // A temporary that could not be had is still counted, as a null surface, so the later
        // targets keep their slots.
        if (t != 4)
            cleared[clearedCount++] = surfaces[t];
    }

    RenderSurfaceBase* depth = explicitDepth != nullptr ? explicitDepth : DepthSurfaceOf(device, cameraTarget);
    // A camera that clears nothing must keep the depth and stencil already drawn, so the mask then
    // covers colour only. The colours are cleared either way, because temporaries may hold old
    // contents.
    const bool keepContents = camera != nullptr && camera->GetClearFlags() == kClearFlagsNothing;
    const uint32_t targetFlags = keepContents ? 5u : 13u;
    const uint32_t clearMask = keepContents ? static_cast<uint32_t>(kGfxClearColor) : static_cast<uint32_t>(kGfxClearAll);
    ShaderPassContext& passContext = GetDefaultPassContext();

    // Bound alone, so that the camera's own clear reaches this target and not the others, which
    // are cleared to zero below.
    if (hdr)
    {
        BindTargets(device, &surfaces[3], 1, depth, targetFlags);
        if (camera != nullptr && hooks.clearCamera != nullptr)
            hooks.clearCamera(*camera);
    }
    // Cleared apart from the others because it starts at white instead of zero.
    if (shadowMaskTarget)
    {
        BindTargets(device, &surfaces[4], 1, depth, targetFlags);
        ClearActiveTarget(clearMask, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 0, passContext, 1.0f);
    }
    else
        count = 4;
    if (device.GetSinglePassStereo() == 1)
    {
        for (int32_t i = 0; i < clearedCount; ++i)
        {
            BindTargets(device, &cleared[i], 1, depth, targetFlags);
            ClearActiveTarget(clearMask, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 0, passContext, 1.0f);
        }
        // The loop leaves only its last target bound, so the full set is bound again, this time
        // without a clear.
        BindTargets(device, cleared, clearedCount, depth, targetFlags);
    }
    else
    {
        BindTargets(device, cleared, clearedCount, depth, targetFlags);
        ClearActiveTarget(clearMask, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 0, passContext, 1.0f);
    }
    // Three targets were cleared with HDR and four without. Without HDR and shadow mask, 4 equals
    // 4 and the bound set is already right. HDR alone gives 3 against 4, and a shadow mask raises
    // the count to 5, so those cases bind the full set in slot order.
    if (clearedCount != count)
        BindTargets(device, surfaces, count, depth, 1u);

    device.SetViewMatrix(loop.context.worldToCamera);
    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, kCameraEventBeforeGBuffer, loop.context.commandBufferNodeQueue);
    // Without deferred reflections the jobs read each object's reflection probes from the culling
    // output, so the work behind this fence has to be finished before they start.
    if ((loop.flags & DeferredRenderLoop::kDeferredReflections) == 0 && loop.context.cullingOutput != nullptr)
        SyncFence(loop.context.cullingOutput->perRendererLightingFence2);

    // Acquired only if the loop has none yet. Without lightmap settings it stays null, and the job
    // then works with an empty set.
    if (loop.lightmapData == nullptr)
    {
        if (LightmapSettings* lightmaps = GetLightmapSettingsPtr())
            loop.lightmapData = lightmaps->AcquireSharedData();
    }
    GetSceneLightmapDecodeValues(loop.lightmapDecode, loop.dynamicLightmapDecode);
    const BuildSettings* build = GetBuildSettingsPtr();
    if (build != nullptr && build->enableDynamicBatching)
        loop.flags |= DeferredRenderLoop::kDynamicBatching;
    else
        loop.flags &= static_cast<uint8_t>(~DeferredRenderLoop::kDynamicBatching);

    // Ranges of at least the device's minimum; every device runs them in order on this thread.
    const uint32_t n = static_cast<uint32_t>(loop.entries.size());
    const int32_t jobCount = std::max<int32_t>(1, device.GetParallelRenderJobCount());
    // The added 1 keeps the number of ranges within jobCount. With 1000 entries, 4 jobs and a
    // minimum of 64 a range holds 251, so ranges start at 0, 251, 502 and 753. With 100 entries
    // the minimum wins over 26, giving 0 to 63 and 64 to 99.
    const uint32_t perJob = std::max<uint32_t>(static_cast<uint32_t>(std::max<int32_t>(1, device.GetMinItemsPerRenderJob())),
                                               n / static_cast<uint32_t>(jobCount) + 1);
    // Runs once even with no entries, so that the job still sets the lightmap decode values.
    for (uint32_t first = 0; first < n || first == 0; first += perJob)
    {
        DeferredRenderLoopScratch* scratch =
            VZ_NEW(DeferredRenderLoopScratch, kMemTempJobAlloc)(prepareScratch.passContext, loop.context);
        scratch->stencilState = stencil;
        scratch->shadowMaskMode = prepareScratch.shadowMaskMode;
        scratch->mixedMainLight = prepareScratch.mixedMainLight;
        scratch->firstItem = first;
        scratch->endItem = std::min(n, first + perJob);
        RenderGBufferJob(*scratch, loop);
        scratch->EndJob();
        // The scratch is handed over to the device here and must not be used afterwards; the next
        // range allocates its own.
        device.ReleaseAsyncCommandHeader(scratch);
        if (n == 0)
            break;
    }

    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, kCameraEventAfterGBuffer, loop.context.commandBufferNodeQueue);
    return count;
}

void RenderGBufferJob(DeferredRenderLoopScratch& scratch, DeferredRenderLoop& loop)
{
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = scratch.passContext;
    // Comes before the queue check, so the decode values are set even when there is nothing to
    // draw.
    SetLightmapDecodeValues(loop.lightmapDecode, loop.dynamicLightmapDecode, passContext);
    if (loop.context.nodeQueue == nullptr)
        return;
    const RenderNodeQueue& queue = *loop.context.nodeQueue;
    DrawBatcher batcher(device, queue, (loop.flags & DeferredRenderLoop::kDynamicBatching) != 0,
                        loop.context.cameraType != 4, false);
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    LODFadeState lodFade;
    lodFade.ResetLODFade(batcher);
    LightmapSTState lightmapST(batcher);
    ProbeOcclusionState occlusion(batcher);
    LightProbeSHState sh(batcher, passContext);
    static const LightmapSharedData s_NoLightmaps;
    const LightmapSharedData& lightmaps = loop.lightmapData != nullptr ? *loop.lightmapData : s_NoLightmaps;
    const bool shadowMaskTarget = scratch.shadowMaskMode == DeferredRenderLoopScratch::kShadowMaskTarget;
    ReflectionProbeState reflections(batcher);
    // Without deferred reflections the G-buffer shaders sample each object's own probes.
    const RendererSceneSnapshot* snapshot = loop.context.cullingOutput;
    const bool perObjectProbes = (loop.flags & DeferredRenderLoop::kDeferredReflections) == 0 && snapshot != nullptr;
    RendererProbeBlendData defaultProbes = {};
    if (perObjectProbes)
    {
        defaultProbes = MakeDefaultReflectionProbePair(snapshot->reflectionProbeData);
        reflections.Set(defaultProbes);
    }
    else if ((loop.flags & DeferredRenderLoop::kDeferredReflections) != 0)
    {
        // The reflections pass adds the probes later; the G-buffer shaders must sample none.
        RendererProbeBlendData black = {};
        const Vector4f decode = GetTextureDecodeValues(0, GetActiveColorSpace() == kLinearColorSpace);
        for (RendererProbeBlendData::Probe& probe : black.probes)
        {
            probe.textureID = GetBlackCubeTextureID().m_ID;
            probe.hdrDecodeValues = decode;
        }
        black.blendWeight = 1.0f;
        // Set once for the whole range: the draw loop changes the probes only when perObjectProbes
        // is true, which this branch excludes.
        reflections.Set(black);
    }

    DrawStateKey previous = {};
    bool hasPrevious = false;
    // endItem was worked out from the number of entries, while the loop below indexes the sorted
    // order, which may be shorter.
    const uint32_t end = std::min<uint32_t>(scratch.endItem, static_cast<uint32_t>(loop.order.size()));
    for (uint32_t i = scratch.firstItem; i < end; ++i)
    {
        const uint32_t index = loop.order[i];
        if (index >= loop.entries.size())
            continue;
        const DrawListEntry& entry = loop.entries[index];
        const int32_t subShader = GetDeferredPathSubShader(entry.shader, entry.subShaderIndex, kShaderPathDeferredShading);
        // The marks go by sorted position, not by entry index, and may cover fewer positions than
        // the order; a position beyond them counts as unmarked.
        if (subShader < 0 || (i < loop.leftoverMarks.size() && (loop.leftoverMarks[i] & DeferredRenderLoop::kLeftoverMark) != 0))
            continue;
        const RenderNode& node = queue.GetNode(entry.nodeIndex);
        if (entry.GetMaterialSlot() >= static_cast<uint32_t>(node.materialCount))
            continue;
        const SharedMaterialData* material = node.materials[entry.GetMaterialSlot()].shared;
        if (material == nullptr)
            continue;
        const int32_t lightingMode = GetRendererLightingMode(loop.lightProbes, node, false);
        // The per-object lighting state depends on the node and not on the pass, so it is set once
        // here, ahead of the pass loop.
        lightmapST.SetForNode(node);
        Vector4f constants[SphericalHarmonicsL2::kShaderConstantCount];
        // Modes 2 to 4 take harmonics interpolated at the node; modes 0, 1 and 5 get the scene's
        // ambient constants instead.
        if (lightingMode >= 2 && lightingMode <= 4)
        {
            SphericalHarmonicsL2 probeSH;
            loop.lightProbes.GetInterpolatedSH(node.lightProbeSample, lightingMode, probeSH);
            probeSH.GetShaderConstants(constants);
        }
        else
            std::copy(loop.lightProbes.ambientConstants,
                      loop.lightProbes.ambientConstants + SphericalHarmonicsL2::kShaderConstantCount, constants);
        sh.Update(constants, lightingMode != 0);
        // Probe occlusion is asked for only when a shadow-mask target exists and the node has no
        // baked lightmap to bring a mask of its own.
        occlusion.SetForNode(loop.lightProbes, shadowMaskTarget && node.lightmapIndex == kLightmapIndexNone,
                             lightingMode, node, DrawBatcher::SheetOf(node, entry.subMeshIndex));
        lodFade.SetLODFade(node.lodFade);
        if (perObjectProbes)
        {
            RendererProbeBlendData probes;
            GetRendererReflectionProbes(*snapshot, defaultProbes, node, static_cast<int32_t>(entry.nodeIndex), probes);
            reflections.Set(probes);
        }

        // The layer's bit is added to the base value. The result also goes into the state key, so
        // that draws with different stencil values can be told apart.
        const uint32_t reference =
            DeferredStencilBase(lightingMode, node) | LayerStencilBitOf(loop.layerStencil, node.layer);
        const ShaderFormSubShader& sub = *entry.shader->GetShaderFormShader()->m_SubShaders[subShader];
        for (size_t p = 0; p < sub.m_Passes.size(); ++p)
        {
            ShaderFormPass* pass = sub.m_Passes[p];
            if (!PassDrawsForMaterial(*pass, kPassDeferred, *material))
                continue;
            const DrawStateKey key = MakeDrawStateKey(material, entry.shader, pass, subShader, node, reference);
            // The first draw has no key to compare with, so it is forced to count as different.
            // That makes sure a pass is applied before anything is added to the batcher.
            int32_t reason = hasPrevious ? CompareDeferredDrawKey(key, previous) : kDrawStateOther;
            // Equal keys are not enough: the batcher must also agree to take this node and submesh
            // into the current run.
            if (reason == kDrawStateSame)
                reason = batcher.CanContinueRun(node, entry.subMeshIndex);
            if (reason == kDrawStateSame)
            {
                batcher.Add(entry.nodeIndex, entry.subMeshIndex);
                continue;
            }
            // The gathered draws belong to the previous state, so they have to go out before the
            // keyword, transform sign, lightmaps and pass change below.
            batcher.Flush();
            previous = key;
            hasPrevious = true;
            SetLODCrossFadeKeyword(passContext, (key.flags & DrawStateKey::kLODFade) != 0);
            SetWorldTransformSign(builtins, (key.flags & DrawStateKey::kOddNegativeScale) != 0);
            const RendererLightmapIndices indices = {node.lightmapIndex, node.realtimeLightmapIndex};
            BindLightmaps(builtins, lightmaps, indices, passContext, false);
            BindShadowMask(builtins, shadowMaskTarget, lightmaps, indices, passContext, true);
            // Applied after the cross-fade keyword and the lightmap bindings, because the shader
            // variant is chosen from the keywords enabled at this point.
            batcher.ApplyPass(passContext, *material, entry.shader, *pass, static_cast<int>(p), node.typeFlags, false,
                              nullptr);
            // Follows the pass so that the G-buffer's stencil state, with this draw's reference,
            // is the one in force when the run is drawn.
            device.SetStencilState(scratch.stencilState, static_cast<int32_t>(reference));
            batcher.Add(entry.nodeIndex, entry.subMeshIndex);
        }
    }
    // Inside the loop a run is flushed only when the next draw differs, so the last one is still
    // pending here.
    batcher.End();
    // Both instancing keywords are left off so that later draws with this context do not pick
    // instanced variants by accident.
    passContext.keywords.Disable(kKeywordInstancingOn);
    passContext.keywords.Disable(kKeywordProceduralInstancingOn);
    device.SetUserBackfaceMode(false);
}
