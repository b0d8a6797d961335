/*
 * Follows the transforms that renderers name as probe anchors, so that render-node code can read
 * an anchor's position and cube probe without touching scene objects. Each anchor is a counted
 * entry keyed by the transform's instance ID; those whose transform is not found yet also wait in
 * a pending set. UpdateAnchors retries the pending ones, asks again for every anchor's probe and
 * copies the positions of moved transforms. Re-parenting or destruction sends an anchor back to
 * pending. Render nodes reach the single manager through two hooks that are installed when it is
 * created and cleared before it is deleted.
 */
#include "Runtime/Camera/ReflectionProbeAnchorManager.h"
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"

namespace
{
ReflectionProbeAnchorManager* s_Manager = nullptr;
AnchorCubeProbeQuery s_CubeProbeQuery = nullptr;

// Null for an ID that has no object as well as for an object that is not a transform.
Transform* FindTransform(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->Is<Transform>() ? static_cast<Transform*>(object) : nullptr;
}

// The dispatch takes a plain function, so the call is passed on to the single manager. The
// constructor registers this before s_Manager is assigned, hence the null test.
void HierarchyChanged(const TransformAccess* accesses, uint32_t count)
{
    if (s_Manager != nullptr)
        s_Manager->OnAnchorHierarchyChanged(accesses, count);
}

// Only the main thread gets here: the query looks the anchor's object and its components up.
void CacheCubeProbe(int32_t instanceID, ReflectionProbeAnchorManager::Entry& entry)
{
    // The query fills locals, and the entry ends up with both values or with -1 twice: a failed
    // query or an index of -1 also discards the importance. An unresolved anchor is not queried at
    // all.
    int16_t index = -1, importance = -1;
    if (entry.unresolved != 0 || s_CubeProbeQuery == nullptr || !s_CubeProbeQuery(instanceID, index, importance) ||
        index == -1)
        index = importance = -1;
    entry.cubeProbeIndex = index;
    entry.cubeProbeImportance = importance;
}

bool AnchorPosition(int32_t instanceID, Vector3f& position)
{
    return s_Manager != nullptr && s_Manager->GetAnchorPosition(instanceID, position);
}

// Without a manager the renderer keeps its own bounds and gets no probe, the same answer as for a
// renderer without an anchor.
void ProbeBounds(int32_t anchorInstanceID, const AABB& rendererBounds, AABB& bounds, int16_t& probeIndex,
                 int16_t& secondaryIndex)
{
    if (s_Manager != nullptr)
        s_Manager->GetProbeBounds(anchorInstanceID, rendererBounds, bounds, probeIndex, secondaryIndex);
    else
    {
        bounds = rendererBounds;
        probeIndex = secondaryIndex = -1;
    }
}
} // namespace

// A system index stays -1 when its dispatch does not exist. SetInterest, UpdateAnchors and the
// destructor test for that, so anchors still resolve but changes are not reported.
ReflectionProbeAnchorManager::ReflectionProbeAnchorManager()
    : m_Pending(kMemHashMap), m_Anchors(kMemHashMap), m_ChangeSystem(-1), m_HierarchySystem(-1)
{
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        m_ChangeSystem = dispatch->RegisterSystem("ReflectionProbeAnchorManager::kChangeSystem", kTransformChangeWorldT);
    if (TransformHierarchyChangeDispatch* hierarchy = GetTransformHierarchyChangeDispatch())
        m_HierarchySystem =
            hierarchy->RegisterSystem("ReflectionProbeAnchorManager::kHierarchyChangeSystem",
                                      kHierarchyChangeParent | kHierarchyChangeDestroyed, &HierarchyChanged);
}

ReflectionProbeAnchorManager::~ReflectionProbeAnchorManager()
{
    // Interest is cleared first, while the system indices are still registered. Unresolved entries
    // are skipped because they hold no interest.
    for (auto it = m_Anchors.begin(); it != m_Anchors.end(); ++it)
        if (it->value.unresolved == 0)
            if (Transform* transform = FindTransform(it->key))
                SetInterest(*transform, false);
    if (m_ChangeSystem >= 0)
        if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
            dispatch->UnregisterSystem(m_ChangeSystem);
    if (m_HierarchySystem >= 0)
        if (TransformHierarchyChangeDispatch* hierarchy = GetTransformHierarchyChangeDispatch())
            hierarchy->UnregisterSystem(m_HierarchySystem);
}

