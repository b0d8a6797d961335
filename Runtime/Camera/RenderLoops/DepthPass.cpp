/*
 * Draws the shadow-caster passes of opaque objects into whatever depth target is bound. Items are
 * collected from a draw list or from the queue's renderer nodes, sorted by a packed 64-bit key and
 * then walked in that order, so that neighbours with equal state can share one batcher run. The
 * pass object keeps the queue by reference, so the queue must outlive it. Both entry points create
 * a pass, fill it, run it and release it before they return.
 */
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
const uint32_t kCastShadowsOnly = 3;
const uint32_t kOddNegativeScaleBit = 1u << 2;

// A material queue of zero or more wins. A negative one defers to the shader's queue, and 2000
// stands in when there is no shader or no form to ask.
int32_t OwnQueue(const RenderNodeMaterial& material)
{
    if (material.customRenderQueue >= 0)
        return material.customRenderQueue;
    const Shader* shader = material.shared->m_ShaderObject;
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    return form != nullptr ? form->m_RenderQueue : 2000;
}

// Appends at most one item. Each early return means that the slot writes no depth, so nothing
// later has to test for a missing material, shader or caster pass.
void AddItem(DepthPass& pass, uint32_t nodeIndex, uint32_t slot, float depth, const ReplacementShader& replacement)
{
    const RenderNode& node = pass.queue.GetNode(nodeIndex);
    if (slot >= static_cast<uint32_t>(node.materialCount))
        return;
    const RenderNodeMaterial& material = node.materials[slot];
    if (material.shared == nullptr)
        return;
    if (OwnQueue(material) > kLastOpaqueRenderQueue)
        return;
    Shader* ownShader = material.shared->m_ShaderObject;
    const int32_t subShader = GetReplacementSubShaderIndex(ownShader, replacement, material.shared->m_TagMap);
    if (subShader < 0)
        return;
    // With a replacement set, the subshader index found above is applied to the replacement
    // shader, not to the material's own.
    Shader* shader = replacement.shader != nullptr ? replacement.shader : ownShader;
    if (shader == nullptr)
        return;
    int32_t passIndex = 0;
    // This only tests that a caster pass exists. RunDepthPassJob looks the pass up again from the
    // shader and subshader kept in the item.
    if (shader->GetShadowCasterPassForSubShader(subShader, passIndex) == nullptr)
        return;
    DepthPassItem item;
    item.sortKey = MakeDepthSortKey(static_cast<uint32_t>(subShader), node, depth, material.shared->m_OwnerInstanceID);
    item.nodeIndex = nodeIndex;
    item.subShaderIndex = static_cast<uint32_t>(subShader);
    item.shader = shader;
    item.materialSlot = slot;
    pass.items.push_back(item);
}

void SortItems(DepthPass& pass)
{
    // The slot breaks ties between equal keys. std::sort is not stable, so items equal in both may
    // end up in any order.
    std::sort(pass.items.begin(), pass.items.end(), [](const DepthPassItem& a, const DepthPassItem& b) {
        if (a.sortKey != b.sortKey)
            return a.sortKey < b.sortKey;
        return a.materialSlot < b.materialSlot;
    });
}

bool DynamicBatchingSetting()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr && build->enableDynamicBatching;
}

// Gives up the caller's reference even when there was nothing to draw, so the pass must not be
// touched afterwards.
void RunAndRelease(DepthPass* pass, ShaderPassContext& passContext)
{
    if (!pass->items.empty())
    {
        // A copy of the pass context per job, as the jobs own theirs.
        ShaderPassContext jobContext(passContext);
        RunDepthPassJob(*pass, jobContext);
    }
    pass->Release();
}
} // namespace

DepthPass::DepthPass(const RenderNodeQueue& nodeQueue, const Matrix4x4f& matrix, bool batching)
    : ThreadSharedObject(kMemTempJobAlloc), queue(nodeQueue), items(kMemTempJobAlloc), worldToCamera(matrix),
      shadowProjection(0), dynamicBatching(batching), instancingRequested(true)
{
    // Without quality settings the value stays 0, which leaves the split-spheres keyword off in
    // RunDepthPassJob.
    if (const QualitySettings* quality = GetQualitySettingsPtr())
        shadowProjection = quality->GetCurrent().shadowProjection;
}

