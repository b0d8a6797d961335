#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Allocator/MemoryMacros.h"

void ThreadSharedObject::Release()
{
    Release(1);
}

void ThreadSharedObject::Release(int32_t count)
{
    if (m_RefCount.fetch_sub(count, std::memory_order_acq_rel) != count)
        return;
    const MemLabelId label = m_Label;
    // The block starts at the most derived object, which need not be this base.
    void* block = dynamic_cast<void*>(this);
    this->~ThreadSharedObject();
    FreeWithLabel(block, label);
}
