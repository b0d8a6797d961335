#pragma once
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// The common-string look-up is built by static initialisation.
inline void EnsureCommonStringTable()
{
    RunStaticInitializers();
}

// Byte images of stored data, built field by field for the generated cases (limits); the exact
// layouts the tests pin are written out byte for byte in the tests themselves.
class ByteImage
{
public:
    explicit ByteImage(bool bigEndian = false) : m_BigEndian(bigEndian) {}

    ByteImage& Text(const char* text)
    {
        m_Bytes.insert(m_Bytes.end(), text, text + std::strlen(text) + 1);
        return *this;
    }
    ByteImage& U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
        {
            const int shift = m_BigEndian ? (3 - i) * 8 : i * 8;
            m_Bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
        return *this;
    }
    ByteImage& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    bool m_BigEndian;
    std::vector<uint8_t> m_Bytes;
};

// One node of the nested stored form (format versions other than 2 and 3), without its children.
inline void AppendNestedNode(ByteImage& image, const char* type, const char* name, int32_t childCount)
{
    image.Text(type).Text(name).I32(-1).I32(0).I32(0).I32(1).U32(0).I32(childCount);
}

// A node's fields with its texts resolved, for comparing whole trees.
struct NodeView
{
    int level;
    std::string type;
    std::string name;
    int32_t byteSize;
    int32_t index;
    uint32_t metaFlags;
    int isArray;
    int version;

    bool operator==(const NodeView& o) const
    {
        return level == o.level && type == o.type && name == o.name && byteSize == o.byteSize && index == o.index &&
               metaFlags == o.metaFlags && isArray == o.isArray && version == o.version;
    }
};

inline std::vector<NodeView> ViewNodes(const TypeTree& tree)
{
    std::vector<NodeView> view;
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        const TypeTreeIterator it(&tree, i);
        const TypeTreeNode& node = it.GetNode();
        view.push_back(NodeView{node.m_Level, it.Type(), it.Name(), node.m_ByteSize, node.m_Index, node.m_MetaFlag,
                                node.m_IsArray, node.m_Version});
    }
    return view;
}

inline std::ostream& operator<<(std::ostream& out, const NodeView& n)
{
    return out << "{level " << n.level << ", " << n.type << " " << n.name << ", size " << n.byteSize << ", index "
               << n.index << ", flags 0x" << std::hex << n.metaFlags << std::dec << ", array " << n.isArray
               << ", version " << n.version << "}";
}
