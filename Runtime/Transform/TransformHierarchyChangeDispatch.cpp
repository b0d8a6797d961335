/*
 * Delivers structural hierarchy events to registered systems through immediate callbacks. A
 * system's index is also its bit in each node's hierarchySystemInterested mask, which is set by
 * hand or derived from component types. The dispatch calls compare an event's kinds with each
 * record and pass on the nodes that carry the system's bit. Subtree and parent-chain dispatches
 * share one collecting routine with a scratch buffer, while a single node is sent directly. The
 * one instance is made and deleted by static initialization hooks.
 */
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
TransformHierarchyChangeDispatch* s_HierarchyDispatch = nullptr;

void CreateHierarchyDispatch(void*)
{
    // A repeated call keeps the existing dispatch and the systems registered in it.
    if (s_HierarchyDispatch == nullptr)
        s_HierarchyDispatch = VZ_NEW(TransformHierarchyChangeDispatch, kMemDefault)();
}

void DestroyHierarchyDispatch(void*)
{
    VZ_DELETE(s_HierarchyDispatch, kMemDefault);
    // Lets GetTransformHierarchyChangeDispatch return null after shut-down, and a later create
    // start afresh.
    s_HierarchyDispatch = nullptr;
}

// Before the classes register: the Transform class registers its access array systems here.
StaticInitRegistration s_HierarchyDispatchRegistration(&CreateHierarchyDispatch, &DestroyHierarchyDispatch, -2);

// Scratch buffers up to this many entries stay off the heap.
constexpr uint32_t kStackAccessCount = 124;

// A buffer of count entries, on the stack when small.
class AccessScratch
{
public:
    // 124 entries still fit on the stack; 125 go to the heap. Heap entries start uninitialized, so
    // a reader may look only at those it has written.
    explicit AccessScratch(uint32_t count) : m_Heap(kMemTempAlloc), m_Data(m_Stack)
    {
        if (count > kStackAccessCount)
        {
            m_Heap.resize_uninitialized(count);
            m_Data = m_Heap.data();
        }
    }
    TransformAccess* Data() { return m_Data; }

private:
    TransformAccess m_Stack[kStackAccessCount];
    dynamic_array<TransformAccess> m_Heap;
    // Points into this object's own m_Stack or m_Heap, so a member-wise copy would still refer to
    // the original's buffer.
    TransformAccess* m_Data;
};
} // namespace

TransformHierarchyChangeDispatch* GetTransformHierarchyChangeDispatch()
{
    return s_HierarchyDispatch;
}

// Empty braces zero the kinds of every record, and zero kinds is what marks a record as free.
TransformHierarchyChangeDispatch::TransformHierarchyChangeDispatch() : m_RegisteredSystems(0), m_Systems{} {}

TransformHierarchyChangeDispatch::~TransformHierarchyChangeDispatch() {}

// Takes the lowest free record, so the index of an unregistered system is handed out again. kinds
// must not be 0, or the record would still count as free and the next registration would overwrite
// it.
int32_t TransformHierarchyChangeDispatch::RegisterSystem(const char* name, uint32_t kinds,
                                                         TransformHierarchyChangeCallback callback)
{
    for (int32_t i = 0; i < kMaxSystems; ++i)
    {
        SystemRecord& record = m_Systems[i];
        if (record.kinds != 0)
            continue;
        record.kinds = kinds;
        record.callback = callback;
        record.name.assign(name);
        // Index 3 owns bit 8. Indices end at 30, so bit 31 is not used.
        m_RegisteredSystems |= uint32_t(1) << i;
        return i;
    }
    ErrorString("TransformHierarchyChangeDispatch only supports up to 31 systems");
    return -1;
}

int32_t TransformHierarchyChangeDispatch::RegisterSystemForType(const char* name, const Vuruz::Type* type,
                                                                uint32_t kinds,
                                                                TransformHierarchyChangeCallback callback)
{
    const int32_t index = RegisterSystem(name, kinds, callback);
    // Leaves before the shift, which is undefined for a negative index, and without adding any
    // type interest.
    if (index < 0)
        return -1;
    m_TypeInterest.AddSystem(type, uint32_t(1) << index);
    return index;
}

void TransformHierarchyChangeDispatch::UnregisterSystem(int32_t& systemIndex)
{
    if (systemIndex < 0 || systemIndex >= kMaxSystems)
        return;
    // For index 2 this is every bit except 4.
    const uint32_t keep = ~(uint32_t(1) << systemIndex);
    SystemRecord& record = m_Systems[systemIndex];
    record.kinds = 0;
    record.callback = nullptr;
    record.name.clear();
    m_RegisteredSystems &= keep;
    m_TypeInterest.RemoveSystems(keep);
    // Resets the caller's variable, so a second call with it stops at the range check.
    systemIndex = -1;
}

// system must be an index that RegisterSystem returned; the -1 of a failed registration would be
// an invalid shift. The method is const because the mask belongs to the hierarchy.
void TransformHierarchyChangeDispatch::SetSystemInterested(TransformHierarchy& hierarchy, uint32_t node, int32_t system,
                                                           bool interested) const
{
    const uint32_t bit = uint32_t(1) << system;
    if (interested)
        hierarchy.hierarchySystemInterested[node] |= bit;
    else
        hierarchy.hierarchySystemInterested[node] &= ~bit;
}

