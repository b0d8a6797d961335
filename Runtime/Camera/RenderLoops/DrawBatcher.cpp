/*
 * Applies shader passes and turns a stream of node draws into runs that reach the nodes' callbacks
 * together. ApplyPass fixes the keywords, the instancing layout and the flags that decide how
 * draws may merge; Add then binds freshly written values and collects draws, and Flush hands the
 * run over and empties it. Add does not compare property sheets, so a caller asks CanContinueRun
 * first and applies the pass again on a nonzero answer. Written values live both in the device's
 * built-in block and in the batcher's sheet, and under an instancing layout each pending draw
 * keeps its own copy of the carried ones.
 */
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include <atomic>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Camera/RenderLoops/InstancedBatchDraw.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Instancing.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/Shaders/DynamicPropertySheet.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
enum PassFlags : uint8_t
{
    kPassMergingAllowed = 1 << 0,
    kPassNoMergeRequest = 1 << 1,
    // The mode takes the two bits above the flags: mode 2 is stored as 2 << 2 = 8.
    kPassBatchingModeShift = 2,
};
enum BatchingMode
{
    kBatchingAllowed = 0,
    kBatchingNever = 1,
    kBatchingWithoutLODFade = 2,
};
// The two request bits must stay adjacent and in this order, because ApplyPass shifts them as a
// pair into the state bits and CanContinueRunChecked compares them as a pair.
const uint32_t kTypeFlagInstancing = 1u << 1;
const uint32_t kTypeFlagProceduralInstancing = 1u << 2;
const uint32_t kTypeFlagInstancingRequestMask = kTypeFlagInstancing | kTypeFlagProceduralInstancing;
const uint32_t kTypeFlagInstancedSingleDraw = 1u << 3;
const size_t kInitialSheetProperties = 16;

// The built-ins a draw carries in its pending slots, in this order.
const uint32_t kCarriedSHMask = ((1u << (kInstancingBuiltinSHC + 1)) - 1) & ~((1u << kInstancingBuiltinSHAr) - 1);
const uint32_t kCarriedOcclusionMask = 1u << kInstancingBuiltinProbesOcclusion;
const uint32_t kCarriedLightmapMask =
    (1u << kInstancingBuiltinLightmapST) | (1u << kInstancingBuiltinDynamicLightmapST);

// A null shader, or one without a form shader, counts as batching allowed.
int32_t BatchingModeOf(Shader* shader)
{
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    return form != nullptr ? form->m_DisableBatching : kBatchingAllowed;
}

// Built-in names resolve to fixed tagged indices: each is looked up by its text once, not per write.
// 0 marks a name not yet resolved (a tagged index is never 0).
FastPropertyName CachedBuiltinName(std::atomic<int32_t>& cached, const char* text)
{
    FastPropertyName name;
    // Relaxed order is enough: the index is the whole of the shared data, and threads that race
    // here resolve the same text and store the same value.
    name.index = cached.load(std::memory_order_relaxed);
    if (name.index != 0)
        return name;
    name = FastPropertyName(text);
    // -1 needs its own test, since all its bits are set and it would pass the tag test. An index
    // that fails either test is not cached and is looked up again next time.
    if (name.index != -1 && (static_cast<uint32_t>(name.index) & FastPropertyName::kTagMask) != 0)
        cached.store(name.index, std::memory_order_relaxed);
    return name;
}

// Static storage starts at zero, which is the "not yet resolved" mark CachedBuiltinName relies on.
std::atomic<int32_t> s_VectorNames[kShaderVecCount];
std::atomic<int32_t> s_MatrixNames[kShaderMatCount];

FastPropertyName VectorName(BuiltinShaderVector index)
{
    return CachedBuiltinName(s_VectorNames[index], BuiltinShaderNames::GetVectorName(index));
}

FastPropertyName MatrixName(BuiltinShaderMatrix index)
{
    return CachedBuiltinName(s_MatrixNames[index], BuiltinShaderNames::GetMatrixName(index));
}
} // namespace

