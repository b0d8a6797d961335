/*
 * Drops one reference and, with the last, destroys and frees the object.
 */
#include "Runtime/VirtualFileSystem/MemoryFileData.h"
#include "Runtime/Allocator/MemoryMacros.h"

void MemoryFileData::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Copied out first, because the destructor ends the member's life.
    const MemLabelId label = m_Label;
    this->~MemoryFileData();
    FreeWithLabel(this, label);
}
