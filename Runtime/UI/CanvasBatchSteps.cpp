#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"

// The frame's batch work of a canvas. The render list, the batch jobs and the batch renderers are
// built on top of these entry points; until then a canvas only brings its records up to date.

void ClearCanvasBatchData(CanvasBatchData& data)
{
    data.batchBounds = EmptyMinMaxAABB();
    data.geometryFence = -1;
}

namespace UI
{
void Canvas::UpdateBatches(bool updateRectTransform)
{
    if (updateRectTransform)
        UpdateRectTransform(true);
    if (CanvasManager* manager = GetCanvasManager())
        manager->SyncDirtyRenderers(*this);
    for (size_t i = 0; i < m_NestedCanvases.size(); ++i)
        if (!m_NestedCanvases[i]->GetOverrideSorting())
            m_NestedCanvases[i]->UpdateBatches(false);
}

void Canvas::RenderOverlay() {}

void Canvas::AddBatchesToCamera(Camera&, uint16_t&, bool) {}
} // namespace UI
