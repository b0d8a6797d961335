/*
 * Renders a light's prepared shadow maps into one temporary texture: atlas cells for directional
 * cascades, six cube faces for a point light, a single view for a spot. Casters are split into
 * jobs per view; each job turns its casters' draw records into keyed items, sorts them so that
 * equal state lies together, and draws them in batches. The main function sets matrices, bias and
 * viewport on the device before it runs a view's jobs, because the jobs read them from there.
 * Hooks, stored once for the whole program, run light events around the map and around each view.
 */
#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/BillboardCameraParams.h"
#include "Runtime/Camera/BillboardParamsScope.h"
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ShadowMapJobHeaderScratch.h"
#include "Runtime/Camera/Shadows/ShadowMaps.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
ShadowRenderHooks s_Hooks = {};

// Ranges of up to this many items are left to insertion sort.
const int32_t kInsertionSortLimit = 31;
// Above this many items the pivot comes from nine samples instead of three.
const int32_t kNintherLimit = 65;
const uint32_t kTwoSidedShadows = 2;
const uint32_t kOddNegativeScaleBit = 1u << 2;
const size_t kStackItemBytes = 2000;

bool KeyLess(const ShadowDrawItem& a, const ShadowDrawItem& b)
{
    return a.key < b.key;
}

// Median by key using at most three comparisons. It returns one of the pointers, so Partition can
// swap the chosen item itself.
ShadowDrawItem* Median3(ShadowDrawItem* a, ShadowDrawItem* b, ShadowDrawItem* c)
{
    if (a->key < b->key)
    {
        if (b->key < c->key)
            return b;
        return a->key < c->key ? c : a;
    }
    if (a->key < c->key)
        return a;
    return b->key < c->key ? c : b;
}

// The strict comparison stops at an equal key, so items are not moved past their equals.
void InsertionSort(ShadowDrawItem* first, ShadowDrawItem* last)
{
    for (ShadowDrawItem* i = first + 1; i < last; ++i)
    {
        const ShadowDrawItem value = *i;
        ShadowDrawItem* j = i;
        while (j > first && value.key < (j - 1)->key)
        {
            *j = *(j - 1);
            --j;
        }
        *j = value;
    }
}

// The pivot is moved to first; both scans stop inside the range because the candidates around the
// median stay in it.
ShadowDrawItem* Partition(ShadowDrawItem* first, ShadowDrawItem* last)
{
    const ptrdiff_t n = last - first;
    ShadowDrawItem* mid = first + n / 2;
    ShadowDrawItem* pivot;
    if (n > kNintherLimit)
    {
        // With 80 items the step is 10: the samples are items 1, 11, 21, then 30, 40, 50, then 59,
        // 69, 79, and the pivot is the median of the three medians.
        const ptrdiff_t step = n / 8;
        ShadowDrawItem* a = Median3(first + 1, first + 1 + step, first + 1 + 2 * step);
        ShadowDrawItem* b = Median3(mid - step, mid, mid + step);
        ShadowDrawItem* c = Median3(last - 1 - 2 * step, last - 1 - step, last - 1);
        pivot = Median3(a, b, c);
    }
    else
        pivot = Median3(first + 1, mid, last - 1);
    std::swap(*first, *pivot);
    const uint64_t key = first->key;
    ShadowDrawItem* left = first + 1;
    ShadowDrawItem* right = last;
    for (;;)
    {
        // Both scans stop on keys equal to the pivot. Runs of equal keys are therefore swapped and
        // shared between the two sides, which keeps the cut near the middle when many casters have
        // the same state.
        while (left->key < key)
            ++left;
        --right;
        while (key < right->key)
            --right;
        // Items before the returned cut have keys no greater than the pivot's, items from the cut
        // on no smaller. The pivot stays at first, so the left side is never empty.
        if (!(left < right))
            return left;
        std::swap(*left, *right);
        ++left;
    }
}

