/*
 * Draws a node queue, or a draw list made from it, with a replacement shader. Each material slot
 * for which the tag finds a subshader becomes an item; the items are sorted and drawn with all
 * passes of that subshader. Both entry points create a temporary pass object, fill it, run it
 * directly on the calling thread and release it. Items name their nodes by index, so the queue
 * must not change between the filling and the run.
 */
#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
const uint32_t kOddNegativeScaleBit = 1u << 2;

void AddItem(ReplacementPass& pass, uint32_t nodeIndex, uint32_t slot, float depth)
{
    const RenderNode& node = pass.queue.GetNode(nodeIndex);
    // The slot may come from a draw list entry, so it is checked before it indexes the node's
    // materials.
    if (slot >= static_cast<uint32_t>(node.materialCount))
        return;
    const SharedMaterialData* material = node.materials[slot].shared;
    if (material == nullptr)
        return;
    // The slot's own shader and tag map serve only to choose the subshader; the item is drawn with
    // the replacement shader. Without a match the slot is left out.
    const ReplacementShader replacement = {pass.replacementShader, pass.tag};
    const int32_t subShader = GetReplacementSubShaderIndex(material->m_ShaderObject, replacement, material->m_TagMap);
    if (subShader < 0)
        return;
    ReplacementPassItem item;
    item.sortKey = MakeDepthSortKey(static_cast<uint32_t>(subShader), node, depth, material->m_OwnerInstanceID);
    item.nodeIndex = nodeIndex;
    item.subShaderIndex = static_cast<uint32_t>(subShader);
    item.shader = pass.replacementShader;
    item.materialSlot = slot;
    item.lodFade = node.lodFade;
    item.sortingKey = node.sortingKey;
    item.sortingGroup = node.sortingGroup;
    item.canvasBatchOrder = node.canvasBatchOrder;
    pass.items.push_back(item);
}

void SortItems(ReplacementPass& pass)
{
    // The sorting key comes first and is compared as unsigned, so -1 counts as 4294967295 and goes
    // last. The depth sort key decides next, and among equals the higher canvas batch order is
    // drawn first. Items equal in all three may come out in any order.
    std::sort(pass.items.begin(), pass.items.end(),
              [](const ReplacementPassItem& a, const ReplacementPassItem& b)
              {
                  if (a.sortingKey != b.sortingKey)
                      return static_cast<uint32_t>(a.sortingKey) < static_cast<uint32_t>(b.sortingKey);
                  if (a.sortKey != b.sortKey)
                      return a.sortKey < b.sortKey;
                  return a.canvasBatchOrder > b.canvasBatchOrder;
              });
}

bool DynamicBatchingSetting()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    // Without build settings batching is off.
    return build != nullptr && build->enableDynamicBatching;
}

void RunAndRelease(ReplacementPass* pass, ShaderPassContext& passContext)
{
    if (!pass->items.empty())
    {
        // The run switches keywords as it goes, so it gets a context of its own built from the
        // caller's.
        ShaderPassContext jobContext(passContext);
        RunReplacementPassJob(*pass, jobContext);
    }
    // This gives up the creator's reference, also when there was nothing to draw; the caller must
    // not touch the pass afterwards.
    pass->Release();
}
} // namespace

ReplacementPass::ReplacementPass(const RenderNodeQueue& nodeQueue, const Matrix4x4f& matrix, Shader* shader,
                                 int32_t tagID, bool batching)
    : ThreadSharedObject(kMemTempJobAlloc), queue(nodeQueue), items(kMemTempJobAlloc), worldToCamera(matrix),
      replacementShader(shader), tag(tagID), dynamicBatching(batching)
{
}

void BuildReplacementPassItemsForNodes(ReplacementPass& pass)
{
    const uint32_t count = std::min(pass.queue.rendererNodeCount, pass.queue.GetNodeCount());
    for (uint32_t i = 0; i < count; ++i)
    {
        const RenderNode& node = pass.queue.GetNode(i);
        // One depth serves all slots of the node.
        const float depth = ViewDepthOfNode(pass.worldToCamera, node);
        for (int32_t slot = 0; slot < node.materialCount; ++slot)
            AddItem(pass, i, static_cast<uint32_t>(slot), depth);
    }
    SortItems(pass);
}

