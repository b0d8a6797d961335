#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/ForwardLights.h"
#include "Runtime/Camera/RenderLoops/ForwardLoopBuffers.h"
#include "Runtime/Camera/RenderLoops/ForwardOpaqueSort.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoopScratch.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/LightProbeSHState.h"
#include "Runtime/Camera/RenderLoops/LightScissor.h"
#include "Runtime/Camera/RenderLoops/LightmapSTState.h"
#include "Runtime/Camera/RenderLoops/MainLightColorState.h"
#include "Runtime/Camera/RenderLoops/ReflectionProbeBlend.h"
#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
ForwardShadowHooks s_ShadowHooks = {};

void GrowReceivers(MinMaxAABB& box, const AABB& bounds)
{
    const Vector3f lo = bounds.center - bounds.extent;
    const Vector3f hi = bounds.center + bounds.extent;
    box.minimum = Vector3f(std::min(box.minimum.x, lo.x), std::min(box.minimum.y, lo.y), std::min(box.minimum.z, lo.z));
    box.maximum = Vector3f(std::max(box.maximum.x, hi.x), std::max(box.maximum.y, hi.y), std::max(box.maximum.z, hi.z));
}

enum ShaderRenderPath
{
    kPathVertexLit = 0,
    kPathVertexLitLightmapped = 1,
    kPathForward = 2,
};
const uint32_t kOddNegativeScaleBit = 1u << 2;
// The render queues the opaque loop covers end below the first transparent one; the transparent
// loop's end bound.
const int32_t kFirstTransparentQueue = 2501;
const int32_t kEndTransparentQueue = 5000;
// Camera-stack target type 3 draws into the stack's own eye textures, sized to the viewport: its
// scissor rectangles start at 0.
const int32_t kStackTargetStackEyeTextures = 3;
const uint16_t kNoProxyVolume = 0xFFFF;

ShaderFormShader* FormOf(Shader* shader)
{
    return shader != nullptr ? shader->GetShaderFormShader() : nullptr;
}

const RenderNode& NodeOf(const ForwardShaderRenderLoop& loop, const DrawListEntry& entry)
{
    return loop.context.nodeQueue->GetNode(entry.nodeIndex);
}

int32_t ShaderInstanceID(Shader* shader)
{
    return shader != nullptr ? shader->GetInstanceID() : 0;
}

bool IsStaticBatched(const RenderNode& node)
{
    return node.staticBatchSubMeshCount != 0;
}

// Static batching, lightmap, shader and material order shared by both comparators; 0 when equal.
int32_t CompareBatchingOrder(const ForwardShaderRenderLoop& loop, const DrawListEntry& a, const DrawListEntry& b)
{
    const RenderNode& na = NodeOf(loop, a);
    const RenderNode& nb = NodeOf(loop, b);
    const bool sa = IsStaticBatched(na);
    const bool sb = IsStaticBatched(nb);
    if (sa && sb)
    {
        if (a.materialSortKey == b.materialSortKey)
        {
            if (static_cast<int32_t>(na.batchKey) != static_cast<int32_t>(nb.batchKey))
                return static_cast<int32_t>(na.batchKey) < static_cast<int32_t>(nb.batchKey) ? -1 : 1;
            if (na.staticBatchFirstSubMesh != nb.staticBatchFirstSubMesh)
                return na.staticBatchFirstSubMesh < nb.staticBatchFirstSubMesh ? -1 : 1;
            return 0;
        }
        return a.materialSortKey < b.materialSortKey ? -1 : 1;
    }
    if (sa != sb)
        return sa ? -1 : 1;
    const uint32_t la = GetRenderNodeLightmapWord(na);
    const uint32_t lb = GetRenderNodeLightmapWord(nb);
    if (la != lb)
        return la < lb ? -1 : 1;
    const int32_t ia = ShaderInstanceID(a.shader);
    const int32_t ib = ShaderInstanceID(b.shader);
    if (ia != ib)
        return ia < ib ? -1 : 1;
    if (a.materialSortKey != b.materialSortKey)
        return a.materialSortKey < b.materialSortKey ? -1 : 1;
    return 0;
}

ForwardShadowLight MakeShadowLight(int32_t lightIndex)
{
    const float infinity = std::numeric_limits<float>::infinity();
    ForwardShadowLight light;
    light.lightIndex = lightIndex;
    light.receivers.minimum = Vector3f(infinity, infinity, infinity);
    light.receivers.maximum = Vector3f(-infinity, -infinity, -infinity);
    light.record = nullptr;
    return light;
}

const VisibleLightSet& LightsOf(const CameraLoopContext& context)
{
    static const VisibleLightSet s_NoLights;
    return context.cullingOutput != nullptr ? context.cullingOutput->lights : s_NoLights;
}

bool CastsShadows(const VisibleLightSet& lights, int32_t index)
{
    if (index < 0 || static_cast<uint64_t>(index) >= lights.GetCount())
        return false;
    const SharedLightState* light = lights.records[index].light;
    return light != nullptr && light->m_Shadows.m_Type != 0;
}

// The shadow choice of a receiver: the first shadowed main light becomes the loop's main shadow
// light, every other shadowed light that lights the node gets an additional record.
void AddShadowReceiver(ForwardShaderRenderLoop& loop, const ObjectLightSet& set, const AABB& bounds,
                       bool additiveShadows)
{
    const VisibleLightSet& lights = LightsOf(loop.context);
    if (CastsShadows(lights, set.mainLight))
    {
        if (loop.mainShadow.lightIndex < 0 || loop.mainShadow.lightIndex == set.mainLight)
        {
            loop.mainShadow.lightIndex = set.mainLight;
            GrowReceivers(loop.mainShadow.receivers, bounds);
        }
        else
            AddReceiverBounds(loop, bounds, set.mainLight);
    }
    if (!additiveShadows)
        return;
    for (int32_t i = 0; i < set.pixelLightCount; ++i)
    {
        const int32_t index = set.GetLights()[i];
        // The culling marks the lights whose shadows can reach the view.
        if (index != loop.mainShadow.lightIndex && CastsShadows(lights, index) && lights.records[index].shadowsVisible)
            AddReceiverBounds(loop, bounds, index);
    }
}

// The shadow record of every shadowed light: the camera's cached map or a prepared map job.
void PrepareShadowRecords(ForwardShaderRenderLoop& loop)
{
    if (loop.mainShadow.lightIndex >= 0)
        loop.mainShadow.record =
            s_ShadowHooks.prepareLightShadowMap(loop.context, loop.mainShadow.lightIndex, loop.mainShadow.receivers);
    for (ForwardShadowLight& shadowed : loop.additionalShadows)
    {
        if (shadowed.lightIndex != loop.mainShadow.lightIndex)
            shadowed.record =
                s_ShadowHooks.prepareLightShadowMap(loop.context, shadowed.lightIndex, shadowed.receivers);
    }
}

// The shadow values of one light for the next draws (-1: none), or the shadow keywords off when the
// light has no record or its record no map.
void ReceiveForwardShadows(const ForwardShaderRenderLoop& loop, int32_t lightIndex, DeviceBuiltinValues& builtins,
                           ShaderPassContext& passContext)
{
    void* record = lightIndex >= 0 ? FindForwardShadowRecord(loop, lightIndex) : nullptr;
    if (record != nullptr && s_ShadowHooks.setupShadowReceiving != nullptr &&
        s_ShadowHooks.setupShadowReceiving(record, builtins, passContext))
        return;
    if (s_ShadowHooks.clearShadowKeywords != nullptr)
        s_ShadowHooks.clearShadowKeywords(passContext);
}

const uint32_t kNoLightSet = 0xFFFFFFFFu;
const size_t kReservedLightSets = 16;
// The zero SH of passes other than the forward base, as the last SH a draw job wrote.
const uint32_t kZeroSHWritten = 0xFFFFFFFEu;

// Neighbouring entries mostly get the same lights and SH: a set equal byte for byte to the last one
// kept is dropped again and its entry shares the kept one, so that the draws compare offsets.
uint32_t ShareRepeatedLightSet(dynamic_array<uint8_t>& buffer, uint32_t& lastKept, uint32_t built)
{
    const size_t size = buffer.size() - built;
    if (lastKept != kNoLightSet && built - lastKept == size &&
        std::memcmp(buffer.data() + lastKept, buffer.data() + built, size) == 0)
    {
        buffer.resize_uninitialized(built);
        return lastKept;
    }
    lastKept = built;
    return built;
}

// What a light set is made of when it does not read the node's placement: the next entry with the
// same inputs gets the same bytes, so it takes the last set without building it again.
// Packed in two words, so that comparing them reads what was just written whole.
struct LightSetInputs
{
    const PerNodeLightEntry* candidates;
    uint64_t countAndFlags;
    uint64_t layerBiasFilter;
};

