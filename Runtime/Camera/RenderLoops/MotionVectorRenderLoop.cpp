/*
 * Fills a camera's motion-vector texture in two layers: a full-view quad for the motion of the
 * camera itself, then single draws for objects whose motion the quad cannot express.
 * DoMotionVectorRenderLoop drives it: it picks the targets, computes one block of matrices, draws
 * the quad, then builds, sorts and draws the object items through a reference-counted loop object.
 * The same matrix block serves both layers and is stored in the camera at the very end, because
 * the next render compares against it.
 */
#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/DepthPassHelpers.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/FullScreenOrthoMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/DynamicPropertySheet.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
const uint32_t kGraphicsFormatMotionVectors = 46;
const uint32_t kHasLastPositionData = 1u << 9;
const uint32_t kMotionVectorModeShift = 10;
const uint32_t kOddNegativeScaleBit = 1u << 2;
// The camera quad uses pass index 1 or 2, and index 2 takes a shader with three passes.
const int32_t kRequiredMotionPasses = 3;
const int32_t kMotionColorFormat = 13;
const size_t kMinItemsPerJob = 128;

// Instance ID of the built-in material, kept between calls. It is an ID and not a pointer, so each
// use looks the object up again and handles a failed lookup as null.
int32_t s_BuiltinMaterial = 0;

struct MotionPropertyNames
{
    FastPropertyName hasLastPositionData{"_HasLastPositionData"};
    FastPropertyName forceNoMotion{"_ForceNoMotion"};
    FastPropertyName previousM{"_PreviousM"};
    FastPropertyName previousVP{"_PreviousVP"};
    FastPropertyName nonJitteredVP{"_NonJitteredVP"};
    FastPropertyName stereoPreviousVP{"_StereoPreviousVP"};
    FastPropertyName stereoNonJitteredVP{"_StereoNonJitteredVP"};
    FastPropertyName depthBias{"_MotionVectorDepthBias"};
};

// The names are built on the first call and shared from then on; initialisation of a
// function-local static runs once even with several threads.
const MotionPropertyNames& Names()
{
    static const MotionPropertyNames s_Names;
    return s_Names;
}

uint32_t MotionModeOf(const RenderNode& node)
{
    // The mode is the two-bit field at bits 10 and 11: flags of 0x800 shift down to 2, which is
    // force-no-motion.
    return (node.rendererFlags >> kMotionVectorModeShift) & 3;
}

// The first motion-vector pass of the shader's active subshader, or null.
ShaderFormPass* FindMotionVectorPass(Shader* shader, int32_t& passIndex)
{
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    if (form == nullptr || form->m_SubShaders.empty())
        return nullptr;
    const int32_t active = shader->GetActiveSubShaderIndex();
    // The active index can be negative or past the end, and either case counts as having no motion
    // pass.
    if (active < 0 || static_cast<size_t>(active) >= form->m_SubShaders.size())
        return nullptr;
    const ShaderFormSubShader& sub = *form->m_SubShaders[active];
    for (size_t i = 0; i < sub.m_Passes.size(); ++i)
    {
        if (sub.m_Passes[i]->m_PassType == kPassMotionVectors)
        {
            passIndex = static_cast<int32_t>(i);
            return sub.m_Passes[i];
        }
    }
    // passIndex is written only on a match, so callers go by the returned pointer and not by the
    // index.
    return nullptr;
}

Shader* BuiltinMotionShader()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    const BuiltinShaderSettings& slot = settings->GetBuiltinShaderSettings(kBuiltinShaderMotionVectors);
    Object* object = slot.m_Shader != 0 ? InstanceIDToObject(slot.m_Shader) : nullptr;
    // The ID may name an object of another type, so the type is checked before the cast.
    return object != nullptr && object->Is<Shader>() ? static_cast<Shader*>(object) : nullptr;
}

