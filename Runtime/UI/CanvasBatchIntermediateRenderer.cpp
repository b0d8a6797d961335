/*
 * Turns draw calls of a canvas into a renderer held in an intermediate renderer list, and that
 * renderer into render nodes. Create links it at the head of its canvas's list and takes a
 * reference on the geometry buffers; AddDrawCall then adds ranges with counted sheets.
 * AddAsRenderNode copies these into the queue's pages with sheet references of the node's own,
 * which the node's cleanup gives back. The renderer's own references go when the canvas lets go of
 * its list or in the destructor, whichever comes first.
 */
#include "Runtime/UI/CanvasBatchIntermediateRenderer.h"
#include <new>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendererMap.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGeometryBuffers.h"

namespace UI
{
namespace
{
const char kClipRectKeyword[] = "VURUZ_UI_CLIP_RECT";
// The mask of a renderer made without a canvas; Create replaces it with the canvas's own mask when
// there is one.
constexpr uint64_t kNoSceneMask = 1ull << 63;

// A node's own copy of what it draws, carved from the queue's pages; every sheet is counted.
struct CanvasBatchNodeData
{
    CanvasGeometryBuffers buffers;
    uint32_t channelMask;
    int32_t drawCallCount;
    CanvasBatchIntermediateRenderer::DrawCall* drawCalls;
};

void DrawCanvasBatchNode(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t, void* argument)
{
    const CanvasBatchNodeData* data = static_cast<const CanvasBatchNodeData*>(queue.GetNode(nodeIndex).customData);
    if (data == nullptr)
        return;
    // The argument may point to a channel mask to draw with. A null argument or a negative value
    // falls back to the node's own mask, while 0 counts as assigned.
    const int32_t assigned = argument != nullptr ? *static_cast<const int32_t*>(argument) : -1;
    const uint32_t channels = assigned >= 0 ? static_cast<uint32_t>(assigned) : data->channelMask;
    GfxDevice& device = GetGfxDevice();
    for (int32_t i = 0; i < data->drawCallCount; ++i)
        DrawCanvasGeometryRange(device, data->buffers, data->channelMask, channels, data->drawCalls[i].range,
                                data->drawCalls[i].sheet);
}

// Gives back the sheet references AddAsRenderNode took. The data itself lies in the queue's pages,
// so nothing is deleted here.
void ReleaseCanvasBatchNode(RenderNodeQueue& queue, uint32_t nodeIndex)
{
    RenderNode& node = queue.GetNodes()[nodeIndex];
    CanvasBatchNodeData* data = static_cast<CanvasBatchNodeData*>(node.customData);
    if (data == nullptr)
        return;
    for (int32_t i = 0; i < data->drawCallCount; ++i)
        if (data->drawCalls[i].sheet != nullptr)
            data->drawCalls[i].sheet->Release();
    // With the count at 0, a second cleanup releases nothing twice and a late draw touches no
    // sheet.
    data->drawCallCount = 0;
}

// Sets the keyword to the wanted state; answers whether it was on before.
bool SwitchClipRectKeyword(Material& material, bool wanted)
{
    static const core::string keyword(kClipRectKeyword);
    const bool enabled = material.IsKeywordEnabled(keyword);
    if (wanted && !enabled)
        material.EnableKeyword(keyword);
    else if (!wanted && enabled)
        material.DisableKeyword(keyword);
    return enabled;
}

// Undoes only what SwitchClipRectKeyword changed, so both need the same wanted value. If the
// keyword was on and false was wanted, it was switched off and goes on again here; when the two
// were equal, neither branch runs.
void RestoreClipRectKeyword(Material& material, bool wasEnabled, bool wanted)
{
    static const core::string keyword(kClipRectKeyword);
    if (wasEnabled && !wanted)
        material.EnableKeyword(keyword);
    else if (!wasEnabled && wanted)
        material.DisableKeyword(keyword);
}
} // namespace

CanvasBatchIntermediateRenderer::CanvasBatchIntermediateRenderer()
    : m_Canvas(nullptr), m_Previous(nullptr), m_Next(nullptr), m_Buffers(nullptr), m_SceneMask(kNoSceneMask),
      m_ChannelMask(0), m_Order(0), m_UsesClipRect(0), m_DrawCalls(kMemRenderer)
{
}

CanvasBatchIntermediateRenderer::~CanvasBatchIntermediateRenderer()
{
    ReleaseDrawCalls();
    Unlink();
}

CanvasBatchIntermediateRenderer* CanvasBatchIntermediateRenderer::Create(
    Canvas* canvas, CanvasGeometryBuffers* buffers, uint32_t channelMask, const Matrix4x4f& rootMatrix, uint16_t order,
    const AABB& bounds, int32_t materialID, int32_t layer, Camera* camera, bool usesClipRect)
{
    CanvasBatchIntermediateRenderer* renderer = new CanvasBatchIntermediateRenderer();
    if (canvas != nullptr)
    {
        // A reference to the canvas's own head pointer, so assigning it below changes the canvas's
        // list.
        CanvasBatchIntermediateRenderer*& head = canvas->GetBatchRendererList();
        renderer->m_Canvas = canvas;
        renderer->m_Next = head;
        if (head != nullptr)
            head->m_Previous = renderer;
        head = renderer;
        renderer->m_SceneMask = canvas->GetSceneCullingMask();
    }
    // Taken before the renderer is offered to the list: a refused one is destroyed, and its
    // destructor gives this reference back.
    RetainCanvasGeometryBuffers(buffers);
    renderer->m_Buffers = buffers;
    renderer->m_ChannelMask = channelMask;
    renderer->m_Order = order;
    renderer->m_UsesClipRect = usesClipRect ? 1 : 0;
    // Layers from 32 up become 0: 31 stays 31, 40 turns into 0.
    renderer->Initialize(rootMatrix, bounds, materialID, layer >= 32 ? 0 : layer, 0, false);
    IntermediateRenderers& list = camera != nullptr ? GetCameraRendererMap().GetOrCreate(camera->GetInstanceID())
                                                    : GetRendererRegistry().GetIntermediateRenderers();
    // A refused renderer is already destroyed.
    return list.Add(renderer, -1) ? renderer : nullptr;
}

void CanvasBatchIntermediateRenderer::AddDrawCall(const DrawBuffersRange& range, ShaderPropertySheet* sheet)
{
    if (sheet != nullptr)
        sheet->AddRef();
    m_DrawCalls.push_back(DrawCall{range, sheet});
}

int32_t CanvasBatchIntermediateRenderer::AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    Material* material = PPtr<Material>(GetMaterialID(0));
    // A renderer whose canvas is gone has no draw calls left, so it stops here and adds no node.
    if (m_DrawCalls.empty() || material == nullptr || m_Buffers == nullptr || request.pages == nullptr)
        return -1;
    // The node takes the material's keywords as they are now; the material keeps its own.
    const bool wanted = m_UsesClipRect != 0;
    const bool wasEnabled = SwitchClipRectKeyword(*material, wanted);
    const int32_t index = IntermediateRenderer::AddAsRenderNode(queue, request);
    // Comes before the index is checked, so that a failed add also leaves the material as it was.
    RestoreClipRectKeyword(*material, wasEnabled, wanted);
    if (index < 0)
        return index;