LightSetInputs MakeLightSetInputs(const PerNodeLightEntry* candidates, uint32_t count, uint32_t flags, int32_t layer,
                                  float occlusionBias, bool filterFlag)
{
    uint32_t bias;
    std::memcpy(&bias, &occlusionBias, sizeof(bias));
    LightSetInputs inputs;
    inputs.candidates = candidates;
    inputs.countAndFlags = static_cast<uint64_t>(count) << 32 | flags;
    // Layers are 0-31: the layer and the filter flag share the low word.
    inputs.layerBiasFilter = static_cast<uint64_t>(bias) << 32 | static_cast<uint32_t>(layer) << 1 |
                             (filterFlag ? 1u : 0u);
    return inputs;
}

bool SameLightSetInputs(const LightSetInputs& a, const LightSetInputs& b)
{
    if (a.countAndFlags != b.countAndFlags || a.layerBiasFilter != b.layerBiasFilter)
        return false;
    const uint32_t count = static_cast<uint32_t>(a.countAndFlags >> 32);
    return a.candidates == b.candidates || count == 0 ||
           std::memcmp(a.candidates, b.candidates, count * sizeof(PerNodeLightEntry)) == 0;
}

// The subshader an entry draws in the forward loop, from its shader, its replacement subshader (or
// none), whether its node is lightmapped and the loop's vertex-lit mode; sub null: the entry draws nothing.
// Neighbouring entries mostly share all of these: the choice is made again only when one changes.
struct ForwardSubShaderChoice
{
    Shader* shader;
    uint16_t requested;
    bool lightmapped;
    bool vertexLitFallback;
    uint16_t subShader;
    const ShaderFormSubShader* sub;
};

ForwardSubShaderChoice ChooseForwardSubShader(Shader* shader, uint16_t requested, bool lightmapped,
                                              bool vertexLitMode)
{
    ForwardSubShaderChoice choice = {shader, requested, lightmapped, false, requested, nullptr};
    ShaderFormShader* form = FormOf(shader);
    if (form == nullptr)
        return choice;
    int32_t subShader = -1;
    if (requested != kNoReplacementSubShader)
        subShader = requested;
    else if (vertexLitMode || form->m_PathSubShader[kPathForward] < 0)
    {
        subShader = form->m_PathSubShader[lightmapped ? kPathVertexLitLightmapped : kPathVertexLit];
        choice.vertexLitFallback = true;
    }
    else
        subShader = form->m_PathSubShader[kPathForward];
    if (subShader < 0 || static_cast<size_t>(subShader) >= form->m_SubShaders.size())
        return choice;
    choice.subShader = static_cast<uint16_t>(subShader);
    choice.sub = form->m_SubShaders[subShader];
    return choice;
}

// What decides the passes an entry draws besides the loop's settings.
struct PassChoiceInputs
{
    const ShaderFormSubShader* subShader;
    const SharedMaterialData* material;
    uint32_t bits; // lightmapped, vertex-lit, additive lights
};

// The lights the culling left for a node, and its filter flag.
struct NodeLightCandidates
{
    const PerNodeLightEntry* entries;
    uint32_t count;
    bool filterFlag;
};

NodeLightCandidates FindNodeLightCandidates(const RendererSceneSnapshot* snapshot, uint32_t nodeIndex)
{
    NodeLightCandidates candidates = {nullptr, 0, false};
    if (snapshot == nullptr || nodeIndex + 1 >= snapshot->nodeLights.offsets.size())
        return candidates;
    const uint32_t begin = snapshot->nodeLights.offsets[nodeIndex];
    const uint32_t end = snapshot->nodeLights.offsets[nodeIndex + 1] & kNodeLightOffsetMask;
    candidates.filterFlag = (begin & kNodeLightSecondGroupBit) != 0;
    const uint32_t first = begin & kNodeLightOffsetMask;
    if (end > first && end <= snapshot->nodeLights.entries.size())
    {
        candidates.entries = snapshot->nodeLights.entries.data() + first;
        candidates.count = end - first;
    }
    return candidates;
}

float OcclusionBiasOf(const RenderNode& node)
{
    return node.lightProbeProxyVolumeIndex != 0xFFFF ? 1.0f : 0.0f;
}

// The draw group of the last prepared entry: a following entry with its shader, material and light
// set joins it (see ForwardShaderRenderLoop::drawGroups).
struct ForwardDrawGroup
{
    uint32_t index;
    const Shader* shader;
    const SharedMaterialData* material;
    uint32_t lightSet;
};

// What the last prepared entry chose, and what a following entry must match to take the same.
struct RepeatedEntryInputs
{
    ForwardSubShaderChoice choice;
    LightSetInputs lights;
    const SharedMaterialData* material;
    uint32_t lightSet;
    uint32_t drawGroup;
};

// From entry e on, the entries whose shader, replacement subshader, lightmap use, light-set inputs and
// material are the last prepared entry's: each is copied from the draw list with its subshader, and
// takes its light set and a copy of its passes (passItemsBegin: where the last entry's passes start
// among the items), as the preparation would have given it; kGather: each is gathered for the
// opaque sort too. kSnapshot: the loop has a culling snapshot; without one no node has candidate
// lights, and the light-set inputs come down to each node's layer and bias. Answers the first entry
// that differs, not yet copied. The run is found first, by a loop that only compares, and then
// written by loops that each keep only their own few values in registers.
template <bool kGather, bool kSnapshot>
__attribute__((noinline)) size_t TakeRepeatedEntries(ForwardShaderRenderLoop& loop,
                                                     const DrawListEntry* __restrict source, size_t e,
                                                     const RepeatedEntryInputs& last, uint32_t lightFlags,
                                                     size_t& passItemsBegin, OpaqueSortGathering* gathering)
{
    const RenderNodeQueue& queue = *loop.context.nodeQueue;
    const RendererSceneSnapshot* const snapshot = kSnapshot ? loop.context.cullingOutput : nullptr;
    const size_t entryCount = loop.entries.size();
    // The inputs in locals: read once rather than for every entry.
    const RepeatedEntryInputs repeated = last;
    const RenderNode* const nodes = queue.GetNodes();
    const size_t first = e;
    for (; e < entryCount; ++e)
    {
        const DrawListEntry& entry = source[e];
        const RenderNode& node = nodes[entry.nodeIndex];
        const bool lightmapped = node.lightmapIndex < kNoLightmapIndex;
        if (entry.shader != repeated.choice.shader || entry.subShaderIndex != repeated.choice.requested ||
            lightmapped != repeated.choice.lightmapped ||
            node.materials[entry.GetMaterialSlot()].shared != repeated.material)
            break;
        const NodeLightCandidates candidates = FindNodeLightCandidates(snapshot, entry.nodeIndex);
        const LightSetInputs inputs = MakeLightSetInputs(candidates.entries, candidates.count, lightFlags, node.layer,
                                                         OcclusionBiasOf(node), candidates.filterFlag);
        if (!SameLightSetInputs(inputs, repeated.lights))
            break;
    }
    const size_t end = e;
    if (end == first)
        return first;
    // Every entry of the run repeats: room for all their passes at once, so that the copies below
    // are plain stores. They copy the last entry's passes, which are the same for each repeat.
    const size_t itemCount = loop.items.size();
    const size_t passCount = itemCount - passItemsBegin;
    if (!loop.items.reserve(itemCount + (end - first) * passCount))
        return first;
    DrawListEntry* const entries = loop.entries.data();
    std::memcpy(static_cast<void*>(entries + first), source + first, (end - first) * sizeof(DrawListEntry));
    for (size_t i = first; i < end; ++i)
        entries[i].subShaderIndex = repeated.choice.subShader;
    std::fill(loop.lightOffsets.data() + first, loop.lightOffsets.data() + end, repeated.lightSet);
    std::fill(loop.drawGroups.data() + first, loop.drawGroups.data() + end, repeated.drawGroup);
    const ForwardPassItem* const passes = loop.items.data() + passItemsBegin;
    ForwardPassItem* out = loop.items.data() + itemCount;
    if (passCount == 1)
    {
        // Mostly one pass: its fields stay in registers rather than being read back for each copy.
        const ForwardPassItem onlyPass = passes[0];
        for (size_t i = first; i < end; ++i, ++out)
        {
            out->pass = onlyPass.pass;
            out->entryIndex = static_cast<uint32_t>(i);
            out->flags = onlyPass.flags;
        }
    }
    else
    {
        for (size_t i = first; i < end; ++i)
        {
            for (size_t p = 0; p < passCount; ++p, ++out)
            {
                const ForwardPassItem pass = passes[p];
                out->pass = pass.pass;
                out->entryIndex = static_cast<uint32_t>(i);
                out->flags = pass.flags;
            }
        }
    }
    if (kGather)
    {
        OpaqueSortGathering gathered = *gathering;
        for (size_t i = first; i < end; ++i)
            GatherOpaqueSortEntry(source[i], nodes[source[i].nodeIndex], i, gathered);
        *gathering = gathered;
    }
    const size_t taken = static_cast<size_t>(out - loop.items.data());
    passItemsBegin = taken - passCount;
    loop.items.resize_uninitialized(taken);
    return end;
}

// Per-object callback nodes follow the renderer nodes in render-queue order; a loop runs those of
// its queue range between its items, so that they land among the objects of their queue.
struct ExtraNodeCursor
{
    uint32_t next;
    uint32_t end;
};

