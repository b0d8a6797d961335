#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Instancing.h"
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
    kPassBatchingModeShift = 2,
};
enum BatchingMode
{
    kBatchingAllowed = 0,
    kBatchingNever = 1,
    kBatchingWithoutLODFade = 2,
};
const uint32_t kTypeFlagMergeable = 1u << 0;
const uint32_t kTypeFlagInstancing = 1u << 1;
const uint32_t kTypeFlagProceduralInstancing = 1u << 2;

int32_t BatchingModeOf(Shader* shader)
{
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    return form != nullptr ? form->m_DisableBatching : kBatchingAllowed;
}

FastPropertyName VectorName(BuiltinShaderVector index)
{
    return FastPropertyName(BuiltinShaderNames::GetVectorName(index));
}

FastPropertyName MatrixName(BuiltinShaderMatrix index)
{
    return FastPropertyName(BuiltinShaderNames::GetMatrixName(index));
}
} // namespace

DrawBatcher::DrawBatcher(GfxDevice& device, const RenderNodeQueue& queue, bool dynamicBatching,
                         bool instancingRequested, bool singleDraw)
    : m_Builtins(device.GetBuiltinValuesForUpdate()), m_Device(device),
      m_Sheet(CreateDynamicPropertySheet(kMemTempJobAlloc)), m_Pending(kMemTempJobAlloc), m_PendingCount(0),
      m_CurrentDrawNode(nullptr), m_CurrentDrawBatch(nullptr), m_CurrentTypeFlags(0), m_HasCurrentCallbacks(false),
      m_Queue(queue), m_DynamicBatching(dynamicBatching),
      m_InstancingAllowed(instancingRequested && Instancing::IsSupported()), m_SingleDraw(singleDraw),
      m_PassResult(-1), m_PassFlags(0), m_SheetHash(0)
{
    m_Pending.reserve(kInitialPendingCapacity);
}

DrawBatcher::~DrawBatcher()
{
    m_Sheet->Release();
}

void DrawBatcher::ApplyPass(ShaderPassContext& context, const SharedMaterialData& material, Shader* shader,
                            ShaderFormPass& pass, int passIndex, uint32_t typeFlags, bool noMerging,
                            GrabPassMap* grabs)
{
    Flush();
    const bool instancing = m_InstancingAllowed && pass.m_HasInstancingVariant &&
                            material.HasFlag(SharedMaterialData::kInstancingVariants);
    const bool procedural = m_InstancingAllowed && pass.m_HasProceduralInstancingVariant;
    context.keywords.Disable(kKeywordInstancingOn);
    context.keywords.Disable(kKeywordProceduralInstancingOn);
    if ((typeFlags & kTypeFlagInstancing) != 0 && instancing)
        context.keywords.Enable(kKeywordInstancingOn);
    else if ((typeFlags & kTypeFlagProceduralInstancing) != 0 && procedural)
        context.keywords.Enable(kKeywordProceduralInstancingOn);

    m_PassResult = ApplyPassWithExtraKeywords(pass, material.m_StatePropertiesHash, &material.GetProperties(), context,
                                              material.m_Keywords, shader, passIndex, grabs, nullptr, nullptr);
    m_PassFlags = 0;
    if (m_PassResult != -1 && (m_PassResult & 1) != 0)
        m_PassFlags |= kPassMergingAllowed;
    if (noMerging)
        m_PassFlags |= kPassNoMergeRequest;
    m_PassFlags |= static_cast<uint8_t>((BatchingModeOf(shader) & 3) << kPassBatchingModeShift);
}

bool DrawBatcher::EnsurePass()
{
    if (m_PassResult == -1)
    {
        m_Sheet->Clear(true);
        return false;
    }
    if (m_Sheet->GetPropertyCount() != 0 || m_Sheet->HasDynamicProperties())
    {
        m_Sheet->MergePendingProperties();
        m_Device.SetShaderPropertiesCopied(*m_Sheet);
        m_Sheet->Clear(true);
    }
    return true;
}

uint32_t DrawBatcher::SheetHashOf(const RenderNode& node, uint32_t subMesh)
{
    if (node.HasPropertySheetArray())
    {
        const uint32_t slot = subMesh - node.staticBatchFirstSubMesh;
        return node.perMaterialPropertySheets[slot].info >> 1;
    }
    return node.propertySheetsInfo >> 1;
}