uint64_t MakeDepthSortKey(uint32_t subShader, const RenderNode& node, float depth, int32_t materialInstanceID)
{
    // The top 10 bits of a float are its sign, its exponent and one mantissa bit, so depth sorts
    // coarsely: 2.0 up to just under 3.0 gives 0x100, and 3.0 up to just under 4.0 gives 0x101.
    // Negative depths carry the sign bit and sort by magnitude, -2.0 (0x300) before -4.0 (0x302).
    uint32_t depthBits;
    std::memcpy(&depthBits, &depth, sizeof(depthBits));
    // Nodes outside a static batch take the highest value of the field, so they come after batches
    // with smaller keys.
    const uint64_t staticBatch = node.staticBatchSubMeshCount != 0 ? (node.batchKey & 0x3FFF) : 0x3FFF;
    // The masks can make different objects collide: material ids 10 and 11 both give 5. That costs
    // only grouping, because the draw loop compares the real material, shader and pass before it
    // joins two items.
    return (static_cast<uint64_t>(subShader & 0xFF) << 56) | (staticBatch << 42) |
           (static_cast<uint64_t>(depthBits >> 22) << 32) |
           (static_cast<uint64_t>((static_cast<uint32_t>(materialInstanceID) >> 1) & 0xFF) << 24) |
           (static_cast<uint64_t>(node.staticBatchFirstSubMesh & 0xFF) << 16) |
           static_cast<uint64_t>(node.batchKey & 0xFFFF);
}

float ViewDepthOfNode(const Matrix4x4f& m, const RenderNode& node)
{
    const Vector3f& c = node.worldAABB.center;
    return m.Get(2, 0) * c.x + m.Get(2, 1) * c.y + m.Get(2, 2) * c.z + m.Get(2, 3);
}

// With first submesh 10 and count 3, slot 1 gives 11 and slot 5 is held at 12. With count 0 there
// is no limit, so slot 5 gives 15.
uint32_t SubMeshOfSlot(const RenderNode& node, uint32_t slot)
{
    const uint32_t count = node.staticBatchSubMeshCount;
    const uint32_t offset = count == 0 || slot < count ? slot : count - 1;
    return node.staticBatchFirstSubMesh + offset;
}

void BuildDepthPassItemsForList(DepthPass& pass, const DrawList& list, const ReplacementShader& replacement)
{
    // The entry's own distanceKey serves as depth here, while the node variant computes a view
    // depth.
    for (const DrawListEntry& entry : list)
        AddItem(pass, entry.nodeIndex, entry.GetMaterialSlot(), entry.distanceKey, replacement);
    SortItems(pass);
}

void BuildDepthPassItemsForNodes(DepthPass& pass, const ReplacementShader& replacement)
{
    const Matrix4x4f& m = pass.worldToCamera;
    // The smaller count keeps the index inside the queue and stops the walk at the end of the
    // renderer nodes.
    const uint32_t count = std::min(pass.queue.rendererNodeCount, pass.queue.GetNodeCount());
    for (uint32_t i = 0; i < count; ++i)
    {
        const RenderNode& node = pass.queue.GetNode(i);
        // Shadows-only objects are not seen by the camera, so their depth must not appear. Nodes
        // with another casting mode stay in, whatever that mode says about shadows.
        if (((node.rendererFlags >> RenderNode::kShadowCastingShift) & 3) == kCastShadowsOnly)
            continue;
        const float depth = ViewDepthOfNode(m, node);
        for (int32_t slot = 0; slot < node.materialCount; ++slot)
            AddItem(pass, i, static_cast<uint32_t>(slot), depth, replacement);
    }
    SortItems(pass);
}