// From the node index where a job starts, past the extra nodes below its start queue.
ExtraNodeCursor StartExtraNodes(const RenderNodeQueue& queue, uint32_t first, int32_t startQueue)
{
    ExtraNodeCursor cursor;
    cursor.end = std::min(queue.rendererNodeCount + queue.extraNodeCount, queue.GetNodeCount());
    cursor.next = std::min(std::max(first, queue.rendererNodeCount), cursor.end);
    while (cursor.next < cursor.end && queue.GetNode(cursor.next).layer < startQueue)
        ++cursor.next;
    return cursor;
}

// Moves past the extra nodes up to and including lastQueue without running them.
void SkipExtraNodes(const RenderNodeQueue& queue, ExtraNodeCursor& cursor, int32_t lastQueue)
{
    while (cursor.next < cursor.end && queue.GetNode(cursor.next).layer <= lastQueue)
        ++cursor.next;
}

// Runs the callback nodes up to and including lastQueue; answers whether any ran.
bool RunExtraNodes(const RenderNodeQueue& queue, ExtraNodeCursor& cursor, int32_t lastQueue,
                   ShaderPassContext& passContext)
{
    bool ran = false;
    for (; cursor.next < cursor.end && queue.GetNode(cursor.next).layer <= lastQueue; ++cursor.next)
    {
        const RenderNode& node = queue.GetNode(cursor.next);
        if (node.nodeKind != RenderNode::kNodeKindObjectCallback || node.drawNode == nullptr)
            continue;
        passContext.keywords.Disable(kKeywordInstancingOn);
        passContext.keywords.Disable(kKeywordProceduralInstancingOn);
        node.drawNode(queue, cursor.next, 0, &passContext);
        ran = true;
    }
    return ran;
}
} // namespace

namespace
{
void SwapForwardLoopBuffers(ForwardShaderRenderLoop& loop, ForwardLoopBuffers& buffers)
{
    loop.entries.swap(buffers.entries);
    loop.lightOffsets.swap(buffers.lightOffsets);
    loop.drawGroups.swap(buffers.drawGroups);
    loop.lightData.swap(buffers.lightData);
    loop.items.swap(buffers.items);
    loop.sortWords.swap(buffers.sortWords);
}
} // namespace

ForwardShaderRenderLoop::ForwardShaderRenderLoop(CameraLoopContext& loopContext)
    : Arg(kMemTempJobAlloc), context(loopContext), lightmapData(nullptr), entries(kMemTempJobAlloc),
      lightOffsets(kMemTempJobAlloc), drawGroups(kMemTempJobAlloc), lightData(kMemTempJobAlloc),
      items(kMemTempJobAlloc), sortWords(kMemTempJobAlloc), spotCookieTexture(0), attenuationTexture(0), flags(0),
      vertexLitMode(false), shadowDistance(0.0f), proxyVolumes(false), mainShadow(MakeShadowLight(-1)),
      additionalShadows(kMemTempJobAlloc), m_Buffers(TakeForwardLoopBuffers())
{
    SwapForwardLoopBuffers(*this, *m_Buffers);
    context.AddRef();
}

ForwardShaderRenderLoop::~ForwardShaderRenderLoop()
{
    SwapForwardLoopBuffers(*this, *m_Buffers);
    ReturnForwardLoopBuffers(m_Buffers);
    ClearGrabPassMap(grabs);
    if (lightmapData != nullptr)
        lightmapData->Release();
    context.Release();
}

void SetForwardShadowHooks(const ForwardShadowHooks& hooks)
{
    s_ShadowHooks = hooks;
}

const ForwardShadowHooks& GetForwardShadowHooks()
{
    return s_ShadowHooks;
}

bool AreCameraShadowsActive()
{
    return s_ShadowHooks.shadowsActive != nullptr && s_ShadowHooks.shadowsActive();
}

bool ShouldDrawForwardPass(bool softVegetation, int32_t passOptions, int32_t passType, bool lightmapped,
                           bool vertexLitMode, bool hasAdditiveLights, const SharedMaterialData& material,
                           int32_t lightModeTag)
{
    if ((passOptions & ShaderFormPass::kRequiresSoftVegetation) != 0 && !softVegetation)
        return false;
    bool draw;
    if (vertexLitMode)
        draw = passType == kPassAlways || (passType == kPassVertex && !lightmapped) ||
               (passType == kPassVertexLM && lightmapped);
    else
        draw = passType == kPassAlways || passType == kPassForwardBase ||
               (passType == kPassForwardAdd && hasAdditiveLights);
    if (!draw)
        return false;
    return lightModeTag == 0 || !material.IsPassDisabled(lightModeTag);
}

bool ForwardOpaqueItemLess(const ForwardShaderRenderLoop& loop, const ForwardPassItem& a, const ForwardPassItem& b,
                           bool distanceSort)
{
    return OpaqueItemLess(loop, a, b, distanceSort);
}

void SortForwardOpaqueItems(ForwardShaderRenderLoop& loop, bool distanceSort)
{
    SortOpaqueItemsByKey(loop, distanceSort);
}

bool ForwardTransparentItemLess(const ForwardShaderRenderLoop& loop, const ForwardPassItem& a,
                                const ForwardPassItem& b)
{
    const DrawListEntry& ea = loop.entries[a.entryIndex];
    const DrawListEntry& eb = loop.entries[b.entryIndex];
    if (ea.sortingValue != eb.sortingValue)
        return static_cast<uint32_t>(ea.sortingValue) < static_cast<uint32_t>(eb.sortingValue);
    if (ea.renderQueue != eb.renderQueue)
        return ea.renderQueue < eb.renderQueue;
    if (ea.distanceKey != eb.distanceKey)
        return ea.distanceKey < eb.distanceKey;
    const uint32_t noGroup = 0xFFFFF;
    const bool outside = (ea.sortingGroup >> 12) == noGroup && (eb.sortingGroup >> 12) == noGroup;
    if (!outside && ea.sortingGroup != eb.sortingGroup)
        return ea.sortingGroup < eb.sortingGroup;
    const RenderNode& na = NodeOf(loop, ea);
    const RenderNode& nb = NodeOf(loop, eb);
    if (na.canvasBatchOrder != nb.canvasBatchOrder)
        return na.canvasBatchOrder < nb.canvasBatchOrder;
    if (ea.nodeIndex == eb.nodeIndex && ea.materialSortKey != eb.materialSortKey)
        return ea.GetMaterialSlot() < eb.GetMaterialSlot();
    const bool fa = (a.flags & ForwardPassItem::kFirstPass) != 0;
    const bool fb = (b.flags & ForwardPassItem::kFirstPass) != 0;
    if (fa != fb)
        return fa;
    const int32_t batching = CompareBatchingOrder(loop, ea, eb);
    if (batching != 0)
        return batching < 0;
    if (a.GetPassIndex() != b.GetPassIndex())
        return a.GetPassIndex() < b.GetPassIndex();
    return a.entryIndex < b.entryIndex;
}

