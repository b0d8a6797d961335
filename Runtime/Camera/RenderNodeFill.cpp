/*
 * Copies what the render loops need from a renderer into a RenderNode, so that drawing need not go
 * back to the component. FillRenderNodeBasicData must run first: it clears the sheet, material and
 * probe fields that the other functions then fill, and supplies the bounds and flags that the
 * lighting step reads. Sheet and material arrays come from the page cursor, and those functions
 * return false when it has no room. References and probe data are obtained through hooks, which
 * may be null.
 */
#include "Runtime/Camera/RenderNodeFill.h"
#include <cstring>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RenderNodeQueue.h"

// Assigns each field of the node, so nothing stale survives in reused memory. A field added to
// RenderNode needs a line here too.
void FillRenderNodeBasicData(const BaseRenderer& renderer, RenderNode& node, float lodFade)
{
    node.worldMatrix = renderer.worldMatrix;
    node.prevWorldMatrix = renderer.secondMatrix;
    node.worldAABB = renderer.worldBounds;
    node.localAABB = renderer.localBounds;
    node.transformType = renderer.transformType;
    node.transformFrame = renderer.transformFrame;
    node.staticBatchFirstSubMesh = renderer.staticBatchFirstSubMesh;
    node.staticBatchSubMeshCount = renderer.staticBatchSubMeshCount;
    node.sortingKey = renderer.sortingKey;
    node.sortingGroup = renderer.packedValue32;
    std::memcpy(node.lightmapScaleOffset, renderer.lightmapScaleOffset, sizeof(node.lightmapScaleOffset));
    std::memcpy(node.realtimeLightmapScaleOffset, renderer.realtimeLightmapScaleOffset,
                sizeof(node.realtimeLightmapScaleOffset));
    node.lightmapIndex = renderer.lightmapIndex;
    node.realtimeLightmapIndex = renderer.realtimeLightmapIndex;
    node.rendererFlags = renderer.typeAndFlags;
    node.renderingLayerMask = renderer.renderingLayerMask;
    node.rendererPriority = renderer.rendererPriority;
    node.nodeKind = RenderNode::kNodeKindRenderer;
    node.layer = renderer.GetLayer();
    node.materialCount = 0;
    node.batchKey = 0;
    node.lodFade = lodFade;
    node.lodMask = 0;
    node.sortDistanceBias = 0.0f;
    node.propertySheets = nullptr;
    node.propertySheetsInfo = 0;
    node.propertySheetsInfo2 = 0;
    node.lightProbeProxyVolumeIndex = 0xFFFF;
    node.canvasBatchOrder = 0;
    node.anchorProbeIndex = -1;
    node.anchorProbeImportance = -1;
    // A starting value only; FillRenderNodeLightingData replaces it when a probe hook supplies
    // other bounds.
    node.reflectionProbeBounds = renderer.worldBounds;
    std::memset(&node.lightProbeSample, 0, sizeof(node.lightProbeSample));
    node.materials = nullptr;
    node.customData = nullptr;
    node.drawNode = nullptr;
    node.drawNodeAlternative = nullptr;
    node.drawBatch = nullptr;
    node.cleanup = nullptr;
    node.typeFlags = 0;
    node.instanceID = renderer.GetInstanceID();
    node.renderer = const_cast<BaseRenderer*>(&renderer);
}

namespace
{
// Retains the sheet and derives its two words; a null sheet gives zeros and takes no reference.
void SheetWords(const ShaderPropertySheet* sheet, uint32_t& info, uint32_t& info2)
{
    info = 0;
    info2 = 0;
    const RenderNodeReferenceHooks& hooks = GetRenderNodeReferenceHooks();
    if (sheet == nullptr)
        return;
    if (hooks.retainPropertySheet != nullptr)
        hooks.retainPropertySheet(sheet);
    uint32_t hash = 0;
    if (hooks.getPropertySheetHashes != nullptr)
        hooks.getPropertySheetHashes(sheet, hash, info2);
    // Bit 0 marks the array form.
    info = hash << 1;
}
} // namespace

bool FillRenderNodeCustomProperties(const ShaderPropertySheet* const* sheets, int32_t count, PageAllocatorCursor& pages,
                                    RenderNode& node)
{
    if (count <= 1)
    {
        // The sheet array is not read for a count of 0, so it may then be null.
        node.propertySheets = count == 1 ? sheets[0] : nullptr;
        SheetWords(node.propertySheets, node.propertySheetsInfo, node.propertySheetsInfo2);
        return true;
    }
    PerMaterialCustomProperties* records = static_cast<PerMaterialCustomProperties*>(
        pages.Allocate(static_cast<uint32_t>(sizeof(PerMaterialCustomProperties) * static_cast<size_t>(count))));
    // Fails before a sheet has been retained, so there is no reference to give back.
    if (records == nullptr)
    {
        node.propertySheets = nullptr;
        node.propertySheetsInfo = 0;
        node.propertySheetsInfo2 = 0;
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        // Null entries are kept with zero words, so that a record's index still matches its
        // sheet's index.
        records[i].sheet = sheets[i];
        SheetWords(sheets[i], records[i].info, records[i].info2);
    }
    // This shares a union with propertySheets. Readers must test HasPropertySheetArray, which
    // looks at the bit set just below, before choosing a member.
    node.perMaterialPropertySheets = records;
    node.propertySheetsInfo = RenderNode::kPropertySheetArray;
    node.propertySheetsInfo2 = 0;
    return true;
}

