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
    // A damaged stream may hold any byte where a bool is stored; only 0 and 1 are bools.
    void TransferBasicData(bool& data)
    {
        uint8_t stored = 0;
        m_Cache.Read(stored);
        data = stored != 0;
    }

    template <class Container> void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        typedef typename Container::value_type Element;
        int32_t size = 0;
        m_Cache.Read(size);
        const size_t count = AcceptStoredCount(size, MinimumStreamSize<Element>::value);
        if constexpr (IsStreamMemoryImage<Element>::value)
            ResizeForBlockRead(data, count);
        else
            ResizeForRead(data, count);
        if (count == 0)
            return;
        if constexpr (IsStreamMemoryImage<Element>::value)
        {
            m_Cache.ReadRange(data.data(), static_cast<uint64_t>(count) * sizeof(Element));
            return;
        }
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
    // An array read as one block is not zero-filled first: ReadRange writes every byte, zeros where
    // the stream has none. Other containers size as ResizeForRead does.
    template <class T, size_t kAlignment>
    static void ResizeForBlockRead(dynamic_array<T, kAlignment>& data, size_t count)
    {
        data.resize_uninitialized(count, true);
    }
    template <class Container> static void ResizeForBlockRead(Container& data, size_t count)
    {
        ResizeForRead(data, count);
    }

    // A stored count that the bytes left cannot hold at minimumSize bytes per element is corruption:
    // it is reported through the reader and reads as 0, so nothing is allocated for it. Negative
    // counts read as 0.
    size_t AcceptStoredCount(int32_t count, uint64_t minimumSize);

    TransferInstructionFlags m_Flags;
    void* m_UserData;
    MemLabelId m_MemLabel;
    CachedReader m_Cache;
};