ForwardShaderRenderLoop* PrepareForwardShaderRenderLoop(CameraLoopContext& context, const DrawList& drawList,
                                                        int32_t renderingPath, bool opaque)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    QualitySetting defaults;
    const QualitySetting& level = quality != nullptr ? quality->GetCurrent() : defaults;
    int32_t pixelLightCount = level.pixelLightCount;
    const bool softVegetation = GetQualitySoftVegetation();

    void* memory = MallocWithLabel(sizeof(ForwardShaderRenderLoop), kMemTempJobAlloc, 16, __FILE__, __LINE__);
    ForwardShaderRenderLoop* loop = new (memory) ForwardShaderRenderLoop(context);
    // Each entry is copied from the list where the preparation reaches it, with the subshader it
    // draws: a copy of the whole list first would be read straight back.
    loop->entries.resize_uninitialized(drawList.size(), true);
    const DrawListEntry* const source = drawList.data();
    // Written for every entry below (0 for those that draw nothing).
    loop->lightOffsets.resize_uninitialized(loop->entries.size());
    loop->drawGroups.resize_uninitialized(loop->entries.size());
    // Repeated sets are shared, so the buffer mostly stays far below one set per entry.
    loop->lightData.reserve(std::min<size_t>(loop->entries.size(), kReservedLightSets) * sizeof(ObjectLightSet));
    if (LightmapSettings* lightmaps = GetLightmapSettingsPtr())
        loop->lightmapData = lightmaps->AcquireSharedData();
    // The scene's ambient probe; the baked probes reach the loop through the nodes' own samples.
    SphericalHarmonicsL2 ambient;
    if (const RenderSettings* renderSettings = GetRenderSettingsPtr())
        ambient = renderSettings->GetRenderingAmbientProbe();
    loop->lightProbes.Init(ambient, false, false);
    loop->vertexLitMode = renderingPath == 0;
    if (loop->vertexLitMode)
        pixelLightCount = 0;
    // Shadows fall only on the opaque list, and only when the hand-off is there and active.
    const bool shadows =
        opaque && !loop->vertexLitMode && s_ShadowHooks.prepareLightShadowMap != nullptr && AreCameraShadowsActive();
    loop->shadowDistance = loop->vertexLitMode ? 0.0f : level.shadowDistance;

    RendererSceneSnapshot* snapshot = context.cullingOutput;
    if (snapshot != nullptr)
    {
        SyncFence(snapshot->perRendererLightingFence);
        SyncFence(snapshot->perRendererLightingFence2);
        loop->proxyVolumes = snapshot->lightProbeProxyVolumesEnabled;
    }
    const VisibleLightSet& lights = LightsOf(context);
    loop->items.reserve(loop->entries.size());
    uint32_t lastBuiltSet = kNoLightSet;
    LightSetInputs lastInputs = {};
    bool lastInputsReusable = false;
    PassChoiceInputs lastPassInputs = {};
    size_t lastPassItemsBegin = 0;
    bool lastPassItemsValid = false;
    ForwardLightSettings settings;
    settings.pixelLightBudget = pixelLightCount;
    settings.ambientSH = loop->lightProbes.ambientProbe;
    settings.occlusionFlags = 0;

    // Entries mostly follow the nodes' memory order, but a node is larger than the stride the hardware
    // follows ahead: ask for the lines read here a few entries early on lists past the first cache.
    const size_t kPrefetchDistance = 8;
    const size_t prefetchEnd = loop->entries.size() > 256 ? loop->entries.size() - kPrefetchDistance : 0;
    // The opaque sort's look at every entry and node is made here, where each is read anyway.
    const bool distanceSort = opaque && UseOpaqueDistanceSort(context);
    OpaqueSortGathering sortGathering;
    OpaqueSortGathering* gathering = nullptr;
    if (opaque)
    {
        StartOpaqueSortGathering(*loop, sortGathering);
        if (sortGathering.tails != nullptr)
            gathering = &sortGathering;
    }
    ForwardSubShaderChoice lastChoice = {};
    bool lastChoiceValid = false;
    // Entries without a shader draw nothing: no group starts with a null shader.
    ForwardDrawGroup lastGroup = {0, nullptr, nullptr, kNoLightSet};
    for (size_t e = 0; e < loop->entries.size(); ++e)
    {
        // Under shadows every receiver adds its own bounds: only entries without them repeat.
        if (!shadows && lastChoiceValid && lastChoice.sub != nullptr && lastInputsReusable && lastPassItemsValid)
        {
            RepeatedEntryInputs repeated = {lastChoice, lastInputs, lastPassInputs.material, lastBuiltSet,
                                            lastGroup.index};
            const auto take = gathering != nullptr
                                  ? (snapshot != nullptr ? &TakeRepeatedEntries<true, true>
                                                         : &TakeRepeatedEntries<true, false>)
                                  : (snapshot != nullptr ? &TakeRepeatedEntries<false, true>
                                                         : &TakeRepeatedEntries<false, false>);
            e = take(*loop, source, e, repeated, settings.flags, lastPassItemsBegin, gathering);
            if (e == loop->entries.size())
                break;
        }
        if (e < prefetchEnd)
        {
            const char* ahead =
                reinterpret_cast<const char*>(&context.nodeQueue->GetNode(source[e + kPrefetchDistance].nodeIndex));
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + offsetof(RenderNode, rendererFlags));
            __builtin_prefetch(ahead + offsetof(RenderNode, propertySheetsInfo));
            __builtin_prefetch(ahead + offsetof(RenderNode, materials));
        }
        DrawListEntry& entry = loop->entries[e];
        entry = source[e];
        const RenderNode& node = context.nodeQueue->GetNode(entry.nodeIndex);
        if (gathering != nullptr)
            GatherOpaqueSortEntry(entry, node, e, *gathering);
        const bool lightmapped = node.lightmapIndex < kNoLightmapIndex;
        if (!lastChoiceValid || entry.shader != lastChoice.shader || entry.subShaderIndex != lastChoice.requested ||
            lightmapped != lastChoice.lightmapped)
        {
            lastChoice = ChooseForwardSubShader(entry.shader, entry.subShaderIndex, lightmapped, loop->vertexLitMode);
            lastChoiceValid = true;
        }
        if (lastChoice.sub == nullptr)
        {
            loop->lightOffsets[e] = 0;
            loop->drawGroups[e] = 0;
            continue;
        }
        const bool vertexLitFallback = lastChoice.vertexLitFallback;
        entry.subShaderIndex = lastChoice.subShader;
        const ShaderFormSubShader& sub = *lastChoice.sub;
        const bool noAdditivePass = !vertexLitFallback && !sub.m_HasForwardAddPass;

        // The node's lights as the culling left them.
        const NodeLightCandidates lightCandidates = FindNodeLightCandidates(snapshot, entry.nodeIndex);
        const PerNodeLightEntry* candidates = lightCandidates.entries;
        const uint32_t candidateCount = lightCandidates.count;
        const bool filterFlag = lightCandidates.filterFlag;
        const int32_t probeMode = lightmapped ? 0 : 1;
        settings.flags = (lightmapped ? static_cast<uint32_t>(ForwardLightSettings::kNoVertexOrSHLights) : 0u) |
                         (vertexLitFallback || loop->vertexLitMode
                              ? static_cast<uint32_t>(ForwardLightSettings::kVertexLitMode)
                              : 0u) |
                         (static_cast<uint32_t>(probeMode) << ForwardLightSettings::kProbeModeShift) |
                         (noAdditivePass ? static_cast<uint32_t>(ForwardLightSettings::kNoAdditiveLights) : 0u);
        const float occlusionBias = OcclusionBiasOf(node);
        const LightSetInputs inputs =
            MakeLightSetInputs(candidates, candidateCount, settings.flags, node.layer, occlusionBias, filterFlag);
        if (lastInputsReusable && SameLightSetInputs(inputs, lastInputs))
            loop->lightOffsets[e] = lastBuiltSet;
        else
        {
            bool readsPlacement = true;
            const uint32_t built =
                BuildObjectLightSet(loop->lightData, candidates, candidateCount, lights, node,
                                    node.HasPropertySheetArray() ? nullptr : node.propertySheets, filterFlag,
                                    settings, occlusionBias, loop->lightProbes, &readsPlacement);
            loop->lightOffsets[e] = ShareRepeatedLightSet(loop->lightData, lastBuiltSet, built);
            lastInputs = inputs;
            lastInputsReusable = !readsPlacement;
        }
        const ObjectLightSet& set = GetObjectLightSet(loop->lightData, loop->lightOffsets[e]);

        if (shadows && (node.rendererFlags & RenderNode::kReceiveShadows) != 0 &&
            IsWithinShadowDistance(context, entry, node, loop->shadowDistance))
            AddShadowReceiver(*loop, set, GetRenderNodeReceiverBounds(node),
                              !vertexLitFallback && sub.m_HasForwardAddPass);

        // The passes this entry draws, in pass order. They follow from the subshader, the material,
        // the lightmap and vertex-lit choice and whether there are additive lights: an entry that
        // repeats the last one's takes its passes.
        const RenderNodeMaterial& material = node.materials[entry.GetMaterialSlot()];
        if (entry.shader != lastGroup.shader || material.shared != lastGroup.material ||
            loop->lightOffsets[e] != lastGroup.lightSet)
            lastGroup = {static_cast<uint32_t>(e), entry.shader, material.shared, loop->lightOffsets[e]};
        loop->drawGroups[e] = lastGroup.index;
        const bool vertexLit = vertexLitFallback || loop->vertexLitMode;
        const PassChoiceInputs passInputs = {&sub, material.shared,
                                             (lightmapped ? 1u : 0u) | (vertexLit ? 2u : 0u) |
                                                 (set.pixelLightCount > 0 ? 4u : 0u)};
        int32_t accepted = 0;
        const size_t firstItem = loop->items.size();
        if (lastPassItemsValid && passInputs.subShader == lastPassInputs.subShader &&
            passInputs.material == lastPassInputs.material && passInputs.bits == lastPassInputs.bits)
        {
            for (size_t i = lastPassItemsBegin; i < firstItem; ++i)
            {
                ForwardPassItem* item = loop->items.emplace_back_uninitialized();
                if (item == nullptr)
                    break;
                const ForwardPassItem& repeated = loop->items[i];
                item->pass = repeated.pass;
                item->entryIndex = static_cast<uint32_t>(e);
                item->flags = repeated.flags;
            }
            lastPassItemsBegin = firstItem;
            continue;
        }
        lastPassInputs = passInputs;
        lastPassItemsBegin = firstItem;
        lastPassItemsValid = true;
        for (size_t p = 0; p < sub.m_Passes.size(); ++p)
        {
            ShaderFormPass* pass = sub.m_Passes[p];
            const int32_t lightMode = pass->HasLightMode() ? pass->GetLightMode() : 0;
            if (!ShouldDrawForwardPass(softVegetation, pass->m_Options, pass->m_PassType, lightmapped, vertexLit,
                                       set.pixelLightCount > 0, *material.shared, lightMode))
                continue;
            uint32_t itemFlags = (static_cast<uint32_t>(p) & ForwardPassItem::kPassIndexMask) |
                                 (static_cast<uint32_t>(pass->m_PassType) << ForwardPassItem::kPassTypeShift);
            if (accepted == 0)
                itemFlags |= ForwardPassItem::kFirstPass;
            if (pass->GetKind() == ShaderFormPass::kGrab)
            {
                itemFlags |= ForwardPassItem::kGrabbedPass;
                loop->flags |= ForwardShaderRenderLoop::kSingleJob;
            }
            // Written in place: a whole-item copy would read back the fields just stored.
            ForwardPassItem* item = loop->items.emplace_back_uninitialized();
            if (item == nullptr)
                continue;
            item->pass = pass;
            item->entryIndex = static_cast<uint32_t>(e);
            item->flags = itemFlags;
            accepted = std::min(accepted + 1, 2);
        }
        if (accepted > 1)
        {
            for (size_t i = firstItem; i < loop->items.size(); ++i)
                loop->items[i].flags |= ForwardPassItem::kMultiplePasses;
        }
    }

    if (shadows)
        PrepareShadowRecords(*loop);

    // The sort: front-to-back distance for opaque items, back-to-front for transparent ones.
    if (opaque)
    {
        SortOpaqueItemsByKey(*loop, distanceSort, gathering != nullptr ? &gathering->raw : nullptr);
    }
    else
    {
        std::sort(loop->items.begin(), loop->items.end(),
                  [loop](const ForwardPassItem& a, const ForwardPassItem& b) {
                      return ForwardTransparentItemLess(*loop, a, b);
                  });
    }
    return loop;
}

