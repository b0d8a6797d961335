/*
 * Serves a file block by block from two slots, each with its own buffer, read command, semaphore
 * and pending flag. LockCacheBlock looks the block up in the slots, has ReadBlock fetch it
 * synchronously when neither holds it, and may then start reading the next block into the other
 * slot. A slot passes through WaitForPendingRead before it is reused or handed out, so its buffer
 * is not touched while a read still fills it. DirectRead goes around the slots with a command of
 * its own.
 */
#include "Runtime/File/FileCacherRead.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"

FileCacherRead::FileCacherRead(MemLabelId label, core::string_ref path, uint64_t cacheSize, bool readAhead)
    : m_Label(label), m_CacheSize(cacheSize), m_FileSize(0), m_Path(ToAbsolutePath(path)),
      m_ReadAhead(readAhead ? 1 : 0), m_ReadPending{0, 0}
{
    FileEntry entry(m_Path.c_str());
    // Taken once here; the later range checks and the length of the last block rest on this value.
    m_FileSize = entry.GetSize();
    for (int i = 0; i < kSlotCount; ++i)
    {
        m_Slots[i].block = -1;
        m_Slots[i].locked = 0;
        m_Slots[i].memory = static_cast<uint8_t*>(
            MallocWithLabelAndOptions(static_cast<size_t>(m_CacheSize), 16, m_Label, 0, __FILE__, __LINE__));
    }
}

FileCacherRead::~FileCacherRead()
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        // The read in flight writes into this memory, so it must end before the memory is freed.
        WaitForPendingRead(i);
        FreeWithLabel(m_Slots[i].memory, m_Label);
    }
}

void FileCacherRead::WaitForPendingRead(int slot)
{
    // The flag pairs one wait with one signal: waiting without a pending read would block, and
    // skipping a wait would leave a stale signal for the slot's next read.
    if (m_ReadPending[slot])
    {
        m_Semaphores[slot].WaitForSignal();
        m_ReadPending[slot] = 0;
    }
}

void FileCacherRead::OnSlotReadDone(AsyncReadCommand& command, int32_t status)
{
    Semaphore* done = static_cast<Semaphore*>(command.userData);
    // The status must be stored before the signal, because the woken thread reads it right away.
    command.status = status;
    done->Signal();
}

bool FileCacherRead::ReadBlock(int32_t block, int slot, bool synchronous)
{
    const uint64_t offset = static_cast<uint64_t>(block) * m_CacheSize;
    // Leaves the slot as it was, so a read-ahead past the last block does not discard what the
    // slot holds.
    if (offset >= m_FileSize)
        return false;
    WaitForPendingRead(slot);
    AsyncReadCommand& command = m_Commands[slot];
    command.path = m_Path;
    command.buffer = m_Slots[slot].memory;
    // The last block may be short: with 4096-byte blocks and a file of 10000 bytes, block 2 starts
    // at 8192 and asks for 1808.
    command.size = std::min(m_CacheSize, m_FileSize - offset);
    command.offset = offset;
    // A synchronous read has no callback, so nothing signals the semaphore and the pending flag
    // must stay 0.
    command.callback = synchronous ? nullptr : &FileCacherRead::OnSlotReadDone;
    command.userData = &m_Semaphores[slot];
    m_ReadPending[slot] = synchronous ? 0 : 1;
    // Set before the data arrives: a later lock of this block finds the slot and waits for it.
    m_Slots[slot].block = block;
    AsyncReadManager* manager = GetAsyncReadManager();
    AssertMsg(manager != nullptr, "The asynchronous read manager must be started before files are read");
    if (manager == nullptr)
    {
        m_ReadPending[slot] = 0;
        // The slot already names the block, so the failed status is what makes LockCacheBlock hand
        // out zeros instead of old bytes.
        command.status = kAsyncReadFailed;
        return false;
    }
    if (synchronous)
    {
        manager->SyncRequest(command);
        return command.status == kAsyncReadFinished;
    }
    manager->Request(command);
    return true;
}

bool FileCacherRead::LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end)
{
    if (static_cast<uint64_t>(block) * m_CacheSize >= m_FileSize)
    {
        // Nothing of the file lies there: an empty block, so no slot's old bytes show through.
        *begin = *end = m_Slots[0].memory;
        return true;
    }
    int slot = -1;
    for (int i = 0; i < kSlotCount; ++i)
        if (m_Slots[i].block == block)
            slot = i;
    if (slot < 0)
    {
        // Without read-ahead slot 1 is always idle, so slot 0 stays unused.
        slot = 0;
        for (int i = kSlotCount - 1; i >= 0; --i)
            if (m_Commands[i].status != kAsyncReadInProgress)
            {
                slot = i;
                break;
            }
        // The status can already say finished while the signal is still unconsumed, so even an
        // idle slot is waited for.
        WaitForPendingRead(slot);
        // The result is not needed here: the status check below catches a failure for fresh and
        // read-ahead blocks alike.
        ReadBlock(block, slot, true);
    }
    else
        WaitForPendingRead(slot);

    Slot& found = m_Slots[slot];
    *begin = found.memory;
    *end = found.memory + m_Commands[slot].size;
    if (m_Commands[slot].status != kAsyncReadFinished)
    {
        // A failed read leaves the slot holding whatever it held before: hand out zeros instead,
        // and forget the block so that the next lock tries the file again.
        std::memset(found.memory, 0, static_cast<size_t>(m_Commands[slot].size));
        found.block = -1;
        return false;
    }
    found.locked = 1;

    if (m_ReadAhead)
    {
        const int other = 1 - slot;
        // Reading forward, the slots alternate: block 0 goes to slot 1 and block 1 ahead into slot
        // 0; locking block 1 then starts block 2 in slot 1.
        if (m_Commands[other].status != kAsyncReadInProgress && m_Slots[other].block != block + 1)
            ReadBlock(block + 1, other, false);
    }
    return true;
}

void FileCacherRead::UnlockCacheBlock(int32_t block)
{
    // The slot keeps its block and bytes, so locking the same block again needs no new read unless
    // the slot was reused.
    for (Slot& slot : m_Slots)
        if (slot.block == block && slot.locked)
            slot.locked = 0;
}

bool FileCacherRead::DirectRead(void* buffer, uint64_t position, uint64_t size)
{
    // Only logs; the request is still issued and its status decides the result.
    if (position > m_FileSize || m_FileSize - position < size)
        DebugStringToFile("m_FileSize - position < size", "", 0, kLogModeError);
    m_DirectReadCommand.path = m_Path;
    m_DirectReadCommand.buffer = buffer;
    m_DirectReadCommand.size = size;
    m_DirectReadCommand.offset = position;
    m_DirectReadCommand.callback = nullptr;
    m_DirectReadCommand.userData = nullptr;
    AsyncReadManager* manager = GetAsyncReadManager();
    AssertMsg(manager != nullptr, "The asynchronous read manager must be started before files are read");
    if (manager == nullptr)
        return false;
    manager->SyncRequest(m_DirectReadCommand);
    return m_DirectReadCommand.status == kAsyncReadFinished;
}

void FileCacherRead::CloseCachedFile()
{
    // Reads still in flight use this file, so they finish before it is closed.
    for (int i = 0; i < kSlotCount; ++i)
        WaitForPendingRead(i);
    if (AsyncReadManager* manager = GetAsyncReadManager())
        manager->CloseCachedFile(m_Path);
}
