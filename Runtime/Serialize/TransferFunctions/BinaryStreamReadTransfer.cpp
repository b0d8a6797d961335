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
    return m_Cache.AcceptStoredCount(count, m_Cache.GetPosition(), minimumSize);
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