void AddReceiverBounds(ForwardShaderRenderLoop& loop, const AABB& bounds, int32_t lightIndex)
{
    for (ForwardShadowLight& shadowed : loop.additionalShadows)
    {
        if (shadowed.lightIndex == lightIndex)
        {
            GrowReceivers(shadowed.receivers, bounds);
            return;
        }
    }
    const VisibleLightSet& lights = LightsOf(loop.context);
    if (lightIndex < 0 || static_cast<uint64_t>(lightIndex) >= lights.GetCount())
        return;
    const SharedLightState& light = *lights.records[lightIndex].light;
    if (light.m_Type != kLightDirectional)
    {
        const float range =
            light.m_Type == kLightRectangle || light.m_Type == kLightDisc ? light.m_AreaLightRange : light.m_Range;
        const float depth = -loop.context.worldToCamera.MultiplyPoint3(light.m_LocalToWorld.GetPosition()).z;
        if (depth - range > loop.shadowDistance)
            return;
    }
    ForwardShadowLight shadowed = MakeShadowLight(lightIndex);
    GrowReceivers(shadowed.receivers, bounds);
    loop.additionalShadows.push_back(shadowed);
}

void* FindForwardShadowRecord(const ForwardShaderRenderLoop& loop, int32_t lightIndex)
{
    if (lightIndex >= 0 && lightIndex == loop.mainShadow.lightIndex)
        return loop.mainShadow.record;
    for (const ForwardShadowLight& shadowed : loop.additionalShadows)
        if (shadowed.lightIndex == lightIndex)
            return shadowed.record;
    return nullptr;
}

namespace
{
// The key's flags word, with the shadow-receiving bit of this loop.
uint32_t ForwardStateFlags(const ForwardShaderRenderLoop& loop, const DrawListEntry& entry, const RenderNode& node)
{
    uint32_t flags = MakeDrawStateFlags(entry.subShaderIndex, node);
    if ((loop.flags & ForwardShaderRenderLoop::kHasShadows) != 0 &&
        (node.rendererFlags & RenderNode::kReceiveShadows) != 0 &&
        IsWithinShadowDistance(loop.context, entry, node, loop.shadowDistance))
        flags |= DrawStateKey::kReceivesShadows;
    return flags;
}

} // namespace

DrawStateKey MakeForwardStateKey(const ForwardShaderRenderLoop& loop, const ForwardPassItem& item)
{
    const DrawListEntry& entry = loop.entries[item.entryIndex];
    const RenderNode& node = NodeOf(loop, entry);
    DrawStateKey key = MakeDrawStateKey(node.materials[entry.GetMaterialSlot()].shared, entry.shader, item.pass,
                                        entry.subShaderIndex, node, 0);
    key.flags = ForwardStateFlags(loop, entry, node);
    return key;
}

void RenderForwardLoopShadows(ForwardShaderRenderLoop& loop, ShaderPassContext& passContext)
{
    CameraLoopContext& context = loop.context;
    bool rendered = false;
    const auto render = [&](ForwardShadowLight& shadowed)
    {
        if (shadowed.record == nullptr)
            return;
        if (s_ShadowHooks.renderLightShadowMap != nullptr)
            s_ShadowHooks.renderLightShadowMap(context, shadowed.record, passContext);
        rendered = true;
    };
    render(loop.mainShadow);
    for (ForwardShadowLight& shadowed : loop.additionalShadows)
    {
        if (shadowed.lightIndex != loop.mainShadow.lightIndex)
            render(shadowed);
    }
    if (rendered)
    {
        loop.flags |= ForwardShaderRenderLoop::kHasShadows;
        // The shadow maps were drawn into their own targets with their own matrices.
        const RenderLoopHooks& hooks = GetRenderLoopHooks();
        if (context.camera != nullptr && hooks.reapplyCameraRenderSetup != nullptr)
            hooks.reapplyCameraRenderSetup(*context.camera);
        GetGfxDevice().SetViewMatrix(context.worldToCamera);
    }
    if (s_ShadowHooks.clearShadowKeywords != nullptr)
        s_ShadowHooks.clearShadowKeywords(passContext);
}

void ForwardShaderRenderLoop::ReleaseShadows(ForwardShaderRenderLoop& loop)
{
    const auto release = [](ForwardShadowLight& shadowed)
    {
        if (shadowed.record != nullptr && s_ShadowHooks.releaseShadows != nullptr)
            s_ShadowHooks.releaseShadows(shadowed.record);
        shadowed.record = nullptr;
    };
    release(loop.mainShadow);
    for (ForwardShadowLight& shadowed : loop.additionalShadows)
        release(shadowed);
    GetGfxDevice().ReleaseAsyncCommandHeader(&loop);
}