DrawBatcher::DrawBatcher(GfxDevice& device, const RenderNodeQueue& queue, bool dynamicBatching,
                         bool instancingRequested, bool singleDraw)
    : m_Builtins(device.GetBuiltinValuesForUpdate()), m_Device(device),
      m_Sheet(CreateDynamicPropertySheet(kMemTempJobAlloc)), m_Pending(kMemTempJobAlloc), m_PendingCount(0),
      m_CurrentDrawNode(nullptr), m_CurrentDrawBatch(nullptr), m_CurrentTypeFlags(0), m_HasCurrentCallbacks(false),
      m_Queue(queue), m_DynamicBatching(dynamicBatching),
      m_InstancingAllowed(instancingRequested && Instancing::IsSupported()), m_SingleDraw(singleDraw), m_PassResult(-1),
      m_PassFlags(0), m_SheetHash(0), m_LayoutPrograms(), m_LayoutBuilt(false), m_HasLayout(false),
      m_LayoutSheet(nullptr), m_CarriedBuiltins(0), m_VectorsPerDraw(0), m_InstanceVectors(kMemTempJobAlloc),
      m_SheetInfo2(0), m_StateBits(0), m_DrawsAlone(true), m_AloneWithLODFade(false), m_DrawsWithoutLayout(false)
{
    m_Pending.reserve(kInitialPendingCapacity);
    // A job's first draws write the SH, lightmap and light values: room for them at once rather
    // than growing the sheet a property at a time.
    m_Sheet->ReserveProperties(kInitialSheetProperties);
    m_Sheet->ReserveValueBytes(kInitialSheetProperties * sizeof(Vector4f));
}

// Does not flush: draws still pending here are dropped, so End or Flush has to come first.
DrawBatcher::~DrawBatcher()
{
    m_Sheet->Release();
}

void DrawBatcher::ApplyPass(ShaderPassContext& context, const SharedMaterialData& material, Shader* shader,
                            ShaderFormPass& pass, int passIndex, uint32_t typeFlags, bool noMerging, GrabPassMap* grabs,
                            bool perInstanceSH)
{
    // Pending draws belong to the previous pass and still read its result, layout and material
    // sheet, all of which are overwritten below.
    Flush();
    // Instancing needs the batcher, the pass and the material to agree; the procedural kind does
    // not ask the material.
    const bool instancing =
        m_InstancingAllowed && pass.m_HasInstancingVariant && material.HasFlag(SharedMaterialData::kInstancingVariants);
    const bool procedural = m_InstancingAllowed && pass.m_HasProceduralInstancingVariant;
    // Assigning the whole byte also clears the per-instance SH and properties-fit bits of the last
    // pass. The type's request lands in bits 4 and 5: kTypeFlagInstancing is 2, and 2 << 3 = 16,
    // which CanContinueRunChecked reads back as 16 >> 4 = 1.
    m_StateBits =
        static_cast<uint8_t>((instancing ? kStateInstancing : 0) | (procedural ? kStateProceduralInstancing : 0) |
                             ((typeFlags & kTypeFlagInstancingRequestMask) << (kStateRequestShift - 1)));
    // The context outlives this call, so keywords left on by an earlier pass must go before one is
    // chosen. If a type requests both kinds and both are available, plain instancing wins.
    context.keywords.Disable(kKeywordInstancingOn);
    context.keywords.Disable(kKeywordProceduralInstancingOn);
    if ((typeFlags & kTypeFlagInstancing) != 0 && instancing)
        context.keywords.Enable(kKeywordInstancingOn);
    else if ((typeFlags & kTypeFlagProceduralInstancing) != 0 && procedural)
        context.keywords.Enable(kKeywordProceduralInstancingOn);

    ShaderFormSubProgram* programs[ShaderFormPass::kStageCount] = {};
    m_PassResult = ApplyPassWithExtraKeywords(pass, material.m_StatePropertiesHash, &material.GetProperties(), context,
                                              material.m_Keywords, shader, passIndex, grabs, programs, nullptr);
    m_PassFlags = 0;
    // -1 has its lowest bit set, so without the first test a failed pass would count as one that
    // allows merging.
    if (m_PassResult != -1 && (m_PassResult & 1) != 0)
        m_PassFlags |= kPassMergingAllowed;
    if (noMerging)
        m_PassFlags |= kPassNoMergeRequest;
    m_PassFlags |= static_cast<uint8_t>((BatchingModeOf(shader) & 3) << kPassBatchingModeShift);
    const int32_t batchingMode = (m_PassFlags >> kPassBatchingModeShift) & 3;

    // Only the plain instancing keyword leads to a layout; a procedural pass is drawn without one.
    if (m_PassResult != -1 && context.keywords.IsEnabled(kKeywordInstancingOn))
        UpdateLayout(material, programs, perInstanceSH);
    else
    {
        // Only the use of the layout is reset. m_Layout and the programs it was built from stay,
        // so coming back to the same programs needs no rebuild.
        m_HasLayout = false;
        m_LayoutSheet = nullptr;
        m_CarriedBuiltins = 0;
        m_VectorsPerDraw = 0;
    }
    // What of Add's choice to draw alone follows from the pass: decided once here, not per draw.
    m_DrawsAlone = m_SingleDraw || (!m_HasLayout && ((m_PassFlags & kPassMergingAllowed) == 0 ||
                                                     batchingMode == kBatchingNever || batchingMode == 3));
    // In this mode a node with lodFade 0.5 is drawn alone, while one with lodFade 0 may still
    // merge.
    m_AloneWithLODFade = !m_HasLayout && batchingMode == kBatchingWithoutLODFade;
    m_DrawsWithoutLayout = m_PassResult != -1 && !m_HasLayout;
}

