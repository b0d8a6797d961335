/*
 * Draws a camera's opaque objects in three steps: a base pass that writes normals, specular, depth
 * and stencil, a lighting pass that gathers the lights in a light buffer, and a final pass that
 * draws the objects again with that buffer bound. DoPrePassRenderLoop runs them in this order
 * around one PrePassLoopRecord. The base pass grows the record's receiver bounds, from which the
 * light list is built, and writes the stencil values used by the light passes. Entries without a
 * legacy deferred sub-shader go to leftoverList. The steps share one shader pass context, so a
 * keyword left on reaches the next step.
 */
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingCamera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredGBufferPass.h"
#include "Runtime/Camera/RenderLoops/DeferredLoopSupport.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DepthPassHelpers.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/LightmapSTState.h"
#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include "Runtime/Camera/RenderLoops/ReflectionProbeBlend.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
// RenderPrePassLight picks between these two: pass 0 for an LDR light buffer, pass 1 for an HDR
// one.
const int32_t kLegacyDeferredPasses = 2;
const int32_t kClearFlagsNothing = 4;
const int32_t kRenderTextureFormatARGB32 = 0;
const int32_t kFakeLightBufferSize = 16;
const int32_t kLightTypeDirectional = 1;

// Handed to DeferredBuiltinMaterial on every call and kept between calls, so it must not be reset
// while the material is in use.
int32_t s_LegacyDeferredMaterial = 0;

Material* LegacyDeferredMaterial()
{
    return DeferredBuiltinMaterial(kBuiltinShaderLegacyDeferred, s_LegacyDeferredMaterial, kLegacyDeferredPasses);
}

// False for the inverted box that PrePassLoopRecord starts with, as +infinity is not <= -infinity.
// A flat box, with minimum equal to maximum on an axis, still counts.
bool HasReceivers(const MinMaxAABB& box)
{
    return box.minimum.x <= box.maximum.x && box.minimum.y <= box.maximum.y && box.minimum.z <= box.maximum.z;
}

// Returns null when there is no render manager, no current camera stack or no temporary texture,
// so callers have to check the result. The real and the fake light buffer both come from here,
// under the same temporary name.
RenderTexture* AcquireLightBuffer(bool hdr, int32_t width, int32_t height, const char* name)
{
    RenderManager* manager = GetRenderManagerPtr();
    CameraStackState* stack = manager != nullptr ? manager->GetCurrentCameraStack() : nullptr;
    if (stack == nullptr)
        return nullptr;
    // HDR follows the platform's default HDR color format; LDR is fixed to ARGB32.
    const int32_t format = hdr ? static_cast<int32_t>(GetGraphicsFormatRenderTextureFormat(
                                     GetGraphicsCaps().defaultHDRColorFormat))
                               : kRenderTextureFormatARGB32;
    RenderTexture* texture = AsRenderTexture(
        stack->GetBuiltinTemporary(kPrePassLightBufferTemporary, width, height, 0, format, 1, 0, 1));
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(0);
    texture->Create();
    return texture;
}

// Must stay in step with the black and white fallback textures in RenderPrePassFinal, which stand
// for the same "no light" values.
ColorRGBAf LightBufferClearColor(bool hdr)
{
    // LDR light buffers hold an encoded value whose "no light" is white.
    return hdr ? ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f) : ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
}
} // namespace

PrePassLoopRecord::PrePassLoopRecord(CameraLoopContext& loopContext, DrawList& opaqueList)
    : context(loopContext), entries(opaqueList), order(kMemTempJobAlloc), hdr(false)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // An inverted infinite box means "no receivers yet": any finite box lowers the minimum and
    // raises the maximum, so no separate flag for the first one is needed.
    receiverBounds.minimum = Vector3f(infinity, infinity, infinity);
    receiverBounds.maximum = Vector3f(-infinity, -infinity, -infinity);
    // A placeholder table for an empty layer mask. DoPrePassRenderLoop builds it again from the
    // visible lights before the base pass reads it.
    BuildLayerStencilTable(layerStencil, 0);
}

bool PrePassEntryLess(const RenderNodeQueue& queue, bool distanceSort, const DrawListEntry& a, const DrawListEntry& b)
{
    // The deferred order is asked in both directions, so the lines below run only on a real tie.
    if (DeferredEntryLess(queue, distanceSort, a, b))
        return true;
    if (DeferredEntryLess(queue, distanceSort, b, a))
        return false;
    const RenderNode& na = queue.GetNode(a.nodeIndex);
    const RenderNode& nb = queue.GetNode(b.nodeIndex);
    // If either node belongs to a static batch the tie stands, and canvasBatchOrder is not looked
    // at.
    if (na.staticBatchSubMeshCount != 0 || nb.staticBatchSubMeshCount != 0)
        return false;
    // The larger value sorts first: an entry with order 5 is drawn before one with order 3.
    return na.canvasBatchOrder > nb.canvasBatchOrder;
}