// Skips the device call when the mode is already in force.
void SetForcedCullMode(GfxDevice& device, int32_t mode)
{
    if (device.GetForceCullMode() != mode)
        device.SetForceCullMode(mode);
}

void RunLightEvent(const SharedLightState& light, int32_t event, uint32_t mask, ShaderPassContext& context)
{
    if (s_Hooks.runLightEvent == nullptr)
        return;
    // Command buffers run with the stencil state applied.
    const bool saved = context.stencilEnabled;
    // The previous setting is put back after the hook, so an event does not change the stencil
    // state of the casters that follow.
    context.stencilEnabled = true;
    s_Hooks.runLightEvent(light, event, mask, context);
    context.stencilEnabled = saved;
}

// The jobs of one view. The array holds plain pointers and does not free them; RenderShadowMaps
// releases each scratch at its end.
struct SplitJobs
{
    dynamic_array<ShadowMapJobHeaderScratch*> scratches;
    SplitJobs() : scratches(kMemTempJobAlloc) {}
};

void RunSplitJobs(SplitJobs& jobs, const ShadowMapJobHeader& header)
{
    // Every device runs these jobs in order on this thread.
    for (ShadowMapJobHeaderScratch* scratch : jobs.scratches)
        RenderShadowCastersJob(*scratch, header);
}

// Whether the directional normal bias is enlarged for soft filtering. The light type, device,
// cascade use and quality settings must all agree.
bool SoftBiasApplies(const ShadowMapJobHeader& header)
{
    return header.shadowType == 2 && GetGraphicsCaps().softShadowBias && header.useCascadedShadowMaps &&
           SoftShadowsAllowed(header.qualityShadows, header.qualityShadowDistance);
}
} // namespace

// Copies the whole table, so hooks left null in the argument are switched off.
void SetShadowRenderHooks(const ShadowRenderHooks& hooks)
{
    s_Hooks = hooks;
}

const ShadowRenderHooks& GetShadowRenderHooks()
{
    return s_Hooks;
}

// Packs draw state above draw order, so one integer sort groups casters that can share state. Bits
// 40 to 61 hold the material's shadow-caster hash, bit 39 the odd negative scale, and bits 24 to
// 38 the batch key. Below them lie the submesh index (16 to 23) and a 14-bit depth, or the first
// submesh of a static batch.
uint64_t MakeShadowCasterSortKey(const RenderNode& node, const ShadowCasterDrawRecord& record,
                                 const Matrix4x4f& worldToClip)
{
    uint64_t key = 0;
    if (((node.rendererFlags >> RenderNode::kShadowCastingShift) & 3u) == kTwoSidedShadows)
        key |= kShadowKeyTwoSided;
    const uint32_t variant = record.material != nullptr ? record.material->m_ShadowCasterHash : 0u;
    key |= static_cast<uint64_t>(variant & 0x3FFFFFu) << 40;
    if ((node.transformType & kOddNegativeScaleBit) != 0)
        key |= 1ull << 39;
    key |= static_cast<uint64_t>(node.batchKey & 0x7FFFu) << 24;
    // Static batches order by their first submesh, not by depth, so neighbouring submeshes come
    // out next to each other.
    if (node.staticBatchSubMeshCount != 0)
        return key | node.staticBatchFirstSubMesh;
    key |= static_cast<uint64_t>(record.subMeshIndex & 0xFFu) << 16;
    const Vector3f& c = node.worldAABB.center;
    // Clip-space depth of the bounds' centre, from rows 2 and 3 of the column-major matrix. A w of
    // zero gives depth 0 instead of a division by zero.
    const float z = worldToClip[2] * c.x + worldToClip[6] * c.y + worldToClip[10] * c.z + worldToClip[14];
    const float w = worldToClip[3] * c.x + worldToClip[7] * c.y + worldToClip[11] * c.z + worldToClip[15];
    const float d = w != 0.0f ? z / w : 0.0f;
    // NaN and negative depths both sort first.
    const uint32_t depth = d > 0.0f ? static_cast<uint32_t>(std::min(d, 1.0f) * 16383.0f) : 0u;
    return key | depth;
}

