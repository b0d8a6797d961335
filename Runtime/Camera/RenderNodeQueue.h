#pragma once
#include <cstdint>
#include "Runtime/Allocator/PageAllocator.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/DynamicArray.h"

// Reference counting of what nodes hold, by the shader and material layer above; a null entry takes
// and drops nothing.
struct RenderNodeReferenceHooks
{
    void (*retainPropertySheet)(const ShaderPropertySheet* sheet);
    // Destroys the sheet when its count reaches 0.
    void (*releasePropertySheet)(const ShaderPropertySheet* sheet);
    void (*getPropertySheetHashes)(const ShaderPropertySheet* sheet, uint32_t& hash, uint32_t& hash2);
    // The renderer's material at index with one reference taken (the default material when missing)
    // and its custom render queue (-1 when missing).
    const SharedMaterialData* (*acquireMaterial)(const BaseRenderer& renderer, int32_t index,
                                                 int32_t& customRenderQueue);
    void (*releaseMaterial)(const SharedMaterialData* material);
};

void SetRenderNodeReferenceHooks(const RenderNodeReferenceHooks& hooks);
const RenderNodeReferenceHooks& GetRenderNodeReferenceHooks();

// The nodes of one culled view: renderer nodes [0, rendererNodeCount), then per-object callback nodes.
// Built once per view, read by the loops, then synced and cleared by its owner in the same frame.
class RenderNodeQueue
{
public:
    explicit RenderNodeQueue(MemLabelId label);
    ~RenderNodeQueue();
    RenderNodeQueue(const RenderNodeQueue&) = delete;
    RenderNodeQueue& operator=(const RenderNodeQueue&) = delete;

    // Runs each node's cleanup, drops its sheet and material references and releases all pages.
    void Clear(bool keepMemory);
    // Fences of jobs that read the nodes; the owner syncs them before clearing.
    void AddPendingFence(const JobFence& fence);
    void SyncPendingFences();

    RenderNode* GetNodes() { return m_Nodes.data(); }
    const RenderNode* GetNodes() const { return m_Nodes.data(); }
    const RenderNode& GetNode(uint32_t index) const { return m_Nodes[index]; }
    uint32_t GetNodeCount() const { return static_cast<uint32_t>(m_Nodes.size()); }
    size_t GetNodeCapacity() const { return m_Nodes.capacity(); }
    void ResizeNodes(uint32_t count) { m_Nodes.resize_uninitialized(count); }
    PageAllocator& GetPages() { return m_Pages; }
    uint32_t GetPendingFenceCount() const { return static_cast<uint32_t>(m_PendingFences.size()); }

    uint32_t rendererNodeCount;
    uint32_t extraNodeCount;

private:
    dynamic_array<RenderNode> m_Nodes;
    PageAllocator m_Pages;
    dynamic_array<JobFence> m_PendingFences;
};