// std::sort is not stable, so entries that tie in both directions may end up in any order among
// themselves.
void SortPrePassEntries(DrawListEntry* first, DrawListEntry* end, bool distanceSort, const RenderNodeQueue& queue)
{
    std::sort(first, end, [&queue, distanceSort](const DrawListEntry& a, const DrawListEntry& b) {
        return PrePassEntryLess(queue, distanceSort, a, b);
    });
}

// Returns the normals target, which may be null if no temporary was available. Entries this path
// cannot draw are appended to leftoverList, and outLeftoverReceiverFlag tells whether any of those
// receives shadows within the shadow distance.
RenderTexture* RenderPrePassBase(PrePassLoopRecord& loop, RenderTexture* cameraTarget, DrawList& leftoverList,
                                 bool& outLeftoverReceiverFlag)
{
    GfxDevice& device = GetGfxDevice();
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    CameraLoopContext& context = loop.context;
    Camera* camera = context.camera;
    ShaderPassContext& passContext = GetDefaultPassContext();
    // The lighting data in the snapshot is read further down for each node's reflection probes, so
    // the fence is waited on first.
    if (context.cullingOutput != nullptr)
        SyncFence(context.cullingOutput->perRendererLightingFence2);
    device.SetUserBackfaceMode(false);
    GfxStencilState geometry;
    geometry.enabled = 1;
    geometry.readMask = 0xFF;
    // 0xCF leaves out bits 4 and 5 (0x30): drawn pixels take the other six bits from the
    // reference, and those two keep what they held. With a reference of 0xFF, a pixel at 0x00
    // becomes 0xCF and one at 0x10 becomes 0xDF.
    geometry.writeMask = 0xCF;
    geometry.front.comparison = geometry.back.comparison = kFuncAlways;
    geometry.front.passOperation = geometry.back.passOperation = kStencilOpReplace;
    const DeviceStencilState* stencil = device.CreateStencilState(geometry);

    RenderTexture* normals = GetNamedBuiltinTemporary(kPrePassNormalsSpecTemporary, 0, kRenderTextureFormatARGB32, 1, 0,
                                                      1, "Deferred NormalsSpec");
    if (normals != nullptr)
        normals->Create();
    // The depth surface bound below is the camera target's own. A camera that clears nothing
    // expects its earlier depth to survive, so only the new normals color is cleared in that case.
    const bool keepContents = camera != nullptr && camera->GetClearFlags() == kClearFlagsNothing;
    BindColorAndDepth(device, normals != nullptr ? normals->GetColorSurface() : nullptr, DepthSurfaceOf(device, cameraTarget),
                      keepContents ? 4u : 12u);
    ClearActiveTarget(keepContents ? static_cast<uint32_t>(kGfxClearColor) : static_cast<uint32_t>(kGfxClearAll),
                      ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 0, passContext, 1.0f);
    // Set before the camera event, so that commands attached there already run with this camera's
    // view.
    device.SetViewMatrix(context.worldToCamera);
    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, kCameraEventBeforeGBuffer, context.commandBufferNodeQueue);

    // A guess at the share of leftovers to save on regrowth: 1600 entries reserve room for 100
    // more. The list still grows if there are more.
    leftoverList.reserve(leftoverList.size() + loop.entries.size() / 16);
    outLeftoverReceiverFlag = false;
    if (context.nodeQueue == nullptr)
        return normals;
    const RenderNodeQueue& queue = *context.nodeQueue;
    const float shadowDistance = CurrentQuality().shadowDistance;
    DrawBatcher batcher(device, queue, false, context.cameraType != 4, false);
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    LODFadeState lodFade;
    lodFade.ResetLODFade(batcher);
    // The base pass writes specular from each object's own reflection probes.
    ReflectionProbeState reflections(batcher);
    const RendererSceneSnapshot* snapshot = context.cullingOutput;
    RendererProbeBlendData defaultProbes = {};
    if (snapshot != nullptr)
    {
        // The default pair is set before the first draw, so the probe state is filled even before
        // a node's own probes arrive. It is also passed to GetRendererReflectionProbes for each
        // node.
        defaultProbes = MakeDefaultReflectionProbePair(snapshot->reflectionProbeData);
        reflections.Set(defaultProbes);
    }
    DrawStateKey previous = {};
    bool hasPrevious = false;
    for (size_t i = 0; i < loop.entries.size(); ++i)
    {
        const DrawListEntry& entry = loop.entries[i];
        const RenderNode& node = queue.GetNode(entry.nodeIndex);
        // Worked out before the sub-shader test because leftovers count as receivers too: they
        // widen the bounds from which the light list is built.
        const bool receiver = (node.rendererFlags & RenderNode::kReceiveShadows) != 0 &&
                              IsWithinShadowDistance(context, entry, node, shadowDistance);
        // RenderPrePassFinal makes the same choice with the same arguments. The two must agree, or
        // an object would be drawn in one pass and missing from the other.
        const int32_t subShader = GetDeferredPathSubShader(entry.shader, entry.subShaderIndex, kShaderPathLegacyDeferred);
        if (subShader < 0)
        {
            if (receiver)
            {
                GrowBounds(loop.receiverBounds, node.worldAABB);
                outLeftoverReceiverFlag = true;
            }
            leftoverList.push_back(entry);
            continue;
        }
        // The slot comes from the draw entry and the count from the node; an entry pointing past
        // the node's materials is dropped, not moved to the leftovers.
        if (entry.GetMaterialSlot() >= static_cast<uint32_t>(node.materialCount))
            continue;
        const SharedMaterialData* material = node.materials[entry.GetMaterialSlot()].shared;
        if (material == nullptr)
            continue;
        // Runs before the passes of this entry are queued, since a new fade step flushes the batch
        // that still belongs to earlier nodes.
        lodFade.SetLODFade(node.lodFade);
        if (snapshot != nullptr)
        {
            RendererProbeBlendData probes;
            GetRendererReflectionProbes(*snapshot, defaultProbes, node, static_cast<int32_t>(entry.nodeIndex), probes);
            reflections.Set(probes);
        }
        const int32_t lightingMode = GetRendererLightingMode(loop.lightProbes, node, false);
        // The reference combines the lighting mode's stencil base with the bit of the node's
        // layer. That bit later lets a light skip layers outside its culling mask.
        const uint32_t reference =
            DeferredStencilBase(lightingMode, node) | LayerStencilBitOf(loop.layerStencil, node.layer);
        const ShaderFormSubShader& sub = *entry.shader->GetShaderFormShader()->m_SubShaders[subShader];
        for (size_t p = 0; p < sub.m_Passes.size(); ++p)
        {
            ShaderFormPass* pass = sub.m_Passes[p];
            if (!PassDrawsForMaterial(*pass, kPassPrepassBase, *material))
                continue;
            // The stencil reference is part of the key, because it is set once per batch: two
            // nodes with different references must not share one.
            const DrawStateKey key = MakeDrawStateKey(material, entry.shader, pass, subShader, node, reference);
            // A key difference ends the batch as reason 1 here, whatever the comparison's code.
            int32_t reason = hasPrevious && CompareDeferredDrawKey(key, previous) == kDrawStateSame ? 0 : 1;
            // Asked only when the state matches. A nonzero answer still ends the run, for instance
            // when this node cannot be merged with the previous ones.
            if (reason == 0)
                reason = batcher.CanContinueRun(node, entry.subMeshIndex);
            if (reason != 0)
            {
                // Everything below changes shared state, so the pending draws have to go out
                // first; otherwise they would be drawn with the next batch's keyword, transform
                // sign, pass and stencil reference.
                batcher.Flush();
                previous = key;
                hasPrevious = true;
                SetLODCrossFadeKeyword(passContext, (key.flags & DrawStateKey::kLODFade) != 0);
                SetWorldTransformSign(builtins, (key.flags & DrawStateKey::kOddNegativeScale) != 0);
                batcher.ApplyPass(passContext, *material, entry.shader, *pass, static_cast<int>(p), node.typeFlags,
                                  false, nullptr);
                device.SetStencilState(stencil, static_cast<int32_t>(reference));
            }
            // Reached only for passes that draw, so a receiver without a matching pass does not
            // widen the bounds.
            if (receiver)
                GrowBounds(loop.receiverBounds, node.worldAABB);
            batcher.Add(entry.nodeIndex, entry.subMeshIndex);
        }
    }
    // The loop flushes only when something changes, so the last batch is still pending here and
    // has to be finished before the keywords are turned off.
    batcher.End();
    passContext.keywords.Disable(kKeywordInstancingOn);
    passContext.keywords.Disable(kKeywordProceduralInstancingOn);
    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, kCameraEventAfterGBuffer, context.commandBufferNodeQueue);
    return normals;
}