void DrawBatcher::UpdateLayout(const SharedMaterialData& material, ShaderFormSubProgram* const* programs,
                               bool perInstanceSH)
{
    // Programs are compared by pointer, stage by stage; m_LayoutBuilt being false forces the first
    // build even if the pointers are all null.
    bool same = m_LayoutBuilt;
    for (int32_t stage = 0; stage < ShaderFormPass::kStageCount && same; ++stage)
        same = m_LayoutPrograms[stage] == programs[stage];
    if (!same)
    {
        const GpuProgramParameters* parameters[ShaderFormPass::kStageCount] = {};
        for (int32_t stage = 0; stage < ShaderFormPass::kStageCount; ++stage)
        {
            m_LayoutPrograms[stage] = programs[stage];
            if (programs[stage] != nullptr)
                parameters[stage] = &programs[stage]->GetParameters();
        }
        m_LayoutBuilt = true;
        m_Layout.InitFromPrograms(parameters, ShaderFormPass::kStageCount);
    }
    m_HasLayout = m_Layout.IsInstanced() && m_Layout.GetMaxInstances() > 0;
    // This points into the material rather than copying it, so the material must stay alive until
    // the run is flushed.
    m_LayoutSheet = m_HasLayout ? &material.GetProperties() : nullptr;
    const uint32_t used = m_HasLayout ? m_Layout.GetUsedBuiltinsMask() : 0u;
    m_CarriedBuiltins = 0;
    m_VectorsPerDraw = 0;
    // Using one built-in of a group carries the whole group, which keeps the offsets within it
    // fixed. The counts and the group order (SH, occlusion, lightmaps) must match what AppendDraw
    // writes and GetCarriedVectorOffset computes.
    if ((used & kCarriedSHMask) != 0)
    {
        m_CarriedBuiltins |= kCarriedSHMask;
        m_VectorsPerDraw += kInstancingBuiltinSHC - kInstancingBuiltinSHAr + 1;
    }
    if ((used & kCarriedOcclusionMask) != 0)
    {
        m_CarriedBuiltins |= kCarriedOcclusionMask;
        m_VectorsPerDraw += 1;
    }
    if ((used & kCarriedLightmapMask) != 0)
    {
        m_CarriedBuiltins |= kCarriedLightmapMask;
        m_VectorsPerDraw += 2;
    }
    // This has to follow the assignment of m_StateBits in ApplyPass, which would wipe the bit. A
    // layout that reads probe occlusion does not get it, even when the caller asks.
    if (perInstanceSH && (used & kCarriedSHMask) != 0 && (used & kCarriedOcclusionMask) == 0)
        m_StateBits |= kStatePerInstanceSH;
}