namespace
{
// What the last drawn item left applied: its pass, its draw group (shader, material and light set),
// its state word and pass type.
struct AppliedDrawState
{
    const ShaderFormPass* pass;
    uint64_t stateWord;
    uint32_t drawGroup;
    int32_t passType;
};

// The per-object values a forward draw writes besides the applied pass.
struct ForwardObjectValues
{
    LightmapSTState& lightmapST;
    LODFadeState& lodFade;
    ReflectionProbeState& reflections;
    const RendererSceneSnapshot* snapshot;
    const RendererProbeBlendData& defaultProbes;
};

// Asks for the entry of the item twice kPrefetchItems ahead and for the drawn lines of the node of the
// item kPrefetchItems ahead (its entry was asked for earlier). Inlined early: a call of its own would
// be taken for one without effects, and dropped.
const uint32_t kPrefetchItems = 4;
__attribute__((always_inline)) inline void PrefetchDrawnNodeAhead(const ForwardPassItem* items,
                                                                  const DrawListEntry* entries,
                                                                  const RenderNode* nodes, uint32_t itemIndex,
                                                                  uint32_t endItem)
{
    if (itemIndex + 2 * kPrefetchItems < endItem)
        __builtin_prefetch(&entries[items[itemIndex + 2 * kPrefetchItems].entryIndex]);
    if (itemIndex + kPrefetchItems < endItem)
    {
        const char* ahead =
            reinterpret_cast<const char*>(&nodes[entries[items[itemIndex + kPrefetchItems].entryIndex].nodeIndex]);
        const size_t kDrawnBytes = offsetof(RenderNode, prevWorldMatrix);
        for (size_t line = 0; line < kDrawnBytes; line += 64)
            __builtin_prefetch(ahead + line);
        __builtin_prefetch(ahead + kDrawnBytes - 1);
    }
}

// The common part of DrawItemsOfAppliedState: when no shadows, reflection probes or lightmap matrix
// are in play, the lightmap pairs and LOD fade already hold what nodes without a lightmap or a fade
// write, and the batcher draws such nodes at once, the items whose nodes have neither and whose
// draws go alone are drawn without passing through those states, which none of these draws change.
// Answers the first item that is not such an item, for the full loop to go on from.
// kMergeableAlone and kSingleDraw are the batcher's DrawsMergeableAlone and IsSingleDraw, which no
// draw of the run changes.
template <bool kPrefetch, bool kMergeableAlone, bool kSingleDraw>
__attribute__((noinline)) uint32_t
DrawPlainItemsOfAppliedState(const ForwardShaderRenderLoop& loop, uint32_t itemIndex, uint32_t endItem,
                             int32_t queueCursor, const AppliedDrawState& applied, DrawBatcher& batcher)
{
    const RenderNode* const nodes = loop.context.nodeQueue->GetNodes();
    const ForwardPassItem* const items = loop.items.data();
    const DrawListEntry* const entries = loop.entries.data();
    const uint32_t* const drawGroups = loop.drawGroups.data();
    const AppliedDrawState state = applied;
    // A sheet that hashes as the run's without a sheet array (the batcher's hash is a sheet word
    // shifted down past the array bit).
    const uint32_t plainSheetInfo = batcher.GetSheetHash() << 1;
    const RenderNode* lastDrawn = nullptr;
    for (; itemIndex < endItem; ++itemIndex)
    {
        if (kPrefetch)
            PrefetchDrawnNodeAhead(items, entries, nodes, itemIndex, endItem);
        const ForwardPassItem& item = items[itemIndex];
        const DrawListEntry& entry = entries[item.entryIndex];
        if (entry.renderQueue > queueCursor || item.pass != state.pass || item.GetPassType() != state.passType ||
            drawGroups[item.entryIndex] != state.drawGroup)
            break;
        const RenderNode& node = nodes[entry.nodeIndex];
        // A fade of either zero, compared as bits: the float compare would need a zero register,
        // which each draw's calls take again.
        uint32_t fadeBits;
        std::memcpy(&fadeBits, &node.lodFade, sizeof(fadeBits));
        if ((fadeBits & 0x7FFFFFFFu) != 0)
            break;
        const uint64_t stateWord =
            static_cast<uint64_t>(MakeUnfadedDrawStateFlags(entry.subShaderIndex, node)) << 32 |
            GetRenderNodeLightmapWord(node);
        if (stateWord != state.stateWord || node.propertySheetsInfo != plainSheetInfo ||
            (!kMergeableAlone && (node.typeFlags & DrawBatcher::kTypeFlagMergeable) != 0))
            break;
        batcher.DrawInRunAtOnce(node, entry.nodeIndex, entry.subMeshIndex, kSingleDraw);
        lastDrawn = &node;
    }
    if (lastDrawn != nullptr)
        batcher.TakeCallbacksOf(*lastDrawn);
    return itemIndex;
}

// From itemIndex on, the items that draw with what the last item left applied: no later queue, the
// same pass, draw group, state word and pass type (not an additive one), and a node
// whose draw the batcher's run takes as it is. Each writes its per-object values and joins the
// batcher, as ForwardRenderJob's loop would do for it; the caller has made sure that the SH and main
// light colour it would write are already there. Answers the first item that differs. A loop of its
// own: long runs of such items then go through a few values kept in registers. kPrefetch: the nodes
// may have left the caches since the preparation read them, and are asked for a few items ahead.
template <bool kPrefetch>
__attribute__((noinline)) uint32_t
DrawItemsOfAppliedState(const ForwardShaderRenderLoop& loop, uint32_t itemIndex, uint32_t endItem, int32_t queueCursor,
                        const AppliedDrawState& applied, DrawBatcher& batcher, ForwardObjectValues& values)
{
    // The arrays and the applied state in locals: the batcher's calls could otherwise have changed
    // them, and every item would load them again.
    const RenderNode* const nodes = loop.context.nodeQueue->GetNodes();
    const ForwardPassItem* const items = loop.items.data();
    const DrawListEntry* const entries = loop.entries.data();
    const uint32_t* const drawGroups = loop.drawGroups.data();
    const AppliedDrawState state = applied;
    LightmapSTState& lightmapST = values.lightmapST;
    LODFadeState& lodFade = values.lodFade;
    const bool hasShadows = (loop.flags & ForwardShaderRenderLoop::kHasShadows) != 0;
    const bool reflectionProbes = state.passType == kPassForwardBase && values.snapshot != nullptr;
    if (!hasShadows && !reflectionProbes && state.passType != kPassVertexLM &&
        lightmapST.KeepsPairsForLightmapWord(static_cast<uint32_t>(state.stateWord)) && lodFade.KeepsZeroFade() &&
        batcher.DrawsAtOnce() && !batcher.IsInstancing())
    {
        const auto drawPlain =
            batcher.DrawsMergeableAlone()
                ? (batcher.IsSingleDraw() ? &DrawPlainItemsOfAppliedState<kPrefetch, true, true>
                                          : &DrawPlainItemsOfAppliedState<kPrefetch, true, false>)
                : (batcher.IsSingleDraw() ? &DrawPlainItemsOfAppliedState<kPrefetch, false, true>
                                          : &DrawPlainItemsOfAppliedState<kPrefetch, false, false>);
        itemIndex = drawPlain(loop, itemIndex, endItem, queueCursor, state, batcher);
    }
    for (; itemIndex < endItem; ++itemIndex)
    {
        if (kPrefetch)
            PrefetchDrawnNodeAhead(items, entries, nodes, itemIndex, endItem);
        const ForwardPassItem& item = items[itemIndex];
        const DrawListEntry& entry = entries[item.entryIndex];
        // The group stands for the shader, material and light set: the node's material record, apart
        // from the node, is not read.
        if (entry.renderQueue > queueCursor || item.pass != state.pass || item.GetPassType() != state.passType ||
            drawGroups[item.entryIndex] != state.drawGroup)
            return itemIndex;
        const RenderNode& node = nodes[entry.nodeIndex];
        uint32_t stateFlags = MakeDrawStateFlags(entry.subShaderIndex, node);
        if (hasShadows && (node.rendererFlags & RenderNode::kReceiveShadows) != 0 &&
            IsWithinShadowDistance(loop.context, entry, node, loop.shadowDistance))
            stateFlags |= DrawStateKey::kReceivesShadows;
        const uint64_t stateWord = static_cast<uint64_t>(stateFlags) << 32 | GetRenderNodeLightmapWord(node);
        if (stateWord != state.stateWord || !batcher.ContinuesRunPlainly(node))
            return itemIndex;
        lightmapST.SetForNode(node);
        if (state.passType == kPassVertexLM)
            lightmapST.SetLightmapMatrix(node);
        lodFade.SetLODFade(node.lodFade);
        if (reflectionProbes)
        {
            RendererProbeBlendData probes;
            GetRendererReflectionProbes(*values.snapshot, values.defaultProbes, node, entry.nodeIndex, probes);
            values.reflections.Set(probes);
        }
        batcher.AddNode(node, entry.nodeIndex, entry.subMeshIndex);
    }
    return itemIndex;
}
} // namespace

