#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"

// Bytes of a serialized file written field by field in one byte order, so the tests pin the exact
// layout the reader expects instead of trusting a writer that could share its mistakes.
class FileBytes
{
public:
    explicit FileBytes(bool bigEndian = false) : m_BigEndian(bigEndian) {}

    FileBytes& U8(uint8_t v)
    {
        m_Bytes.push_back(v);
        return *this;
    }
    FileBytes& U16(uint16_t v) { return Int(v, 2); }
    FileBytes& I16(int16_t v) { return Int(static_cast<uint16_t>(v), 2); }
    FileBytes& U32(uint32_t v) { return Int(v, 4); }
    FileBytes& I32(int32_t v) { return Int(static_cast<uint32_t>(v), 4); }
    FileBytes& I64(int64_t v) { return Int(static_cast<uint64_t>(v), 8); }
    FileBytes& F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    FileBytes& F64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return Int(bits, 8);
    }
    // With its zero byte.
    FileBytes& Text(const char* text)
    {
        m_Bytes.insert(m_Bytes.end(), text, text + std::strlen(text) + 1);
        return *this;
    }
    FileBytes& Raw(const std::vector<uint8_t>& bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    FileBytes& Zeros(size_t count)
    {
        m_Bytes.insert(m_Bytes.end(), count, 0);
        return *this;
    }
    FileBytes& Hash(uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0)
    {
        return U32(a).U32(b).U32(c).U32(d);
    }
    // To a multiple of 4 of this block's own size, with the given filler.
    FileBytes& Align(uint8_t filler = 0)
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(filler);
        return *this;
    }
    // The blob form of a stored tree: node count, string size, 24-byte nodes, strings.
    FileBytes& Tree(const TypeTree& tree)
    {
        U32(static_cast<uint32_t>(tree.Nodes().size()));
        U32(static_cast<uint32_t>(tree.StringBuffer().size()));
        for (const TypeTreeNode& node : tree.Nodes())
        {
            I16(node.m_Version).U8(node.m_Level).U8(node.m_IsArray);
            I32(node.m_TypeStrOffset).I32(node.m_NameStrOffset).I32(node.m_ByteSize).I32(node.m_Index);
            U32(node.m_MetaFlag);
        }
        m_Bytes.insert(m_Bytes.end(), tree.StringBuffer().begin(), tree.StringBuffer().end());
        return *this;
    }

    // The nested form of formats other than 2, 3, 10 and above 11: per node its type and name texts,
    // byte size, index, isArray, version, meta flags and child count, then its children.
    FileBytes& NestedTree(const TypeTreeIterator& node)
    {
        const TypeTreeNode& n = node.GetNode();
        int32_t children = 0;
        for (TypeTreeIterator c = node.Children(); !c.IsNull(); c = c.Next())
            ++children;
        Text(node.Type()).Text(node.Name()).I32(n.m_ByteSize).I32(n.m_Index).I32(n.m_IsArray).I32(n.m_Version);
        U32(n.m_MetaFlag).I32(children);
        for (TypeTreeIterator c = node.Children(); !c.IsNull(); c = c.Next())
            NestedTree(c);
        return *this;
    }

    size_t Size() const { return m_Bytes.size(); }
    bool IsBigEndian() const { return m_BigEndian; }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    FileBytes& Int(uint64_t v, int width)
    {
        for (int i = 0; i < width; ++i)
        {
            const int shift = m_BigEndian ? (width - 1 - i) * 8 : i * 8;
            m_Bytes.push_back(static_cast<uint8_t>(v >> shift));
        }
        return *this;
    }

    bool m_BigEndian;
    std::vector<uint8_t> m_Bytes;
};

// The 20-byte big-endian header in front of the metadata (format 9 and later), the metadata, and
// the object data from the data offset (the metadata end rounded up to 16).
inline std::vector<uint8_t> BuildSerializedFile(uint32_t version, const FileBytes& metadata, const FileBytes& data)
{
    const uint32_t dataOffset = static_cast<uint32_t>((20 + metadata.Size() + 15) / 16 * 16);
    FileBytes file(true);
    file.U32(static_cast<uint32_t>(metadata.Size()))
        .U32(static_cast<uint32_t>(dataOffset + data.Size()))
        .U32(version)
        .U32(dataOffset)
        .U8(metadata.IsBigEndian() ? 1 : 0)
        .Zeros(3)
        .Raw(metadata.Bytes());
    file.Zeros(dataOffset - file.Size()).Raw(data.Bytes());
    return file.Bytes();
}

// Overwrites one big-endian header word.
inline void PatchHeaderWord(std::vector<uint8_t>& file, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[offset + i] = static_cast<uint8_t>(value >> ((3 - i) * 8));
}

// Formats before 9: the header, the object data from offset 20 (positions count from the file
// start), then the endianness byte and the metadata at the end.
inline std::vector<uint8_t> BuildOldSerializedFile(uint32_t version, const FileBytes& metadata, const FileBytes& data)
{
    const uint32_t metadataSize = static_cast<uint32_t>(metadata.Size() + 1);
    FileBytes file(true);
    file.U32(metadataSize).U32(static_cast<uint32_t>(20 + data.Size() + metadataSize)).U32(version).U32(0).Zeros(4);
    file.Raw(data.Bytes()).U8(metadata.IsBigEndian() ? 1 : 0).Raw(metadata.Bytes());
    return file.Bytes();
}