// Adds one light to the light buffer. The buffer is passed by reference: the first light that gets
// past the null checks creates and clears it, and later ones draw on top. A record without light
// data returns before that, so a list of such records leaves the buffer null.
void RenderPrePassLight(PrePassLoopRecord& loop, Material& material, const DeferredLightRecord& lightRecord,
                        int32_t shadowsSetting, int32_t shadowProjection, RenderTexture*& lightBuffer,
                        RenderTexture* cameraTarget, DeviceStencilState* stencilOffState,
                        const DeferredDeviceMatrices& savedMatrices, const Vector4f& shadowFade,
                        bool leftoverReceiverFlag)
{
    if (lightRecord.light == nullptr || lightRecord.light->light == nullptr || loop.context.camera == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetDefaultPassContext();
    const Camera& camera = *loop.context.camera;
    const VisibleLightData& light = *lightRecord.light;
    const SharedLightState& state = *light.light;
    RenderSurfaceBase* cameraDepth = DepthSurfaceOf(device, cameraTarget);
    if (lightBuffer == nullptr)
    {
        lightBuffer = AcquireLightBuffer(loop.hdr, -1, -1, "Light Buffer");
        BindColorAndDepth(device, lightBuffer != nullptr ? lightBuffer->GetColorSurface() : nullptr, cameraDepth, 4u);
        ClearActiveTarget(kGfxClearColor, LightBufferClearColor(loop.hdr), 0, passContext, 1.0f);
    }
    const DeferredLightShape shape = GetDeferredLightShape(light);
    SetDeferredLightParameters(lightRecord, shape.asQuad, material, passContext);
    // Comes before the light's own matrices and stencil are set, as preparing shadows can change
    // device state. savedMatrices holds the matrices from before any light was drawn.
    const DeferredLightShadows shadows =
        SetupDeferredLightShadows(loop.context, lightRecord, shadowsSetting, shadowProjection, leftoverReceiverFlag,
                                  material, passContext, savedMatrices);
    // A shadow texture means another target may have been bound meanwhile, so the light buffer is
    // bound again. It is not cleared, which keeps the sum of the earlier lights.
    if (shadows.texture != nullptr)
        BindColorAndDepth(device, lightBuffer != nullptr ? lightBuffer->GetColorSurface() : ColorSurfaceOf(device, cameraTarget),
                          cameraDepth, 0);
    (void)stencilOffState;
    // The stencil bits of the layers this light does not reach; both the volume mark and the
    // light's own stencil test are built from them.
    const uint32_t culledBits = LayerStencilMaskForLight(light.cullingMask, loop.layerStencil);
    // Saved after the shadow setup, so that the quad's orthographic projection set below is undone
    // by the restore at the end and the next light starts from the same matrices.
    const DeferredDeviceMatrices lightMatrices = SaveDeferredDeviceMatrices(device);
    if (shape.asQuad)
        LoadDeferredFullScreenOrtho(device, camera.GetProjectionFar());
    const Vector3f position = state.m_LocalToWorld.GetPosition();
    // First of two draws for a marked volume: the shape goes into the stencil with color writes
    // off, then the light itself is drawn against that mark. Color writes must be back on before
    // the second draw, or it would leave nothing in the buffer.
    if (shape.stencilMark)
    {
        const uint32_t channels = SetupVolumeStencilMark(device, passContext, culledBits,
                                                         kDeferredStencilGeometry | kDeferredStencilNoLightmap);
        DrawLightShape(device, camera, lightRecord, position, state.m_LocalToWorld, false, channels);
        RestoreColorWrites(device);
    }
    SetDeferredLightShadowFade(light, shadowFade);
    Shader* shader = material.GetShader();
    const int32_t subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    // The returned channel mask tells DrawLightShape which vertex data the pass needs; -1 means
    // that the pass could not be set.
    const uint32_t channels = material.SetPass(loop.hdr ? 1 : 0, passContext, subShader, 0);
    const DeferredStencilSetting lightStencil = MakeDeferredLightStencil(culledBits, light.bakingClass, shape.stencilMark);
    SetStencil(device, lightStencil.state, lightStencil.reference);
    // With the camera inside the volume its front faces can lie behind the near plane. The back
    // faces are drawn instead, where they are farther than the stored depth. From outside, the
    // front faces are drawn where they are not hidden.
    if (shape.inside)
        SetRasterAndDepth(device, kCullFront, kFuncGreater);
    else
        SetRasterAndDepth(device, kCullBack, kFuncLEqual);
    // Only the draw is skipped when the pass failed; the matrices and the shadow below are still
    // given back.
    if (channels != static_cast<uint32_t>(-1))
        DrawLightShape(device, camera, lightRecord, position, state.m_LocalToWorld, shape.asQuad, channels);
    RestoreDeferredDeviceMatrices(device, lightMatrices);
    // The shadow texture is sampled by the draw above, so it can be released only now.
    if (shadows.releaseAfterLight != nullptr)
        ReleaseDeferredLightShadow(shadows.releaseAfterLight);
}

// Returns the light buffer, or null if there is no material or no temporary. RenderPrePassFinal
// accepts null and binds a plain texture instead. Wireframe and matrices are back to their old
// values on return, but the active render target is not.
RenderTexture* RenderPrePassLighting(PrePassLoopRecord& loop, const DeferredLightList& lightList,
                                     RenderTexture* cameraTarget, uint32_t depthTextureID,
                                     RenderTexture* normalsTarget, const Vector4f& shadowFade,
                                     bool leftoverReceiverFlag)
{
    const QualitySetting& quality = CurrentQuality();
    // Fetched before any device state is touched, so the early return has nothing to undo.
    Material* material = LegacyDeferredMaterial();
    if (material == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    Camera* camera = loop.context.camera;
    ShaderPassContext& passContext = GetDefaultPassContext();
    LoadLightMeshes();
    // An id of 0 means that there is no depth texture to sample; the two global names then keep
    // their earlier values.
    if (depthTextureID != 0)
    {
        // The normals target's size with the camera target's texel size.
        const int32_t width = normalsTarget != nullptr ? normalsTarget->GetDataWidth() : 0;
        const int32_t height = normalsTarget != nullptr ? normalsTarget->GetDataHeight() : 0;
        // Without a camera target the normals target's size is used for the texel size too. A
        // width of 1920 gives 1/1920, and a width of 0 gives 0 and no division.
        const int32_t targetWidth = cameraTarget != nullptr ? cameraTarget->GetDataWidth() : width;
        const int32_t targetHeight = cameraTarget != nullptr ? cameraTarget->GetDataHeight() : height;
        for (const char* name : {"_CameraDepthTexture", "_LastCameraDepthTexture"})
        {
            TexturePropertyNames names{FastPropertyName(name)};
            passContext.GetProperties().SetTextureWithSize(
                names, depthTextureID, width, height, targetWidth > 0 ? 1.0f / static_cast<float>(targetWidth) : 0.0f,
                targetHeight > 0 ? 1.0f / static_cast<float>(targetHeight) : 0.0f);
        }
    }
    if (normalsTarget != nullptr)
    {
        SetGlobalRenderTexture(passContext, "_CameraNormalsTexture", normalsTarget);
        SetGlobalRenderTexture(passContext, "_LastCameraNormalsTexture", normalsTarget);
    }
    // The light shapes must be filled to cover their pixels, so wireframe is switched off for the
    // lighting and put back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetUserBackfaceMode(false);
    const GfxStencilState off = MakeDeferredStencilOff();
    DeviceStencilState* stencilOff = const_cast<DeviceStencilState*>(device.CreateStencilState(off));
    // Taken before the world matrix is replaced, because every light gets this copy for its shadow
    // setup and the function restores it at the end.
    const DeferredDeviceMatrices saved = SaveDeferredDeviceMatrices(device);
    device.SetWorldMatrix(Matrix4x4f::identity);
    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, kCameraEventBeforeLighting, loop.context.commandBufferNodeQueue);

    RenderTexture* lightBuffer = nullptr;
    for (uint32_t i = 0; i < lightList.count; ++i)
        RenderPrePassLight(loop, *material, lightList.records[i], quality.shadows, quality.shadowProjection,
                           lightBuffer, cameraTarget, stencilOff, saved, shadowFade, leftoverReceiverFlag);
    // The main light has a record of its own outside the counted ones and is drawn last. It can
    // also be the light that creates the buffer, if the list was empty.
    if (lightList.mainRecord.light != nullptr)
        RenderPrePassLight(loop, *material, lightList.mainRecord, quality.shadows, quality.shadowProjection,
                           lightBuffer, cameraTarget, stencilOff, saved, shadowFade, leftoverReceiverFlag);

    // Turns off an inclusive range of keyword numbers, so the shadow keywords must stay next to
    // each other: one added between these two is cleared as well, one added outside is not.
    for (int keyword = kKeywordShadowsDepth; keyword <= kKeywordShadowsSingleCascade; ++keyword)
        passContext.keywords.Disable(keyword);
    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    // Replaces the value that DoPrePassRenderLoop stored: x and y stay the shadow fade, z and w
    // become 1 for the passes that follow.
    builtins.vectors[kShaderVecLightmapFade] = Vector4f(shadowFade.x, shadowFade.y, 1.0f, 1.0f);
    builtins.dirty = true;
    device.SetStencilState(stencilOff, 0);

    if (lightBuffer == nullptr)
    {
        // With no light drawn, the final pass still needs something to read. One color fills the
        // whole texture, so 16 x 16 is enough at any screen size, and ARGB32 will do even for HDR.
        // The clear color does follow loop.hdr, so that it means "no light" in the encoding in
        // use.
        lightBuffer = AcquireLightBuffer(false, kFakeLightBufferSize, kFakeLightBufferSize, "Fake Light Buffer");
        if (lightBuffer != nullptr)
        {
            // Makes the small buffer the active target; RenderPrePassFinal activates the camera
            // target again before it draws.
            RenderTexture::SetActive(lightBuffer);
            ClearActiveTarget(kGfxClearColor, LightBufferClearColor(loop.hdr), 0, passContext, 1.0f);
        }
    }
    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, kCameraEventAfterLighting, loop.context.commandBufferNodeQueue);
    // Runs after the camera event, so commands attached there still see the lighting step's
    // matrices.
    RestoreDeferredDeviceMatrices(device, saved);
    device.SetWireframe(wireframe);
    return lightBuffer;
}