void ForwardRenderJob(GfxDeviceAsyncCommand::ArgScratch* scratch, GfxDeviceAsyncCommand::Arg* argument)
{
    ForwardShaderRenderLoopScratch& job = *static_cast<ForwardShaderRenderLoopScratch*>(scratch);
    ForwardShaderRenderLoop& loop = *static_cast<ForwardShaderRenderLoop*>(argument);
    GfxDevice& device = job.device != nullptr ? *job.device : GetGfxDevice();
    ShaderPassContext& passContext = job.passContext;
    const GfxRectInt savedScissor = device.GetScissorRect();
    const bool scissorWasOn = device.IsScissorEnabled();
    DrawBatcher batcher(device, *loop.context.nodeQueue, (loop.flags & ForwardShaderRenderLoop::kDynamicBatching) != 0,
                        (loop.flags & ForwardShaderRenderLoop::kInstancing) != 0, false);
    LODFadeState lodFade;
    lodFade.ResetLODFade(batcher);
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    ProbeVolumeState probeVolume;
    ResetProbeVolumeParameters(probeVolume, builtins);
    const VisibleLightSet& lights = LightsOf(loop.context);
    static const LightmapSharedData s_NoLightmaps;
    const LightmapSharedData& lightmaps = loop.lightmapData != nullptr ? *loop.lightmapData : s_NoLightmaps;

    // Quality shadowmask mode 0 turns shadow mixing on for shadowmask lights.
    const bool noShadowmask = job.noShadowmask;
    LightmapSTState lightmapST(batcher);
    MainLightColorState mainLightColor(batcher);
    LightProbeSHState lightProbeSH(batcher, passContext);
    ReflectionProbeState reflections(batcher);
    const RendererSceneSnapshot* snapshot = loop.context.cullingOutput;
    const RendererProbeBlendData defaultProbes =
        snapshot != nullptr ? MakeDefaultReflectionProbePair(snapshot->reflectionProbeData) : RendererProbeBlendData{};
    const SharedMaterialData* lastMaterial = nullptr;
    const ShaderFormPass* lastPass = nullptr;
    const Shader* lastShader = nullptr;
    uint64_t lastStateWord = 0;
    uint32_t lastLightOffset = 0;
    uint32_t lastDrawGroup = 0;
    uint32_t shWritten = kNoLightSet;
    bool hasLastKey = false;
    bool previousWasAdd = false;
    int32_t lastPassType = -1;
    ForwardObjectValues objectValues = {lightmapST, lodFade, reflections, snapshot, defaultProbes};
    const RenderNodeQueue& queue = *loop.context.nodeQueue;
    int32_t queueCursor = job.queueCursor;
    ExtraNodeCursor extraNodes = StartExtraNodes(queue, job.extraNodeCursor, queueCursor);
    const uint32_t endItem = std::min<uint32_t>(job.endItem, static_cast<uint32_t>(loop.items.size()));

    // Sorted items visit their entries and nodes out of memory order, and a draw reads all of its
    // node's leading lines (and the bounds under shadows): ask for a later item's entry, and for the
    // node of the entry asked for before, so that finding the node's address does not wait on the entry.
    const size_t kDrawnBytes = offsetof(RenderNode, prevWorldMatrix);
    const bool readsBounds = (loop.flags & ForwardShaderRenderLoop::kHasShadows) != 0;
    const uint32_t kPrefetchItems = 4;
    const uint32_t kPrefetchEntries = 2 * kPrefetchItems;
    const uint32_t kPrefetchMaterials = kPrefetchItems / 2;
    // The preparation has just read every node: while they fit well within a core's L2 they are still
    // there, and the runs of applied-state draws do better without asking for them again.
    const size_t kNodesStayCachedBytes = 512u << 10;
    const bool prefetchNodes = loop.entries.size() * sizeof(RenderNode) > kNodesStayCachedBytes;
    for (uint32_t itemIndex = job.firstItem; itemIndex < endItem; ++itemIndex)
    {
        // The SH and main light colour of a forward base pass are in place for its light set unless
        // every draw carries its own; other passes have written the zero SH.
        const bool valuesInPlace = lastPassType == kPassForwardBase
                                       ? shWritten == lastLightOffset && !batcher.HasPerInstanceSH()
                                       : shWritten == kZeroSHWritten;
        if (hasLastKey && lastPassType != kPassForwardAdd && valuesInPlace)
        {
            const AppliedDrawState applied = {lastPass, lastStateWord, lastDrawGroup, lastPassType};
            itemIndex = prefetchNodes ? DrawItemsOfAppliedState<true>(loop, itemIndex, endItem, queueCursor, applied,
                                                                      batcher, objectValues)
                                      : DrawItemsOfAppliedState<false>(loop, itemIndex, endItem, queueCursor, applied,
                                                                       batcher, objectValues);
            if (itemIndex == endItem)
                break;
        }
        if (itemIndex + kPrefetchEntries < endItem)
            __builtin_prefetch(&loop.entries[loop.items[itemIndex + kPrefetchEntries].entryIndex]);
        if (itemIndex + kPrefetchItems < endItem)
        {
            const char* ahead = reinterpret_cast<const char*>(
                &queue.GetNode(loop.entries[loop.items[itemIndex + kPrefetchItems].entryIndex].nodeIndex));
            for (size_t line = 0; line < kDrawnBytes; line += 64)
                __builtin_prefetch(ahead + line);
            __builtin_prefetch(ahead + kDrawnBytes - 1);
            if (readsBounds)
                __builtin_prefetch(ahead + offsetof(RenderNode, worldAABB));
        }
        // The material records sit apart from the nodes: asked for once the node asked for earlier is in.
        if (itemIndex + kPrefetchMaterials < endItem)
        {
            const DrawListEntry& ahead = loop.entries[loop.items[itemIndex + kPrefetchMaterials].entryIndex];
            __builtin_prefetch(&queue.GetNode(ahead.nodeIndex).materials[ahead.GetMaterialSlot()]);
        }
        const ForwardPassItem& item = loop.items[itemIndex];
        const DrawListEntry& entry = loop.entries[item.entryIndex];
        if (entry.renderQueue > queueCursor)
        {
            batcher.Flush();
            // A callback leaves the device in its own state: the next item applies its pass again.
            if (RunExtraNodes(queue, extraNodes, entry.renderQueue, passContext))
                hasLastKey = false;
            queueCursor = entry.renderQueue;
        }
        const RenderNode& node = loop.context.nodeQueue->GetNode(entry.nodeIndex);
        const RenderNodeMaterial& material = node.materials[entry.GetMaterialSlot()];
        const ObjectLightSet& set = GetObjectLightSet(loop.lightData, loop.lightOffsets[item.entryIndex]);
        const int32_t passType = item.GetPassType();
        const bool mirrored = (node.transformType & kOddNegativeScaleBit) != 0;

        // The draw's state key (MakeForwardStateKey's) in registers: flags and lightmap word in one
        // word. Compared as CompareDrawStateKey answers "same" (no stencil reference in this loop).
        const uint32_t stateFlags = ForwardStateFlags(loop, entry, node);
        const uint64_t stateWord = static_cast<uint64_t>(stateFlags) << 32 | GetRenderNodeLightmapWord(node);
        const uint32_t lightOffset = loop.lightOffsets[item.entryIndex];
        const bool receivesShadows = (stateFlags & DrawStateKey::kReceivesShadows) != 0;
        const bool sameState = hasLastKey && material.shared == lastMaterial && item.pass == lastPass &&
                               stateWord == lastStateWord && entry.shader == lastShader &&
                               (lightOffset == lastLightOffset ||
                                set.Equals(GetObjectLightSet(loop.lightData, lastLightOffset)));
        const bool reapply = passType == kPassForwardAdd || previousWasAdd || !sameState ||
                             batcher.CanContinueRun(node, entry.subMeshIndex) != DrawBatcher::kContinue;
        previousWasAdd = passType == kPassForwardAdd;
        lastPassType = passType;
        if (reapply)
        {
            batcher.Flush();
            SetLODCrossFadeKeyword(passContext, (stateFlags & DrawStateKey::kLODFade) != 0);
            SetWorldTransformSign(builtins, mirrored);
        }
        lastMaterial = material.shared;
        lastPass = item.pass;
        lastShader = entry.shader;
        lastStateWord = stateWord;
        lastLightOffset = lightOffset;
        lastDrawGroup = loop.drawGroups[item.entryIndex];
        hasLastKey = true;

        // Per-object values, each written only on a change.
        lightmapST.SetForNode(node);
        if (passType == kPassVertexLM)
            lightmapST.SetLightmapMatrix(node);
        lodFade.SetLODFade(node.lodFade);
        if (passType == kPassForwardBase)
        {
            // The state would find the same constants again.
            const bool newSet = lightOffset != shWritten;
            if (newSet)
            {
                Vector4f constants[SphericalHarmonicsL2::kShaderConstantCount];
                set.sh.GetShaderConstants(constants);
                lightProbeSH.Update(constants, set.lightProbeMode != 0);
                shWritten = lightOffset;
            }
            // Since the last new set every item drew this pass type with this set, so the colour state
            // already holds its values; per-instance SH rewrites the multiplier into its block each draw.
            if (newSet || batcher.HasPerInstanceSH())
            {
                Vector4f mainColor(0.0f, 0.0f, 0.0f, 0.0f);
                if (set.mainLight >= 0)
                {
                    const ColorRGBAf& color = lights.records[set.mainLight].light->m_FinalColor;
                    mainColor = Vector4f(color.r, color.g, color.b, color.a);
                }
                mainLightColor.Set(set.mainLight >= 0 ? &mainColor : nullptr, set.mainLightOcclusion);
            }
            if (snapshot != nullptr)
            {
                RendererProbeBlendData probes;
                GetRendererReflectionProbes(*snapshot, defaultProbes, node, entry.nodeIndex, probes);
                reflections.Set(probes);
            }
        }
        else if (shWritten != kZeroSHWritten)
        {
            Vector4f zero[SphericalHarmonicsL2::kShaderConstantCount];
            SphericalHarmonicsL2().GetShaderConstants(zero);
            lightProbeSH.Update(zero, false);
            shWritten = kZeroSHWritten;
        }

        const RendererLightmapIndices indices = {node.lightmapIndex, node.realtimeLightmapIndex};
        const int32_t passIndex = item.GetPassIndex();
        if (passType == kPassForwardAdd)
        {
            const bool usesProxyVolume = loop.proxyVolumes && node.lightProbeProxyVolumeIndex != kNoProxyVolume;
            for (int32_t i = 0; i < set.pixelLightCount; ++i)
            {
                const VisibleLightData& light = lights.records[set.GetLights()[i]];
                float fade = set.GetOcclusions()[i];
                if (i == set.pixelLightCount - 1)
                    fade *= set.lastPixelLightFade;
                SetupForwardAddLight(builtins, *light.light, passContext, light.cookieBinding.textureID,
                                     loop.spotCookieTexture, loop.attenuationTexture, fade);
                SetupForwardLightShadowMask(builtins, noShadowmask, *light.light, lightmaps, indices, passContext);
                if (usesProxyVolume)
                    SetupProxyVolumeOcclusion(*light.light, passContext);
                ReceiveForwardShadows(loop, receivesShadows ? set.GetLights()[i] : -1, builtins, passContext);
                // A local light touches only its screen rectangle.
                const bool scissored = light.light->m_Type != kLightDirectional;
                if (scissored)
                    SetLightScissorRect(light.screenRect, loop.context.stackTargetType != kStackTargetStackEyeTextures,
                                        loop.context.pixelRect, device);
                BindLightmaps(builtins, lightmaps, indices, passContext, false);
                batcher.DrawNodeWithPass(passContext, *material.shared, entry.shader, *item.pass, passIndex,
                                         entry.subMeshIndex, entry.nodeIndex, &loop.grabs);
                if (scissored)
                    EnableLightScissor(scissorWasOn, savedScissor, device);
            }
            continue;
        }
        if (reapply)
        {
            if (passType == kPassVertex || passType == kPassVertexLM)
            {
                device.SetWorldMatrix(Matrix4x4f::identity);
                SetupVertexLitLights(builtins, set, lights, passContext);
            }
            else if (passType == kPassForwardBase)
            {
                SetupForwardBaseLights(builtins, set, lights, passContext, loop.spotCookieTexture,
                                       loop.attenuationTexture);
                if (set.mainLight < 0)
                    passContext.keywords.Disable(kKeywordShadowsShadowmask);
                else
                    SetupForwardLightShadowMask(builtins, noShadowmask, *lights.records[set.mainLight].light,
                                                lightmaps, indices, passContext);
                ReceiveForwardShadows(loop, receivesShadows ? set.mainLight : -1, builtins, passContext);
            }
            else if (passType == kPassAlways)
            {
                for (int keyword = kKeywordSpot; keyword <= kKeywordPointCookie; ++keyword)
                    passContext.keywords.Disable(keyword);
            }
            BindLightmaps(builtins, lightmaps, indices, passContext, false);
            // A main light with a shadowmask channel puts its per-object occlusion into "vuruz_SHC" w,
            // so instances lit by probes then carry their own SH block.
            const bool perInstanceSH = passType == kPassForwardBase && loop.lightProbes.HasLightProbes() &&
                                       set.mainLight >= 0 &&
                                       lights.records[set.mainLight].bakingOutput.occlusionMaskChannel >= 0;
            batcher.ApplyPass(passContext, *material.shared, entry.shader, *item.pass, passIndex, node.typeFlags,
                              (item.flags & ForwardPassItem::kMultiplePasses) != 0, &loop.grabs, perInstanceSH);
            if (passType == kPassForwardBase)
                mainLightColor.Reapply();
        }
        batcher.AddNode(node, entry.nodeIndex, entry.subMeshIndex);
    }
    batcher.End();
    if (job.lastJob)
        RunExtraNodes(queue, extraNodes, job.endQueue - 1, passContext);
    passContext.keywords.Disable(kKeywordInstancingOn);
    passContext.keywords.Disable(kKeywordProceduralInstancingOn);
    device.SetUserBackfaceMode(false);
    if (s_ShadowHooks.clearShadowKeywords != nullptr)
        s_ShadowHooks.clearShadowKeywords(passContext);
    EnableLightScissor(scissorWasOn, savedScissor, device);
}