// One matching bit is enough. Since groups are carried whole, asking for a single SH coefficient
// is true when the layout uses any of them.
bool DrawBatcher::CarriesPerInstance(uint32_t builtinMask) const
{
    return m_HasLayout && (m_CarriedBuiltins & builtinMask) != 0;
}

// Walks the groups in the order AppendDraw stores them, adding the size of each carried group it
// passes.
int32_t DrawBatcher::GetCarriedVectorOffset(uint32_t carried, uint32_t builtin)
{
    if (builtin >= 32 || (carried & (1u << builtin)) == 0)
        return -1;
    int32_t offset = 0;
    if ((carried & kCarriedSHMask) != 0)
    {
        if (builtin <= static_cast<uint32_t>(kInstancingBuiltinSHC))
            return static_cast<int32_t>(builtin) - kInstancingBuiltinSHAr;
        offset += kInstancingBuiltinSHC - kInstancingBuiltinSHAr + 1;
    }
    if ((carried & kCarriedOcclusionMask) != 0)
    {
        if (builtin == static_cast<uint32_t>(kInstancingBuiltinProbesOcclusion))
            return offset;
        offset += 1;
    }
    // Only the lightmap pair gets this far. With occlusion and lightmaps carried but no SH, offset
    // is 1, so the lightmap vector sits at 1 and the dynamic one at 2.
    return offset + static_cast<int32_t>(builtin) - kInstancingBuiltinLightmapST;
}

bool DrawBatcher::EnsurePassWithValues()
{
    if (m_PassResult == -1)
    {
        // Values written for a pass that cannot draw are discarded, so they do not leak into the
        // next pass.
        m_Sheet->Clear(true);
        return false;
    }
    if (m_Sheet->GetPropertyCount() != 0 || m_Sheet->HasDynamicProperties())
    {
        m_Sheet->MergePendingProperties();
        m_Device.SetShaderPropertiesCopied(*m_Sheet);
        // Emptying the sheet sends each value once and lets EnsurePass and DrawsAtOnce take their
        // short path until the next write.
        m_Sheet->Clear(true);
    }
    return true;
}

namespace
{
// The node's per-material record for the sub-mesh; null past the node's materials.
const PerMaterialCustomProperties* RecordOf(const RenderNode& node, uint32_t subMesh)
{
    // The subtraction is unsigned: sub-mesh 2 with a first sub-mesh of 5 wraps to a huge slot, so
    // the one upper-bound test also rejects indices below the range.
    const uint32_t slot = subMesh - node.staticBatchFirstSubMesh;
    if (node.perMaterialPropertySheets == nullptr || slot >= static_cast<uint32_t>(node.materialCount))
        return nullptr;
    return &node.perMaterialPropertySheets[slot];
}
} // namespace

// The lowest bit of the info word is not part of the hash. A slot without a record hashes as 0.
uint32_t DrawBatcher::SheetHashOf(const RenderNode& node, uint32_t subMesh)
{
    if (node.HasPropertySheetArray())
    {
        const PerMaterialCustomProperties* record = RecordOf(node, subMesh);
        return record != nullptr ? record->info >> 1 : 0u;
    }
    return node.propertySheetsInfo >> 1;
}