bool TransformHierarchyChangeDispatch::GetSystemInterested(const TransformHierarchy& hierarchy, uint32_t node,
                                                           int32_t system) const
{
    return (hierarchy.hierarchySystemInterested[node] & (uint32_t(1) << system)) != 0;
}

uint32_t TransformHierarchyChangeDispatch::GetTypeInterest(uint32_t runtimeTypeIndex)
{
    return m_TypeInterest.Get(runtimeTypeIndex);
}

void TransformHierarchyChangeDispatch::AddComponentInterest(TransformHierarchy& hierarchy, uint32_t node,
                                                            const Vuruz::Type* type)
{
    // Adding can only bring bits in, so an OR is enough and the other components need no look.
    hierarchy.hierarchySystemInterested[node] |= GetTypeInterest(type->GetRuntimeTypeIndex());
}

void TransformHierarchyChangeDispatch::RemoveComponentInterest(TransformHierarchy& hierarchy, uint32_t node,
                                                               const Vuruz::Type* type)
{
    // The type's bits can't simply be cleared, because another component on the same object may
    // want the same system. The mask is rebuilt instead, and types without interest skip that
    // work.
    if (m_TypeInterest.Has(type->GetRuntimeTypeIndex()))
        RecomputeComponentInterest(hierarchy, node);
}

void TransformHierarchyChangeDispatch::RecomputeComponentInterest(TransformHierarchy& hierarchy, uint32_t node)
{
    hierarchy.hierarchySystemInterested[node] =
        m_TypeInterest.Recompute(hierarchy.hierarchySystemInterested[node], hierarchy.transforms[node]);
}

// Calls each system registered for kinds once, with its interested nodes among the (at most count) nodes
// that walk hands to visit, in walk order.
template <class Walk>
void TransformHierarchyChangeDispatch::DispatchNodes(TransformHierarchy& hierarchy, uint32_t kinds, uint32_t count,
                                                     const Walk& walk)
{
    // Sized for the case that every visited node is interested. The buffer is refilled for each
    // system, so a callback must copy any entries it wants to keep after it returns.
    AccessScratch scratch(count);
    TransformAccess* buffer = scratch.Data();
    for (int32_t system = 0; system < kMaxSystems; ++system)
    {
        const SystemRecord& record = m_Systems[system];
        // One shared bit is enough. A system matching several of the kinds still gets a single
        // call, and the callback isn't told which kind it was.
        if ((record.kinds & kinds) == 0 || record.callback == nullptr)
            continue;
        const uint32_t bit = uint32_t(1) << system;
        uint32_t found = 0;
        const auto visit = [&](int32_t n)
        {
            if ((hierarchy.hierarchySystemInterested[n] & bit) != 0)
                buffer[found++] = TransformAccess{&hierarchy, static_cast<uint32_t>(n)};
        };
        // The walk runs again for every matching system, after earlier callbacks have returned.
        // Callbacks must therefore leave the walked links alone, since count and the buffer size
        // are already fixed. If nodes 4, 7 and 9 are walked and 4 and 9 carry the bit, the
        // callback gets those two.
        walk(visit);
        if (found != 0)
            record.callback(buffer, found);
    }
}

void TransformHierarchyChangeDispatch::DispatchSubtree(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds)
{
    if (node < 0)
        return;
    // Includes the node itself, so a leaf gives a walk of one.
    const uint32_t count = hierarchy.deepChildCount[node];
    const auto walk = [&](auto&& visit)
    {
        int32_t n = node;
        for (uint32_t k = 0; k < count; ++k, n = hierarchy.nextIndices[n])
            visit(n);
    };
    DispatchNodes(hierarchy, kinds, count, walk);
}

void TransformHierarchyChangeDispatch::DispatchParentChain(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds)
{
    if (node < 0)
        return;
    // The chain is measured first because the buffer needs its size up front. For node 9 with
    // parent 4 under root 0 the length is 3, and the order is 9, 4, 0.
    uint32_t length = 0;
    for (int32_t n = node; n >= 0; n = hierarchy.parentIndices[n])
        ++length;
    const auto walk = [&](auto&& visit)
    {
        for (int32_t n = node; n >= 0; n = hierarchy.parentIndices[n])
            visit(n);
    };
    DispatchNodes(hierarchy, kinds, length, walk);
}

void TransformHierarchyChangeDispatch::DispatchNode(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds)
{
    if (node < 0)
        return;
    const TransformAccess access = {&hierarchy, static_cast<uint32_t>(node)};
    // Read once, so a callback that edits the node's mask doesn't change who else is called here.
    // DispatchNodes, in contrast, reads the masks anew for each system.
    const uint32_t interest = hierarchy.hierarchySystemInterested[node];
    for (int32_t system = 0; system < kMaxSystems; ++system)
    {
        const SystemRecord& record = m_Systems[system];
        if ((interest & (uint32_t(1) << system)) == 0 || (record.kinds & kinds) == 0 || record.callback == nullptr)
            continue;
        record.callback(&access, 1);
    }
}
