/*
 * Rebuilds a canvas's render list by walking its transform subtree. Changed transforms raise
 * flags, and a raised rebuild flag clears the list, collects the renderers again, sorts the nested
 * canvases and renumbers depths from the sorting canvas down. Renderers add a link and a record,
 * while a nested canvas adds a record alone; AssignDepths finds the nested canvases by that gap in
 * the indices. The same code answers which canvas an element belongs to, and derives bounds,
 * bucket size and inherited alpha from the nesting.
 */
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

// The canvas's render list: one record per renderer instruction in hierarchy order, a placeholder
// where a nested canvas draws, and the depths scripts read back.

namespace UI
{
namespace
{
Canvas* CanvasOn(Transform& transform)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Canvas>() : nullptr;
}

} // namespace

// Repeats the parent search from above each rejected canvas until one qualifies or the hierarchy
// ends. An inactive canvas still counts while it is added to the manager, but one being destroyed
// does not.
Canvas* Canvas::FindCanvasAtOrAbove(Transform* from)
{
    while (from != nullptr)
    {
        GameObject* gameObject = from->GetGameObjectPtr();
        Vuruz::Component* component = gameObject != nullptr ? GetComponentInParent(*gameObject, &TypeRecords::Canvas) : nullptr;
        if (component == nullptr)
            return nullptr;
        Canvas* candidate = static_cast<Canvas*>(component);
        // A disabled canvas hands its elements to the next canvas up, as a deactivated one does.
        if (candidate->GetEnabled() && (candidate->GetGameObject().IsActive() || candidate->IsAddedToManager()) &&
            !candidate->m_IsBeingDestroyed)
            return candidate;
        Transform* candidateTransform = candidate->GetGameObject().QueryComponent<Transform>();
        from = candidateTransform != nullptr ? candidateTransform->GetParent() : nullptr;
    }
    return nullptr;
}

void Canvas::WaitForBatchJob()
{
    SyncFence(m_BatchData.batchFence);
}

void Canvas::UpdateChangedCanvasMatrices()
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    const int32_t system = GetTransformChangeSystem();
    if (dispatch == nullptr || system < 0)
        return;
    dynamic_array<TransformAccess> changed(kMemTempAlloc);
    ExpandBitsToArray(system, changed);
    for (const TransformAccess& access : changed)
    {
        Transform* transform = access.hierarchy->transforms[access.index];
        if (Canvas* canvas = transform != nullptr ? CanvasOn(*transform) : nullptr)
        {
            // The batch job has to finish before the matrix in the render data is replaced.
            canvas->WaitForBatchJob();
            canvas->m_RenderData.worldToCanvas = canvas->GetRootWorldToLocalMatrix();
            canvas->SetRenderDataFlags(CanvasRenderData::kRegenerateBatches | CanvasRenderData::kRebuildRenderList);
        }
    }
}

void Canvas::RebuildRenderListIfNeeded()
{
    if (GetTransformChangeDispatch() != nullptr && GetSiblingChangeSystem() >= 0)
    {
        dynamic_array<TransformAccess> changed(kMemTempAlloc);
        ExpandBitsToArray(GetSiblingChangeSystem(), changed);
        for (const TransformAccess& access : changed)
        {
            Transform* transform = access.hierarchy->transforms[access.index];
            Canvas* canvas = transform != nullptr ? CanvasOn(*transform) : nullptr;
            // When a nested canvas moves among its siblings, its placeholder belongs elsewhere in
            // the parent's list, so the parent is flagged and not the nested canvas itself.
            if (canvas != nullptr && canvas->m_ParentCanvas != nullptr)
                canvas->m_ParentCanvas->SetRenderDataFlags(CanvasRenderData::kRebuildRenderList);
        }
    }
    if ((m_RenderData.flags & CanvasRenderData::kRebuildRenderList) == 0)
        return;
    m_RenderData.Clear();
    // The value -1 means not placed yet. CollectRenderers tests it to add one placeholder per
    // nested canvas, and the sort puts canvases that keep it last among equals.
    for (Canvas* nested : m_NestedCanvases)
        nested->m_NestedOrder = -1.0f;
    int32_t placed = 0;
    GameObject* gameObject = GetGameObjectPtr();
    if (Transform* own = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr)
        CollectRenderers(*own, placed);
    std::sort(m_NestedCanvases.begin(), m_NestedCanvases.end(), &Canvas::CompareNestedCanvases);
    // Depths run on across nested canvases, so numbering restarts at the sorting canvas and not at
    // this one.
    GetSortingCanvas().AssignDepths(0);
    // AddLink raised the rebuild flag again while renderers attached. It has to be cleared here,
    // after the collection, or the next call would rebuild once more.
    m_RenderData.flags = static_cast<uint16_t>((m_RenderData.flags & ~CanvasRenderData::kRebuildRenderList) |
                                               CanvasRenderData::kRegenerateBatches);
}