    RenderNode& node = queue.GetNodes()[index];
    const uint32_t count = static_cast<uint32_t>(m_DrawCalls.size());
    void* block = request.pages->Allocate(sizeof(CanvasBatchNodeData));
    void* calls = request.pages->Allocate(sizeof(DrawCall) * count);
    if (block == nullptr || calls == nullptr)
        return -1;
    CanvasBatchNodeData* data = new (block) CanvasBatchNodeData();
    data->buffers = *m_Buffers;
    data->channelMask = m_ChannelMask;
    data->drawCallCount = static_cast<int32_t>(count);
    data->drawCalls = static_cast<DrawCall*>(calls);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The copied pointer needs a count of its own, since the renderer may release its sheets
        // before the node is cleaned up.
        data->drawCalls[i] = m_DrawCalls[i];
        if (data->drawCalls[i].sheet != nullptr)
            data->drawCalls[i].sheet->AddRef();
    }
    node.customData = data;
    node.canvasBatchOrder = m_Order;
    node.drawNode = &DrawCanvasBatchNode;
    node.drawBatch = nullptr;
    node.cleanup = &ReleaseCanvasBatchNode;
    return index;
}

// Empties the renderer without deleting it; the object stays in the intermediate list it was added
// to.
void CanvasBatchIntermediateRenderer::CanvasGone()
{
    ReleaseDrawCalls();
    Unlink();
}

void CanvasBatchIntermediateRenderer::ReleaseDrawCalls()
{
    for (DrawCall& call : m_DrawCalls)
        if (call.sheet != nullptr)
            call.sheet->Release();
    m_DrawCalls.clear_dealloc();
    ReleaseCanvasGeometryBuffers(m_Buffers);
    // The destructor runs this method again after CanvasGone; the null keeps the same buffers from
    // being released twice.
    m_Buffers = nullptr;
}

void CanvasBatchIntermediateRenderer::Unlink()
{
    // Null when the renderer never had a canvas or is already unlinked.
    if (m_Canvas == nullptr)
        return;
    CanvasBatchIntermediateRenderer*& head = m_Canvas->GetBatchRendererList();
    // Only the first entry moves the head. Taking B out of A, B, C leaves the head at A and joins
    // A and C to each other.
    if (head == this)
        head = m_Next;
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
    m_Canvas = nullptr;
}

void ReleaseCanvasBatchRenderers(CanvasBatchIntermediateRenderer*& head)
{
    // CanvasGone moves head on through Unlink, so head must be the list pointer of the renderers'
    // own canvas; with a copy of it the loop would not advance.
    while (head != nullptr)
        head->CanvasGone();
}
} // namespace UI
