/*
 * Keeps the scene's renderers in three parallel arrays (entry, bounds, visibility flags) indexed
 * by SceneHandle, and tells renderers when they appear or vanish. Entries below m_StaticCount
 * follow the order of the occlusion data; the dynamic ones come after and are kept dense by moving
 * the last entry into a gap. While the lock count is above zero, additions and removals are only
 * queued, so indices hold still during callbacks. ApplyPendingChanges carries the queues out once
 * the last lock is gone.
 */
#include "Runtime/Camera/RendererRegistry.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraRendererMap.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
RendererRegistry* s_Registry = nullptr;
RendererRegistryOcclusionHooks s_Occlusion = {};
} // namespace

void RendererRegistry::SetOcclusionHooks(const RendererRegistryOcclusionHooks& hooks)
{
    s_Occlusion = hooks;
}

RendererRegistry::RendererRegistry()
    : m_PendingAdditions(kMemDynamicArray), m_PendingRemovals(kMemDynamicArray),
      m_Entries(kMemDynamicArray), m_Bounds(kMemDynamicArray), m_Visibility(kMemDynamicArray),
      m_StaticQueryData(nullptr), m_OcclusionData(nullptr), m_LockCount(0), m_StaticCount(0),
      m_StaticOrderOutOfDate(false)
{
}

RendererRegistry::~RendererRegistry()
{
    ClearStaticOrder();
}

// Returns the new handle at once when unlocked. Under a lock it returns -1, and the renderer is
// registered later, when ApplyPendingChanges has it re-evaluate its scene state.
SceneHandle RendererRegistry::AddRenderer(BaseRenderer* renderer)
{
    if (renderer == nullptr)
        return -1;
    if (m_LockCount == 0)
        return AddEntry(renderer, renderer->GetLayer());
    PendingAddition* record = nullptr;
    for (PendingAddition& pending : m_PendingAdditions)
        if (pending.renderer == renderer)
            record = &pending;
    if (record == nullptr)
    {
        m_PendingAdditions.push_back(PendingAddition{renderer, 1});
        record = &m_PendingAdditions.back();
    }
    // Worked out afresh on each call, since a removal of the same renderer may have been queued
    // since the last one.
    record->addBeforeRemovals = 1;
    // Re-added after its old entry is gone, so that it receives a fresh handle.
    for (SceneHandle handle : m_PendingRemovals)
        if (m_Entries[handle].renderer == renderer)
            record->addBeforeRemovals = 0;
    return -1;
}

// Appends to all three arrays together, so existing handles stay valid. A null renderer makes a
// placeholder, which RebuildStaticOrder uses to fill static slots that have no usable renderer.
SceneHandle RendererRegistry::AddEntry(BaseRenderer* renderer, int32_t layer)
{
    RendererEntry entry = {};
    entry.sceneCullingMask = renderer != nullptr ? renderer->GetSceneCullingMask() : 0x8000000000000000ull;
    entry.renderer = renderer;
    entry.layer = layer;
    entry.staticOrderIndex = -1;
    entry.dynamicOccludee = 1;
    const SceneHandle handle = static_cast<SceneHandle>(m_Entries.size());
    m_Entries.push_back(entry);
    // Filled by the renderer's bounds refresh.
    m_Bounds.resize_uninitialized(m_Bounds.size() + 1);
    m_Visibility.push_back(0);
    return handle;
}

// Blanks the record instead of erasing it; ApplyPendingChanges skips null renderers.
void RendererRegistry::CancelPendingAddition(BaseRenderer* renderer)
{
    for (PendingAddition& pending : m_PendingAdditions)
        if (pending.renderer == renderer)
            pending.renderer = nullptr;
}

BaseRenderer* RendererRegistry::RemoveRenderer(SceneHandle handle)
{
    if (handle < 0 || handle >= static_cast<SceneHandle>(m_Entries.size()))
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* renderer = m_Entries[handle].renderer;
    if (m_LockCount > 0)
    {
        for (PendingAddition& pending : m_PendingAdditions)
            if (pending.renderer != nullptr && pending.renderer->GetSceneHandle() == handle)
                pending.renderer = nullptr;
        m_Entries[handle].packed |= RendererEntry::kRemovalPending;
        // Queued once only: a second removal of the same handle could hit the entry that was
        // swapped into its slot.
        if (std::find(m_PendingRemovals.begin(), m_PendingRemovals.end(), handle) == m_PendingRemovals.end())
            m_PendingRemovals.push_back(handle);
        return renderer;
    }
    RemoveUnlocked(handle);
    return renderer;
}