Material* BuiltinMotionMaterial()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    // Updates s_BuiltinMaterial, which the lookup below then reads; an ID still at 0 yields null.
    GetOrCreateBuiltinShaderMaterial(settings->GetBuiltinShaderSettings(kBuiltinShaderMotionVectors), s_BuiltinMaterial,
                                     kRequiredMotionPasses);
    Object* object = s_BuiltinMaterial != 0 ? InstanceIDToObject(s_BuiltinMaterial) : nullptr;
    return object != nullptr && object->Is<Material>() ? static_cast<Material*>(object) : nullptr;
}

bool DynamicBatchingSetting()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr && build->enableDynamicBatching;
}

RenderTexture* AsRenderTexture(Object* object)
{
    return object != nullptr && object->Is<RenderTexture>() ? static_cast<RenderTexture*>(object) : nullptr;
}

void SetTargets(GfxDevice& device, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    RenderTargetsDesc setup;
    setup.color[0] = color;
    setup.depth = depth;
    setup.colorCount = 1;
    device.SetRenderTargets(setup);
}

// The whole view's motion: a viewport quad at the near plane over full-screen orthographic matrices.
void DrawCameraMotion(GfxDevice& device, const Camera& camera, Material& material, const CameraMotionMatrices& block,
                      bool ownDepth, ShaderPassContext& passContext)
{
    // The quad replaces all three device matrices. They are saved here and put back at the end,
    // because the object draws that follow need the camera's view and projection.
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    SetFullScreenOrthoMatrices(device, 0.0f, camera.GetProjectionFar());
    device.SetWorldMatrix(Matrix4x4f::identity);

    const MotionPropertyNames& names = Names();
    if (block.singlePassStereo)
    {
        // Single-pass stereo hands over one matrix per eye under array names of its own; otherwise
        // one plain pair is set.
        material.SetMatrixArray(names.stereoPreviousVP, block.stereoPreviousViewProjection, 2);
        material.SetMatrixArray(names.stereoNonJitteredVP, block.stereoNonJitteredViewProjection, 2);
    }
    else
    {
        material.SetMatrix(names.previousVP, block.previousViewProjection);
        material.SetMatrix(names.nonJitteredVP, block.nonJitteredViewProjection);
    }
    Shader* shader = material.GetShader();
    const int32_t subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    // Pass 2 goes with a motion texture that has its own depth, pass 1 with a borrowed depth
    // buffer. A result of -1 means no pass was set: the quad is skipped, but the matrices are
    // still restored.
    const uint32_t channels = material.SetPass(ownDepth ? 2 : 1, passContext, subShader, 0);
    if (channels != static_cast<uint32_t>(-1))
        DrawViewportQuad(device, camera, channels, Rectf{0.0f, 0.0f, 1.0f, 1.0f}, camera.GetProjectionNear());

    device.SetWorldMatrix(savedWorld);
    device.SetViewMatrix(savedView);
    device.SetProjectionMatrix(savedProjection);
}

void RestoreCameraTarget(GfxDevice& device, const Camera& camera)
{
    RenderTexture* target = AsRenderTexture(camera.GetCurrentTargetTexture());
    // A camera with an explicit depth buffer needs colour and depth bound as a pair, since
    // activating its texture alone would not name that depth buffer. Without a created texture the
    // colour falls back to the back buffer.
    if (camera.GetUsesExplicitTargetBuffers() && camera.GetTargetDepthBuffer() != nullptr)
    {
        RenderTexture* created = RenderTexture::GetCreated(target);
        RenderSurfaceBase* color = created != nullptr ? created->GetColorSurface() : device.GetBackBufferColorSurface();
        SetTargets(device, color, camera.GetTargetDepthBuffer());
        return;
    }
    RenderTexture::SetActive(target);
}
} // namespace

MotionVectorRenderLoop::MotionVectorRenderLoop(CameraLoopContext& loopContext, const DrawList& opaqueList,
                                               SharedMaterialData* builtinMaterial)
    : ThreadSharedObject(kMemTempJobAlloc), context(loopContext), entries(opaqueList), items(kMemTempJobAlloc),
      material(builtinMaterial)
{
    // The loop takes references of its own on the context and the material data, and the
    // destructor gives both back. The caller can therefore release its material reference as soon
    // as the loop is constructed.
    context.AddRef();
    if (material != nullptr)
        material->AddRef();
}

