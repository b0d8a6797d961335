#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"

BinaryStreamReadTransfer::BinaryStreamReadTransfer(TransferInstructionFlags flags, void* userData, MemLabelId label)
    : m_Flags(flags), m_UserData(userData), m_MemLabel(label)
{
    m_Cache.Reset();
}

void BinaryStreamReadTransfer::TransferTypelessData(uint32_t& byteCount, const char*, TransferMetaFlags)
{
    int32_t stored = 0;
    m_Cache.Read(stored);
    // The caller allocates byteCount before the bytes are read.
    byteCount = static_cast<uint32_t>(AcceptStoredCount(stored, 1));
}

size_t BinaryStreamReadTransfer::AcceptStoredCount(int32_t count, uint64_t minimumSize)
{
    // A negative count reads as empty; only a count that would reach past the data is reported.
    if (count <= 0)
        return 0;
    const uint64_t position = m_Cache.GetPosition();
    const uint64_t remaining = m_Cache.GetRemainingBytes(position);
    if (static_cast<uint64_t>(count) * minimumSize <= remaining)
        return static_cast<size_t>(count);
    // One past what is left: the reader posts its corrupted-file message and yields zeros from now on.
    m_Cache.CheckRange(position, remaining + 1);
    return 0;
}

void BinaryStreamReadTransfer::TransferTypelessBytes(uint32_t byteCount, void* buffer)
{
    if (byteCount != 0)
    {
        if (buffer != nullptr)
            m_Cache.ReadRange(buffer, byteCount);
        else
            m_Cache.Skip(byteCount);
    }
    // Aligned also for 0 bytes: the writer aligns after the count in that case too.
    m_Cache.Align4();
}

void BinaryStreamReadTransfer::TransferStreamingInfo(const char*, StreamingInfo& info)
{
    Transfer(info.offset, "offset");
    Transfer(info.size, "size");
    Transfer(info.path, "path");
    m_Cache.Align4();
}

void BinaryStreamReadTransfer::ReadDirect(void* buffer, uint64_t byteCount)
{
    m_Cache.ReadRange(buffer, byteCount);
}