bool FillRenderNodeMaterials(const BaseRenderer& renderer, PageAllocatorCursor& pages, RenderNode& node)
{
    const int32_t count = renderer.GetMaterialCount();
    // Cleared up front, so that a failed allocation leaves a node with no materials. The real
    // count is stored only after the records are filled.
    node.materialCount = 0;
    node.materials = nullptr;
    if (count < 1)
        return true;
    RenderNodeMaterial* materials = static_cast<RenderNodeMaterial*>(
        pages.Allocate(static_cast<uint32_t>(sizeof(RenderNodeMaterial) * static_cast<size_t>(count))));
    if (materials == nullptr)
        return false;
    const RenderNodeReferenceHooks& hooks = GetRenderNodeReferenceHooks();
    for (int32_t i = 0; i < count; ++i)
    {
        // The hook receives this field by reference and can replace the -1, so it has to be set
        // before the call.
        materials[i].customRenderQueue = -1;
        materials[i].shared =
            hooks.acquireMaterial != nullptr ? hooks.acquireMaterial(renderer, i, materials[i].customRenderQueue) : nullptr;
    }
    node.materials = materials;
    node.materialCount = count;
    return true;
}

void ResetRenderNodeProbeData(RenderNode& node)
{
    // The mask covers bits 13 to 17, both probe usage fields, and leaves the neighbours alone:
    // flags of 0x5E000 become 0x40000, with the dynamic occludee bit kept.
    node.rendererFlags &= ~(0x1Fu << 13);
    node.lightProbeProxyVolumeIndex = 0xFFFF;
    node.anchorProbeIndex = -1;
}

namespace
{
// All null until SetRenderNodeLightingHooks is called, which gives the plain answers.
RenderNodeLightingHooks s_LightingHooks = {};
}

void SetRenderNodeLightingHooks(const RenderNodeLightingHooks& hooks)
{
    s_LightingHooks = hooks;
}

const RenderNodeLightingHooks& GetRenderNodeLightingHooks()
{
    return s_LightingHooks;
}

// Needs the node's world bounds and renderer flags to be filled already. Reflection probe data is
// set in every usage mode; light probes depend on the mode.
void FillRenderNodeLightingData(int32_t anchorInstanceID, int32_t& lightProbeHint, int32_t proxyVolumeIndex,
                                const LightProbeContext* lightProbeContext, RenderNode& node)
{
    const RenderNodeLightingHooks& hooks = s_LightingHooks;
    Vector3f anchorPosition(0, 0, 0);
    // An anchor counts only if its position can be found. Otherwise the probe lookup gets ID 0 and
    // sampling uses the bounds centre.
    const bool hasAnchor = anchorInstanceID != 0 && hooks.getAnchorPosition != nullptr &&
                           hooks.getAnchorPosition(anchorInstanceID, anchorPosition);
    if (hooks.getProbeBounds != nullptr)
        hooks.getProbeBounds(hasAnchor ? anchorInstanceID : 0, node.worldAABB, node.reflectionProbeBounds,
                             node.anchorProbeIndex, node.anchorProbeImportance);
    else
    {
        node.reflectionProbeBounds = node.worldAABB;
        node.anchorProbeIndex = -1;
        node.anchorProbeImportance = -1;
    }
    // A proxy volume index of -1 becomes 0xFFFF, the same mark for no volume that the basic fill
    // writes.
    node.lightProbeProxyVolumeIndex = static_cast<uint16_t>(static_cast<int16_t>(proxyVolumeIndex));

    const uint32_t mode = (node.rendererFlags >> 15) & 7u;
    switch (mode)
    {
    case 2:
        // Proxy-volume mode without a volume blends probes instead.
        if (proxyVolumeIndex == -1)
            node.rendererFlags = (node.rendererFlags & ~(7u << 15)) | (1u << 15);
        break;
    case 1:
    case 4:
        break;
    case 3:
        if (hooks.getCustomProbeSample != nullptr)
            hooks.getCustomProbeSample(lightProbeContext, node.lightProbeSample);
        // Custom samples involve no tetrahedron search, so the hint stays as it was.
        return;
    default:
        // The remaining modes leave the light probe sample untouched, which is all zeros after the
        // basic fill.
        return;
    }
    if (hooks.interpolateLightProbes == nullptr)
        return;
    const Vector3f position = hasAnchor ? anchorPosition : node.worldAABB.center;
    // The hint is both input and output: keeping it for the next call lets the search start from
    // the tetrahedron reached here.
    lightProbeHint = hooks.interpolateLightProbes(lightProbeContext, position, lightProbeHint, node.lightProbeSample);
}