// Draws the same entries a second time, now into the camera target and with the gathered light as
// a global texture. It needs the light buffer finished, and it sets no stencil state of its own.
void RenderPrePassFinal(PrePassLoopRecord& loop, RenderTexture* cameraTarget, RenderTexture* lightBuffer, bool hdr)
{
    GfxDevice& device = GetGfxDevice();
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    CameraLoopContext& context = loop.context;
    Camera* camera = context.camera;
    ShaderPassContext& passContext = GetDefaultPassContext();
    device.SetUserBackfaceMode(false);
    RenderTexture::SetActive(cameraTarget);
    if (camera != nullptr && hooks.clearCamera != nullptr)
        hooks.clearCamera(*camera);
    if (lightBuffer != nullptr)
        SetGlobalRenderTexture(passContext, "_LightBuffer", lightBuffer);
    else
    {
        TexturePropertyNames names{FastPropertyName("_LightBuffer")};
        // Stands in for a buffer cleared to "no light": black for HDR and white for the encoded
        // LDR form.
        passContext.GetProperties().SetTexture(names, hdr ? GetBlackTexture() : GetWhiteTexture());
    }
    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, kCameraEventBeforeFinalPass, context.commandBufferNodeQueue);
    Vector4f bakedDecode, realtimeDecode;
    GetSceneLightmapDecodeValues(bakedDecode, realtimeDecode);
    // The same for the whole scene, so it is set once before the loop and not per batch.
    SetLightmapDecodeValues(bakedDecode, realtimeDecode, passContext);
    if (context.nodeQueue == nullptr)
        return;
    const RenderNodeQueue& queue = *context.nodeQueue;
    DrawBatcher batcher(device, queue, false, context.cameraType != 4, false);
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    LightmapSTState lightmapST(batcher);
    LODFadeState lodFade;
    lodFade.ResetLODFade(batcher);
    LightmapSharedData* lightmapData = nullptr;
    // Takes a reference that is given back after the last batch is drawn. There is no return
    // between the two; a new one would have to release it too.
    if (LightmapSettings* lightmaps = GetLightmapSettingsPtr())
        lightmapData = lightmaps->AcquireSharedData();
    // Static, so the reference below stays valid when the scene has no lightmap settings.
    static const LightmapSharedData s_NoLightmaps;
    const LightmapSharedData& lightmaps = lightmapData != nullptr ? *lightmapData : s_NoLightmaps;
    DrawStateKey previous = {};
    bool hasPrevious = false;
    for (size_t i = 0; i < loop.entries.size(); ++i)
    {
        const DrawListEntry& entry = loop.entries[i];
        const int32_t subShader = GetDeferredPathSubShader(entry.shader, entry.subShaderIndex, kShaderPathLegacyDeferred);
        // These entries were put in leftoverList by the base pass, so they are passed over here.
        if (subShader < 0)
            continue;
        const RenderNode& node = queue.GetNode(entry.nodeIndex);
        if (entry.GetMaterialSlot() >= static_cast<uint32_t>(node.materialCount))
            continue;
        const SharedMaterialData* material = node.materials[entry.GetMaterialSlot()].shared;
        if (material == nullptr)
            continue;
        // The lightmap transform and the fade belong to the node and not to the pass, so they are
        // set once before the node's passes are queued.
        lightmapST.SetForNode(node);
        lodFade.SetLODFade(node.lodFade);
        const ShaderFormSubShader& sub = *entry.shader->GetShaderFormShader()->m_SubShaders[subShader];
        for (size_t p = 0; p < sub.m_Passes.size(); ++p)
        {
            ShaderFormPass* pass = sub.m_Passes[p];
            if (!PassDrawsForMaterial(*pass, kPassPrepassFinal, *material))
                continue;
            // The reference is 0 for every entry because no stencil value is written here, so
            // batches can run across nodes that the base pass had to separate by reference.
            const DrawStateKey key = MakeDrawStateKey(material, entry.shader, pass, subShader, node, 0);
            int32_t reason = hasPrevious && CompareDrawStateKey(key, previous) == kDrawStateSame ? 0 : 1;
            if (reason == 0)
                reason = batcher.CanContinueRun(node, entry.subMeshIndex);
            if (reason != 0)
            {
                batcher.Flush();
                previous = key;
                hasPrevious = true;
                SetLODCrossFadeKeyword(passContext, (key.flags & DrawStateKey::kLODFade) != 0);
                SetWorldTransformSign(builtins, (key.flags & DrawStateKey::kOddNegativeScale) != 0);
                const RendererLightmapIndices indices = {node.lightmapIndex, node.realtimeLightmapIndex};
                // Bound once per batch, from the indices of its first node. Nodes with different
                // lightmaps must therefore never share a batch, or the later ones would show the
                // wrong lightmap.
                BindLightmaps(builtins, lightmaps, indices, passContext, false);
                batcher.ApplyPass(passContext, *material, entry.shader, *pass, static_cast<int>(p), node.typeFlags,
                                  false, nullptr);
            }
            batcher.Add(entry.nodeIndex, entry.subMeshIndex);
        }
    }
    batcher.End();
    // The last batch is drawn by End above and may still use the lightmaps, so the reference is
    // dropped only after it.
    if (lightmapData != nullptr)
        lightmapData->Release();
    // The pass context outlives this function, and instancing keywords left on would reach
    // whatever is drawn next.
    passContext.keywords.Disable(kKeywordInstancingOn);
    passContext.keywords.Disable(kKeywordProceduralInstancingOn);
    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, kCameraEventAfterFinalPass, context.commandBufferNodeQueue);
}