// Appends one item per draw record of the caster and advances the shared count. There is no bounds
// check, so the caller must have room for the records of every caster it passes.
void BuildShadowCasterDrawItems(const ShadowCasterEntry& entry, const RenderNodeQueue& nodes,
                                const ShadowCasterDrawRecord* drawRecords, const Matrix4x4f& worldToClip,
                                uint32_t& itemCount, ShadowDrawItem* items)
{
    const RenderNode& node = nodes.GetNode(entry.nodeIndex);
    for (uint32_t r = entry.firstDrawRecord; r < entry.endDrawRecord; ++r)
    {
        ShadowDrawItem& item = items[itemCount++];
        item.key = MakeShadowCasterSortKey(node, drawRecords[r], worldToClip);
        item.nodeIndex = entry.nodeIndex;
        item.drawRecordIndex = r;
    }
}

// Quicksort with a limit on bad splits. The order of equal keys is not preserved.
void SortShadowCasterDrawItems(ShadowDrawItem* first, ShadowDrawItem* last, int64_t budget)
{
    while (last - first > kInsertionSortLimit && budget >= 1)
    {
        ShadowDrawItem* cut = Partition(first, last);
        // Each partition cuts the budget to about three quarters, 100 to 75 for example. Repeated
        // lopsided cuts use it up while the range is still long, and the loop then ends.
        budget = budget / 2 + budget / 4;
        const ptrdiff_t left = cut - first;
        const ptrdiff_t right = last - cut;
        // Recursion goes into the smaller side and the loop keeps the larger one, so the call
        // depth grows only with the logarithm of the item count.
        if (right <= left)
        {
            SortShadowCasterDrawItems(cut, last, right);
            last = cut;
        }
        else
        {
            SortShadowCasterDrawItems(first, cut, left);
            first = cut;
        }
    }
    // Still long means the budget ran out; heap sort then bounds the worst case at n log n.
    if (last - first > kInsertionSortLimit)
    {
        std::make_heap(first, last, KeyLess);
        std::sort_heap(first, last, KeyLess);
        return;
    }
    if (last - first >= 2)
        InsertionSort(first, last);
}