MotionVectorRenderLoop::~MotionVectorRenderLoop()
{
    if (material != nullptr)
        material->Release();
    context.Release();
}

bool CameraWantsMotionVectors(int32_t depthTextureMode)
{
    const int32_t both = kDepthTextureModeDepth | kDepthTextureModeMotionVectors;
    // Both bits have to be present: a mode of 4 (motion vectors alone) fails, while 5 and 7 pass.
    return (depthTextureMode & both) == both;
}

bool MotionVectorsSupported()
{
    Shader* shader = BuiltinMotionShader();
    if (shader == nullptr || !shader->IsSupported())
        return false;
    return GetGraphicsCaps().IsFormatSupported(static_cast<GraphicsFormat>(kGraphicsFormatMotionVectors),
                                               GraphicsCaps::kFormatUsageRender, false);
}

bool RenderNodeMoved(const RenderNode& node, int32_t currentFrame)
{
    // Nodes with last-position data can deform while their matrix stands still, so they count as
    // moved without a comparison.
    if ((node.rendererFlags & kHasLastPositionData) != 0)
        return true;
    // A transform not stamped with the current frame counts as still, and its previous matrix is
    // not consulted.
    if (static_cast<int32_t>(node.transformFrame) != currentFrame)
        return false;
    for (int32_t i = 0; i < 16; ++i)
    {
        // The tolerance applies to each element separately: a shift of 0.001 along one axis counts
        // as motion, one of 0.000005 does not.
        if (std::fabs(node.worldMatrix[i] - node.prevWorldMatrix[i]) > 1e-5f)
            return true;
    }
    return false;
}

void BuildMotionVectorItems(const CameraLoopContext& context, const DrawList& opaqueList,
                            const MotionVectorDefaults& defaults, const CameraMotionMatrices& matrices,
                            dynamic_array<MotionVectorItem>& items)
{
    for (size_t i = 0; i < opaqueList.size(); ++i)
    {
        const DrawListEntry& entry = opaqueList[i];
        const RenderNode& node = context.nodeQueue->GetNode(entry.nodeIndex);
        const uint32_t mode = MotionModeOf(node);
        // The camera quad already covers these nodes.
        if (mode == kMotionVectorsCameraOnly)
            continue;
        int32_t passIndex = 0;
        ShaderFormPass* ownPass = FindMotionVectorPass(entry.shader, passIndex);
        // A still object gets the right vectors from the quad, so it needs no draw.
        // Force-no-motion nodes stay in the list even when still, because their draw has to
        // replace what the quad wrote.
        if (!RenderNodeMoved(node, context.rendererUpdateCounter) && ownPass == nullptr &&
            mode != kMotionVectorsForceNoMotion)
            continue;
        // A slot beyond the node's material count yields null, which sends the item to the
        // built-in material below.
        const SharedMaterialData* ownMaterial = entry.GetMaterialSlot() < static_cast<uint32_t>(node.materialCount)
                                                    ? node.materials[entry.GetMaterialSlot()].shared
                                                    : nullptr;
        MotionVectorItem item;
        // The pass and the material must both be the entry's own. With either one missing, all
        // four fields come from the defaults, so a pass is never paired with another shader's
        // material.
        if (ownPass != nullptr && ownMaterial != nullptr)
        {
            item.material = ownMaterial;
            item.shader = entry.shader;
            item.pass = ownPass;
            item.passIndex = passIndex;
        }
        else
        {
            item.material = defaults.material;
            item.shader = defaults.shader;
            item.pass = defaults.pass;
            item.passIndex = defaults.passIndex;
        }
        // This index points into the list passed in, so the loop that draws the items must hold
        // the same entries in the same order.
        item.entryIndex = static_cast<uint32_t>(i);
        item.matrices = matrices;
        item.previousWorldMatrix = node.prevWorldMatrix;
        items.push_back(item);
    }
}

