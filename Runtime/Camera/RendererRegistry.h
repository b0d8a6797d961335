#pragma once
#include <cstdint>
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RendererEntry.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Utilities/DynamicArray.h"

class BaseRenderer;

// Services of the occlusion kit; null entries mean there is no baked occlusion data.
struct RendererRegistryOcclusionHooks
{
    // The scene's baked occlusion data, or null.
    void* (*getOcclusionData)();
    int32_t (*getStaticObjectCount)(void* occlusionData);
    // The renderer of static object i, or null when it is gone.
    BaseRenderer* (*getStaticRenderer)(void* occlusionData, int32_t index);
    void* (*createQueryData)(void* occlusionData);
    void (*destroyQueryData)(void* queryData);
};

// Every renderer that is in the scene, as a compact entry and a world bounding box addressed by its
// SceneHandle; culling reads only these arrays. Changes asked for while somebody iterates (the lock
// is raised) wait until the pending changes are applied. Main thread only.
class RendererRegistry
{
public:
    enum : uint8_t
    {
        kVisibleNow = 1,
        kVisibleLastFrame = 2,
        kBecameVisibleSent = 4,
    };

    RendererRegistry();
    ~RendererRegistry();
    RendererRegistry(const RendererRegistry&) = delete;
    RendererRegistry& operator=(const RendererRegistry&) = delete;

    // -1 while locked: the renderer is added, and told its handle, when the changes are applied.
    SceneHandle AddRenderer(BaseRenderer* renderer);
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    void CancelPendingAddition(BaseRenderer* renderer);
    SceneHandle AddEntry(BaseRenderer* renderer, int32_t layer);
    void SetLocked(bool locked);
    bool IsLocked() const { return m_LockCount > 0; }
    void ApplyPendingChanges();
    void ApplyPendingChangesAndStaticOrder();
    void MarkStaticOrderOutOfDate() { m_StaticOrderOutOfDate = true; }

    // Once per culled camera: dynamic indices are relative to the first dynamic entry.
    void NotifyBecameVisible(const int32_t* staticIndices, int32_t staticCount, const int32_t* dynamicIndices,
                             int32_t dynamicCount);
    // Once per rendered frame.
    void NotifyBecameInvisible();

    int32_t GetStaticCount() const { return m_StaticCount; }
    int32_t GetDynamicCount() const { return static_cast<int32_t>(m_Entries.size()) - m_StaticCount; }
    int32_t GetEntryCount() const { return static_cast<int32_t>(m_Entries.size()); }
    RendererEntry* GetEntries() { return m_Entries.data(); }
    const RendererEntry* GetEntries() const { return m_Entries.data(); }
    const RendererEntry* GetDynamicEntries() const { return m_Entries.data() + m_StaticCount; }
    AABB* GetBounds() { return m_Bounds.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    const AABB* GetDynamicBounds() const { return m_Bounds.data() + m_StaticCount; }
    const uint8_t* GetVisibility() const { return m_Visibility.data(); }
    size_t GetPendingRemovalCount() const { return m_PendingRemovals.size(); }
    size_t GetPendingAdditionCount() const { return m_PendingAdditions.size(); }
    void* GetStaticQueryData() const { return m_StaticQueryData; }
    // The scene's one-frame renderers; locked together with the registry.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }

    static void SetOcclusionHooks(const RendererRegistryOcclusionHooks& hooks);

private:
    struct PendingAddition
    {
        BaseRenderer* renderer;
        uint8_t addBeforeRemovals;
    };

    void RemoveUnlocked(SceneHandle handle);
    void SwapEntries(int32_t a, int32_t b);
    void ClearStaticOrder();
    void RebuildStaticOrder();

    IntermediateRenderers m_IntermediateRenderers;
    dynamic_array<PendingAddition> m_PendingAdditions;
    dynamic_array<SceneHandle> m_PendingRemovals;
    dynamic_array<RendererEntry> m_Entries;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    void* m_StaticQueryData;
    void* m_OcclusionData;
    uint32_t m_LockCount;
    int32_t m_StaticCount;
    bool m_StaticOrderOutOfDate;
};

// Created at first use, destroyed at shutdown.
RendererRegistry& GetRendererRegistry();
// Null before first use.
RendererRegistry* GetRendererRegistryPtr();
void DestroyRendererRegistry();

// "OnWillRenderObject" to each renderer's game object, with the registry locked around the loop.
void SendOnWillRenderObject(BaseRenderer* const* renderers, size_t count);
// The frame's end for immediate draws (Graphics.DrawMesh and the like): the scene's intermediate
// renderers are destroyed; nothing without a registry.
void ClearSceneIntermediateRenderers();