// Switches both systems together for one transform, so a resolved anchor reports moves as well as
// re-parenting and destruction.
void ReflectionProbeAnchorManager::SetInterest(Transform& transform, bool interested) const
{
    const TransformAccess access = transform.GetTransformAccess();
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        if (m_ChangeSystem >= 0)
            dispatch->SetSystemInterested(*access.hierarchy, access.index, m_ChangeSystem, interested);
    if (TransformHierarchyChangeDispatch* hierarchy = GetTransformHierarchyChangeDispatch())
        if (m_HierarchySystem >= 0)
            hierarchy->SetSystemInterested(*access.hierarchy, access.index, m_HierarchySystem, interested);
}

ReflectionProbeAnchorManager::Entry ReflectionProbeAnchorManager::Unresolved()
{
    return Entry{1, 0, Vector3f(0, 0, 0), -1, -1};
}

// On success the transform is watched from now on and its current position is stored. On failure
// the entry is left unchanged.
bool ReflectionProbeAnchorManager::Resolve(int32_t instanceID, Entry& entry) const
{
    Transform* transform = FindTransform(instanceID);
    if (transform == nullptr)
        return false;
    SetInterest(*transform, true);
    entry.position = transform->GetPosition();
    entry.unresolved = 0;
    return true;
}

void ReflectionProbeAnchorManager::AddAnchorReference(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    // Inserting an ID that is already present leaves its entry and count alone. Two renderers with
    // the same anchor thus share one entry: the first call resolves it, the second only raises the
    // count from 1 to 2.
    auto inserted = m_Anchors.insert(instanceID, Unresolved());
    if (inserted.first == m_Anchors.end())
        return;
    Entry& entry = inserted.first->value;
    if (entry.refCount == 0)
    {
        if (Resolve(instanceID, entry))
            CacheCubeProbe(instanceID, entry);
        else
        {
            entry.unresolved = 1;
            m_Pending.insert(instanceID);
        }
    }
    ++entry.refCount;
}

void ReflectionProbeAnchorManager::RemoveAnchorReference(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    auto it = m_Anchors.find(instanceID);
    if (it == m_Anchors.end())
        return;
    // With two references the first removal leaves 1 and returns; the second reaches 0 and drops
    // the entry. An unresolved anchor then has to leave the pending set, a resolved one has its
    // interest cleared.
    if (--it->value.refCount > 0)
        return;
    if (it->value.unresolved != 0)
        m_Pending.Erase(instanceID);
    else if (Transform* transform = FindTransform(instanceID))
        SetInterest(*transform, false);
    m_Anchors.erase(it);
}

void ReflectionProbeAnchorManager::UpdateAnchors()
{
    // Resolved IDs are collected and erased after the loop, so the pending set does not change
    // while it is being walked.
    std::vector<int32_t> found;
    for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it)
    {
        auto entry = m_Anchors.find(it->key);
        if (entry != m_Anchors.end() && Resolve(it->key, entry->value))
            found.push_back(it->key);
    }
    for (int32_t id : found)
        m_Pending.Erase(id);
    // A probe can be added to, removed from or renumbered on an anchor's object without any transform
    // change, so every anchor is asked again; render-node jobs then read only these answers.
    for (auto it = m_Anchors.begin(); it != m_Anchors.end(); ++it)
        CacheCubeProbe(it->key, it->value);
    // Comes after the retries and the probe queries, so both still happen when there is no change
    // dispatch.
    if (m_ChangeSystem < 0 || GetTransformChangeDispatch() == nullptr)
        return;
    dynamic_array<TransformAccess> changed(kMemTempAlloc);
    // Fetches the transforms reported as changed for this system; only their positions need
    // copying, since the probes were refreshed above.
    ExpandBitsToArray(m_ChangeSystem, changed);
    for (const TransformAccess& access : changed)
    {
        Transform* transform = access.hierarchy->transforms[access.index];
        if (transform == nullptr)
            continue;
        auto entry = m_Anchors.find(transform->GetInstanceID());
        if (entry != m_Anchors.end())
            entry->value.position = transform->GetPosition();
    }
}

// True for an unresolved anchor too; GetAnchorPosition is the one that also requires a found
// transform.
bool ReflectionProbeAnchorManager::IsAnchor(int32_t instanceID) const
{
    return m_Anchors.FindBucket(instanceID) != nullptr;
}