// 0 stands for "no sheet", which AppendDraw and CanContinueRunChecked take as fitting any layout.
uint32_t DrawBatcher::SheetInfo2Of(const RenderNode& node, uint32_t subMesh)
{
    if (node.HasPropertySheetArray())
    {
        const PerMaterialCustomProperties* record = RecordOf(node, subMesh);
        return record != nullptr && record->sheet != nullptr ? record->info2 : 0u;
    }
    return node.propertySheets != nullptr ? node.propertySheetsInfo2 : 0u;
}

const ShaderPropertySheet* DrawBatcher::SheetOf(const RenderNode& node, uint32_t subMesh)
{
    if (node.HasPropertySheetArray())
    {
        const PerMaterialCustomProperties* record = RecordOf(node, subMesh);
        return record != nullptr ? record->sheet : nullptr;
    }
    return node.propertySheets;
}

void DrawBatcher::Add(uint32_t nodeIndex, uint32_t subMesh)
{
    if (!EnsurePass())
        return;
    const RenderNode& node = m_Queue.GetNode(nodeIndex);
    // DrawRun uses the first node's batch callback for the whole run, so a node with other
    // callbacks or type flags must start a new one.
    if (!m_HasCurrentCallbacks || m_CurrentDrawNode != reinterpret_cast<const void*>(node.drawNode) ||
        m_CurrentDrawBatch != reinterpret_cast<const void*>(node.drawBatch) || m_CurrentTypeFlags != node.typeFlags)
    {
        Flush();
        m_CurrentDrawNode = reinterpret_cast<const void*>(node.drawNode);
        m_CurrentDrawBatch = reinterpret_cast<const void*>(node.drawBatch);
        m_CurrentTypeFlags = node.typeFlags;
        m_HasCurrentCallbacks = true;
    }
    // Under an instancing layout every draw of the run is one instance, whatever the pass allows
    // for merging geometry.
    const bool alone = m_DrawsAlone || (!m_HasLayout && (node.typeFlags & kTypeFlagMergeable) == 0) ||
                       (m_AloneWithLODFade && node.lodFade != 0.0f);
    if (alone)
    {
        Flush();
        if (!m_HasLayout)
        {
            // A run of one without a layout: drawn at once, without passing through the pending list.
            m_SheetHash = SheetHashOf(node, subMesh);
            DrawOne(node, nodeIndex, static_cast<int32_t>(subMesh));
            return;
        }
        // With a layout, a draw goes alone only for a single-draw batcher. It still passes through
        // the pending list, because that is where its carried vectors and sheet fit are recorded.
        AppendDraw(nodeIndex, subMesh);
        Flush();
        return;
    }
    AppendDraw(nodeIndex, subMesh);
}