// Draws one job's casters into the view already set on the device. A null splitMasks draws them
// all; otherwise a caster is drawn only if its mask has this split's bit, such as 4 for split 2.
void RenderShadowCastersForSplit(int32_t splitIndex, const ShadowCullData& cullData, ShaderPassContext& passContext,
                                 const ShadowCasterEntry* casters, uint32_t casterCount, const uint8_t* splitMasks,
                                 const ShadowCasterDrawRecord* drawRecords, const RenderNodeQueue& queue,
                                 bool dynamicBatching)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();

    // Counts the records of all casters, including those the mask will drop, so the buffer is
    // large enough whatever the masks say. Small jobs stay on the stack.
    size_t recordCount = 0;
    for (uint32_t c = 0; c < casterCount; ++c)
        recordCount += casters[c].endDrawRecord - casters[c].firstDrawRecord;
    ShadowDrawItem stackItems[kStackItemBytes / sizeof(ShadowDrawItem)];
    dynamic_array<ShadowDrawItem> heapItems(kMemTempAlloc);
    ShadowDrawItem* items = stackItems;
    if (recordCount > sizeof(stackItems) / sizeof(stackItems[0]))
    {
        heapItems.resize_uninitialized(recordCount);
        items = heapItems.data();
    }
    uint32_t itemCount = 0;
    const uint32_t splitBit = 1u << splitIndex;
    for (uint32_t c = 0; c < casterCount; ++c)
    {
        if (splitMasks != nullptr && (splitMasks[c] & splitBit) == 0)
            continue;
        BuildShadowCasterDrawItems(casters[c], queue, drawRecords, cullData.worldToClip, itemCount, items);
    }
    SortShadowCasterDrawItems(items, items + itemCount, itemCount);
    // Nothing on the device has been changed yet, so there is nothing to restore.
    if (itemCount == 0)
        return;

    device.SetGlobalDepthBias(1.0f, 1.0f);
    DrawBatcher batcher(device, queue, dynamicBatching, true, false);
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    SetLODFadeAndKeyword(builtins, passContext, 0.0f);
    LODFadeState lodFade;
    lodFade.ResetLODFade(batcher);
    // Read before the loop because the loop overwrites this slot. The caller has to store the
    // view's bias first.
    const Vector4f biasAsRead = builtins.vectors[kShaderVecLightShadowBias];
    const Vector4f biasWithoutNormal(biasAsRead.x, biasAsRead.y, 0.0f, biasAsRead.w);

    uint64_t previousState = 0;
    bool previousNoNormalBias = false;
    bool previousLODFade = false;
    bool first = true;
    ShaderFormPass* pass = nullptr;
    int32_t passIndex = 0;
    for (uint32_t i = 0; i < itemCount; ++i)
    {
        const ShadowDrawItem& item = items[i];
        const RenderNode& node = queue.GetNode(item.nodeIndex);
        const ShadowCasterDrawRecord& record = drawRecords[item.drawRecordIndex];
        lodFade.SetLODFade(node.lodFade);
        const uint32_t type = node.GetRendererType();
        // Renderers of these three types are drawn with the normal offset, the z component of the
        // bias, set to zero.
        const bool noNormalBias = type == 5 || type == 6 || type == 7;
        const bool hasLODFade = node.lodFade > 0.0f;
        const uint64_t state = item.key & kShadowKeyStateMask;
        const bool stateChanged = first || state != previousState;
        // The run goes on only if key state, bias variant and LOD fade all match the previous item
        // and the batcher accepts the node. The first item always takes the full path below.
        if (!first && !stateChanged && noNormalBias == previousNoNormalBias && hasLODFade == previousLODFade &&
            batcher.CanContinueRun(node, record.subMeshIndex) == DrawBatcher::kContinue)
        {
            batcher.Add(item.nodeIndex, record.subMeshIndex);
            continue;
        }
        // The pending run is flushed before bias, keywords or cull mode change, so its draws keep
        // the state they were added under.
        batcher.Flush();
        if (first || noNormalBias != previousNoNormalBias)
        {
            builtins.vectors[kShaderVecLightShadowBias] = noNormalBias ? biasWithoutNormal : biasAsRead;
            builtins.dirty = true;
        }
        SetLODCrossFadeKeyword(passContext, hasLODFade);
        // Bit 39 is the odd negative scale from the sort key; mirrored geometry has its winding
        // reversed.
        SetWorldTransformSign(builtins, (item.key & (1ull << 39)) != 0);
        SetForcedCullMode(device, (item.key & kShadowKeyTwoSided) != 0 ? 0 : -1);
        // A new run that keeps both state and bias variant reuses the pass and index found
        // earlier.
        if (stateChanged || noNormalBias != previousNoNormalBias)
            pass = record.shader->GetShadowCasterPassForSubShader(record.subShaderIndex, passIndex);
        previousState = state;
        previousNoNormalBias = noNormalBias;
        previousLODFade = hasLODFade;
        first = false;
        if (pass != nullptr && record.material != nullptr)
            batcher.ApplyPass(passContext, *record.material, record.shader, *pass, passIndex, node.typeFlags, false,
                              nullptr);
        batcher.Add(item.nodeIndex, record.subMeshIndex);
    }
    // The batcher finishes before the matrices and depth bias go back, as its last run still
    // depends on them.
    batcher.End();
    passContext.keywords.Disable(kKeywordInstancingOn);
    passContext.keywords.Disable(kKeywordProceduralInstancingOn);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    device.SetGlobalDepthBias(0.0f, 0.0f);
    SetForcedCullMode(device, -1);
}

