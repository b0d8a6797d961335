/*
 * Declares a list of constant buffers addressed by index, each with a CPU copy, a pooled GL buffer
 * and an optional bind slot. The index from GetOrCreate or Find is what the other calls take.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class DataBufferGLES;

// Constant buffers as GL uniform buffers: a CPU shadow copy each, uploaded before drawing when dirty.
class UniformBufferCacheGLES
{
public:
    UniformBufferCacheGLES() = default;
    ~UniformBufferCacheGLES();
    UniformBufferCacheGLES(const UniformBufferCacheGLES&) = delete;
    UniformBufferCacheGLES& operator=(const UniformBufferCacheGLES&) = delete;

    // key: name id in the low 32 bits, size in bytes in the high 32 bits.
    static uint64_t MakeKey(uint32_t nameId, uint32_t size) { return uint64_t(size) << 32 | nameId; }

    uint32_t GetOrCreate(uint64_t key, const void* initialData, uint32_t length);
    uint32_t Find(uint64_t key) const;
    void SetBindSlot(int index, int slot);
    void MoveBindSlot(int fromIndex, int toIndex);
    void ClearBindSlots();
    void SetValue(int index, uint32_t offset, const void* data, uint32_t length);
    void LinkEyeVariants(uint32_t leftNameId, uint32_t rightNameId, uint32_t combinedNameId, uint32_t size);
    void UploadAndBind(int eye, bool perEyeOnly);
    void MarkUsed();
    void Clear();

    size_t GetCount() const { return m_Entries.size(); }
    // These accessors do not check the index: test Find's result against 0xFFFFFFFF first.
    bool IsDirty(uint32_t index) const { return m_Entries[index].record->dirty; }
    int GetBindSlot(uint32_t index) const { return m_Entries[index].record->slot; }
    DataBufferGLES* GetDataBuffer(uint32_t index) const { return m_Entries[index].record->dataBuffer; }
    // The copy is never resized after creation, so the pointer holds until Clear.
    const uint8_t* GetShadow(uint32_t index) const { return m_Entries[index].record->shadow.data(); }

private:
    struct Record
    {
        // Borrowed pointers to other entries' records, null when there is no variant.
        Record* leftEye = nullptr;
        Record* rightEye = nullptr;
        std::vector<uint8_t> shadow;
        DataBufferGLES* dataBuffer = nullptr;
        // -1 means not bound to any slot.
        int16_t slot = -1;
        // Starts true so that a new buffer is uploaded even without initial data.
        bool dirty = true;
    };
    struct Entry
    {
        uint64_t key;
        // Allocated separately, so eye links survive growth of the vector.
        Record* record;
    };
    std::vector<Entry> m_Entries;
};
