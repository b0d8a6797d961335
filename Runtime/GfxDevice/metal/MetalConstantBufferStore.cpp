/*
 * Keeps the constant buffers of the current shaders in scratch memory and binds them to Metal
 * shader stages. Each buffer is an entry belonging to a kind, and the entries of one kind lie
 * together in one block with one state. Adding an entry asks for a layout, the first write
 * performs it, and binding marks the block as in use by recorded draws. A later write then moves
 * to a new copy of the block, so earlier draws keep their values. FrameStart and BeginComputeSet
 * empty the entry list, after which buffers must be added again.
 */
#include "Runtime/GfxDevice/metal/MetalConstantBufferStore.h"

#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetalBase.h"

#include <cstring>

namespace
{
// Works for any non-zero alignment: 65 with 64 gives 128, and 128 stays 128.
uint32_t RoundUp(uint32_t value, uint32_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// A key holds the size in its upper 32 bits and the name's ID in the lower. Zero means the name
// did not resolve, and AddEntry checks for that before comparing.
uint64_t SystemKey(const char* name, uint32_t size)
{
    const int32_t id = ResolvePropertyName(name);
    return id == -1 ? 0 : MetalConstantBufferStore::MakeKey(id, size);
}
} // namespace

uint64_t GetDrawCallInfoKey()
{
    return SystemKey("VuruzDrawCallInfo", MetalConstantBufferStore::kSystemBufferSize);
}

uint64_t GetStereoEyeIndexKey()
{
    return SystemKey("VuruzStereoEyeIndex", MetalConstantBufferStore::kSystemBufferSize);
}

uint64_t GetStereoGlobalsKey()
{
    return SystemKey("VuruzStereoGlobals", MetalConstantBufferStore::kStereoGlobalsSize);
}

MetalConstantBufferStore::MetalConstantBufferStore()
{
    m_Entries.set_memory_label(kMemGfxDevice);
    Reset();
}

MetalConstantBufferStore::~MetalConstantBufferStore()
{
    for (KindRecord& record : m_Kinds)
        record.allocation.buffer.reset();
}

// These are positions in m_Entries, so they have to be dropped whenever the list is cleared.
void MetalConstantBufferStore::ClearIndices()
{
    m_DrawCallInfoEntry = m_StereoGlobalsEntry = m_EyeIndexEntry = -1;
}

void MetalConstantBufferStore::Reset()
{
    for (KindRecord& record : m_Kinds)
        record = KindRecord();
    m_Entries.clear();
    ClearIndices();
}

// Ordinary buffers begin each frame in a new allocation. Typed and system buffers keep theirs and
// step past the last block used, since the GPU may still be reading it. Any other kind is reset
// entirely.
void MetalConstantBufferStore::FrameStart()
{
    for (uint32_t kind = 0; kind < kKindCount; ++kind)
    {
        KindRecord& record = m_Kinds[kind];
        if (kind == kKindOrdinary)
        {
            record.allocation = MetalScratchAllocation();
            if (m_Scratch != nullptr)
                m_Scratch->Allocate(kFrameBlockSize, &record.allocation, 64);
            record.blockStart = record.blockSize = 0;
        }
        else if (kind == kKindTyped || kind == kKindSystem)
        {
            record.blockStart += record.blockSize;
            record.blockSize = 0;
        }
        else
            record = KindRecord();
        record.state = kStateEmpty;
    }
    m_Entries.clear();
    ClearIndices();
}

// A size of zero makes the next request for space take new memory. The contents pointer stays, so
// a copy on write can still read the old block.
void MetalConstantBufferStore::NoteSubmit()
{
    for (KindRecord& record : m_Kinds)
        record.allocation.size = 0;
}

// Starts a new set of buffers without giving up the memory: the next layout of each kind begins
// after the block it used last.
void MetalConstantBufferStore::BeginComputeSet()
{
    m_Entries.clear();
    for (KindRecord& record : m_Kinds)
        record.state = kStateEmpty;
    ClearIndices();
}

// Returns the entry's index. The same key added for several stages gives one entry with a slot per
// stage, so its data is stored and written once. A shader type out of range registers the buffer
// without a slot.
int32_t MetalConstantBufferStore::AddEntry(uint64_t key, uint32_t size, uint32_t typeFlag, int32_t shaderType, int32_t slot)
{
    const bool validType = shaderType >= 0 && shaderType < kShaderTypeCount;
    const int32_t found = FindEntry(key);
    if (found >= 0)
    {
        if (validType)
            m_Entries[found].slot[shaderType] = slot;
        return found;
    }
    const int32_t index = int32_t(m_Entries.size());
    uint32_t kind = kKindOrdinary;
    // The type flag is tested first and so wins over the system names. Stereo globals are
    // remembered by index but stay in the ordinary kind.
    if ((typeFlag & 1) != 0)
        kind = kKindTyped;
    else if (key != 0 && key == GetDrawCallInfoKey())
    {
        kind = kKindSystem;
        m_DrawCallInfoEntry = index;
    }
    else if (key != 0 && key == GetStereoEyeIndexKey())
    {
        kind = kKindSystem;
        m_EyeIndexEntry = index;
    }
    else if (key != 0 && key == GetStereoGlobalsKey())
        m_StereoGlobalsEntry = index;
    Entry entry;
    entry.key = key;
    entry.kind = kind;
    entry.size = size;
    entry.offsetInBlock = 0;
    for (int32_t& s : entry.slot)
        s = -1;
    if (validType)
        entry.slot[shaderType] = slot;
    m_Entries.push_back(entry);
    // The new entry has no offset yet. The layout that follows opens a new block and copies
    // nothing into it, so the other entries of this kind must be written again too.
    m_Kinds[kind].state = kStateNeedsLayout;
    return index;
}

int32_t MetalConstantBufferStore::FindEntry(uint64_t key) const
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].key == key)
            return int32_t(i);
    return -1;
}

