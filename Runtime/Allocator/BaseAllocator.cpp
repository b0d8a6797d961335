/*
 * Keeps the byte and block counts that allocators report, and supplies defaults for the optional
 * operations. Updates and reads take the statistics lock, so a single figure is consistent, but
 * two getters called in turn may straddle another thread's update.
 */
#include "Runtime/Allocator/BaseAllocator.h"

BaseAllocator::BaseAllocator(const char* name) : m_Name(name) {}

BaseAllocator::~BaseAllocator() = default;

bool BaseAllocator::TryDeallocate(void* ptr)
{
    // No lock spans the ownership test and the free, so no other thread may free the block in
    // between.
    if (!Contains(ptr))
        return false;
    Deallocate(ptr);
    return true;
}

uint64_t BaseAllocator::GetAllocatedBytes() const
{
    AllocatorSpinLock::AutoLock lock(m_StatisticsLock);
    return m_AllocatedBytes;
}

uint64_t BaseAllocator::GetReservedBytes() const
{
    AllocatorSpinLock::AutoLock lock(m_StatisticsLock);
    return m_ReservedBytes;
}

uint64_t BaseAllocator::GetPeakAllocatedBytes() const
{
    AllocatorSpinLock::AutoLock lock(m_StatisticsLock);
    return m_PeakAllocatedBytes;
}

uint64_t BaseAllocator::GetOverheadBytes() const
{
    AllocatorSpinLock::AutoLock lock(m_StatisticsLock);
    return m_OverheadBytes;
}

int32_t BaseAllocator::GetAllocationCount() const
{
    AllocatorSpinLock::AutoLock lock(m_StatisticsLock);
    return m_NumAllocations;
}

void BaseAllocator::ThreadInitialize(BaseAllocator*) {}

void BaseAllocator::FrameMaintenance(bool) {}

void BaseAllocator::RegisterAllocationData(uint64_t size, uint64_t overhead)
{
    AllocatorSpinLock::AutoLock lock(m_StatisticsLock);
    m_AllocatedBytes += size;
    m_OverheadBytes += overhead;
    // The peak follows requested bytes without overhead and does not fall on a free.
    if (m_AllocatedBytes > m_PeakAllocatedBytes)
        m_PeakAllocatedBytes = m_AllocatedBytes;
    ++m_NumAllocations;
    m_ReservedBytes += size + overhead;
}

void BaseAllocator::RegisterDeallocationData(uint64_t size, uint64_t overhead)
{
    AllocatorSpinLock::AutoLock lock(m_StatisticsLock);
    // Size and overhead must equal those registered for the block; otherwise the unsigned totals
    // drift or wrap.
    m_AllocatedBytes -= size;
    m_OverheadBytes -= overhead;
    --m_NumAllocations;
    m_ReservedBytes -= size + overhead;
}

void BaseAllocator::AddOverheadBytes(int64_t delta)
{
    AllocatorSpinLock::AutoLock lock(m_StatisticsLock);
    // A negative delta wraps when cast, and the modular addition then subtracts: 100 with -40
    // gives 60.
    m_OverheadBytes += static_cast<uint64_t>(delta);
}