void DrawBatcher::AppendDraw(uint32_t nodeIndex, uint32_t subMesh)
{
    const RenderNode& node = m_Queue.GetNode(nodeIndex);
    if (m_PendingCount == 0)
    {
        // The first draw sets the hash that later nodes are compared with.
        m_SheetHash = SheetHashOf(node, subMesh);
        if (m_HasLayout)
        {
            m_SheetInfo2 = SheetInfo2Of(node, subMesh);
            const ShaderPropertySheet* sheet = SheetOf(node, subMesh);
            const bool fits = m_SheetInfo2 == 0 || InstancingSheetFits(m_Layout, sheet);
            m_StateBits =
                static_cast<uint8_t>(fits ? (m_StateBits | kStatePropertiesFit) : (m_StateBits & ~kStatePropertiesFit));
            // A sheet the layout cannot carry per instance is bound for the whole run instead.
            if (!fits && sheet != nullptr)
                m_Device.SetShaderPropertiesShared(*sheet);
        }
    }
    // The array only grows: Flush resets m_PendingCount and leaves the size, so the count, not
    // size(), tells how many entries are valid.
    if (m_Pending.size() <= m_PendingCount)
        m_Pending.resize_uninitialized(m_PendingCount + 1);
    m_Pending[m_PendingCount++] = RenderNodeSubset{nodeIndex, static_cast<int32_t>(subMesh)};
    if (!m_HasLayout || m_VectorsPerDraw == 0)
        return;
    // Values are copied now because the built-in block may be rewritten before the run is drawn.
    // Draw i starts at i * m_VectorsPerDraw: with 3 vectors per draw, draw 4 starts at 12. The
    // pointer is taken after the resize, which may move the storage.
    const size_t base = m_InstanceVectors.size();
    m_InstanceVectors.resize_uninitialized(base + m_VectorsPerDraw);
    Vector4f* out = m_InstanceVectors.data() + base;
    if ((m_CarriedBuiltins & kCarriedSHMask) != 0)
        for (int32_t i = 0; i < kInstancingBuiltinSHC - kInstancingBuiltinSHAr + 1; ++i)
            *out++ = m_Builtins.vectors[kShaderVecSHAr + i];
    if ((m_CarriedBuiltins & kCarriedOcclusionMask) != 0)
        *out++ = m_Builtins.vectors[kShaderVecProbesOcclusion];
    if ((m_CarriedBuiltins & kCarriedLightmapMask) != 0)
    {
        *out++ = m_Builtins.vectors[kShaderVecLightmapST];
        *out++ = m_Builtins.vectors[kShaderVecDynamicLightmapST];
    }
}

// Returns the reason a run must end, or kContinue. It also updates the remembered sheet word and
// fit bit, so asking twice about one node can give different answers.
int32_t DrawBatcher::CanContinueRunChecked(const RenderNode& node, uint32_t subMesh)
{
    if ((m_StateBits & (kStateInstancing | kStateProceduralInstancing)) != 0 &&
        ((node.typeFlags & kTypeFlagInstancingRequestMask) >> 1) != ((m_StateBits >> kStateRequestShift) & 3u))
        return kBreakInstancing;
    // Equal hashes are taken as equal properties, so the run goes on even if the sheet does not
    // fit the layout: it was bound once for all its draws.
    if (SheetHashOf(node, subMesh) == m_SheetHash)
        return kContinue;
    // Without an instancing layout differing per-object properties cannot share one draw.
    if (!m_HasLayout)
        return kBreakNoInstancingLayout;
    const uint32_t info2 = SheetInfo2Of(node, subMesh);
    // An equal second word reuses the remembered fit and skips the comparison with the layout.
    if (info2 != m_SheetInfo2)
    {
        const bool fitBefore = (m_StateBits & kStatePropertiesFit) != 0;
        const bool fits = info2 == 0 || InstancingSheetFits(m_Layout, SheetOf(node, subMesh));
        m_SheetInfo2 = info2;
        m_StateBits =
            static_cast<uint8_t>(fits ? (m_StateBits | kStatePropertiesFit) : (m_StateBits & ~kStatePropertiesFit));
        // Both sides must fit. If the run's sheet was bound for the whole run, a node whose own
        // sheet fits still cannot join it.
        return fitBefore && fits ? kContinue : kBreakPropertiesDoNotFit;
    }
    return (m_StateBits & kStatePropertiesFit) != 0 ? kContinue : kBreakPropertiesDoNotFit;
}

// Does nothing on an empty run. The count and vectors are reset after DrawRun, which reads both.
void DrawBatcher::Flush()
{
    if (m_PendingCount == 0)
        return;
    DrawRun();
    m_PendingCount = 0;
    m_InstanceVectors.resize_uninitialized(0);
}

