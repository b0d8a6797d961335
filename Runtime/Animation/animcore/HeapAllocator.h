#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"

namespace animcore
{
namespace memory
{
// The engine heap under one label; owners embed it by value and set their own label.
class HeapAllocator : public RuntimeBaseAllocator
{
public:
    explicit HeapAllocator(MemLabelId label = kMemAnimation) : m_Label(label) {}

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;

    MemLabelId GetLabel() const { return m_Label; }
    void SetLabel(MemLabelId label) { m_Label = label; }

private:
    MemLabelId m_Label;
};
} // namespace memory
} // namespace animcore
