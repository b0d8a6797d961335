/*
 * Owns the render nodes of one view, the pages that hold their side data and the fences of jobs
 * still working with them. What the nodes reference is dropped through a hook table shared by all
 * queues, so the hooks must be in place before a queue is cleared. The destructor waits for the
 * fences and then clears; Clear itself does not wait, so an owner that calls it directly has to
 * sync first.
 */
#include "Runtime/Camera/RenderNodeQueue.h"

namespace
{
RenderNodeReferenceHooks s_Hooks = {};

void ReleaseSheet(const ShaderPropertySheet* sheet)
{
    if (sheet != nullptr && s_Hooks.releasePropertySheet != nullptr)
        s_Hooks.releasePropertySheet(sheet);
}
} // namespace

void SetRenderNodeReferenceHooks(const RenderNodeReferenceHooks& hooks)
{
    s_Hooks = hooks;
}

const RenderNodeReferenceHooks& GetRenderNodeReferenceHooks()
{
    return s_Hooks;
}

RenderNodeQueue::RenderNodeQueue(MemLabelId label)
    : rendererNodeCount(0), extraNodeCount(0), m_Nodes(label), m_Pages("RenderNodeQueue", label),
      m_PendingFences(kMemDynamicArray)
{
}

RenderNodeQueue::~RenderNodeQueue()
{
    SyncPendingFences();
    Clear(false);
}

void RenderNodeQueue::Clear(bool keepMemory)
{
    for (uint32_t i = 0; i < m_Nodes.size(); ++i)
    {
        RenderNode& node = m_Nodes[i];
        // Runs while the node's sheets, materials and pages are still alive, so a cleanup may read
        // them.
        if (node.cleanup != nullptr)
            node.cleanup(*this, i);
        if (node.HasPropertySheetArray())
        {
            for (int32_t m = 0; m < node.materialCount; ++m)
                ReleaseSheet(node.perMaterialPropertySheets[m].sheet);
        }
        else
            ReleaseSheet(node.propertySheets);
        if (node.materials != nullptr && s_Hooks.releaseMaterial != nullptr)
            for (int32_t m = 0; m < node.materialCount; ++m)
                if (node.materials[m].shared != nullptr)
                    s_Hooks.releaseMaterial(node.materials[m].shared);
    }
    // Keeping the array spares the next view an allocation; the pages are released either way.
    if (keepMemory)
        m_Nodes.resize_uninitialized(0);
    else
        m_Nodes.clear_dealloc();
    // Side data of every node lived in the pages.
    m_Pages.ReleasePages();
    rendererNodeCount = 0;
    extraNodeCount = 0;
}

void RenderNodeQueue::AddPendingFence(const JobFence& fence)
{
    if (!fence.IsEmpty())
        m_PendingFences.push_back(fence);
}

void RenderNodeQueue::SyncPendingFences()
{
    for (JobFence& fence : m_PendingFences)
        SyncFence(fence);
    m_PendingFences.clear();
}
