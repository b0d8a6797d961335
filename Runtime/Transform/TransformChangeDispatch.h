#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformTypeInterest.h"

struct TransformAccess;
namespace Vuruz
{
class Type;
}

// Called on job workers, possibly for several blocks at once, with batches of at most 32 entries:
// each changed node and the bits of the collected mask it had (now cleared).
typedef void (*TransformChangedBlockCallback)(void* userData, int32_t block, const TransformAccess* accesses,
                                              const uint64_t* masks, uint32_t count);
// Called once on the calling thread when a collection is over.
typedef void (*TransformChangedFinishCallback)(void* userData);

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

// One bit per registered system (at most 64) in every node's interest and change masks. Setters mark
// the bits of interested systems; a system collects and clears its bits over every listed hierarchy
// in parallel jobs.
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
    // Also makes the system interested in every node whose game object has a component of the type
    // or of a concrete type derived from it, from the next component event on.
    int32_t RegisterSystemForType(const char* name, const Vuruz::Type* type, uint32_t kinds);
    void UnregisterSystem(int32_t& systemIndex);
    uint64_t GetSystemsOfKinds(uint32_t kinds) const;

    void CacheKindMasks(TransformHierarchy& hierarchy) const;
    void SetSystemInterested(TransformHierarchy& hierarchy, uint32_t node, int32_t system, bool interested) const;
    bool GetSystemInterested(const TransformHierarchy& hierarchy, uint32_t node, int32_t system) const;

    // Interest from the components of the node's game object; change bits are left alone on add.
    void AddComponentInterest(TransformHierarchy& hierarchy, uint32_t node, const Vuruz::Type* type);
    void RemoveComponentInterest(TransformHierarchy& hierarchy, uint32_t node, const Vuruz::Type* type);
    void RecomputeComponentInterest(TransformHierarchy& hierarchy, uint32_t node);
    // The type-registered systems interested in a type; 0 when none.
    uint64_t GetTypeInterest(uint32_t runtimeTypeIndex);

    void QueueChangedHierarchy(TransformHierarchy& hierarchy);
    // Whether QueueChangedHierarchy would change nothing: the hierarchy's systems are noted already
    // and it is queued or needs no collection. Most reads that queue find it so.
    bool IsQueued(const TransformHierarchy& hierarchy) const
    {
        const uint64_t combined = hierarchy.combinedSystemChanged;
        return (combined & ~m_ChangedSystems) == 0 &&
               (hierarchy.dispatchIndex != -1 || (combined & ~m_HasChangedSystemMask) == 0);
    }
    void RemoveHierarchy(TransformHierarchy& hierarchy);

    // Main thread. Every collector clears the bits it reports; the hasChanged bit is never collected.
    void GetChangedTransforms(uint64_t systemMask, TransformChangedBlockCallback blockCallback, void* userData,
                              TransformChangedFinishCallback finishCallback);
    // An upper bound of what a collection with the mask would report.
    size_t CountChangedCapacity(uint64_t systemMask);
    size_t GetChangedTransformsAndMasks(uint64_t systemMask, dynamic_array<TransformAccess>& accesses,
                                        dynamic_array<uint64_t>& masks);
    bool AnyTransformChanged(uint64_t systemMask);

    uint64_t GetChangedSystems() const { return m_ChangedSystems; }
    const dynamic_array<TransformHierarchy*>& GetChangedHierarchies() const { return m_ChangedHierarchies; }
    uint64_t GetTypeFilteredSystems() const { return m_TypeInterest.GetFilteredSystems(); }
    uint64_t GetHasChangedSystemMask() const { return m_HasChangedSystemMask; }
    void SetHasChangedSystemMask(uint64_t mask) { m_HasChangedSystemMask = mask; }

private:
    uint64_t m_ChangedSystems;
    dynamic_array<TransformHierarchy*> m_ChangedHierarchies;
    uint64_t m_KindSystems[kKindCount];
    uint64_t m_RegisteredSystems;
    core::string m_SystemNames[kMaxSystems];
    TransformTypeInterest<uint64_t> m_TypeInterest;
    uint64_t m_HasChangedSystemMask;
};

// Exists between start-up and shut-down; null outside them. Inline: a rect transform's every layout
// read asks it.
extern TransformChangeDispatch* g_TransformChangeDispatch;
inline TransformChangeDispatch* GetTransformChangeDispatch()
{
    return g_TransformChangeDispatch;
}

// The changed transforms of one system, collected and cleared; answers the count.
size_t ExpandBitsToArray(int32_t systemIndex, dynamic_array<TransformAccess>& output);
