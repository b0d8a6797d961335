#pragma once
#include <cstdint>
#include "Runtime/File/CachedWriter.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

// Writes an object in this build's own layout: values in host byte order, fields in transfer
// order, no names, versions or types.
class BinaryStreamWriteTransfer
{
public:
    // Target platform -2: the data stays in this process.
    static constexpr int32_t kTargetThisProcess = -2;

    explicit BinaryStreamWriteTransfer(TransferInstructionFlags flags = kNoTransferInstructionFlags,
                                       int32_t targetPlatform = kTargetThisProcess, void* userData = nullptr);

    TransferInstructionFlags GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    CachedWriter& GetCachedWriter() { return m_Cache; }

    template <class T> void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }

    template <class T> void TransferBasicData(T& data) { m_Cache.Write(data); }

    template <class Container> void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        const int32_t size = static_cast<int32_t>(data.size());
        m_Cache.Write(size);
        for (typename Container::value_type& element : data)
            Transfer(element, "data");
    }

    void SetVersion(int32_t) {}
    void Align() { m_Cache.Align4(); }
    void TransferTypelessData(uint32_t& byteCount, const char* name,
                              TransferMetaFlags metaFlags = kNoTransferMetaFlags);
    void TransferTypelessBytes(uint32_t byteCount, const void* buffer);
    void TransferStreamingInfo(const char* name, StreamingInfo& info);

private:
    TransferInstructionFlags m_Flags;
    void* m_UserData;
    CachedWriter m_Cache;
    int32_t m_TargetPlatform;
};
