#pragma once
#include <atomic>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/AtomicNode.h"

// Lock-free FIFO of caller-owned nodes; any number of producers and consumers.
// The head is always a dummy: Dequeue answers the old dummy carrying the payload of the node after
// it, and that node becomes the new dummy. Callers keep their data in the payload words, never in
// the node's identity. Producers meet only at the tail exchange; while one sits between its exchange
// and its link store the queue looks empty from the head for that moment.
class alignas(64) AtomicQueue
{
public:
    // Allocates the first dummy under `label`.
    explicit AtomicQueue(MemLabelId label);
    // Frees the node the tail points at (the dummy of an empty queue) under the queue's label.
    ~AtomicQueue();
    AtomicQueue(const AtomicQueue&) = delete;
    AtomicQueue& operator=(const AtomicQueue&) = delete;

    void Enqueue(AtomicNode* node);
    // `first`..`last` must already be linked through `_next`.
    void EnqueueAll(AtomicNode* first, AtomicNode* last);
    AtomicNode* Dequeue();
    bool IsEmpty() const;

    MemLabelId GetLabel() const { return m_Label; }

private:
    AtomicTaggedHead m_Head;
    [[maybe_unused]] char m_HeadPadding[64 - sizeof(AtomicTaggedHead)];
    // Producers hit this line, consumers the head's.
    alignas(64) std::atomic<AtomicNode*> m_Tail;
    MemLabelId m_Label;
};

// Allocated 64-aligned under `label`.
AtomicQueue* CreateAtomicQueue(MemLabelId label);
// `label` is the one the queue was created with.
void DestroyAtomicQueue(AtomicQueue* queue, MemLabelId label);
