#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Transform/TransformTypeInterest.h"

struct TransformHierarchy;
struct TransformAccess;
namespace Vuruz
{
class Type;
}

// Called on the main thread with the interested nodes of one dispatch, in chain order.
typedef void (*TransformHierarchyChangeCallback)(const TransformAccess* accesses, uint32_t count);

// Structural events a hierarchy system registers for.
enum TransformHierarchyChangeKind : uint32_t
{
    kHierarchyChangeStorageMoved = 1 << 0,
    kHierarchyChangeChildren = 1 << 1,
    kHierarchyChangeParent = 1 << 2,
    kHierarchyChangeDestroyed = 1 << 3,
};

// Reports structural events to at most 31 systems by calling their callbacks at once, for the nodes
// whose hierarchySystemInterested has the system's bit.
class TransformHierarchyChangeDispatch
{
public:
    static constexpr int kMaxSystems = 31;

    TransformHierarchyChangeDispatch();
    ~TransformHierarchyChangeDispatch();
    TransformHierarchyChangeDispatch(const TransformHierarchyChangeDispatch&) = delete;
    TransformHierarchyChangeDispatch& operator=(const TransformHierarchyChangeDispatch&) = delete;

    // The first free record, or -1 (logged) when all 31 are taken.
    int32_t RegisterSystem(const char* name, uint32_t kinds, TransformHierarchyChangeCallback callback);
    int32_t RegisterSystemForType(const char* name, const Vuruz::Type* type, uint32_t kinds,
                                  TransformHierarchyChangeCallback callback);
    void UnregisterSystem(int32_t& systemIndex);

    void SetSystemInterested(TransformHierarchy& hierarchy, uint32_t node, int32_t system, bool interested) const;
    bool GetSystemInterested(const TransformHierarchy& hierarchy, uint32_t node, int32_t system) const;

    void AddComponentInterest(TransformHierarchy& hierarchy, uint32_t node, const Vuruz::Type* type);
    void RemoveComponentInterest(TransformHierarchy& hierarchy, uint32_t node, const Vuruz::Type* type);
    void RecomputeComponentInterest(TransformHierarchy& hierarchy, uint32_t node);
    uint32_t GetTypeInterest(uint32_t runtimeTypeIndex);

    // The node and its whole subtree.
    void DispatchSubtree(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds);
    // The node, then each ancestor up to the root; nothing for -1.
    void DispatchParentChain(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds);
    void DispatchNode(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds);

    uint32_t GetRegisteredSystems() const { return m_RegisteredSystems; }
    uint32_t GetTypeFilteredSystems() const { return m_TypeInterest.GetFilteredSystems(); }

private:
    struct SystemRecord
    {
        uint32_t kinds;
        TransformHierarchyChangeCallback callback;
        core::string name;
    };

    template <class Walk>
    void DispatchNodes(TransformHierarchy& hierarchy, uint32_t kinds, uint32_t count, const Walk& walk);

    uint32_t m_RegisteredSystems;
    SystemRecord m_Systems[kMaxSystems];
    TransformTypeInterest<uint32_t> m_TypeInterest;
};

// Exists between start-up and shut-down; null outside them.
TransformHierarchyChangeDispatch* GetTransformHierarchyChangeDispatch();
