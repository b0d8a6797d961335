#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Allocator/MemoryMacros.h"

void ThreadSharedObject::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    const MemLabelId label = m_Label;
    // The block starts at the most derived object, which need not be this base.
    void* block = dynamic_cast<void*>(this);
    this->~ThreadSharedObject();
    FreeWithLabel(block, label);
}
