/*
 * Keeps a doubly linked list of nodes and runs their callbacks in sorted order. Registration only
 * links a node; RunStaticInitializers and RunStaticCleanup each copy the list into a temporary
 * sorted array and walk it forwards or backwards. The done flag ties the two together, so repeated
 * runs skip finished nodes and a cleaned-up node can be initialised again. The list has no lock.
 */
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include <algorithm>

namespace
{
// Constant-initialised, so nodes can be pushed from any static constructor.
StaticInitNode* s_StaticInitListHead = nullptr;

// The list is newest first; collect oldest first so a stable sort keeps registration order among
// equal orders (we do not control the link order of static data).
StaticInitNode** CollectSortedNodes(MemLabelId label, size_t& count)
{
    count = 0;
    StaticInitNode* last = nullptr;
    for (StaticInitNode* n = s_StaticInitListHead; n != nullptr; n = n->next)
    {
        ++count;
        last = n;
    }
    if (count == 0)
        return nullptr;
    StaticInitNode** nodes = static_cast<StaticInitNode**>(VZ_MALLOC(label, count * sizeof(StaticInitNode*)));
    size_t i = 0;
    // Registering A (order 5), B (0) and C (5) gives the list C, B, A. Walking back from the last
    // node collects A, B, C, which sorts to B, A, C; clean-up then runs C, A, B.
    for (StaticInitNode* n = last; n != nullptr; n = n->previous)
        nodes[i++] = n;
    std::stable_sort(nodes, nodes + count,
                     [](const StaticInitNode* a, const StaticInitNode* b) { return a->order < b->order; });
    return nodes;
}
} // namespace

// The node is linked in place, not copied, so it must stay alive while registered. It must not be
// linked already, since its links are overwritten.
void RegisterStaticInitAndCleanup(StaticInitNode& node, StaticInitFunction init, StaticInitFunction cleanup,
                                  int32_t order, void* userData)
{
    node.order = order;
    node.userData = userData;
    node.init = init;
    node.cleanup = cleanup;
    node.done = false;
    node.previous = nullptr;
    node.next = s_StaticInitListHead;
    if (s_StaticInitListHead != nullptr)
        s_StaticInitListHead->previous = &node;
    s_StaticInitListHead = &node;
}

void UnregisterStaticInitAndCleanup(StaticInitNode& node)
{
    // A sole node has two null links, so the head has to be compared as well. An unlinked node
    // fails all three tests, which makes a second call harmless. The clean-up callback is not run
    // here.
    bool linked = s_StaticInitListHead == &node || node.previous != nullptr || node.next != nullptr;
    if (!linked)
        return;
    if (node.previous != nullptr)
        node.previous->next = node.next;
    else if (s_StaticInitListHead == &node)
        s_StaticInitListHead = node.next;
    if (node.next != nullptr)
        node.next->previous = node.previous;
    node.next = nullptr;
    node.previous = nullptr;
}

void RunStaticInitializers()
{
    size_t count = 0;
    // The array is a snapshot: a node registered by one of the callbacks waits for the next run.
    StaticInitNode** nodes = CollectSortedNodes(kMemTempAlloc, count);
    for (size_t i = 0; i < count; ++i)
    {
        StaticInitNode* n = nodes[i];
        if (n->done)
            continue;
        if (n->init != nullptr)
            n->init(n->userData);
        n->done = true;
    }
    if (nodes != nullptr)
        VZ_FREE(kMemTempAlloc, nodes);
}

void RunStaticCleanup()
{
    size_t count = 0;
    StaticInitNode** nodes = CollectSortedNodes(kMemManager, count);
    // Tests before decrementing, so the unsigned index visits count - 1 down to 0 and an empty
    // list is skipped.
    for (size_t i = count; i-- > 0;)
    {
        StaticInitNode* n = nodes[i];
        if (!n->done)
            continue;
        if (n->cleanup != nullptr)
            n->cleanup(n->userData);
        n->done = false;
    }
    if (nodes != nullptr)
        VZ_FREE(kMemManager, nodes);
}

StaticInitRegistration::StaticInitRegistration(StaticInitFunction init, StaticInitFunction cleanup, int32_t order,
                                               void* userData)
    : m_Node()
{
    RegisterStaticInitAndCleanup(m_Node, init, cleanup, order, userData);
}

StaticInitRegistration::~StaticInitRegistration()
{
    UnregisterStaticInitAndCleanup(m_Node);
}
