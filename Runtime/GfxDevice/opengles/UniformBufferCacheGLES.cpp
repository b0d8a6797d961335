/*
 * Keeps constant buffers as CPU copies and brings them to GL just before drawing. GetOrCreate
 * hands out an index, SetValue edits the copy and marks it dirty if it changed, and UploadAndBind
 * sends dirty copies and binds those that have a slot. An entry may refer to left and right eye
 * variants, whose contents are then bound in its place. GL buffers come from the shared pool and
 * return to it in Clear, so the pool must outlive the cache.
 */
#include "Runtime/GfxDevice/opengles/UniformBufferCacheGLES.h"
#include <cstring>
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLESBufferPool.h"

UniformBufferCacheGLES::~UniformBufferCacheGLES()
{
    Clear();
}

// Linear search returning the index, or 0xFFFFFFFF when the key is unknown. The size is part of
// the key, so one name with two sizes makes two entries.
uint32_t UniformBufferCacheGLES::Find(uint64_t key) const
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].key == key)
            return uint32_t(i);
    return 0xFFFFFFFFu;
}

uint32_t UniformBufferCacheGLES::GetOrCreate(uint64_t key, const void* initialData, uint32_t length)
{
    const uint32_t size = uint32_t(key >> 32);
    // The shadow copy is exactly the key's size: longer initial data is cut, never written past it.
    const uint32_t copied = length < size ? length : size;
    uint32_t found = Find(key);
    if (found != 0xFFFFFFFFu)
    {
        // An existing entry takes the new data without a comparison and is always marked dirty;
        // with null data it is left untouched.
        if (initialData != nullptr)
        {
            std::memcpy(m_Entries[found].record->shadow.data(), initialData, copied);
            m_Entries[found].record->dirty = true;
        }
        return found;
    }
    Record* record = new Record();
    // Bytes beyond the initial data stay zero.
    record->shadow.assign(size, 0);
    if (initialData != nullptr)
        std::memcpy(record->shadow.data(), initialData, copied);
    record->dataBuffer = GetGLESBufferPool().Acquire(size, kDataBufferUniform, false);
    m_Entries.push_back({key, record});
    // Entries are only appended until Clear, so an index stays valid until then.
    return uint32_t(m_Entries.size() - 1);
}

void UniformBufferCacheGLES::SetBindSlot(int index, int slot)
{
    if (index >= 0 && slot >= 0 && size_t(index) < m_Entries.size())
        m_Entries[index].record->slot = int16_t(slot);
}

void UniformBufferCacheGLES::MoveBindSlot(int fromIndex, int toIndex)
{
    if (fromIndex < 0 || toIndex < 0 || size_t(fromIndex) >= m_Entries.size() || size_t(toIndex) >= m_Entries.size())
        return;
    m_Entries[toIndex].record->slot = m_Entries[fromIndex].record->slot;
    m_Entries[fromIndex].record->slot = -1;
}

void UniformBufferCacheGLES::ClearBindSlots()
{
    for (Entry& entry : m_Entries)
        entry.record->slot = -1;
}

void UniformBufferCacheGLES::SetValue(int index, uint32_t offset, const void* data, uint32_t length)
{
    if (index < 0 || size_t(index) >= m_Entries.size())
        return;
    // The sum is taken in 64 bits: offset 0xFFFFFFF0 plus length 32 would wrap to 16 and pass the
    // check in 32 bits.
    Record& record = *m_Entries[index].record;
    // A write past the shadow copy would corrupt the heap; such a write is a caller error and is dropped.
    if (uint64_t(offset) + length > record.shadow.size())
        return;
    uint8_t* target = record.shadow.data() + offset;
    // Writing the value already there leaves the dirty flag alone and so saves an upload.
    if (std::memcmp(target, data, length) == 0)
        return;
    std::memcpy(target, data, length);
    record.dirty = true;
}

// Must be called after the entries exist. All three are looked up with the same size, and a
// variant that is not found is stored as null, so UploadAndBind falls back to the combined entry's
// own data.
void UniformBufferCacheGLES::LinkEyeVariants(uint32_t leftNameId, uint32_t rightNameId, uint32_t combinedNameId,
                                             uint32_t size)
{
    const uint32_t left = Find(MakeKey(leftNameId, size));
    const uint32_t right = Find(MakeKey(rightNameId, size));
    const uint32_t combined = Find(MakeKey(combinedNameId, size));
    if (combined == 0xFFFFFFFFu)
        return;
    m_Entries[combined].record->leftEye = left != 0xFFFFFFFFu ? m_Entries[left].record : nullptr;
    m_Entries[combined].record->rightEye = right != 0xFFFFFFFFu ? m_Entries[right].record : nullptr;
}

// Eye 2 uses each entry's own data, 0 the left variant and any other value the right one. The
// binding slot is always the entry's own, only the contents come from the variant.
void UniformBufferCacheGLES::UploadAndBind(int eye, bool perEyeOnly)
{
    ApiGLES& api = *GetCurrentApiGLES();
    for (Entry& entry : m_Entries)
    {
        Record* own = entry.record;
        Record* used = own;
        if (eye != 2)
        {
            // An entry without variants has null on both sides, so it does not depend on the eye
            // and is skipped.
            if (perEyeOnly && own->leftEye == own->rightEye)
                continue;
            Record* variant = eye == 0 ? own->leftEye : own->rightEye;
            if (variant != nullptr)
                used = variant;
        }
        // The flag belongs to the record that is used, so a variant uploaded here is not sent
        // again when the loop reaches its own entry.
        if (used->dirty)
        {
            // The GPU may still read the old contents: orphan into a pooled buffer instead of overwriting.
            if (used->dataBuffer->IsInUseByGpu())
            {
                GetGLESBufferPool().Release(used->dataBuffer);
                used->dataBuffer = GetGLESBufferPool().Acquire(used->shadow.size(), kDataBufferUniform, false);
            }
            used->dataBuffer->Upload(0, used->shadow.size(), used->shadow.data());
            used->dirty = false;
        }
        if (own->slot >= 0)
            api.BindUniformBuffer(own->slot, used->dataBuffer->GetName());
    }
}

void UniformBufferCacheGLES::MarkUsed()
{
    for (Entry& entry : m_Entries)
        if (entry.record->dataBuffer != nullptr && entry.record->slot >= 0)
            entry.record->dataBuffer->RecordGpuUse();
}

// The variant pointers refer to records of this same list, so all records are deleted together and
// none outlives the others.
void UniformBufferCacheGLES::Clear()
{
    for (Entry& entry : m_Entries)
    {
        if (entry.record->dataBuffer != nullptr)
            GetGLESBufferPool().Release(entry.record->dataBuffer);
        delete entry.record;
    }
    m_Entries.clear();
}