void DoPrePassRenderLoop(CameraLoopContext& context, DrawList& opaqueList, DrawList& leftoverList,
                         CullResults& cullResults, RenderTexture*& outDepthTexture,
                         RenderTexture*& outDepthNormalsTexture, bool& outDepthTextureFlag)
{
    // The outputs are set before the first return, so the caller finds null and false when the
    // camera or the node queue is missing.
    outDepthTexture = nullptr;
    outDepthNormalsTexture = nullptr;
    outDepthTextureFlag = false;
    if (context.camera == nullptr || context.nodeQueue == nullptr)
        return;
    Camera& camera = *context.camera;
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetDefaultPassContext();
    PrePassLoopRecord loop(context, opaqueList);
    // Has to be known before the lighting step: it selects the light buffer's format, its clear
    // color and the material pass.
    loop.hdr = IsCameraHDR(camera);
    // The new elements hold no defined value until the loop below writes each one. The result is
    // the identity order 0, 1, 2 and so on, which the base depth pass takes along with the list.
    loop.order.resize_uninitialized(opaqueList.size());
    for (size_t i = 0; i < loop.order.size(); ++i)
        loop.order[i] = static_cast<uint32_t>(i);
    SphericalHarmonicsL2 ambient;
    if (const RenderSettings* renderSettings = GetRenderSettingsPtr())
        ambient = renderSettings->GetRenderingAmbientProbe();
    loop.lightProbes.Init(ambient, false, false);
    // Done before any pass draws, and after it the list must not be reordered, since loop.order
    // refers to entries by their index.
    SortPrePassEntries(opaqueList.begin(), opaqueList.end(), UseOpaqueDistanceSort(context), *context.nodeQueue);

    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    const Vector4f fade = SetShadowFadeAndAmbientBuiltins(camera, builtins, CurrentQuality().shadowDistance);
    // The lightmap fade starts out equal to the shadow fade; RenderPrePassLighting later sets its
    // z and w to 1.
    builtins.vectors[kShaderVecLightmapFade] = fade;

    RenderTexture* cameraTarget = AsRenderTexture(camera.GetCurrentTargetTexture());
    if (cameraTarget != nullptr)
        cameraTarget->Create();
    const VisibleLightSet& lights = cullResults.visibleLights;
    // Needs the visible lights and must come before the base pass: that pass writes the layer bits
    // into the stencil, and the lights later look up their masks in the same table.
    BuildLayerStencilTable(loop.layerStencil, LightCulledLayerMask(lights));

    bool leftoverReceiver = false;
    RenderTexture* normals = RenderPrePassBase(loop, cameraTarget, leftoverList, leftoverReceiver);
    outDepthTexture = normals;
    // The padding gives flat receivers some thickness: a floor at y = 0 becomes -0.01 to 0.01. An
    // empty box is left inverted, so it still reads as empty.
    if (HasReceivers(loop.receiverBounds))
    {
        const Vector3f margin(0.01f, 0.01f, 0.01f);
        loop.receiverBounds.minimum = loop.receiverBounds.minimum - margin;
        loop.receiverBounds.maximum = loop.receiverBounds.maximum + margin;
    }
    DeferredLightList lightList = {};
    // Can only follow the base pass, which is what fills the receiver bounds.
    BuildDeferredLightList(lightList, context, loop.receiverBounds);

    RenderTexture* depthOwner = cameraTarget;
    uint32_t depthIdentity = cameraTarget != nullptr ? cameraTarget->GetDepthSamplingTextureID().m_ID : 0;
    // On OpenGL ES 2.0 scene depth is drawn again into a separate texture. If that succeeds, it
    // replaces the camera target both as the depth that leftovers are drawn into and as the depth
    // that the lights sample.
    if (device.GetRenderer() == kGfxRendererOpenGLES20)
    {
        if (RenderTexture* baseDepth = RenderPrePassBaseDepth(context, opaqueList, loop.order, passContext))
        {
            outDepthTexture = baseDepth;
            depthOwner = baseDepth;
            depthIdentity = baseDepth->GetTextureID();
            outDepthTextureFlag = true;
        }
    }
    const int32_t depthMode = camera.GetDepthTextureMode();
    // The tests run left to right: records[0] is read only once the count is known to be above 0,
    // and its light's shadow type only once the pointer is known to be set.
    const bool mainDirectionalShadows = lights.hasMainLight && lights.GetCount() > 0 &&
                                        lights.records[0].light != nullptr &&
                                        lights.records[0].lightType == kLightTypeDirectional &&
                                        lights.records[0].light->m_Shadows.m_Type != 0;
    // Leftovers took no part in the base pass, so their depth is still missing. It is added when
    // the camera asks for a depth texture, and also when the main directional light casts shadows.
    if ((depthMode & kDepthTextureModeDepth) != 0 || mainDirectionalShadows)
        DrawLeftoverDepth(context, normals, &leftoverList, normals != nullptr ? normals->GetColorSurface() : nullptr,
                          DepthSurfaceOf(device, depthOwner), (depthMode & kDepthTextureModeDepth) != 0, passContext);
    if (device.GetRenderer() != kGfxRendererOpenGLES20)
    {
        uint32_t depthTextureID = 0;
        RenderTexture* deferredDepth = nullptr;
        // Follows the leftover depth, so that depth is already drawn when the texture is made. If
        // this fails, depthIdentity keeps the camera target's own depth texture, or 0 without a
        // target.
        if (CreateDeferredDepthTexture(device, 2, deferredDepth, depthTextureID, outDepthTextureFlag))
        {
            outDepthTexture = deferredDepth;
            depthIdentity = depthTextureID;
        }
    }

    RenderTexture* lightBuffer =
        RenderPrePassLighting(loop, lightList, cameraTarget, depthIdentity, normals, fade, leftoverReceiver);
    // The light passes test the stencil values written by the base pass, so the clear must wait
    // until all lights are drawn.
    ClearStencilAfterLightingIfAsked(device, context);
    RenderPrePassFinal(loop, cameraTarget, lightBuffer, loop.hdr);
    if ((depthMode & kDepthTextureModeDepthNormals) != 0)
    {
        outDepthNormalsTexture = RenderDepthNormalsTexture(context, opaqueList, passContext);
        // Drawing the depth-normals texture takes over the active target, so the camera target is
        // made active again for whatever is drawn next.
        RenderTexture::SetActive(cameraTarget);
    }
    device.SetViewMatrix(context.worldToCamera);
    device.SetUserBackfaceMode(false);
    // The list is read by the lighting step, so it is released after that; the only early return
    // lies before it is built.
    ReleaseDeferredLightList(lightList);
}