void BuildReplacementPassItemsForList(ReplacementPass& pass, const DrawList& list)
{
    // The list only names nodes and slots; AddItem looks the subshader up again. The distance key
    // stands in for the view depth, so a bias or sorting group worked into it counts here too.
    for (const DrawListEntry& entry : list)
        AddItem(pass, entry.nodeIndex, entry.GetMaterialSlot(), entry.distanceKey);
    SortItems(pass);
}

void RunReplacementPassJob(ReplacementPass& pass, ShaderPassContext& passContext)
{
    GfxDevice& device = GetGfxDevice();
    DrawBatcher batcher(device, pass.queue, pass.dynamicBatching, true, false);
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    device.SetViewMatrix(pass.worldToCamera);
    const ShaderFormShader* form = pass.replacementShader->GetShaderFormShader();
    for (const ReplacementPassItem& item : pass.items)
    {
        // Without a form no item can be drawn, and the index is checked before it reaches into the
        // subshader array.
        if (form == nullptr || item.subShaderIndex >= form->m_SubShaders.size())
            continue;
        const RenderNode& node = pass.queue.GetNode(item.nodeIndex);
        // No null check is needed, because AddItem admits only slots with shared data.
        const SharedMaterialData& material = *node.materials[item.materialSlot].shared;
        // Draws still held by the batcher go out first, as the fade and the sign below are written
        // into the built-in values it shares.
        batcher.Flush();
        SetLODFadeAndKeyword(builtins, passContext, item.lodFade);
        SetWorldTransformSign(builtins, (node.transformType & kOddNegativeScaleBit) != 0);
        const uint32_t subMesh = SubMeshOfSlot(node, item.materialSlot);
        const ShaderFormSubShader& subShader = *form->m_SubShaders[item.subShaderIndex];
        for (size_t p = 0; p < subShader.m_Passes.size(); ++p)
            batcher.DrawNodeWithPass(passContext, material, item.shader, *subShader.m_Passes[p], static_cast<int>(p),
                                     subMesh, item.nodeIndex, nullptr);
    }
    // The batcher is finished before the instancing keywords go off, so they do not stay on for
    // the next user of this context.
    batcher.End();
    passContext.keywords.Disable(kKeywordInstancingOn);
    passContext.keywords.Disable(kKeywordProceduralInstancingOn);
}

void RenderReplacementPassForNodes(const RenderNodeQueue& queue, const Matrix4x4f& worldToCamera, int32_t tag,
                                   Shader* replacementShader, ShaderPassContext& passContext)
{
    // The run uses the shader without checking it, so a null one has to stop here, before a pass
    // is allocated.
    if (replacementShader == nullptr || queue.GetNodeCount() == 0)
        return;
    ReplacementPass* pass = VZ_NEW(ReplacementPass, kMemTempJobAlloc)(queue, worldToCamera, replacementShader, tag,
                                                                      DynamicBatchingSetting());
    BuildReplacementPassItemsForNodes(*pass);
    RunAndRelease(pass, passContext);
}

// Shader and tag come in the opposite order to RenderReplacementPassForNodes.
void RenderReplacementPassForList(const DrawList& list, const RenderNodeQueue& queue, const Matrix4x4f& worldToCamera,
                                  Shader* replacementShader, int32_t tag, ShaderPassContext& passContext)
{
    if (replacementShader == nullptr || list.empty())
        return;
    ReplacementPass* pass = VZ_NEW(ReplacementPass, kMemTempJobAlloc)(queue, worldToCamera, replacementShader, tag,
                                                                      DynamicBatchingSetting());
    // Only slots present in the list are considered, so the caller's split into opaque and
    // transparent entries carries over.
    BuildReplacementPassItemsForList(*pass, list);
    RunAndRelease(pass, passContext);
}
