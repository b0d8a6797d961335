#pragma once
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"
#include "Runtime/Utilities/DynamicArray.h"

#include <cstdint>

class GfxDeviceMetalBase;

// The frame's constant data. Each kind of constant buffer keeps one block of scratch memory holding
// all its buffers; once a block has been bound, a changed write moves the whole block forward, so
// what a recorded draw reads is never overwritten within the command buffer.
class MetalConstantBufferStore
{
public:
    enum Kind
    {
        kKindOrdinary = 0,
        kKindTyped = 1,
        kKindPerDrawData = 2,
        kKindPerDrawBuffer = 3,
        kKindSystem = 4,
        kKindCount = 5,
    };
    enum State
    {
        kStateEmpty = 0,
        kStateNeedsLayout = 1,
        kStateWritten = 2,
        kStateBound = 3,
        kStateRebind = 4,
    };
    enum
    {
        kShaderTypeCount = 6,
        kFrameBlockSize = 0x40000,
        kSystemBufferSize = 16,
        kStereoGlobalsSize = 1088,
    };

    struct KindRecord
    {
        MetalScratchAllocation allocation;
        uint32_t blockStart = 0;
        uint32_t blockSize = 0;
        uint32_t reserved = 0;
        uint32_t state = kStateEmpty;
    };
    struct Entry
    {
        uint64_t key;
        uint32_t kind;
        uint32_t size;
        uint32_t offsetInBlock;
        int32_t slot[kShaderTypeCount];
    };

    MetalConstantBufferStore();
    ~MetalConstantBufferStore();
    MetalConstantBufferStore(const MetalConstantBufferStore&) = delete;
    MetalConstantBufferStore& operator=(const MetalConstantBufferStore&) = delete;

    // Low 32 bits the buffer's name id, high 32 bits its size.
    static uint64_t MakeKey(int32_t nameID, uint32_t size) { return uint64_t(uint32_t(nameID)) | uint64_t(size) << 32; }

    void SetScratchBuffer(MetalScratchBuffer* scratch) { m_Scratch = scratch; }
    void Reset();
    void FrameStart();
    void NoteSubmit();
    void BeginComputeSet();
    int32_t AddEntry(uint64_t key, uint32_t size, uint32_t typeFlag, int32_t shaderType, int32_t slot);
    int32_t FindEntry(uint64_t key) const;
    void ResizeEntry(uint64_t key, uint32_t newSize);
    // 1 when written, 0 when skipped (empty kind, identical small write to bound data, out of range).
    int Write(int32_t entry, uint32_t byteOffset, const void* source, uint32_t length);
    void BindAll(GfxDeviceMetalBase& device);
    void BindPerDrawKind(GfxDeviceMetalBase& device);
    void BindStageToCompute(GfxDeviceMetalBase& device, int32_t shaderType);
    void BindExternalBuffer(int32_t shaderType, int32_t slot, uint32_t kind, uint32_t size,
                            const MetalScratchAllocation& allocation, uint32_t offset);
    // Bound kinds must be bound again (the encoder changed).
    void InvalidateBindings();
    void SaveKindData();
    void RestoreKindData();

    const KindRecord& GetKind(uint32_t kind) const { return m_Kinds[kind]; }
    const dynamic_array<Entry>& GetEntries() const { return m_Entries; }
    int32_t GetDrawCallInfoEntry() const { return m_DrawCallInfoEntry; }
    int32_t GetStereoGlobalsEntry() const { return m_StereoGlobalsEntry; }
    int32_t GetEyeIndexEntry() const { return m_EyeIndexEntry; }
    // CPU address of an entry's data in its current block; null before layout.
    uint8_t* GetEntryData(int32_t entry);

private:
    void LayoutKind(uint32_t kind);
    void EnsureCapacity(KindRecord& record, uint32_t required);
    void BindEntry(GfxDeviceMetalBase& device, const Entry& entry, const KindRecord& record);
    void ClearIndices();

    KindRecord m_Kinds[kKindCount];
    dynamic_array<Entry> m_Entries;
    int32_t m_DrawCallInfoEntry = -1;
    int32_t m_StereoGlobalsEntry = -1;
    int32_t m_EyeIndexEntry = -1;
    MetalScratchBuffer* m_Scratch = nullptr;
    struct SavedKind
    {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
    };
    SavedKind m_Saved[kKindCount];
};

// Keys of the per-draw system buffers; 0 while the property names cannot be resolved.
uint64_t GetDrawCallInfoKey();
uint64_t GetStereoEyeIndexKey();
uint64_t GetStereoGlobalsKey();