// Goes depth first, a parent before its children, with the pop record after the whole subtree. A
// renderer A with a pop instruction and one child B gives the records A, B, A's pop.
void Canvas::CollectRenderers(Transform& transform, int32_t& placed)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    CanvasRenderer* renderer = gameObject != nullptr ? gameObject->QueryComponent<CanvasRenderer>() : nullptr;
    bool owned = false;
    if (renderer != nullptr && gameObject->IsActive())
    {
        Canvas* nearest = FindCanvasAtOrAbove(&transform);
        if (nearest == this)
        {
            renderer->AttachToCanvas(this, false);
            owned = true;
        }
        else if (nearest != nullptr)
        {
            // The nearest canvas may lie several levels down, but the placeholder belongs to the
            // canvas directly below this one. With C2 inside C1 inside this canvas, a renderer in
            // C2 places C1.
            Canvas* directChild = nearest;
            while (directChild->m_ParentCanvas != nullptr && directChild->m_ParentCanvas != this)
                directChild = directChild->m_ParentCanvas;
            if (directChild->m_ParentCanvas == this && directChild->m_NestedOrder == -1.0f)
                AddNestedPlaceholder(*directChild, placed);
            // The subtree draws inside the nested canvas.
            return;
        }
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectRenderers(transform.GetChild(i), placed);
    if (owned && renderer->GetHasPopInstruction() && gameObject->IsActive())
        renderer->AttachToCanvas(this, true);
}

// Appends a record with no link, which makes the record indices of later links run ahead of their
// link indices. AssignDepths depends on that gap.
void Canvas::AddNestedPlaceholder(Canvas& nested, int32_t& placed)
{
    CanvasRenderRecord record = MakeEmptyCanvasRenderRecord();
    record.recordIndex = static_cast<int32_t>(m_RenderData.records.size());
    record.nestedCanvas = 1;
    // Pending matrix changes are taken in first, since the placeholder's rectangle is computed
    // with worldToCanvas.
    UpdateChangedCanvasMatrices();
    RectTransform* rect = nested.GetRectTransform();
    Matrix4x4f toCanvas = m_RenderData.worldToCanvas;
    if (rect != nullptr)
    {
        MultiplyMatrices4x4(toCanvas, rect->GetLocalToWorldMatrix());
        const RectTransform::Rect r = rect->GetRect();
        record.localBounds = MinMaxAABB{Vector3f(r.x, r.y, 0), Vector3f(r.x + r.width, r.y + r.height, 0)};
        MinMaxAABB box;
        TransformMinMaxAABB(record.localBounds, toCanvas, box);
        record.rectA = Vector4f(box.minimum.x, box.minimum.y, -box.maximum.x, -box.maximum.y);
        record.rectB = Vector4f(box.maximum.x, box.maximum.y, -box.minimum.x, -box.minimum.y);
    }
    record.rendererToCanvas = toCanvas;
    m_RenderData.records.push_back(record);
    nested.m_NestedOrder = static_cast<float>(placed++);
}