void DrawBatcher::Add(uint32_t nodeIndex, uint32_t subMesh)
{
    if (!EnsurePass())
        return;
    const RenderNode& node = m_Queue.GetNode(nodeIndex);
    if (!m_HasCurrentCallbacks || m_CurrentDrawNode != reinterpret_cast<const void*>(node.drawNode) ||
        m_CurrentDrawBatch != reinterpret_cast<const void*>(node.drawBatch) || m_CurrentTypeFlags != node.typeFlags)
    {
        Flush();
        m_CurrentDrawNode = reinterpret_cast<const void*>(node.drawNode);
        m_CurrentDrawBatch = reinterpret_cast<const void*>(node.drawBatch);
        m_CurrentTypeFlags = node.typeFlags;
        m_HasCurrentCallbacks = true;
    }
    const int32_t batchingMode = (m_PassFlags >> kPassBatchingModeShift) & 3;
    const bool alone = m_SingleDraw || (m_PassFlags & kPassMergingAllowed) == 0 ||
                       (node.typeFlags & kTypeFlagMergeable) == 0 || batchingMode == kBatchingNever ||
                       batchingMode == 3 || (batchingMode == kBatchingWithoutLODFade && node.lodFade != 0.0f);
    if (alone)
    {
        Flush();
        m_SheetHash = SheetHashOf(node, subMesh);
        m_Pending.resize_uninitialized(1);
        m_Pending[0] = RenderNodeSubset{nodeIndex, static_cast<int32_t>(subMesh)};
        m_PendingCount = 1;
        Flush();
        return;
    }
    if (m_PendingCount == 0)
        m_SheetHash = SheetHashOf(node, subMesh);
    if (m_Pending.size() <= m_PendingCount)
        m_Pending.resize_uninitialized(m_PendingCount + 1);
    m_Pending[m_PendingCount++] = RenderNodeSubset{nodeIndex, static_cast<int32_t>(subMesh)};
}

int32_t DrawBatcher::CanContinueRun(const RenderNode& node, uint32_t subMesh) const
{
    if (SheetHashOf(node, subMesh) == m_SheetHash)
        return kContinue;
    // Without an instancing layout differing per-object properties cannot share one draw.
    return kBreakNoInstancingLayout;
}

void DrawBatcher::Flush()
{
    if (m_PendingCount == 0)
        return;
    DrawRun();
    m_PendingCount = 0;
}

void DrawBatcher::DrawRun()
{
    const RenderNode& first = m_Queue.GetNode(m_Pending[0].nodeIndex);
    int32_t passResult = m_PassResult;
    if (m_PendingCount == 1)
    {
        m_Device.SetWorldMatrixAndType(first.worldMatrix, first.transformType);
        RenderNodeDrawFunction draw = first.drawNode;
        if (m_SingleDraw && (first.rendererFlags & RenderNode::kUseAlternativeDraw) != 0 &&
            first.drawNodeAlternative != nullptr)
            draw = first.drawNodeAlternative;
        if (draw != nullptr)
            draw(m_Queue, m_Pending[0].nodeIndex, m_Pending[0].subsetIndex, &passResult);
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
    DrawBatchRun run;
    run.subsets = m_Pending.data();
    run.count = m_PendingCount;
    run.passResult = passResult;
    run.mergingAllowed = (m_PassFlags & kPassNoMergeRequest) == 0;
    run.dynamicBatching = m_DynamicBatching && run.mergingAllowed;
    run.drawBatchFlag = false;
    run.perInstanceSH = false;
    first.drawBatch(m_Queue, m_Pending.data(), m_PendingCount, &run);
}

void DrawBatcher::DrawNodeWithPass(ShaderPassContext& context, const SharedMaterialData& material, Shader* shader,
                                   ShaderFormPass& pass, int passIndex, uint32_t subMesh, uint32_t nodeIndex,
                                   GrabPassMap* grabs)
{
    const RenderNode& node = m_Queue.GetNode(nodeIndex);
    ApplyPass(context, material, shader, pass, passIndex, node.typeFlags, true, grabs);
    if (!EnsurePass())
        return;
    m_SheetHash = SheetHashOf(node, subMesh);
    m_Pending.resize_uninitialized(1);
    m_Pending[0] = RenderNodeSubset{nodeIndex, static_cast<int32_t>(subMesh)};
    m_PendingCount = 1;
    Flush();
}

void DrawBatcher::WriteVector(BuiltinShaderVector index, const Vector4f& value)
{
    m_Builtins.vectors[index] = value;
    m_Builtins.dirty = true;
    m_Sheet->SetVector(VectorName(index), value, 0);
}

void DrawBatcher::WriteMatrix(BuiltinShaderMatrix index, const Matrix4x4f& value)
{
    m_Builtins.matrices[index] = value;
    m_Builtins.dirty = true;
    m_Sheet->SetMatrix(MatrixName(index), value, 0);
}
