#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"

BinaryStreamWriteTransfer::BinaryStreamWriteTransfer(TransferInstructionFlags flags, int32_t targetPlatform,
                                                     void* userData)
    : m_Flags(flags), m_UserData(userData), m_TargetPlatform(targetPlatform)
{
}

void BinaryStreamWriteTransfer::TransferTypelessData(uint32_t& byteCount, const char*, TransferMetaFlags)
{
    const int32_t stored = static_cast<int32_t>(byteCount);
    m_Cache.Write(stored);
}

void BinaryStreamWriteTransfer::TransferTypelessBytes(uint32_t byteCount, const void* buffer)
{
    if (byteCount != 0)
        m_Cache.WriteRange(buffer, byteCount);
    m_Cache.Align4();
}

void BinaryStreamWriteTransfer::TransferStreamingInfo(const char*, StreamingInfo& info)
{
    Transfer(info.offset, "offset");
    Transfer(info.size, "size");
    Transfer(info.path, "path");
    m_Cache.Align4();
}