// Orders by sorting layer, then sorting order, then place in the hierarchy. An unplaced canvas
// compares as not less than any other at the last step, so two unplaced ones count as equal, as
// std::sort requires.
bool Canvas::CompareNestedCanvases(Canvas* a, Canvas* b)
{
    if (a->GetRenderMode() != kScreenSpaceOverlay && a->m_SortingLayerValue != b->m_SortingLayerValue)
        return a->m_SortingLayerValue < b->m_SortingLayerValue;
    const int16_t orderA = a->GetSortingOrder(), orderB = b->GetSortingOrder();
    if (orderA != orderB)
        return orderA < orderB;
    if (a->m_NestedOrder == -1.0f)
        return false;
    return a->m_NestedOrder < b->m_NestedOrder || b->m_NestedOrder == -1.0f;
}

// Numbers links in draw order and returns the next free depth. With links at records 0 and 2 and a
// nested canvas of three links at record 1, the depths are 0, then 1 to 3, then 4.
int32_t Canvas::AssignDepths(int32_t depth)
{
    size_t record = 0, nested = 0;
    const dynamic_array<RendererLink*>& links = m_RenderData.links;
    for (size_t i = 0; i < links.size();)
    {
        RendererLink* link = links[i];
        if (link == nullptr)
        {
            // A removed link leaves its record in place, so both counters move on to keep later
            // comparisons right.
            ++record;
            ++i;
            continue;
        }
        if (static_cast<size_t>(link->recordIndex) > record && nested < m_NestedCanvases.size())
        {
            // A placeholder comes before this link: its canvas's instructions draw first.
            depth = m_NestedCanvases[nested++]->AssignDepths(depth);
            ++record;
            continue;
        }
        link->absoluteDepth = depth++;
        ++record;
        ++i;
    }
    // Placeholders after the last link, and canvases without a placeholder, are numbered here.
    for (; nested < m_NestedCanvases.size(); ++nested)
        depth = m_NestedCanvases[nested]->AssignDepths(depth);
    return depth;
}

// The result is cached until the dirty mark is set again. Nested canvases answer through the same
// method, so their caches are refreshed on the way.
MinMaxAABB Canvas::GetCombinedBounds()
{
    if (m_CombinedBoundsDirty)
    {
        WaitForBatchJob();
        MinMaxAABB bounds = m_BatchData.batchBounds;
        for (Canvas* nested : m_NestedCanvases)
            EncapsulateMinMaxAABB(bounds, nested->GetCombinedBounds());
        m_CombinedBounds = bounds;
        m_CombinedBoundsDirty = 0;
    }
    return m_CombinedBounds;
}

int32_t Canvas::GetSortingBucketCellSize()
{
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr)
        return 120;
    const RectTransform::Rect area = rect->GetRect();
    const float side = std::max(area.width, area.height);
    const float bucket = GetRootCanvas().m_SortingBucketNormalizedSize;
    // A normalized size of 0 falls back to a tenth: a 1000 by 600 rectangle gives 100. The upper
    // bound is the largest float below 2^31, which keeps the cast to int32_t in range, and the
    // final maximum turns an empty rectangle into 1.
    const float size = std::min(std::fabs(side) * (bucket == 0.0f ? 0.1f : bucket), 2147483520.0f);
    return std::max(1, static_cast<int32_t>(size));
}

float Canvas::GetInheritedAlpha()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* own = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (m_ParentCanvas == nullptr)
        return GetCanvasGroupAlpha(own, nullptr, 1.0f);
    GameObject* parentObject = m_ParentCanvas->GetGameObjectPtr();
    Transform* stop = parentObject != nullptr ? parentObject->QueryComponent<Transform>() : nullptr;
    // The parent canvas's transform is passed as the stop and its own inherited alpha as the
    // start, so whatever lies above the parent comes in through the recursion.
    return GetCanvasGroupAlpha(own, stop, m_ParentCanvas->GetInheritedAlpha());
}
} // namespace UI
