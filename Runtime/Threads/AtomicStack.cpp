/*
 * Each operation loads the tagged head, prepares its replacement and swaps it in, starting over
 * from a fresh load when another thread changed the head first. A single push is a chain of one.
 */
#include "Runtime/Threads/AtomicStack.h"
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"

using namespace AtomicTaggedHeadOps;

void AtomicStack::Push(AtomicNode* node)
{
    PushAll(node, node);
}

void AtomicStack::PushAll(AtomicNode* first, AtomicNode* last)
{
    AtomicTaggedHead top = Load(&m_Top);
    for (;;)
    {
        // Relinked on each try, since the chain must end at the very head the swap replaces.
        last->SetNext(top.node);
        if (CompareAndSwap(&m_Top, top, first))
            return;
        top = Load(&m_Top);
    }
}

AtomicNode* AtomicStack::Pop()
{
    for (;;)
    {
        const AtomicTaggedHead top = Load(&m_Top);
        if (top.node == nullptr)
            return nullptr;
        // May read a node that another thread has just popped and relinked; the tag check rejects it.
        AtomicNode* next = top.node->Next();
        if (CompareAndSwap(&m_Top, top, next))
            return top.node;
    }
}

AtomicNode* AtomicStack::PopAll()
{
    for (;;)
    {
        const AtomicTaggedHead top = Load(&m_Top);
        if (top.node == nullptr)
            return nullptr;
        // One swap detaches the whole chain, so no node's link is read here.
        if (CompareAndSwap(&m_Top, top, nullptr))
            return top.node;
    }
}

AtomicStack* CreateAtomicStack()
{
    void* memory = VZ_MALLOC_ALIGNED(kMemThread, sizeof(AtomicStack), 64);
    return memory != nullptr ? new (memory) AtomicStack() : nullptr;
}

void DestroyAtomicStack(AtomicStack* stack)
{
    VZ_DELETE(stack, kMemThread);
}
