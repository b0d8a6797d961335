#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"

class Playable;

// A playable's evaluation memory: from its graph's arena, beside the graph's nodes, while there is
// room and the node has a graph; from the engine heap under the label otherwise.
class PlayableMemoryAllocator : public animcore::memory::RuntimeBaseAllocator
{
public:
    PlayableMemoryAllocator(const Playable& owner, MemLabelId label) : m_Owner(owner), m_Label(label) {}

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;

private:
    const Playable& m_Owner;
    MemLabelId m_Label;
};
