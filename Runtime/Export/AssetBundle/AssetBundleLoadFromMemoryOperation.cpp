/*
 * Deletes a load operation when its last reference is dropped.
 */
#include "Runtime/Export/AssetBundle/AssetBundleLoadFromMemoryOperation.h"

void AssetBundleLoadFromMemoryOperation::Release()
{
    // fetch_sub returns the count before the decrement, so 1 marks the last holder.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