// The size is part of the key, so both change together; afterwards the entry is found only under
// the key with the new size. The ID in the lower half is kept.
void MetalConstantBufferStore::ResizeEntry(uint64_t key, uint32_t newSize)
{
    const int32_t index = FindEntry(key);
    if (index < 0)
        return;
    Entry& entry = m_Entries[index];
    entry.key = (entry.key & 0xFFFFFFFFull) | uint64_t(newSize) << 32;
    entry.size = newSize;
    m_Kinds[entry.kind].state = kStateNeedsLayout;
}

// Makes room for a block at blockStart, or moves the kind to a new allocation and starts again at
// 0. If none can be had, contents is null, which callers have to check.
void MetalConstantBufferStore::EnsureCapacity(KindRecord& record, uint32_t required)
{
    // The sum is taken in 64 bits so that a large request cannot wrap around and seem to fit.
    if (record.allocation.contents != nullptr && uint64_t(record.blockStart) + required <= record.allocation.size)
        return;
    MetalScratchAllocation allocation;
    if (m_Scratch != nullptr)
        m_Scratch->Allocate(RoundUp(required == 0 ? 1 : required, kFrameBlockSize), &allocation, 64);
    record.allocation = allocation;
    record.blockStart = 0;
}

// Gives each entry of the kind a 64-byte aligned offset in a new block after the old one. Sizes
// 16, 100 and 64 get offsets 0, 64 and 192 and a block of 256 bytes. Stepping past the old block
// keeps it intact for recorded draws and for pointers taken by SaveKindData.
void MetalConstantBufferStore::LayoutKind(uint32_t kind)
{
    KindRecord& record = m_Kinds[kind];
    record.blockStart += record.blockSize;
    record.blockSize = 0;
    uint32_t running = 0;
    for (Entry& entry : m_Entries)
    {
        if (entry.kind != kind)
            continue;
        entry.offsetInBlock = running;
        running = RoundUp(running + entry.size, 64);
    }
    record.blockSize = running;
    EnsureCapacity(record, record.blockSize);
    record.state = kStateWritten;
}