// Wireframe is switched off while casters are drawn, since lines alone would leave holes in the
// map, and is switched on again only if it was on.
void RenderShadowCastersJob(ShadowMapJobHeaderScratch& scratch, const ShadowMapJobHeader& header)
{
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    if (wireframe)
        device.SetWireframe(false);
    RenderShadowCastersForSplit(scratch.splitIndex, header.cullData, scratch.passContext, scratch.mainCasters,
                                scratch.mainCasterCount, scratch.splitMasks, header.drawRecords.data(),
                                header.casterQueue, scratch.dynamicBatching);
    if (wireframe)
        device.SetWireframe(true);
}

// Returns the finished map, or null when no texture could be obtained or created. Both failures
// leave before any scratch is allocated or device state changed. The texture is a temporary buffer
// that the receiver of the pointer has to release.
RenderTexture* RenderShadowMaps(ShadowMapJobHeader& header, ShaderPassContext& passContext, uint32_t targetFlags)
{
    GfxDevice& device = GetGfxDevice();
    const GfxDeviceRenderer renderer = device.GetRenderer();
    int32_t depthFormat = header.depthFormat;
    const int32_t rendererType = static_cast<int32_t>(renderer);
    // Depth format 2 is kept only for the listed renderer types; the others get format 1.
    if (depthFormat == 2 && !(rendererType == 2 || rendererType == 13 || rendererType == 18 || rendererType == 22 ||
                              rendererType == 23))
        depthFormat = 1;
    RenderTexture* texture =
        GetRenderBufferManager().GetTempBuffer(header.width, header.height, depthFormat, header.renderTextureFormat, 0,
                                               header.isCubeMap ? 1u : 0u, 1, 0);
    if (texture == nullptr)
        return nullptr;
    const bool bilinear = header.renderTextureFormat == 3 &&
                          (GetGraphicsCaps().hasShadowFilter || header.useCascadedShadowMaps || header.shadowType > 1);
    texture->SetFilterMode(bilinear ? 1 : 0);
    texture->SetName("Shadowmap");
    texture->ApplySettings();
    if (!texture->IsCreated() && !texture->Create())
    {
        GetRenderBufferManager().ReleaseTempBuffer(texture);
        return nullptr;
    }

    const SharedLightState& light = *header.lightState;
    // One bit per view: 63 covers the six cube faces (1 to 32), 960 the four cascades (64, 128,
    // 256, 512), and 1024 the spot view. The per-view events below use the single bits.
    const uint32_t eventMask = header.lightType == kLightSpot          ? 1024u
                               : header.lightType == kLightDirectional ? 960u
                               : header.lightType == kLightPoint       ? 63u
                                                                       : 1024u;
    // Waited for before the split, face and spot matrices of the header are read.
    SyncFence(header.matrixJobFence);

    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Billboards cast from the light's view; the camera's values come back when the maps are done.
    BillboardParamsScope billboards(passContext.keywords, builtins);
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    // With w 0 the vector is a direction pointing towards the light; with w 1 it is the light's
    // position.
    if (header.lightType == kLightDirectional)
        builtins.vectors[kShaderVecWorldSpaceLightPos0] =
            Vector4f(-header.lightForward.x, -header.lightForward.y, -header.lightForward.z, 0.0f);
    else
        builtins.vectors[kShaderVecWorldSpaceLightPos0] =
            Vector4f(header.lightPosition.x, header.lightPosition.y, header.lightPosition.z, 1.0f);
    if (header.lightType == kLightPoint)
    {
        // A range of 10 with a near plane of 0.2 gives f = 10.1 and n = 0.2, since the range-based
        // near value of 0.1 is raised to the light's own. The first two projection parameters are
        // then about -1.02 and -0.204.
        const float f = header.lightRange * 1.01f;
        const float n = std::max(std::min(header.lightRange * 0.01f, 0.1f), header.lightNearPlane);
        builtins.vectors[kShaderVecLightPositionRange] = Vector4f(header.lightPosition.x, header.lightPosition.y,
                                                                  header.lightPosition.z,
                                                                  header.lightRange > 0.0f ? 1.0f / header.lightRange : 0.0f);
        builtins.vectors[kShaderVecLightProjectionParams] = Vector4f(f / (n - f), n * f / (n - f), header.bias, 0.97f);
        builtins.vectors[kShaderVecLightShadowBias] =
            Vector4f(caps.doubleDepthBias ? header.bias * 2.0f : header.bias, 0, 0, 0);
    }
    builtins.dirty = true;

    // The split jobs: at most 128 casters each, no more than the device takes.
    const int32_t splitCount = header.lightType == kLightPoint         ? 6
                               : header.lightType == kLightDirectional ? header.cascadeCount
                                                                       : 1;
    const BuildSettings* build = GetBuildSettingsPtr();
    const bool dynamicBatching = build == nullptr || build->enableDynamicBatching;
    SplitJobs jobs[6];
    const uint32_t casterCount = static_cast<uint32_t>(header.casters.size());
    for (int32_t s = 0; s < splitCount && s < 6; ++s)
    {
        // A view without casters gets no jobs, but its target is still cleared and its events
        // still run.
        if (casterCount == 0)
            continue;
        const int32_t deviceJobs = std::max(device.GetParallelRenderJobCount(), 1);
        // With 500 casters and a device that takes 3 jobs, the sizes are 166, 166 and 168; the
        // last job takes the remainder. If the device takes 4 or more, there are four jobs of 125.
        const int32_t jobCount =
            std::max(1, std::min(deviceJobs, static_cast<int32_t>((casterCount + 127) / 128)));
        const uint32_t base = casterCount / static_cast<uint32_t>(jobCount);
        uint32_t start = 0;
        for (int32_t j = 0; j < jobCount; ++j)
        {
            const uint32_t size = j + 1 == jobCount ? casterCount - base * static_cast<uint32_t>(jobCount - 1) : base;
            ShadowMapJobHeaderScratch* scratch = VZ_NEW(ShadowMapJobHeaderScratch, kMemTempJobAlloc)(passContext);
            scratch->passContext.keywords.Disable(kKeywordStereoInstancingOn);
            scratch->passContext.keywords.Disable(kKeywordStereoMultiviewOn);
            // The jobs copy the context before any view is set; casters never face a position.
            scratch->passContext.keywords.Disable(GetBillboardFaceCameraKeyword());
            scratch->splitIndex = s;
            scratch->dynamicBatching = dynamicBatching;
            // Points into the header's arrays, so these must not be resized until the jobs have
            // run. Casters and masks are offset by the same start, which keeps each mask with its
            // caster.
            scratch->mainCasters = header.casters.data() + start;
            scratch->mainCasterCount = size;
            scratch->splitMasks = header.casterSplitMasks.data() + start;
            jobs[s].scratches.push_back(scratch);
            start += size;
        }
    }

    const bool savedBackface = device.GetUserBackfaceMode();
    device.SetUserBackfaceMode(header.lightType == kLightPoint);
    const ColorRGBAf white(1, 1, 1, 1);
    const uint32_t clearAll = 7;
    if (header.lightType == kLightDirectional)
    {
        RenderTexture::SetActive(texture, 0, -1, 0, targetFlags | 12u);
        ClearActiveTarget(clearAll, white, 0, passContext, 1.0f);
        RunLightEvent(light, 0, eventMask, passContext);
        const bool softBias = SoftBiasApplies(header);
        // Counts atlas cells row by row and advances for skipped cells too, so an invalid split
        // leaves its cell empty without shifting the later ones. In a 2 by 2 atlas, cascade 2 is
        // row 1, column 0.
        int32_t s = 0;
        for (int32_t row = 0; row < header.atlas.rows; ++row)
        {
            for (int32_t column = 0; column < header.atlas.columns; ++column, ++s)
            {
                if (s >= header.cascadeCount || !header.splits[s].valid)
                    continue;
                const ShadowSplitRecord& split = header.splits[s];
                device.SetProjectionMatrix(split.projection);
                device.SetViewMatrix(split.worldToLightView);
                billboards.SetupBillboardCameraParams(false, split.worldToLightView, origin);
                UpdateCameraWorldClipPlanes(device);
                // Read back from the device after the split's projection was set. It converts the
                // bias to the projection's depth scale: with p10 at -0.02, a bias of 0.05 becomes
                // 0.001.
                const float p10 = device.GetProjectionMatrix()[10];
                const float k = softBias ? 3.65f : 1.0f;
                builtins.vectors[kShaderVecLightShadowBias] =
                    Vector4f(-header.bias * p10, 1.0f, header.normalBias * k * std::max(split.texelSizeX, split.texelSizeY),
                             0.0f);
                builtins.dirty = true;
                const GfxRectInt viewport = {column * header.atlas.cellWidth, row * header.atlas.cellHeight,
                                             header.atlas.cellWidth, header.atlas.cellHeight};
                device.SetViewport(viewport);
                // A lone cascade keeps a one-texel border at the clear value, so sampling at the
                // map's edge does not smear a caster outwards. A 1024 cell is drawn from 1, 1 with
                // size 1022.
                const bool scissor = header.cascadeCount == 1;
                if (scissor)
                    device.SetScissorRect(GfxRectInt{viewport.x + 1, viewport.y + 1, viewport.width - 2,
                                                     viewport.height - 2});
                RunLightEvent(light, 4, 64u << s, passContext);
                if (!jobs[s].scratches.empty())
                    RunSplitJobs(jobs[s], header);
                RunLightEvent(light, 5, 64u << s, passContext);
                if (scissor)
                    device.DisableScissor();
            }
        }
    }
    else if (header.lightType == kLightPoint)
    {
        for (int32_t f = 0; f < 6; ++f)
        {
            // Each face is a separate target and needs its own clear. The event that opens the map
            // runs once, after the first face is bound and cleared.
            RenderTexture::SetActive(texture, 0, f, 0, targetFlags | 12u);
            ClearActiveTarget(clearAll, white, 0, passContext, 1.0f);
            if (f == 0)
                RunLightEvent(light, 0, eventMask, passContext);
            device.SetProjectionMatrix(header.faceProjections[f]);
            device.SetViewMatrix(header.faceViews[f]);
            billboards.SetupBillboardCameraParams(false, header.faceViews[f], origin);
            UpdateCameraWorldClipPlanes(device);
            RunLightEvent(light, 4, 1u << f, passContext);
            RunSplitJobs(jobs[f], header);
            RunLightEvent(light, 5, 1u << f, passContext);
        }
    }
    else
    {
        RenderTexture::SetActive(texture, 0, -1, 0, targetFlags | 12u);
        ClearActiveTarget(clearAll, white, 0, passContext, 1.0f);
        RunLightEvent(light, 0, eventMask, passContext);
        device.SetProjectionMatrix(header.spotProjection);
        device.SetViewMatrix(header.spotView);
        billboards.SetupBillboardCameraParams(false, header.spotView, origin);
        UpdateCameraWorldClipPlanes(device);
        float scale = caps.doubleDepthBias ? 2.0f : 1.0f;
        // With reversed depth larger values are nearer, so the bias has to change sign to push the
        // same way. A bias of 0.05 becomes -0.1 when the device also doubles it.
        if (caps.usesReverseZ)
            scale = -scale;
        builtins.vectors[kShaderVecLightShadowBias] = Vector4f(header.bias * scale, 0, 0, 0);
        builtins.dirty = true;
        RunLightEvent(light, 4, 1024u, passContext);
        RunSplitJobs(jobs[0], header);
        RunLightEvent(light, 5, 1024u, passContext);
    }
    device.SetUserBackfaceMode(savedBackface);
    // Closes the map once, with the mask of all its views, after the backface mode has been
    // restored.
    RunLightEvent(light, 1, eventMask, passContext);
    for (SplitJobs& split : jobs)
    {
        // Released only now that every view's jobs have run.
        for (ShadowMapJobHeaderScratch* scratch : split.scratches)
            scratch->Release();
    }
    return texture;
}
