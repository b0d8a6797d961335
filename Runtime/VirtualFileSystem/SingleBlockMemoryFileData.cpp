/*
 * Keeps the whole content in one buffer with a size and a capacity, so a lock can hand out the
 * buffer itself. Reserve is the one place that reallocates, and a buffer it allocates is owned
 * here; ExtendSize clears the gap when the end moves past unwritten bytes. The mutex covers each
 * read, write and resize and stays held between LockData and UnlockData.
 */
#include "Runtime/VirtualFileSystem/SingleBlockMemoryFileData.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemLabelId label, void* data, uint64_t size, bool takeOwnership)
    : MemoryFileData(label), m_Data(nullptr), m_Size(0), m_Capacity(0), m_OwnsData(true)
{
    if (data != nullptr && size != 0)
    {
        m_Data = static_cast<uint8_t*>(data);
        m_Size = size;
        m_Capacity = size;
        m_OwnsData = takeOwnership;
    }
    else if (size != 0)
    {
        Reserve(size, true);
    }
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (m_OwnsData)
        FreeWithLabel(m_Data, GetMemoryLabel());
}

bool SingleBlockMemoryFileData::Reserve(uint64_t capacity, bool exact)
{
    if (capacity <= m_Capacity)
        return true;
    // With capacity 100, a request for 120 gives 200 and one for 500 gives 500; an exact request
    // for 120 gives 120.
    if (!exact)
        capacity = std::max(capacity, m_Capacity * 2);
    if (capacity > SIZE_MAX)
        return false;
    uint8_t* grown = static_cast<uint8_t*>(
        MallocWithLabelAndOptions(static_cast<size_t>(capacity), kDefaultMemoryAlignment, GetMemoryLabel(),
                                  kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (grown == nullptr)
        return false;
    if (m_Size != 0)
        std::memcpy(grown, m_Data, static_cast<size_t>(m_Size));
    // Borrowed memory is left to its owner. From here on the object works on its own copy, and
    // later writes no longer reach the caller's bytes.
    if (m_OwnsData)
        FreeWithLabel(m_Data, GetMemoryLabel());
    m_Data = grown;
    m_Capacity = capacity;
    m_OwnsData = true;
    return true;
}

void SingleBlockMemoryFileData::ExtendSize(uint64_t newSize)
{
    if (newSize > m_Size)
        std::memset(m_Data + m_Size, 0, static_cast<size_t>(newSize - m_Size));
    m_Size = newSize;
}

bool SingleBlockMemoryFileData::LockData(void*& data)
{
    m_Mutex.Lock();
    // An empty file gives null even when capacity is reserved, and still counts as locked.
    data = m_Size != 0 ? m_Data : nullptr;
    return true;
}

void SingleBlockMemoryFileData::UnlockData(void*)
{
    m_Mutex.Unlock();
}

uint64_t SingleBlockMemoryFileData::ReadData(uint64_t position, uint64_t size, void* destination)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position > m_Size)
        return 0;
    const uint64_t count = std::min(size, m_Size - position);
    if (count != 0)
        std::memcpy(destination, m_Data + position, static_cast<size_t>(count));
    return count;
}

uint64_t SingleBlockMemoryFileData::WriteData(uint64_t position, uint64_t size, const void* source)
{
    Mutex::AutoLock lock(m_Mutex);
    if (size == 0)
        return 0;
    uint64_t count = size;
    if (!m_OwnsData)
    {
        if (position >= m_Capacity)
            return 0;
        count = std::min(size, m_Capacity - position);
    }
    else if (position > UINT64_MAX - size || !Reserve(position + size, false))
    {
        return 0;
    }
    // The gap may hold bytes from before a shrink, so it is cleared before the size takes it in.
    if (position > m_Size)
        ExtendSize(position);
    std::memcpy(m_Data + position, source, static_cast<size_t>(count));
    m_Size = std::max(m_Size, position + count);
    return count;
}

void SingleBlockMemoryFileData::SetDataSize(uint64_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    // When memory cannot be had the size stays as it was, which callers can notice through
    // GetDataSize.
    if (size > m_Capacity && !Reserve(size, true))
        return;
    if (size > m_Size)
        ExtendSize(size);
    m_Size = size;
}

uint64_t SingleBlockMemoryFileData::GetDataSize()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Size;
}

MemoryFileData* SingleBlockMemoryFileData::Clone()
{
    Mutex::AutoLock lock(m_Mutex);
    // Null data with a size takes the constructor's reserving branch, so the copy owns its buffer
    // despite the false, and starts at size 0.
    SingleBlockMemoryFileData* copy = VZ_NEW(SingleBlockMemoryFileData, kMemFile)(kMemFile, nullptr, m_Size, false);
    if (m_Size != 0)
    {
        // The constructor cannot report a failed allocation; the missing capacity shows it.
        if (copy->m_Capacity < m_Size)
        {
            copy->Release();
            return nullptr;
        }
        std::memcpy(copy->m_Data, m_Data, static_cast<size_t>(m_Size));
        copy->m_Size = m_Size;
    }
    return copy;
}
