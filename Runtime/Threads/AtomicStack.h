#pragma once
#include "Runtime/Threads/AtomicNode.h"

// Lock-free LIFO of caller-owned nodes; any number of threads may push and pop at once.
// Nodes must stay allocated while another thread may still hold them as a loaded head.
class alignas(64) AtomicStack
{
public:
    AtomicStack() { Clear(); }
    AtomicStack(const AtomicStack&) = delete;
    AtomicStack& operator=(const AtomicStack&) = delete;

    // Sets up an embedded stack; not safe while others use it.
    void Clear()
    {
        m_Top.node = nullptr;
        m_Top.tag = 0;
    }

    void Push(AtomicNode* node);
    // `first`..`last` must already be linked through `_next`.
    void PushAll(AtomicNode* first, AtomicNode* last);
    AtomicNode* Pop();
    // The whole chain, newest first, or null.
    AtomicNode* PopAll();

    bool IsEmpty() const { return AtomicTaggedHeadOps::Load(&m_Top).node == nullptr; }

private:
    AtomicTaggedHead m_Top;
    // Keeps the head alone on its cache line.
    [[maybe_unused]] char m_Padding[64 - sizeof(AtomicTaggedHead)];
};
static_assert(sizeof(AtomicStack) == 64, "the stack head owns one cache line");

// Allocated 64-aligned under label Thread.
AtomicStack* CreateAtomicStack();
void DestroyAtomicStack(AtomicStack* stack);