bool ReflectionProbeAnchorManager::IsPending(int32_t instanceID) const
{
    return m_Pending.FindBucket(instanceID) != nullptr;
}

// When it returns false, position is left untouched.
bool ReflectionProbeAnchorManager::GetAnchorPosition(int32_t instanceID, Vector3f& position) const
{
    const auto* bucket = m_Anchors.FindBucket(instanceID);
    if (bucket == nullptr || bucket->value.unresolved != 0)
        return false;
    position = bucket->value.position;
    return true;
}

void ReflectionProbeAnchorManager::GetProbeBounds(int32_t anchorInstanceID, const AABB& rendererBounds, AABB& outBounds,
                                                  int16_t& outProbeIndex, int16_t& outSecondaryIndex) const
{
    outBounds = rendererBounds;
    outProbeIndex = outSecondaryIndex = -1;
    const auto* bucket = anchorInstanceID != 0 ? m_Anchors.FindBucket(anchorInstanceID) : nullptr;
    // An anchor whose transform is gone (or not yet found) counts as none.
    if (bucket == nullptr || bucket->value.unresolved != 0)
        return;
    // An anchor with a cube probe of its own decides the result: index 3 with importance 5 gives
    // outputs 3 and 5, and the renderer's bounds stay as they are.
    if (bucket->value.cubeProbeIndex != -1)
    {
        outProbeIndex = bucket->value.cubeProbeIndex;
        outSecondaryIndex = bucket->value.cubeProbeImportance;
        return;
    }
    // With no probe on the anchor, only the centre moves. Bounds centred at (0, 0, 0) with extents
    // (1, 1, 1) and an anchor at (4, 0, 0) give centre (4, 0, 0) and the same extents.
    outBounds.center = bucket->value.position;
}

void ReflectionProbeAnchorManager::OnAnchorHierarchyChanged(const TransformAccess* accesses, uint32_t count)
{
    // A re-parented or destroyed anchor is looked up again at the next update.
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = accesses[i].hierarchy->transforms[accesses[i].index];
        if (transform == nullptr)
            continue;
        // Interest is dropped here and set again by Resolve, which matches the rule that
        // unresolved entries hold none.
        SetInterest(*transform, false);
        const int32_t id = transform->GetInstanceID();
        auto inserted = m_Anchors.insert(id, Unresolved());
        if (inserted.first == m_Anchors.end())
            continue;
        // Set explicitly because the insert does not overwrite an existing entry; its reference
        // count has to survive.
        inserted.first->value.unresolved = 1;
        m_Pending.insert(id);
    }
}

// Kept outside the manager, so it can be set before the manager exists and outlives it. Existing
// anchors pick up a new query at the next UpdateAnchors.
void ReflectionProbeAnchorManager::SetCubeProbeQuery(AnchorCubeProbeQuery query)
{
    s_CubeProbeQuery = query;
}

AnchorCubeProbeQuery ReflectionProbeAnchorManager::GetCubeProbeQuery()
{
    return s_CubeProbeQuery;
}

void CreateReflectionProbeAnchorManager()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = VZ_NEW(ReflectionProbeAnchorManager, kMemDefault)();
    // The current hooks are read, two members changed and the whole set written back, so that
    // hooks installed by others are kept.
    RenderNodeLightingHooks hooks = GetRenderNodeLightingHooks();
    hooks.getAnchorPosition = &AnchorPosition;
    hooks.getProbeBounds = &ProbeBounds;
    SetRenderNodeLightingHooks(hooks);
}

void DestroyReflectionProbeAnchorManager()
{
    if (s_Manager == nullptr)
        return;
    // The hooks are cleared before the manager is deleted, so render nodes no longer call into it
    // by then.
    RenderNodeLightingHooks hooks = GetRenderNodeLightingHooks();
    hooks.getAnchorPosition = nullptr;
    hooks.getProbeBounds = nullptr;
    SetRenderNodeLightingHooks(hooks);
    VZ_DELETE(s_Manager, kMemDefault);
    s_Manager = nullptr;
}

ReflectionProbeAnchorManager* GetReflectionProbeAnchorManagerPtr()
{
    return s_Manager;
}

void UpdateReflectionProbeAnchors()
{
    if (s_Manager != nullptr)
        s_Manager->UpdateAnchors();
}
