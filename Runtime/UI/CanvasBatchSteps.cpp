#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"

// The frame's batch work of a canvas: bring the render list and its records up to date, then
// rebuild the batches in jobs when anything changed. Drawing reads the batch data after
// WaitForBatchJobs (CanvasDrawing.cpp).

namespace UI
{
void Canvas::UpdateBatches(bool updateRectTransform)
{
    WaitForBatchJob();
    if (updateRectTransform)
        UpdateRectTransform(true);
    UpdateChangedCanvasMatrices();
    const float alpha = GetInheritedAlpha();
    CanvasRenderer::ProcessChangeSystems();
    RebuildRenderListIfNeeded();
    if (CanvasManager* manager = GetCanvasManager())
        manager->SyncDirtyRenderers(*this);

    if ((m_RenderData.flags & CanvasRenderData::kRegenerateBatches) != 0)
    {
        CanvasBatchParameters parameters;
        parameters.notWorldSpace = GetRenderMode() != kWorldSpace ? 1 : 0;
        const float bucket = GetRootCanvas().m_SortingBucketNormalizedSize;
        parameters.bucket = bucket == 0.0f ? 0.1f : bucket;
        parameters.canvasCellSize = GetSortingBucketCellSize();
        parameters.additionalShaderChannels = m_AdditionalShaderChannelsFlag;
        // Hidden by its groups: nothing is gathered, and last frame's batches go.
        const uint32_t records = alpha > 0.0f ? static_cast<uint32_t>(m_RenderData.records.size()) : 0;
        ScheduleCanvasBatchJobs(m_BatchData, records, m_RenderData.records.data(), m_RenderData.vertexTotal,
                                m_RenderData.indexTotal, parameters);
        m_RenderData.flags &= static_cast<uint16_t>(~CanvasRenderData::kRegenerateBatches);
        for (Canvas* canvas = this; canvas != nullptr; canvas = canvas->m_ParentCanvas)
            canvas->SetCombinedBoundsDirty(true);
    }
    for (size_t i = 0; i < m_NestedCanvases.size(); ++i)
        m_NestedCanvases[i]->UpdateBatches(updateRectTransform);
}
} // namespace UI
