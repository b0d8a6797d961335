#pragma once
#include <cstdint>
#include <type_traits>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/File/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

// Reads an object in this build's own layout: the bytes the stream writer produced, in host byte
// order, with no names or types. Data in the other byte order takes the converting read instead.
class BinaryStreamReadTransfer
{
public:
    explicit BinaryStreamReadTransfer(TransferInstructionFlags flags = kNoTransferInstructionFlags,
                                      void* userData = nullptr, MemLabelId label = MemLabelId());

    TransferInstructionFlags GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    // The label of the object being read, for what its fields allocate.
    MemLabelId GetMemoryLabel() const { return m_MemLabel; }
    CachedReader& GetCachedReader() { return m_Cache; }

    template <class T> void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }

    template <class T> void TransferBasicData(T& data) { m_Cache.Read(data); }

    template <class Container> void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        typedef typename Container::value_type Element;
        int32_t size = 0;
        m_Cache.Read(size);
        // A negative stored count is corrupted data; read it as empty rather than as a huge size.
        size_t count = size > 0 ? static_cast<size_t>(size) : 0;
        // Every element takes at least one byte (a plain value its width): a count the rest of the
        // range cannot hold is corruption, reported here instead of being allocated.
        const uint64_t minimumSize = std::is_arithmetic<Element>::value ? sizeof(Element) : 1;
        const uint64_t needed = static_cast<uint64_t>(count) * minimumSize;
        const uint64_t position = m_Cache.GetPosition();
        if (needed > m_Cache.GetRemainingBytes(position))
        {
            m_Cache.CheckRange(position, needed);
            count = 0;
        }
        data.resize(count);
        for (Element& element : data)
        {
            if (m_Cache.IsOutOfBounds())
                break;
            Transfer(element, "data");
        }
    }

    void SetVersion(int32_t) {}
    void Align() { m_Cache.Align4(); }
    void TransferTypelessData(uint32_t& byteCount, const char* name,
                              TransferMetaFlags metaFlags = kNoTransferMetaFlags);
    // Without a buffer the bytes are skipped.
    void TransferTypelessBytes(uint32_t byteCount, void* buffer);
    void TransferStreamingInfo(const char* name, StreamingInfo& info);
    void ReadDirect(void* buffer, uint64_t byteCount);

private:
    TransferInstructionFlags m_Flags;
    void* m_UserData;
    MemLabelId m_MemLabel;
    CachedReader m_Cache;
};
