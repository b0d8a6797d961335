#pragma once
// The object an ObjectBodyFuzzer input is read into and the form of the input, shared by the fuzzer,
// its seed writer and the regular tests that keep the inputs it found.
//
// Input: byte 0 holds the flags below, then a stored type tree in the form of the format version
// they pick, then the object's stored bytes up to the end.
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

enum : uint8_t
{
    // The tree in the nested form of format 9; else the blob form of format 17.
    kBodyFuzzNestedTree = 0x01,
    // Tree and data in the other byte order.
    kBodyFuzzSwapped = 0x02,
    // Read through 8-byte blocks, so that values cross block borders; else 4096-byte blocks.
    kBodyFuzzSmallBlocks = 0x04,
};

constexpr int32_t kBodyFuzzNestedFormat = 9;
constexpr int32_t kBodyFuzzBlobFormat = 17;

inline int32_t BodyFuzzFormatVersion(uint8_t flags)
{
    return (flags & kBodyFuzzNestedTree) != 0 ? kBodyFuzzNestedFormat : kBodyFuzzBlobFormat;
}

template <class TransferFunction> constexpr bool IsConvertingTransfer()
{
    return std::is_same<TransferFunction, ConvertingReadTransfer>::value;
}

// Bit-exact comparison, so that NaN fields compare equal to themselves.
template <class T> bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A structure inside the object: as a field, and as the elements of an array.
struct FuzzInner
{
    // Not an aggregate: the tree generator value-initialises elements with {}, and the arrays'
    // constructors are explicit.
    FuzzInner() {}

    int16_t m_Small = 0;
    float m_Ratio = 0;
    core::string m_Label;
    dynamic_array<uint8_t> m_Bytes;

    static const char* GetTypeString() { return "FuzzInner"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Small, "m_Small");
        transfer.Align();
        transfer.Transfer(m_Ratio, "m_Ratio");
        transfer.Transfer(m_Label, "m_Label");
        transfer.Transfer(m_Bytes, "m_Bytes");
        transfer.Align();
        if constexpr (IsConvertingTransfer<TransferFunction>())
        {
            // Version 1 kept the ratio as a percentage.
            if (transfer.IsOldVersion(1))
                m_Ratio /= 100.0f;
        }
    }

    bool operator==(const FuzzInner& o) const
    {
        return m_Small == o.m_Small && SameBits(m_Ratio, o.m_Ratio) && m_Label == o.m_Label &&
               m_Bytes.size() == o.m_Bytes.size() &&
               (m_Bytes.empty() || std::memcmp(m_Bytes.data(), o.m_Bytes.data(), m_Bytes.size()) == 0);
    }
};

// One field of every kind the converting read handles.
struct FuzzBody
{
    FuzzBody() {}

    bool m_On = false;
    int8_t m_Tiny = 0;
    uint8_t m_Byte = 0;
    int16_t m_Short = 0;
    uint16_t m_Word = 0;
    int32_t m_Int = 0;
    uint32_t m_Unsigned = 0;
    int64_t m_Long = 0;
    uint64_t m_Wide = 0;
    float m_Float = 0;
    double m_Double = 0;
    core::string m_Name;
    dynamic_array<int32_t> m_Values;
    std::vector<core::string> m_Names;
    std::vector<FuzzInner> m_Items;
    std::vector<std::pair<int32_t, float>> m_Pairs;
    std::vector<std::vector<int16_t>> m_Nested;
    FuzzInner m_Inner;
    dynamic_array<uint8_t> m_Blob;
    StreamingInfo m_Stream;
    int32_t m_Last = 0;

    static const char* GetTypeString() { return "FuzzBody"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(m_On, "m_On");
        transfer.Transfer(m_Tiny, "m_Tiny");
        transfer.Transfer(m_Byte, "m_Byte");
        transfer.Align();
        transfer.Transfer(m_Short, "m_Short");
        transfer.Transfer(m_Word, "m_Word");
        transfer.Transfer(m_Int, "m_Int");
        transfer.Transfer(m_Unsigned, "m_Unsigned");
        transfer.Transfer(m_Long, "m_Long");
        transfer.Transfer(m_Wide, "m_Wide");
        transfer.Transfer(m_Float, "m_Float");
        transfer.Transfer(m_Double, "m_Double");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Names, "m_Names");
        transfer.Transfer(m_Items, "m_Items");
        transfer.Transfer(m_Pairs, "m_Pairs");
        transfer.Transfer(m_Nested, "m_Nested");
        transfer.Transfer(m_Inner, "m_Inner");
        uint32_t blobSize = uint32_t(m_Blob.size());
        transfer.TransferTypelessData(blobSize, "m_Blob");
        m_Blob.resize_initialized(blobSize, true);
        transfer.TransferTypelessBytes(blobSize, m_Blob.data());
        transfer.Align();
        transfer.TransferStreamingInfo("m_StreamData", m_Stream);
        transfer.Transfer(m_Last, "m_Last");
        if constexpr (IsConvertingTransfer<TransferFunction>())
        {
            // Before version 2 the count lived in a 16-bit field of another name.
            if (transfer.IsVersionAtMost(1))
            {
                int16_t count = 0;
                transfer.Transfer(count, "m_Count");
                m_Int = count;
            }
        }
    }

    bool operator==(const FuzzBody& o) const
    {
        return m_On == o.m_On && m_Tiny == o.m_Tiny && m_Byte == o.m_Byte && m_Short == o.m_Short &&
               m_Word == o.m_Word && m_Int == o.m_Int && m_Unsigned == o.m_Unsigned && m_Long == o.m_Long &&
               m_Wide == o.m_Wide && SameBits(m_Float, o.m_Float) && SameBits(m_Double, o.m_Double) &&
               m_Name == o.m_Name && m_Values.size() == o.m_Values.size() &&
               (m_Values.empty() ||
                std::memcmp(m_Values.data(), o.m_Values.data(), m_Values.size() * sizeof(int32_t)) == 0) &&
               m_Names == o.m_Names && m_Items == o.m_Items && PairsEqual(m_Pairs, o.m_Pairs) &&
               m_Nested == o.m_Nested && m_Inner == o.m_Inner && m_Blob.size() == o.m_Blob.size() &&
               (m_Blob.empty() || std::memcmp(m_Blob.data(), o.m_Blob.data(), m_Blob.size()) == 0) &&
               m_Stream.offset == o.m_Stream.offset && m_Stream.size == o.m_Stream.size &&
               m_Stream.path == o.m_Stream.path && m_Last == o.m_Last;
    }