// Static slots are emptied in place, because their index must keep matching the occlusion data. A
// dynamic slot is filled from the end: removing 2 of 5 entries' handles 0 to 4 moves entry 4 to
// slot 2 and tells its renderer the new handle.
void RendererRegistry::RemoveUnlocked(SceneHandle handle)
{
    BaseRenderer* removed = m_Entries[handle].renderer;
    // The renderer is no longer in the registry; a later re-evaluation must add it afresh.
    if (removed != nullptr && removed->GetSceneHandle() == handle)
        removed->SetSceneHandle(-1);
    if (handle < m_StaticCount)
    {
        // The slot keeps its place in the static order.
        m_Visibility[handle] = 0;
        m_Entries[handle].renderer = nullptr;
        m_Entries[handle].packed &= ~RendererEntry::kRemovalPending;
        return;
    }
    const SceneHandle last = static_cast<SceneHandle>(m_Entries.size()) - 1;
    if (handle != last)
    {
        m_Entries[handle] = m_Entries[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Visibility[handle] = m_Visibility[last];
        if (m_Entries[handle].renderer != nullptr)
            m_Entries[handle].renderer->SetSceneHandle(handle);
    }
    m_Entries.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
}

// Locks nest, so changes stay queued until every caller has unlocked. Unlocking does not apply the
// queue by itself.
void RendererRegistry::SetLocked(bool locked)
{
    if (locked)
    {
        ++m_LockCount;
        m_IntermediateRenderers.Lock();
        return;
    }
    if (m_LockCount > 0)
        --m_LockCount;
    m_IntermediateRenderers.Unlock();
}

void RendererRegistry::ApplyPendingChanges()
{
    if (m_LockCount > 0)
        return;
    // Re-evaluation may queue nothing (unlocked) but may add entries; work on a copy.
    dynamic_array<PendingAddition> additions(kMemTempAlloc);
    additions.assign(m_PendingAdditions.begin(), m_PendingAdditions.end());
    m_PendingAdditions.clear();
    // These go first because new entries are appended, which leaves the handles waiting in
    // m_PendingRemovals correct.
    for (const PendingAddition& pending : additions)
        if (pending.renderer != nullptr && pending.addBeforeRemovals == 1)
            pending.renderer->UpdateSceneState();
    // Highest handle first, so swap-with-last never moves an entry still waiting for removal.
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    // With six dynamic entries and handles 2 and 5 queued, 5 is popped first and then entry 4
    // fills slot 2. In the other order, entry 5 would move to slot 2 and survive.
    for (size_t i = m_PendingRemovals.size(); i-- > 0;)
    {
        const SceneHandle handle = m_PendingRemovals[i];
        if (handle < static_cast<SceneHandle>(m_Entries.size()))
            RemoveUnlocked(handle);
    }
    m_PendingRemovals.clear();
    for (const PendingAddition& pending : additions)
        if (pending.renderer != nullptr && pending.addBeforeRemovals == 0)
            pending.renderer->UpdateSceneState();
}

void RendererRegistry::ApplyPendingChangesAndStaticOrder()
{
    ApplyPendingChanges();
    if (!m_StaticOrderOutOfDate)
        return;
    m_StaticOrderOutOfDate = false;
    RebuildStaticOrder();
}

void RendererRegistry::ClearStaticOrder()
{
    m_OcclusionData = nullptr;
    if (m_StaticQueryData != nullptr && s_Occlusion.destroyQueryData != nullptr)
        s_Occlusion.destroyQueryData(m_StaticQueryData);
    m_StaticQueryData = nullptr;
    // Must be zero before the loop below, or RemoveUnlocked would treat the empty slots as static
    // and keep them.
    m_StaticCount = 0;
    for (RendererEntry& entry : m_Entries)
        entry.staticOrderIndex = -1;
    // Walking down means the last entry, which fills the gap, has already been checked and has a
    // renderer.
    for (SceneHandle h = static_cast<SceneHandle>(m_Entries.size()); h-- > 0;)
        if (m_Entries[h].renderer == nullptr)
            RemoveUnlocked(h);
}

void RendererRegistry::SwapEntries(int32_t a, int32_t b)
{
    std::swap(m_Entries[a], m_Entries[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    if (m_Entries[a].renderer != nullptr)
        m_Entries[a].renderer->SetSceneHandle(a);
    if (m_Entries[b].renderer != nullptr)
        m_Entries[b].renderer->SetSceneHandle(b);
}

void RendererRegistry::RebuildStaticOrder()
{
    // Resets every staticOrderIndex to -1, which the duplicate test below relies on. If no
    // occlusion data follows, all entries simply stay dynamic.
    ClearStaticOrder();
    void* data = s_Occlusion.getOcclusionData != nullptr ? s_Occlusion.getOcclusionData() : nullptr;
    if (data == nullptr || s_Occlusion.getStaticObjectCount == nullptr)
        return;
    m_OcclusionData = data;
    const int32_t count = std::max(s_Occlusion.getStaticObjectCount(data), 0);
    for (int32_t i = 0; i < count; ++i)
    {
        BaseRenderer* renderer =
            s_Occlusion.getStaticRenderer != nullptr ? s_Occlusion.getStaticRenderer(data, i) : nullptr;
        SceneHandle handle = renderer != nullptr ? renderer->GetSceneHandle() : -1;
        // Each static index needs an entry of its own, so a renderer that is missing, unregistered
        // or already claimed by an earlier index gets a placeholder with empty bounds.
        if (handle < 0 || handle >= static_cast<SceneHandle>(m_Entries.size()) ||
            m_Entries[handle].renderer != renderer || m_Entries[handle].staticOrderIndex != -1)
        {
            handle = AddEntry(nullptr, 0);
            m_Bounds[handle] = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        }
        m_Entries[handle].staticOrderIndex = i;
    }
    // Swaps each claimed entry straight to its target until the slot holds an unclaimed entry or
    // the right one. For A(-1), B(0), C(1), B swaps with A, then C swaps with A, giving B, C, A.
    // Targets are distinct, so every swap settles one entry and the inner loop ends.
    for (int32_t p = 0; p < static_cast<int32_t>(m_Entries.size()); ++p)
    {
        for (;;)
        {
            const int32_t target = m_Entries[p].staticOrderIndex;
            if (target == -1 || target == p)
                break;
            SwapEntries(p, target);
        }
    }
    m_StaticCount = count;
    if (s_Occlusion.createQueryData != nullptr)
        m_StaticQueryData = s_Occlusion.createQueryData(data);
}

void RendererRegistry::NotifyBecameVisible(const int32_t* staticIndices, int32_t staticCount,
                                           const int32_t* dynamicIndices, int32_t dynamicCount)
{
    SetLocked(true);
    // Stays correct through the callbacks, since the lock keeps the arrays from growing or
    // shrinking.
    const int32_t entryCount = static_cast<int32_t>(m_Entries.size());
    for (int32_t i = 0; i < staticCount; ++i)
        if (staticIndices[i] >= 0 && staticIndices[i] < entryCount)
            m_Visibility[staticIndices[i]] |= kVisibleNow;
    for (int32_t i = 0; i < dynamicCount; ++i)
    {
        // Dynamic indices count from the end of the static range: with 10 static entries, dynamic
        // index 3 marks entry 13.
        const int32_t index = m_StaticCount + dynamicIndices[i];
        if (dynamicIndices[i] >= 0 && index < entryCount)
            m_Visibility[index] |= kVisibleNow;
    }
    // Script callbacks may ask for changes; the lock queues them.
    for (int32_t i = 0; i < entryCount; ++i)
    {
        // Equality, not a bit test: an entry that was also visible last frame, or has already been
        // notified since the flags were rolled over, carries a further bit and is skipped.
        if (m_Visibility[i] != kVisibleNow)
            continue;
        m_Visibility[i] |= kBecameVisibleSent;
        if (m_Entries[i].renderer != nullptr)
            m_Entries[i].renderer->BecameVisible();
    }
    SetLocked(false);
}

void RendererRegistry::NotifyBecameInvisible()
{
    SetLocked(true);
    // Only the last-frame bit left means nothing marked the entry visible since the previous
    // rollover.
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Visibility[i] == kVisibleLastFrame && m_Entries[i].renderer != nullptr)
            m_Entries[i].renderer->BecameInvisible();
    // Rolls the flags over and drops the sent bit. An entry seen now becomes last-frame only; if
    // it is not marked again, the next call reports it invisible and clears it to 0.
    for (uint8_t& visibility : m_Visibility)
        visibility = (visibility & kVisibleNow) != 0 ? kVisibleLastFrame : 0;
    SetLocked(false);
    // Has to follow the unlock, as it returns early while any lock is held.
    ApplyPendingChanges();
}

RendererRegistry& GetRendererRegistry()
{
    if (s_Registry == nullptr)
        s_Registry = VZ_NEW(RendererRegistry, kMemRenderer)();
    return *s_Registry;
}

// Unlike GetRendererRegistry, this never creates the registry, so callers must expect null.
RendererRegistry* GetRendererRegistryPtr()
{
    return s_Registry;
}

void DestroyRendererRegistry()
{
    if (s_Registry != nullptr)
        VZ_DELETE(s_Registry, kMemRenderer);
    s_Registry = nullptr;
}

void SendOnWillRenderObject(BaseRenderer* const* renderers, size_t count)
{
    RendererRegistry& registry = GetRendererRegistry();
    // Holds the entries in place while the callbacks run; changes they ask for wait for a later
    // ApplyPendingChanges.
    registry.SetLocked(true);
    for (size_t i = 0; i < count; ++i)
        if (renderers[i] != nullptr)
            renderers[i]->SendWillRenderObject();
    registry.SetLocked(false);
}

void ClearSceneIntermediateRenderers()
{
    // Reads the pointer directly so that clearing does not create a registry just to empty it.
    if (s_Registry != nullptr)
        s_Registry->GetIntermediateRenderers().Resize(0);
    GetCameraRendererMap().TrimAll();
}