// Compares key by key, and the first difference decides. Directions vary: sorting value, render
// queue and the top byte of the distance key ascend, while instancing key, full distance key and
// canvas order descend.
bool MotionVectorItemLess(const DrawList& entries, const RenderNodeQueue& queue, const MotionVectorItem& a,
                          const MotionVectorItem& b)
{
    const DrawListEntry& ea = entries[a.entryIndex];
    const DrawListEntry& eb = entries[b.entryIndex];
    // Compared as unsigned, so a value with the top bit set sorts after those without it.
    if (ea.sortingValue != eb.sortingValue)
        return static_cast<uint32_t>(ea.sortingValue) < static_cast<uint32_t>(eb.sortingValue);
    if (ea.renderQueue != eb.renderQueue)
        return ea.renderQueue < eb.renderQueue;
    const uint8_t ta = DistanceKeyTopByte(ea.distanceKey), tb = DistanceKeyTopByte(eb.distanceKey);
    if (ta != tb)
        return ta < tb;
    if (ea.instancingKey != eb.instancingKey)
        return ea.instancingKey > eb.instancingKey;
    // Reached only when the top bytes match, so the descending order applies within one top-byte
    // group.
    if (ea.distanceKey != eb.distanceKey)
        return ea.distanceKey > eb.distanceKey;
    const uint16_t ca = queue.GetNode(ea.nodeIndex).canvasBatchOrder;
    const uint16_t cb = queue.GetNode(eb.nodeIndex).canvasBatchOrder;
    if (ca != cb)
        return ca > cb;
    // std::sort does not keep the order of equal elements; falling back to the list position makes
    // the result the same on every run.
    return a.entryIndex < b.entryIndex;
}

void SortMotionVectorItems(MotionVectorRenderLoop& loop)
{
    const DrawList& entries = loop.entries;
    const RenderNodeQueue& queue = *loop.context.nodeQueue;
    // Only the items move. The entries stay in place, which keeps each entryIndex valid.
    std::sort(loop.items.begin(), loop.items.end(),
              [&](const MotionVectorItem& a, const MotionVectorItem& b)
              { return MotionVectorItemLess(entries, queue, a, b); });
}

void MotionVectorJob(MotionVectorRenderLoop& loop, ShaderPassContext& passContext, size_t first, size_t end)
{
    GfxDevice& device = GetGfxDevice();
    const RenderNodeQueue& queue = *loop.context.nodeQueue;
    DrawBatcher batcher(device, queue, false, false, true);
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    const MotionPropertyNames& names = Names();
    // The bias is a single value for the whole job, nonzero only when the build settings exist and
    // enable dynamic batching.
    const float depthBias = DynamicBatchingSetting() ? -0.001f : 0.0f;
    // Bounded by the item count as well, so an end beyond the list is harmless.
    for (size_t i = first; i < end && i < loop.items.size(); ++i)
    {
        const MotionVectorItem& item = loop.items[i];
        if (item.material == nullptr || item.pass == nullptr)
            continue;
        const DrawListEntry& entry = loop.entries[item.entryIndex];
        const RenderNode& node = queue.GetNode(entry.nodeIndex);
        // The values below are set per node in the batcher's shared sheet and builtins. Flushing
        // first sends out earlier draws with the values they were collected under.
        batcher.Flush();
        SetLODFadeAndKeyword(builtins, passContext, node.lodFade);
        SetWorldTransformSign(builtins, (node.transformType & kOddNegativeScaleBit) != 0);
        DynamicPropertySheet& sheet = batcher.GetSheet();
        // Tells the shader whether last-frame positions exist; it is written for every item
        // because the sheet would otherwise keep the previous node's answer.
        sheet.SetFloat(names.hasLastPositionData, 0, (node.rendererFlags & kHasLastPositionData) != 0 ? 1.0f : 0.0f);
        sheet.SetFloat(names.forceNoMotion, 0, MotionModeOf(node) == kMotionVectorsForceNoMotion ? 1.0f : 0.0f);
        sheet.SetFloat(names.depthBias, 0, depthBias);
        // Follows the same choice of names as the camera quad, so both layers read their
        // view-projections alike.
        if (item.matrices.singlePassStereo)
        {
            sheet.SetArrayProperty(names.stereoNonJitteredVP, kSheetMatrix,
                                   item.matrices.stereoNonJitteredViewProjection, 2);
            sheet.SetArrayProperty(names.stereoPreviousVP, kSheetMatrix, item.matrices.stereoPreviousViewProjection, 2);
        }
        else
        {
            sheet.SetMatrix(names.nonJitteredVP, item.matrices.nonJitteredViewProjection, 0);
            sheet.SetMatrix(names.previousVP, item.matrices.previousViewProjection, 0);
        }
        // The previous world matrix was copied into the item when the list was built.
        sheet.SetMatrix(names.previousM, item.previousWorldMatrix, 0);
        batcher.DrawNodeWithPass(passContext, *item.material, item.shader, *item.pass, item.passIndex,
                                 entry.subMeshIndex, entry.nodeIndex, nullptr);
    }
    // Ends the batcher after the last item, as nothing in the loop flushes behind that draw.
    batcher.End();
}