// Null until the kind has been laid out, because before that the offsets are stale. The address is
// the sum of the allocation's offset, the block's start and the entry's own offset.
uint8_t* MetalConstantBufferStore::GetEntryData(int32_t index)
{
    if (index < 0 || size_t(index) >= m_Entries.size())
        return nullptr;
    const Entry& entry = m_Entries[index];
    KindRecord& record = m_Kinds[entry.kind];
    if (record.state == kStateEmpty || record.state == kStateNeedsLayout || record.allocation.contents == nullptr)
        return nullptr;
    return record.allocation.contents + record.allocation.offset + record.blockStart + entry.offsetInBlock;
}

// Returns 1 only when bytes were stored. 0 covers a refused write as well as one that would change
// nothing in a bound block, so it does not always mean failure.
int MetalConstantBufferStore::Write(int32_t index, uint32_t byteOffset, const void* source, uint32_t length)
{
    if (index < 0 || size_t(index) >= m_Entries.size() || source == nullptr)
        return 0;
    const Entry& entry = m_Entries[index];
    // Writes stay inside the buffer, whatever the caller asks.
    if (uint64_t(byteOffset) + length > entry.size)
        return 0;
    KindRecord& record = m_Kinds[entry.kind];
    if (record.state == kStateEmpty)
        return 0;
    if (record.state == kStateNeedsLayout)
        LayoutKind(entry.kind);
    uint8_t* destination = GetEntryData(index);
    if (destination == nullptr)
        return 0;
    destination += byteOffset;
    if (record.state == kStateBound || record.state == kStateRebind)
    {
        // Equal data leaves the block bound and saves a copy of the whole kind. Only short writes
        // are compared, which bounds the cost.
        if (length <= 64 && std::memcmp(destination, source, length) == 0)
            return 0;
        // Copy on write: the bound block stays as the recorded draws saw it.
        const uint8_t* old = record.allocation.contents + record.allocation.offset + record.blockStart;
        // With a 256-byte block at 0, the copy goes to 256 and recorded draws go on reading at 0.
        // The whole block is copied because the kind's other entries live in it too. The old
        // address is taken first, since EnsureCapacity may switch to another allocation.
        record.blockStart += record.blockSize;
        EnsureCapacity(record, record.blockSize);
        if (record.allocation.contents == nullptr)
            return 0;
        std::memmove(record.allocation.contents + record.allocation.offset + record.blockStart, old, record.blockSize);
        // Further writes now go straight into the new block until it is bound in turn.
        record.state = kStateWritten;
        destination = GetEntryData(index) + byteOffset;
    }
    std::memcpy(destination, source, length);
    return 1;
}

void MetalConstantBufferStore::BindEntry(GfxDeviceMetalBase& device, const Entry& entry, const KindRecord& record)
{
    const uint64_t offset = uint64_t(record.allocation.offset) + record.blockStart + entry.offsetInBlock;
    for (int32_t type = 0; type <= 2; ++type)
        if (entry.slot[type] != -1)
            device.SetConstantBufferForStage(type, entry.slot[type], record.allocation.buffer, offset, false);
}

void MetalConstantBufferStore::BindAll(GfxDeviceMetalBase& device)
{
    for (const Entry& entry : m_Entries)
    {
        const KindRecord& record = m_Kinds[entry.kind];
        // A kind already bound is skipped, as its offsets have not changed since.
        if (record.state == kStateWritten || record.state == kStateRebind)
            BindEntry(device, entry, record);
    }
    // States change only after all entries are bound. Changing them in the loop above would make
    // it skip the second entry of a kind.
    for (KindRecord& record : m_Kinds)
        if (record.state != kStateEmpty && record.state != kStateBound)
            record.state = kStateBound;
}

// Handles the small system buffers that change between draws, without going over the other kinds.
// It does nothing unless they were written or invalidated since the last bind.
void MetalConstantBufferStore::BindPerDrawKind(GfxDeviceMetalBase& device)
{
    KindRecord& record = m_Kinds[kKindSystem];
    if (record.state == kStateEmpty || record.state == kStateBound)
        return;
    if (record.state == kStateNeedsLayout)
        LayoutKind(kKindSystem);
    for (int32_t index : {m_DrawCallInfoEntry, m_EyeIndexEntry})
        if (index >= 0)
            BindEntry(device, m_Entries[index], record);
    record.state = kStateBound;
}

