/*
 * Both ways of drawing start with WaitForBatchJobs, because they read m_BatchData, which the batch
 * and vertex jobs fill on other threads. They then walk the batches in order and, at a batch that
 * stands for a nested canvas, recurse into that canvas, so its content lands between its parent's
 * batches. RenderOverlay sets its matrices and issues device draws at once, switching the
 * material's clip keyword around each batch. AddBatchesToCamera only creates renderers with a
 * running sort index and a sorting key, and the camera draws them later.
 */
#include <limits>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasBatchIntermediateRenderer.h"
#include "Runtime/UI/CanvasGeometryBuffers.h"
#include "Runtime/UI/CanvasManager.h"

// The canvas side of drawing: overlays straight through the device after the cameras of their
// display, the other modes as one batch renderer per batch that the cameras sort with the scene.

namespace UI
{
namespace
{
// Bit 63 alone. RenderOverlay compares for equality, so a mask that holds this bit among others
// does not pass.
constexpr uint64_t kOnlyDefaultSceneMask = 1ull << 63;
const char kClipRectKeyword[] = "VURUZ_UI_CLIP_RECT";
} // namespace

// Has to run before this thread reads batches, draw calls or buffers. The handle is reset even
// when there is no device, so a second call finds nothing left to end.
void Canvas::WaitForBatchJobs()
{
    WaitForBatchJob();
    if (m_BatchData.geometryFence != kGeometryJobNone && IsGfxDevice())
        GetGfxDevice().EndGeometryJob(m_BatchData.geometryFence);
    m_BatchData.geometryFence = kGeometryJobNone;
}

uint64_t Canvas::GetSceneCullingMask() const
{
    const TransformHierarchyHooks& hooks = GetTransformHierarchyHooks();
    RectTransform* transform = GetRectTransform();
    // Without a transform or an installed hook the mask is all ones. That differs from the
    // single-bit default-scene mask, so RenderOverlay draws nothing for such a canvas.
    if (transform == nullptr || hooks.getRootSceneMask == nullptr)
        return ~0ull;
    return hooks.getRootSceneMask(transform);
}

// The root's local-to-world matrix is folded into the projection, which is why
// SetupOverlayMatrices can leave view and world at identity. On a 1920 by 1080 display x spans 0
// to 1920 and y 0 to 1080, so one world unit covers one pixel.
Matrix4x4f Canvas::GetOverlayProjectionMatrix()
{
    const Vector2f size = GetCanvasDisplaySize(m_TargetDisplay);
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, size.x, 0.0f, size.y, -1000.0f, 1000.0f);
    MultiplyMatrices4x4(projection, GetRootLocalToWorldMatrix());
    return projection;
}

void Canvas::SetupOverlayMatrices()
{
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(GetOverlayProjectionMatrix());
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
}

// One draw call with a non-zero flag turns clipping on for the whole batch, since the keyword
// belongs to the material that all of the batch's calls share.
bool Canvas::BatchUsesClipRect(const CanvasBatch& batch) const
{
    const FastPropertyName name = GetUIShaderProperties().useClipRect;
    for (uint32_t i = 0; i < batch.drawCallCount; ++i)
    {
        const uint32_t at = batch.firstDrawCall + i;
        if (at >= m_BatchData.drawCalls.size())
            break;
        const ShaderPropertySheet* sheet = m_BatchData.drawCalls[at].sheet;
        if (sheet == nullptr)
            continue;
        const int index = sheet->FindPropertyIndex(name, kSheetFloat);
        if (index >= 0 && sheet->GetFloat(index) != 0.0f)
            return true;
    }
    return false;
}

void Canvas::DrawBatch(const CanvasBatch& batch)
{
    // The batch stores an instance ID, not a pointer, so a material that no longer resolves just
    // drops the batch.
    Material* material = PPtr<Material>(static_cast<int32_t>(batch.materialID));
    if (material == nullptr)
        return;
    static const core::string keyword(kClipRectKeyword);
    const bool enabled = material->IsKeywordEnabled(keyword);
    const bool clipped = BatchUsesClipRect(batch);
    // The keyword is touched only when its state differs from what the batch needs; the state
    // found here is remembered in enabled for the restore at the end.
    if (clipped && !enabled)
        material->EnableKeyword(keyword);
    else if (!clipped && enabled)
        material->DisableKeyword(keyword);

    GfxDevice& device = GetGfxDevice();
    Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        // SetPass answers with the vertex channels the pass reads, or all bits set when the pass
        // could not be applied; that pass is skipped and the next one is tried.
        const uint32_t channels = material->SetPass(pass, GetDefaultPassContext(), subShader, 0);
        if (channels == static_cast<uint32_t>(-1) || m_BatchData.geometryBuffers == nullptr)
            continue;
        for (uint32_t i = 0; i < batch.drawCallCount; ++i)
        {
            const CanvasDrawCall& call = m_BatchData.drawCalls[batch.firstDrawCall + i];
            DrawCanvasGeometryRange(device, *m_BatchData.geometryBuffers, m_BatchData.vertexChannelMask, channels,
                                    call.range, call.sheet);
        }
    }

    // Reverses exactly the switch made above, because other users of the material expect its
    // keyword as they left it. Found on but not clipped was switched off, so it goes on again;
    // found off but clipped goes off again.
    if (enabled && !clipped)
        material->EnableKeyword(keyword);
    else if (!enabled && clipped)
        material->DisableKeyword(keyword);
}

