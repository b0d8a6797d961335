#pragma once
#include <cstddef>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"

namespace audio
{
namespace memory
{
// The block allocator the audio units hand to transfers: engine memory under one label.
class HeapAllocator : public animcore::memory::RuntimeBaseAllocator
{
public:
    explicit HeapAllocator(MemLabelId label) : m_Label(label) {}

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;

    MemLabelId GetLabel() const { return m_Label; }

private:
    MemLabelId m_Label;
};
} // namespace memory
} // namespace audio