private:
    static bool PairsEqual(const std::vector<std::pair<int32_t, float>>& a,
                           const std::vector<std::pair<int32_t, float>>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].first != b[i].first || !SameBits(a[i].second, b[i].second))
                return false;
        return true;
    }
};

// The stored bytes as a table of equal blocks, the way a file's cache serves them.
class BodyFuzzBlocks
{
public:
    BodyFuzzBlocks(const uint8_t* data, size_t size, uint64_t blockSize)
        : m_Length(size), m_Bytes(data, data + size)
    {
        m_Bytes.resize(size + blockSize);
        for (size_t offset = 0; offset < m_Bytes.size(); offset += blockSize)
            m_Blocks.push_back(m_Bytes.data() + offset);
        m_Cacher.reset(new MemoryCacherReadBlocks(m_Blocks.data(), int32_t(m_Length), blockSize));
    }
    MemoryCacherReadBlocks& Cacher() { return *m_Cacher; }
    uint64_t Length() const { return m_Length; }

private:
    uint64_t m_Length;
    std::vector<uint8_t> m_Bytes;
    std::vector<uint8_t*> m_Blocks;
    std::unique_ptr<MemoryCacherReadBlocks> m_Cacher;
};

inline uint64_t BodyFuzzBlockSize(uint8_t flags)
{
    return (flags & kBodyFuzzSmallBlocks) != 0 ? 8 : 4096;
}

// The object read against the stored tree; true when the reader stayed inside the bytes.
inline bool ReadBodyConverting(const TypeTree& stored, const uint8_t* data, size_t size, uint8_t flags,
                               FuzzBody& body)
{
    BodyFuzzBlocks blocks(data, size, BodyFuzzBlockSize(flags));
    ConvertingReadTransfer transfer;
    const TransferInstructionFlags options =
        kReadWriteFromSerializedFile | ((flags & kBodyFuzzSwapped) != 0 ? kSwapEndianess : kNoTransferInstructionFlags);
    transfer.Init(stored.Root(), 0, blocks.Length(), options, kMemTempAlloc)
        .Init(&blocks.Cacher(), 0, blocks.Length());
    transfer.Transfer(body, "Base");
    const bool inside = !transfer.GetCachedReader().IsOutOfBounds();
    transfer.GetCachedReader().End();
    return inside;
}

// The object read as this build's own layout, as a file whose stored tree matches it is read.
inline bool ReadBodyStream(const uint8_t* data, size_t size, uint8_t flags, FuzzBody& body)
{
    BodyFuzzBlocks blocks(data, size, BodyFuzzBlockSize(flags));
    BinaryStreamReadTransfer transfer(kReadWriteFromSerializedFile, nullptr, kMemTempAlloc);
    transfer.GetCachedReader().Init(&blocks.Cacher(), 0, blocks.Length());
    transfer.Transfer(body, "Base");
    const bool inside = !transfer.GetCachedReader().IsOutOfBounds();
    transfer.GetCachedReader().End();
    return inside;
}

// The tree of the object as this build writes it.
inline void GenerateBodyTree(TypeTree& tree)
{
    FuzzBody body;
    TypeTreeGenerateTransfer transfer(tree, kReadWriteFromSerializedFile);
    transfer.Transfer(body, "Base");
}

// The node test by which a file reader decides that a stored layout is its own and reads the
// object's bytes directly.
inline bool BodyLayoutsEqual(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    const TypeTreeNode& na = a.GetNode();
    const TypeTreeNode& nb = b.GetNode();
    if (na.m_Version != nb.m_Version || na.m_Level != nb.m_Level || na.m_IsArray != nb.m_IsArray ||
        na.m_ByteSize != nb.m_ByteSize || std::strcmp(a.Name(), b.Name()) != 0 ||
        std::strcmp(a.Type(), b.Type()) != 0 ||
        ((na.m_MetaFlag & kAlignBytesFlag) != 0) != ((nb.m_MetaFlag & kAlignBytesFlag) != 0))
        return false;
    TypeTreeIterator ca = a.Children();
    TypeTreeIterator cb = b.Children();
    for (; !ca.IsNull() && !cb.IsNull(); ca = ca.Next(), cb = cb.Next())
        if (!BodyLayoutsEqual(ca, cb))
            return false;
    return ca.IsNull() && cb.IsNull();
}