void Canvas::RenderOverlay()
{
    if (GetSceneCullingMask() != kOnlyDefaultSceneMask || !IsGfxDevice())
        return;
    WaitForBatchJobs();
    size_t nested = 0;
    for (const CanvasBatch& batch : m_BatchData.batches)
    {
        // Marked batches and nested canvases are paired by position: the first marked batch draws
        // the first nested canvas, and so on. Batches A, marked, B with one nested canvas N
        // therefore draw as A, N, B.
        if (batch.nestedCanvas != 0 && nested < m_NestedCanvases.size())
        {
            m_NestedCanvases[nested++]->RenderOverlay();
            continue;
        }
        // Set again for each batch, because a nested canvas drawn just before has loaded matrices
        // for its own root.
        SetupOverlayMatrices();
        if (m_BatchData.geometryBuffers != nullptr)
            DrawBatch(batch);
    }
    // Only a canvas without batches hands every nested canvas its turn.
    if (m_BatchData.batches.empty())
        for (; nested < m_NestedCanvases.size(); ++nested)
            m_NestedCanvases[nested]->RenderOverlay();
}

// The counter is passed by reference through the nested canvases and back, so one numbering runs
// across the whole tree in draw order. With force set, a camera that is not added to the manager
// gets its batches too.
void Canvas::AddBatchesToCamera(Camera& camera, uint16_t& counter, bool force)
{
    WaitForBatchJobs();
    if (!force && !camera.IsAddedToManager())
        return;
    GameObject* gameObject = GetGameObjectPtr();
    const int32_t layer = gameObject != nullptr ? static_cast<int32_t>(gameObject->GetLayer()) : 0;
    const Matrix4x4f rootMatrix = GetRootLocalToWorldMatrix();
    size_t nested = 0;
    for (const CanvasBatch& batch : m_BatchData.batches)
    {
        if (batch.nestedCanvas != 0 && nested < m_NestedCanvases.size())
        {
            m_NestedCanvases[nested++]->AddBatchesToCamera(camera, counter, force);
            continue;
        }
        // Raised before use, so the first batch of a run gets 1.
        ++counter;
        AddBatchRenderNode(batch, rootMatrix, layer, &camera, counter);
    }
    if (m_BatchData.batches.empty())
        for (; nested < m_NestedCanvases.size(); ++nested)
            m_NestedCanvases[nested]->AddBatchesToCamera(camera, counter, force);
}

void Canvas::AddBatchRenderNode(const CanvasBatch& batch, const Matrix4x4f& rootMatrix, int32_t layer, Camera* camera,
                                uint16_t sortIndex)
{
    // Bounds and sorting key come from the sorting canvas, while buffers, draw calls and material
    // stay this canvas's own.
    Canvas& sorting = GetSortingCanvas();
    const MinMaxAABB bounds = sorting.GetCombinedBounds();
    const float inf = std::numeric_limits<float>::infinity();
    // Inverted infinite bounds are the start value of an empty box: nothing has been added, so
    // there is nothing to cull or draw.
    if (bounds.minimum == Vector3f(inf, inf, inf) || bounds.maximum == Vector3f(-inf, -inf, -inf))
        return;
    const AABB box((bounds.minimum + bounds.maximum) * 0.5f, (bounds.maximum - bounds.minimum) * 0.5f);
    CanvasBatchIntermediateRenderer* renderer = CanvasBatchIntermediateRenderer::Create(
        this, m_BatchData.geometryBuffers, m_BatchData.vertexChannelMask, rootMatrix, sortIndex, box,
        static_cast<int32_t>(batch.materialID), layer, camera, BatchUsesClipRect(batch));
    if (renderer == nullptr)
        return;
    // Sorting layer and order as a renderer's key; no sorting group.
    const uint32_t layerValue = static_cast<uint32_t>(static_cast<int32_t>(sorting.GetSortingLayerValue()) << 16) ^ 0x80000000u;
    // The offset makes a signed 16-bit order compare correctly as unsigned: -1 becomes 32767 and 0
    // becomes 32768. The layer's flipped top bit does the same one half higher, so layer 0 with
    // order 0 gives 0x80008000 and the layer outweighs the order.
    const uint32_t order = static_cast<uint32_t>(static_cast<int32_t>(sorting.GetOwnSortingOrder()) + 32768) & 0xFFFFu;
    renderer->SetSortingData(0, static_cast<uint64_t>(layerValue | order) | 0xFFFFF00000000000ull);
    for (uint32_t i = 0; i < batch.drawCallCount; ++i)
    {
        const CanvasDrawCall& call = m_BatchData.drawCalls[batch.firstDrawCall + i];
        renderer->AddDrawCall(call.range, call.sheet);
    }
}
} // namespace UI
