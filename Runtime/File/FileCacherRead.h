#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/File/CacheReaderBase.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Threads/Semaphore.h"

// A disk file read through two block slots, with optional read-ahead of the next block on the
// read manager's thread. Used by one reading thread.
class FileCacherRead : public CacheReaderBase
{
public:
    enum
    {
        kSlotCount = 2
    };

    FileCacherRead(MemLabelId label, core::string_ref path, uint64_t cacheSize, bool readAhead);
    // Waits for any read still in flight.
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    bool DirectRead(void* buffer, uint64_t position, uint64_t size) override;
    bool LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t block) override;
    uint64_t GetCacheSize() const override { return m_CacheSize; }
    core::string GetPathName() const override { return m_Path; }
    uint64_t GetFileLength() const override { return m_FileSize; }
    // Closes the file where the read manager keeps it open after the reads, for an owner that is
    // done with it; a later read opens it again.
    void CloseCachedFile();

    // For tests: the block a slot holds (-1 empty).
    int32_t GetSlotBlock(int slot) const { return m_Slots[slot].block; }

private:
    struct Slot
    {
        uint8_t* memory;
        int32_t block;
        int32_t locked;
    };

    bool ReadBlock(int32_t block, int slot, bool synchronous);
    void WaitForPendingRead(int slot);
    static void OnSlotReadDone(AsyncReadCommand& command, int32_t status);

    MemLabelId m_Label;
    uint64_t m_CacheSize;
    uint64_t m_FileSize;
    core::string m_Path;
    uint8_t m_ReadAhead;
    Slot m_Slots[kSlotCount];
    AsyncReadCommand m_Commands[kSlotCount];
    AsyncReadCommand m_DirectReadCommand;
    Semaphore m_Semaphores[kSlotCount];
    uint8_t m_ReadPending[kSlotCount];
};
