#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

struct TransformHierarchy;

// Change kinds a system registers for; setters mark the systems of the kinds they affect.
enum TransformChangeKind : uint32_t
{
    kTransformChangeWorldT = 1 << 0,
    kTransformChangeWorldR = 1 << 1,
    kTransformChangeWorldS = 1 << 2,
    kTransformChangeRefresh = 1 << 3,
    kTransformChangeParent = 1 << 4,
    kTransformChangeSibling = 1 << 5,
    kTransformChangeAnimation = 1 << 6,
    kTransformChangeSelfLocal = 1 << 7,
    kTransformChangeUnused = 1 << 8,
};

// One bit per registered system (at most 64) in every node's interest and change masks. The part
// held here is what the hierarchy relies on: registration into kind masks, the kind masks each
// hierarchy caches, per-node interest and the list of hierarchies with pending changes. Collecting
// changes builds on it.
class TransformChangeDispatch
{
public:
    static constexpr int kMaxSystems = 64;
    static constexpr int kKindCount = 9;

    TransformChangeDispatch();
    ~TransformChangeDispatch();
    TransformChangeDispatch(const TransformChangeDispatch&) = delete;
    TransformChangeDispatch& operator=(const TransformChangeDispatch&) = delete;

    // The lowest free index, or -1 (logged) when all 64 are taken.
    int32_t RegisterSystem(const char* name, uint32_t kinds);
    void UnregisterSystem(int32_t& systemIndex);
    uint64_t GetSystemsOfKinds(uint32_t kinds) const;

    void CacheKindMasks(TransformHierarchy& hierarchy) const;
    void SetSystemInterested(TransformHierarchy& hierarchy, uint32_t node, int32_t system, bool interested) const;
    bool GetSystemInterested(const TransformHierarchy& hierarchy, uint32_t node, int32_t system) const;

    void QueueChangedHierarchy(TransformHierarchy& hierarchy);
    void RemoveHierarchy(TransformHierarchy& hierarchy);

    uint64_t GetChangedSystems() const { return m_ChangedSystems; }
    const dynamic_array<TransformHierarchy*>& GetChangedHierarchies() const { return m_ChangedHierarchies; }
    uint64_t GetTypeFilteredSystems() const { return m_TypeFilteredSystems; }
    uint64_t GetHasChangedSystemMask() const { return m_HasChangedSystemMask; }
    void SetHasChangedSystemMask(uint64_t mask) { m_HasChangedSystemMask = mask; }

private:
    uint64_t m_ChangedSystems;
    dynamic_array<TransformHierarchy*> m_ChangedHierarchies;
    uint64_t m_KindSystems[kKindCount];
    uint64_t m_RegisteredSystems;
    core::string m_SystemNames[kMaxSystems];
    uint64_t m_TypeFilteredSystems;
    uint64_t m_HasChangedSystemMask;
};

// Exists between start-up and shut-down; null outside them.
TransformChangeDispatch* GetTransformChangeDispatch();