void DrawBatcher::DrawRun()
{
    const RenderNode& first = m_Queue.GetNode(m_Pending[0].nodeIndex);
    // Callbacks get a pointer to this copy, so what they write through it cannot change
    // m_PassResult.
    int32_t passResult = m_PassResult;
    if (m_PendingCount == 1 && !m_HasLayout)
    {
        DrawOne(first, m_Pending[0].nodeIndex, m_Pending[0].subsetIndex);
        return;
    }
    if (first.drawBatch == nullptr)
    {
        // A type without a batch callback draws its run one node at a time.
        for (uint32_t i = 0; i < m_PendingCount; ++i)
        {
            const RenderNode& node = m_Queue.GetNode(m_Pending[i].nodeIndex);
            m_Device.SetWorldMatrixAndType(node.worldMatrix, node.transformType);
            if (node.drawNode != nullptr)
                node.drawNode(m_Queue, m_Pending[i].nodeIndex, m_Pending[i].subsetIndex, &passResult);
        }
        return;
    }
    // The run and the arrays it points to are valid only during the callback, since Flush empties
    // them right after. No world matrix is set on this path.
    DrawBatchRun run;
    run.subsets = m_Pending.data();
    run.count = m_PendingCount;
    run.passResult = passResult;
    // This reflects only the caller's noMerging request; the pass's own merging bit was already
    // used by ApplyPass to decide m_DrawsAlone.
    run.mergingAllowed = (m_PassFlags & kPassNoMergeRequest) == 0;
    run.dynamicBatching = m_DynamicBatching && run.mergingAllowed;
    run.drawBatchFlag = (m_StateBits & kStateDrawBatchFlag) != 0;
    run.perInstanceSH = (m_StateBits & kStatePerInstanceSH) != 0;
    run.layout = m_HasLayout ? &m_Layout : nullptr;
    run.layoutSheet = m_HasLayout ? m_LayoutSheet : nullptr;
    run.instanceVectors = m_HasLayout && m_VectorsPerDraw != 0 ? m_InstanceVectors.data() : nullptr;
    run.vectorsPerDraw = m_HasLayout ? m_VectorsPerDraw : 0u;
    run.carriedBuiltins = m_HasLayout ? m_CarriedBuiltins : 0u;
    first.drawBatch(m_Queue, m_Pending.data(), m_PendingCount, &run);
}

// Replaces the applied pass, so a loop that uses this between its own draws must call ApplyPass
// again before its next Add.
void DrawBatcher::DrawNodeWithPass(ShaderPassContext& context, const SharedMaterialData& material, Shader* shader,
                                   ShaderFormPass& pass, int passIndex, uint32_t subMesh, uint32_t nodeIndex,
                                   GrabPassMap* grabs)
{
    const RenderNode& node = m_Queue.GetNode(nodeIndex);
    // A draw outside any run is instanced only when its type asks for it explicitly.
    const uint32_t typeFlags = (node.typeFlags & kTypeFlagInstancedSingleDraw) != 0
                                   ? node.typeFlags
                                   : (node.typeFlags & ~kTypeFlagInstancingRequestMask);
    ApplyPass(context, material, shader, pass, passIndex, typeFlags, true, grabs);
    if (!EnsurePass())
        return;
    Flush();
    // Appending directly skips Add's callback and merging checks, which a run of one does not
    // need, yet still records its instancing data.
    AppendDraw(nodeIndex, subMesh);
    Flush();
}

// Does not flush by itself. Draws already pending would see the new value unless their layout
// carries it, so the caller flushes first when CarriesPerInstance is false. The block feeds
// AppendDraw's copies; the sheet reaches the device at the next EnsurePass.
void DrawBatcher::WriteVector(BuiltinShaderVector index, const Vector4f& value)
{
    m_Builtins.vectors[index] = value;
    m_Builtins.dirty = true;
    m_Sheet->SetVector(VectorName(index), value, 0);
}

// Matrices are not among the carried built-ins, so pending draws must be flushed before one
// changes.
void DrawBatcher::WriteMatrix(BuiltinShaderMatrix index, const Matrix4x4f& value)
{
    m_Builtins.matrices[index] = value;
    m_Builtins.dirty = true;
    m_Sheet->SetMatrix(MatrixName(index), value, 0);
}