void AssignExtraNodeCursors(ForwardExtraNodeCursorData& data)
{
    if (data.count < 2)
        return;
    const ForwardShaderRenderLoop& loop = *data.loop;
    const RenderNodeQueue& queue = *loop.context.nodeQueue;
    int32_t reached = data.scratches[0]->queueCursorStart;
    ExtraNodeCursor cursor = StartExtraNodes(queue, data.scratches[0]->extraNodeCursor, reached);
    int32_t next = 1;
    // Replays how one job would move through the extra nodes: a queue above the last one reached runs
    // every extra node up to it.
    for (uint32_t i = 0; i < loop.items.size() && next < data.count; ++i)
    {
        if (i == data.scratches[next]->firstItem)
        {
            ForwardShaderRenderLoopScratch& scratch = *data.scratches[next];
            scratch.extraNodeCursor = cursor.next;
            scratch.queueCursor = reached;
            scratch.queueCursorStart = reached;
            ++next;
        }
        const int32_t itemQueue = loop.entries[loop.items[i].entryIndex].renderQueue;
        if (itemQueue > reached)
        {
            SkipExtraNodes(queue, cursor, itemQueue);
            reached = itemQueue;
        }
    }
}

namespace
{
void AssignExtraNodeCursorsJob(void* userData)
{
    AssignExtraNodeCursors(*static_cast<ForwardExtraNodeCursorData*>(userData));
}
} // namespace

void ForwardShaderRenderLoop::RunJobs(ForwardShaderRenderLoop& loop, const JobFence& sortFence, bool opaque,
                                      bool noShadowmask, ShaderPassContext& passContext)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t itemCount = static_cast<uint32_t>(loop.items.size());
    // Grab passes capture what the items before them drew: their loop draws as one job, in order.
    const uint32_t jobCount = (loop.flags & kSingleJob) != 0
                                  ? 1u
                                  : static_cast<uint32_t>(std::max<int32_t>(1, device.GetParallelRenderJobCount()));
    const uint32_t perJob = std::max(itemCount / jobCount + 1,
                                     static_cast<uint32_t>(std::max<int32_t>(1, device.GetMinItemsPerRenderJob())));
    const uint32_t scratchCount = std::max(1u, (itemCount + perJob - 1) / perJob);
    const RenderNodeQueue& queue = *loop.context.nodeQueue;
    const uint32_t firstExtraNode = std::min(queue.rendererNodeCount, queue.GetNodeCount());

    dynamic_array<ForwardShaderRenderLoopScratch*> scratches(kMemTempJobAlloc);
    scratches.resize_uninitialized(scratchCount);
    for (uint32_t i = 0; i < scratchCount; ++i)
    {
        ForwardShaderRenderLoopScratch* scratch =
            VZ_NEW(ForwardShaderRenderLoopScratch, kMemTempJobAlloc)(passContext, loop.context);
        scratch->firstItem = std::min(itemCount, i * perJob);
        scratch->endItem = std::min(itemCount, (i + 1) * perJob);
        scratch->extraNodeCursor = firstExtraNode;
        scratch->queueCursor = opaque ? 0 : kFirstTransparentQueue;
        scratch->queueCursorStart = scratch->queueCursor;
        scratch->endQueue = opaque ? kFirstTransparentQueue : kEndTransparentQueue;
        scratch->lastJob = i + 1 == scratchCount;
        scratch->noShadowmask = noShadowmask;
        scratches[i] = scratch;
    }

    JobFence cursorFence;
    ForwardExtraNodeCursorData cursorData = {&loop, scratches.data(), static_cast<int32_t>(scratchCount)};
    const bool placeCursors = scratchCount > 1 && itemCount > 0 && queue.extraNodeCount > 0;
    if (placeCursors)
        ScheduleJobDepends(cursorFence, &AssignExtraNodeCursorsJob, &cursorData, sortFence);
    device.ExecuteAsync(static_cast<int32_t>(scratchCount), &ForwardRenderJob,
                        reinterpret_cast<GfxDeviceAsyncCommand::ArgScratch**>(scratches.data()), &loop,
                        placeCursors ? cursorFence : sortFence);
    SyncFence(cursorFence);
    for (ForwardShaderRenderLoopScratch* scratch : scratches)
        device.ReleaseAsyncCommandHeader(scratch);
}

void ForwardShaderRenderLoop::ExecuteForward(ForwardShaderRenderLoop& loop, const JobFence& sortFence,
                                             bool afterDeferred, bool clearCamera, bool opaque, uint32_t options)
{
    CameraLoopContext& context = loop.context;
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetDefaultPassContext();
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    Camera* camera = context.camera;

    RenderForwardLoopShadows(loop, passContext);
    if (loop.lightmapData != nullptr)
    {
        Vector4f baked, realtime;
        GetSceneLightmapDecodeValues(baked, realtime);
        SetLightmapDecodeValues(baked, realtime, passContext);
    }
    device.SetViewMatrix(context.worldToCamera);
    if (clearCamera && camera != nullptr && hooks.clearCamera != nullptr)
        hooks.clearCamera(*camera);
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetupAmbient(device.GetBuiltinValuesForUpdate());
    (void)options;
    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, opaque ? kCameraEventBeforeForwardOpaque : kCameraEventBeforeForwardAlpha,
                             context.commandBufferNodeQueue);
    const BuildSettings* build = GetBuildSettingsPtr();
    if (build != nullptr && build->enableDynamicBatching && !afterDeferred)
        loop.flags |= kDynamicBatching;
    if (context.cameraType != 4)
        loop.flags |= kInstancing;

    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool noShadowmask = quality == nullptr || quality->GetCurrent().shadowmaskMode == 0;
    RunJobs(loop, sortFence, opaque, noShadowmask, passContext);

    device.SetViewMatrix(context.worldToCamera);
    if (camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*camera, opaque ? kCameraEventAfterForwardOpaque : kCameraEventAfterForwardAlpha,
                             context.commandBufferNodeQueue);
    ReleaseShadows(loop);
}

void DoForwardShaderRenderLoop(CameraLoopContext& context, const DrawList& drawList, int32_t renderingPath, bool opaque,
                               bool afterDeferred, bool clearCamera, uint32_t options)
{
    ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, drawList, renderingPath, opaque);
    // The items are sorted on this thread: there is no sort job to wait for.
    ForwardShaderRenderLoop::ExecuteForward(*loop, JobFence(), afterDeferred, clearCamera, opaque, options);
}
