/*
 * Keeps the growable table through which geometry jobs fill buffers on workers and have their
 * writes finished later by a device. Growth happens under the write lock, while completion uses an
 * entry under the read lock so that the storage can't move beneath it. Completion waits for the
 * job with no lock held, then takes the completion lock and the read lock, ends or uploads the
 * writes, and zeroes the entry so that its slot can be used again.
 */
#include "Runtime/GfxDevice/GeometryJobTable.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
std::atomic<GeometryJobUploadFunction> s_UploadFunction{nullptr};

GeometryJobTable::Entry ZeroEntry()
{
    // Entry has no default values for its plain fields, so each one is set here. An inactive entry
    // is one that completion skips.
    GeometryJobTable::Entry entry;
    entry.kind = GeometryJobTable::kBufferBacked;
    entry.fence = JobFence();
    entry.active = false;
    entry.vertexTarget = entry.indexTarget = nullptr;
    entry.vertexBytes = entry.indexBytes = 0;
    entry.vertexBuffer = entry.indexBuffer = nullptr;
    return entry;
}
} // namespace

GeometryJobTable& GeometryJobTable::Get()
{
    static GeometryJobTable table;
    return table;
}

GeometryJobTable::GeometryJobTable() : m_Entries(kMemGfxDevice), m_StartedJobs(0), m_LastFrameEndFence(0) {}

void GeometryJobTable::SetUploadFunction(GeometryJobUploadFunction function)
{
    s_UploadFunction.store(function, std::memory_order_release);
}

size_t GeometryJobTable::GetEntryCount()
{
    m_StorageLock.ReadLock();
    const size_t count = m_Entries.size();
    m_StorageLock.ReadUnlock();
    return count;
}

void GeometryJobTable::EnsureEntry(int32_t index)
{
    if (index < 0)
        return;
    // Rounds up to whole steps: index 127 asks for 128 entries, index 128 for 256.
    const size_t wanted = (size_t(index) / kGrowStep + 1) * kGrowStep;
    if (GetEntryCount() >= wanted)
        return;
    m_StorageLock.WriteLock();
    // Another thread may have grown the table between the check above and this lock, so the size
    // is tested again.
    if (m_Entries.size() < wanted)
        m_Entries.resize_with_value(wanted, ZeroEntry(), true);
    m_StorageLock.WriteUnlock();
}

void GeometryJobTable::CompleteEntry(GfxDevice& device, GeometryJobFence& index)
{
    if (index == kGeometryJobNone)
        return;
    const int32_t slot = index;
    // Cleared before the early returns below, so a second call with the same variable does
    // nothing.
    index = kGeometryJobNone;
    if (slot < 0)
        return;

    // The fence is waited for outside the lock: the wait may run other jobs here, and one of them may
    // grow the table.
    JobFence fence;
    m_StorageLock.ReadLock();
    const bool known = size_t(slot) < m_Entries.size() && m_Entries[size_t(slot)].active;
    if (known)
        fence = m_Entries[size_t(slot)].fence;
    m_StorageLock.ReadUnlock();
    if (!known)
        return;
    SyncFenceNoClear(fence);

    SimpleLock::AutoLock completion(m_CompletionLock);
    m_StorageLock.ReadLock();
    // Looked up afresh, because growth during the wait may have moved the storage.
    Entry& entry = m_Entries[size_t(slot)];
    if (entry.active)
    {
        if (entry.kind == kTemporaryMemory)
        {
            const GeometryJobUploadFunction upload = s_UploadFunction.load(std::memory_order_acquire);
            if (upload != nullptr)
            {
                if (entry.vertexTarget != nullptr && entry.vertexBuffer != nullptr)
                    upload(entry.vertexBuffer, entry.vertexTarget, uint32_t(entry.vertexBytes));
                if (entry.indexTarget != nullptr && entry.indexBuffer != nullptr)
                    upload(entry.indexBuffer, entry.indexTarget, uint32_t(entry.indexBytes));
            }
            if (entry.vertexTarget != nullptr)
                VZ_FREE(kMemTempJobAlloc, entry.vertexTarget);
            if (entry.indexTarget != nullptr)
                VZ_FREE(kMemTempJobAlloc, entry.indexTarget);
        }
        else
        {
            if (entry.vertexTarget != nullptr)
                device.EndBufferWrite(static_cast<GfxBuffer*>(entry.vertexTarget), uint32_t(entry.vertexBytes));
            if (entry.indexTarget != nullptr)
                device.EndBufferWrite(static_cast<GfxBuffer*>(entry.indexTarget), uint32_t(entry.indexBytes));
        }
        entry = ZeroEntry();
    }
    m_StorageLock.ReadUnlock();
}