void MotionVectorRenderLoop::RunJobs(MotionVectorRenderLoop& loop, ShaderPassContext& passContext)
{
    const size_t count = loop.items.size();
    if (count == 0)
        return;
    // With no workers reported this still gives one job, which also keeps the division below
    // valid.
    const size_t jobs = static_cast<size_t>(std::max<int32_t>(1, GetJobQueueWorkerCount()));
    // The + 1 keeps the number of jobs within the worker count. For 1000 items and 4 workers, 1000
    // / 4 + 1 = 251, giving jobs of 251, 251, 251 and 247; with 16 workers the quotient gives 63,
    // so the minimum of 128 applies and 8 jobs result.
    const size_t perJob = std::max(count / jobs + 1, kMinItemsPerJob);
    // The device runs a loop's jobs in order on this thread; each holds the context while it draws.
    for (size_t first = 0; first < count; first += perJob)
    {
        loop.context.AddRef();
        // Each job works on its own copy of the pass context, made from the caller's.
        ShaderPassContext jobContext(passContext);
        MotionVectorJob(loop, jobContext, first, std::min(count, first + perJob));
        loop.context.Release();
    }
}

Matrix4x4f ComputeNonJitteredViewProjection(const Camera& camera, int32_t eye)
{
    // Cameras render mono, so the eyes read the camera's own matrices.
    (void)eye;
    Matrix4x4f projection = camera.GetNonJitteredProjectionMatrix();
    // The conversion to the device's projection has to come before the multiplication, which
    // leaves the combined matrix in the same variable.
    GetGfxDevice().CalculateDeviceProjectionMatrix(
        projection, GetGraphicsCaps().usesOpenGLDepthRange ? GfxDevice::kProjectionOpenGLDepthRange : 0);
    MultiplyMatrices4x4(projection, camera.GetWorldToCameraMatrix());
    return projection;
}

void ComputeCameraMotionMatrices(const Camera& camera, CameraMotionMatrices& outBlock)
{
    outBlock.singlePassStereo = camera.IsStereoEnabled() && camera.GetSinglePassStereoMode() != 0;
    // Reads the view-projection stored by the last completed render, so this must run before
    // StoreCameraMotionMatrices replaces it.
    outBlock.previousViewProjection = camera.GetPreviousViewProjection();
    outBlock.nonJitteredViewProjection = ComputeNonJitteredViewProjection(camera, Camera::kEyeMono);
    for (int32_t eye = 0; eye < 2; ++eye)
    {
        // Both eye slots are filled in mono too, so items that copy the block never carry unset
        // matrices.
        outBlock.stereoPreviousViewProjection[eye] = outBlock.previousViewProjection;
        outBlock.stereoNonJitteredViewProjection[eye] = outBlock.singlePassStereo
                                                            ? ComputeNonJitteredViewProjection(camera, eye)
                                                            : outBlock.nonJitteredViewProjection;
    }
}