// Binds the buffers registered for one shader type to stage 0 under the same slot numbers. Kind
// states are left alone, so a later BindAll still sees what it has to bind. Kinds awaiting layout
// are skipped because their offsets are not valid yet.
void MetalConstantBufferStore::BindStageToCompute(GfxDeviceMetalBase& device, int32_t shaderType)
{
    if (shaderType < 0 || shaderType >= kShaderTypeCount)
        return;
    for (const Entry& entry : m_Entries)
    {
        const KindRecord& record = m_Kinds[entry.kind];
        if (record.state == kStateNeedsLayout || entry.slot[shaderType] == -1)
            continue;
        const uint64_t offset = uint64_t(record.allocation.offset) + record.blockStart + entry.offsetInBlock;
        device.SetConstantBufferForStage(0, entry.slot[shaderType], record.allocation.buffer, offset, false);
    }
}

// Points a slot at memory the caller has already filled. A kind has a single allocation, so all
// its entries are resolved against this one from now on.
void MetalConstantBufferStore::BindExternalBuffer(int32_t shaderType, int32_t slot, uint32_t kind, uint32_t size,
                                                  const MetalScratchAllocation& allocation, uint32_t offset)
{
    if (shaderType < 0 || shaderType >= kShaderTypeCount || kind >= kKindCount)
        return;
    int32_t index = -1;
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].slot[shaderType] == slot)
        {
            index = int32_t(i);
            break;
        }
    // An entry cannot change kind here, so the slot is taken away from it and given to a new
    // entry.
    if (index >= 0 && m_Entries[index].kind != kind)
    {
        m_Entries[index].slot[shaderType] = -1;
        index = -1;
    }
    if (index < 0)
    {
        Entry entry;
        entry.key = uint64_t(size) << 32;
        entry.kind = kind;
        entry.size = size;
        entry.offsetInBlock = 0;
        for (int32_t& s : entry.slot)
            s = -1;
        entry.slot[shaderType] = slot;
        index = int32_t(m_Entries.size());
        m_Entries.push_back(entry);
    }
    KindRecord& record = m_Kinds[kind];
    record.allocation = allocation;
    record.blockStart = 0;
    record.state = kStateWritten;
    m_Entries[index].slot[shaderType] = slot;
    // The block starts at 0, so this offset alone locates the data within the allocation.
    m_Entries[index].offsetInBlock = offset;
}

// For use when the encoder's bindings are lost. The data stays valid, so bound kinds only need
// binding again, and a write still copies the block because earlier draws may read it.
void MetalConstantBufferStore::InvalidateBindings()
{
    for (KindRecord& record : m_Kinds)
        if (record.state == kStateBound)
            record.state = kStateRebind;
}

// Records where each kind's block is rather than copying it, so the memory must stay unchanged
// until RestoreKindData. Kinds without laid out data are saved as empty.
void MetalConstantBufferStore::SaveKindData()
{
    for (uint32_t kind = 0; kind < kKindCount; ++kind)
    {
        const KindRecord& record = m_Kinds[kind];
        m_Saved[kind] = SavedKind();
        if ((record.state == kStateWritten || record.state == kStateBound || record.state == kStateRebind) &&
            record.allocation.contents != nullptr)
        {
            m_Saved[kind].data = record.allocation.contents + record.allocation.offset + record.blockStart;
            m_Saved[kind].size = record.blockSize;
        }
    }
}

void MetalConstantBufferStore::RestoreKindData()
{
    for (uint32_t kind = 0; kind < kKindCount; ++kind)
    {
        // The slot is emptied as it is read, so one save is restored at most once.
        const SavedKind saved = m_Saved[kind];
        m_Saved[kind] = SavedKind();
        KindRecord& record = m_Kinds[kind];
        if (saved.data == nullptr || record.state == kStateEmpty)
            continue;
        if (record.state == kStateNeedsLayout)
            LayoutKind(kind);
        // A different block size means the entries are not those that were saved, and the old
        // bytes would land at the wrong offsets.
        if (record.blockSize != saved.size || record.allocation.contents == nullptr)
            continue;
        uint8_t* current = record.allocation.contents + record.allocation.offset + record.blockStart;
        if (current != saved.data)
            std::memmove(current, saved.data, saved.size);
    }
}