// Expects sorted items and a bound depth target. The shadow keywords set here stay set in
// passContext, which is why RunAndRelease hands over a copy.
void RunDepthPassJob(DepthPass& pass, ShaderPassContext& passContext)
{
    GfxDevice& device = GetGfxDevice();
    DrawBatcher batcher(device, pass.queue, pass.dynamicBatching, pass.instancingRequested, false);
    LODFadeState lodFade;
    lodFade.ResetLODFade(batcher);
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    device.SetViewMatrix(pass.worldToCamera);
    // The result is the camera's depth, where a shadow bias would displace surfaces.
    builtins.vectors[kShaderVecLightShadowBias] = Vector4f(0, 0, 0, 0);
    builtins.dirty = true;
    // Drawn as a hard-shadowed directional light's caster pass.
    passContext.keywords.Enable(kKeywordShadowsDepth);
    passContext.keywords.Disable(kKeywordShadowsScreen);
    passContext.keywords.Disable(kKeywordShadowsCube);
    passContext.keywords.Disable(kKeywordShadowsSoft);
    if (pass.shadowProjection == 1)
        passContext.keywords.Enable(kKeywordShadowsSplitSpheres);
    else
        passContext.keywords.Disable(kKeywordShadowsSplitSpheres);

    // AddItem lets no null material or shader through, so the first item cannot match these values
    // and a pass is applied before anything is added.
    const SharedMaterialData* lastMaterial = nullptr;
    Shader* lastShader = nullptr;
    ShaderFormPass* lastPass = nullptr;
    uint32_t lastSubShader = 0xFFFFFFFF;
    for (const DepthPassItem& item : pass.items)
    {
        const RenderNode& node = pass.queue.GetNode(item.nodeIndex);
        const SharedMaterialData* material = node.materials[item.materialSlot].shared;
        int32_t passIndex = 0;
        ShaderFormPass* casterPass = item.shader->GetShadowCasterPassForSubShader(item.subShaderIndex, passIndex);
        const bool mirrored = (node.transformType & kOddNegativeScaleBit) != 0;
        // Packs what needs its own state into one number: subshader 2, mirrored and fading, gives
        // 0x18002. A change in mirroring or in whether the node fades therefore ends the run.
        const uint32_t subShaderKey =
            item.subShaderIndex | (mirrored ? 1u << 15 : 0u) | (node.lodFade > 0.0f ? 1u << 16 : 0u);
        const uint32_t subMesh = SubMeshOfSlot(node, item.materialSlot);
        lodFade.SetLODFade(node.lodFade);
        const bool sameKey = material == lastMaterial && item.shader == lastShader && casterPass == lastPass &&
                             subShaderKey == lastSubShader;
        if (!sameKey || batcher.CanContinueRun(node, subMesh) != DrawBatcher::kContinue)
        {
            // The queued draws belong to the old pass and keywords, so they must go out before
            // those are replaced.
            batcher.Flush();
            lastMaterial = material;
            lastShader = item.shader;
            lastPass = casterPass;
            lastSubShader = subShaderKey;
            // The fade keyword and the transform sign come before ApplyPass so that the new run
            // starts with its own state.
            SetLODCrossFadeKeyword(passContext, (subShaderKey & (1u << 16)) != 0);
            SetWorldTransformSign(builtins, mirrored);
            batcher.ApplyPass(passContext, *material, item.shader, *casterPass, passIndex, node.typeFlags, false,
                              nullptr);
        }
        batcher.Add(item.nodeIndex, subMesh);
    }
    batcher.End();
    // Cleared after the last draws are out, so the context does not carry instancing into later
    // use.
    passContext.keywords.Disable(kKeywordInstancingOn);
    passContext.keywords.Disable(kKeywordProceduralInstancingOn);
}

void RenderDepthPassForList(const DrawList& list, const RenderNodeQueue& queue, const Matrix4x4f& worldToCamera,
                            const ReplacementShader& replacement, bool deferred, ShaderPassContext& passContext)
{
    if (list.empty())
        return;
    // Deferred callers get no dynamic batching, whatever the build setting says.
    DepthPass* pass = VZ_NEW(DepthPass, kMemTempJobAlloc)(queue, worldToCamera, DynamicBatchingSetting() && !deferred);
    BuildDepthPassItemsForList(*pass, list, replacement);
    RunAndRelease(pass, passContext);
}

void RenderDepthPassForNodes(const RenderNodeQueue& queue, const Matrix4x4f& worldToCamera,
                             const ReplacementShader& replacement, bool deferred, ShaderPassContext& passContext)
{
    if (queue.GetNodeCount() == 0)
        return;
    DepthPass* pass = VZ_NEW(DepthPass, kMemTempJobAlloc)(queue, worldToCamera, DynamicBatchingSetting() && !deferred);
    BuildDepthPassItemsForNodes(*pass, replacement);
    RunAndRelease(pass, passContext);
}