void StoreCameraMotionMatrices(Camera& camera, const CameraMotionMatrices& block)
{
    // The new matrix has to be set first, because the update below turns the current one into the
    // previous one.
    camera.SetNonJitteredViewProjection(block.nonJitteredViewProjection);
    camera.UpdatePreviousViewProjection();
}

void DoMotionVectorRenderLoop(CameraLoopContext& context)
{
    // The cheap tests come first. The early returns in this function all leave the camera's stored
    // previous view-projection as it was.
    if (context.camera == nullptr || context.nodeQueue == nullptr ||
        !CameraWantsMotionVectors(context.camera->GetDepthTextureMode()) || !MotionVectorsSupported())
        return;
    Camera& camera = *context.camera;
    Material* material = BuiltinMotionMaterial();
    if (material == nullptr)
        return;
    Shader* shader = material->GetShader();
    int32_t defaultPassIndex = 0;
    ShaderFormPass* defaultPass = FindMotionVectorPass(shader, defaultPassIndex);
    if (defaultPass == nullptr)
        return;
    // This reference is released on each path below: at once if the motion texture is not
    // available, otherwise after the loop has taken its own.
    SharedMaterialData* shared = material->GetSharedMaterialData();
    if (shared == nullptr)
        return;

    RenderTexture* cameraTarget = AsRenderTexture(camera.GetTargetTexture());
    // A camera without a render texture, or with a multisampled one, gets a motion texture with
    // its own depth. With antiAliasing of 1 the camera's depth is borrowed instead, while 2 or
    // more is not.
    const bool ownDepth = cameraTarget == nullptr || cameraTarget->GetDesc().antiAliasing >= 2;
    RenderTexture* motion = GetNamedBuiltinTemporary(kTemporaryMotionVectors, ownDepth ? 2 : 0, kMotionColorFormat, 0,
                                                     0, 1, "Motion Vectors");
    if (motion == nullptr || RenderTexture::GetCreated(motion) == nullptr)
    {
        shared->Release();
        return;
    }
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(motion);
    RenderSurfaceBase* depth = nullptr;
    // An explicit depth buffer wins even when the motion texture has its own depth. With neither
    // an explicit nor a borrowed one, depth stays null and the binding made by SetActive remains.
    if (camera.GetUsesExplicitTargetBuffers() && camera.GetTargetDepthBuffer() != nullptr)
        depth = camera.GetTargetDepthBuffer();
    else if (!ownDepth)
    {
        RenderTexture* created = RenderTexture::GetCreated(AsRenderTexture(camera.GetCurrentTargetTexture()));
        depth = created != nullptr ? created->GetDepthSurface() : device.GetBackBufferDepthSurface();
    }
    if (depth != nullptr)
        SetTargets(device, motion->GetColorSurface(), depth);

    CameraMotionMatrices block;
    ComputeCameraMotionMatrices(camera, block);
    ShaderPassContext& passContext = GetDefaultPassContext();
    // The quad goes first because it covers the whole view; the object draws then overwrite their
    // own pixels.
    DrawCameraMotion(device, camera, *material, block, ownDepth, passContext);

    MotionVectorRenderLoop* loop =
        VZ_NEW(MotionVectorRenderLoop, kMemTempJobAlloc)(context, context.opaqueList, shared);
    shared->Release();
    // Uses the loop's material pointer, which its own reference keeps alive until the loop is
    // released after drawing.
    const MotionVectorDefaults defaults = {loop->material, shader, defaultPass, defaultPassIndex};
    // Built from the loop's copy of the list, so that the entry indices match what the sort and
    // the jobs read.
    BuildMotionVectorItems(context, loop->entries, defaults, block, loop->items);
    SortMotionVectorItems(*loop);
    MotionVectorRenderLoop::RunJobs(*loop, passContext);
    loop->Release();

    // The camera's target is bound again before the motion texture is published for reading.
    RestoreCameraTarget(device, camera);
    SetGlobalRenderTexture(passContext, "_CameraMotionVectorsTexture", motion);
    // Comes last: the block now becomes the starting point for the camera's next motion vectors.
    StoreCameraMotionMatrices(camera, block);
}
