#include "Tools/DataTool/ObjectByteSwap.h"
#include <algorithm>
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"

namespace
{
class Swapper
{
public:
    // Without swapping the bytes are only measured against the tree and never written.
    Swapper(std::vector<uint8_t>& bytes, bool sourceIsBigEndian, bool swap)
        : m_Bytes(bytes), m_SourceBig(sourceIsBigEndian), m_Swap(swap)
    {
    }

    bool Walk(const TypeTreeIterator& it)
    {
        const TypeTreeNode& node = it.GetNode();
        const TypeTreeIterator first = it.Children();
        if (node.m_IsArray)
        {
            if (!WalkArray(it))
                return false;
        }
        else if (first.IsNull())
        {
            if (!SwapLeaf(it, 1))
                return false;
        }
        else
        {
            for (TypeTreeIterator child = first; !child.IsNull(); child = child.Next())
                if (!Walk(child))
                    return false;
        }
        if ((node.m_MetaFlag & kAlignBytesFlag) != 0)
            m_Position = std::min(m_Bytes.size(), (m_Position + 3) & ~size_t(3));
        return true;
    }

    size_t Position() const { return m_Position; }
    const std::string& Error() const { return m_Error; }

private:
    bool Fail(const TypeTreeIterator& it, const std::string& what)
    {
        m_Error = std::string("field \"") + it.Name() + "\" (" + it.Type() + ") at byte " + std::to_string(m_Position) +
                  ": " + what;
        return false;
    }

    // A run of count basic values of the node's width.
    bool SwapLeaf(const TypeTreeIterator& it, uint64_t count)
    {
        const int32_t width = it.GetNode().m_ByteSize;
        if (width != 0 && width != 1 && width != 2 && width != 4 && width != 8)
            return Fail(it, "a basic value must be 1, 2, 4 or 8 bytes wide, not " + std::to_string(width));
        const uint64_t total = count * static_cast<uint64_t>(width);
        if (total > m_Bytes.size() - m_Position)
            return Fail(it, "the body ends first");
        if (width > 1 && m_Swap)
            for (uint64_t i = 0; i < count; ++i)
                std::reverse(m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Position + i * width),
                             m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Position + (i + 1) * width));
        m_Position += total;
        return true;
    }

    bool WalkArray(const TypeTreeIterator& it)
    {
        const TypeTreeIterator sizeNode = it.Children();
        const TypeTreeIterator data = sizeNode.IsNull() ? TypeTreeIterator() : sizeNode.Next();
        if (data.IsNull())
            return Fail(it, "an array needs the children size and data");
        if (m_Bytes.size() - m_Position < 4)
            return Fail(it, "the body ends before the array's count");
        uint8_t* at = m_Bytes.data() + m_Position;
        const uint32_t count = m_SourceBig
                                   ? (uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3])
                                   : (uint32_t(at[3]) << 24 | uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0]);
        if (m_Swap)
            std::reverse(at, at + 4);
        m_Position += 4;
        if (static_cast<int32_t>(count) < 0)
            return Fail(it, "negative array count");

        // Elements that are one basic value are swapped as a run; anything else element by element.
        const TypeTreeNode& element = data.GetNode();
        if (!element.m_IsArray && data.Children().IsNull() && (element.m_MetaFlag & kAlignBytesFlag) == 0)
            return SwapLeaf(data, count);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (m_Position >= m_Bytes.size() && element.m_ByteSize != 0)
                return Fail(data, "the body ends inside the array");
            if (!Walk(data))
                return false;
        }
        return true;
    }

    std::vector<uint8_t>& m_Bytes;
    bool m_SourceBig;
    bool m_Swap;
    size_t m_Position = 0;
    std::string m_Error;
};

bool WalkObjectBytes(const TypeTree& tree, std::vector<uint8_t>& bytes, bool sourceIsBigEndian, bool swap,
                     std::string* error)
{
    Swapper swapper(bytes, sourceIsBigEndian, swap);
    std::string message;
    if (tree.Nodes().empty())
        message = "the type tree has no nodes";
    else if (!swapper.Walk(tree.Root()))
        message = swapper.Error();
    else if (swapper.Position() != bytes.size())
        message = "the type tree describes " + std::to_string(swapper.Position()) + " bytes but the body has " +
                  std::to_string(bytes.size());
    if (message.empty())
        return true;
    if (error != nullptr)
        *error = message;
    return false;
}
} // namespace

bool SwapObjectByteOrder(const TypeTree& tree, std::vector<uint8_t>& bytes, bool sourceIsBigEndian, std::string* error)
{
    return WalkObjectBytes(tree, bytes, sourceIsBigEndian, true, error);
}

bool TreeDescribesObjectBytes(const TypeTree& tree, const std::vector<uint8_t>& bytes, bool bigEndian,
                              std::string* error)
{
    // Not swapping: the walk only reads the bytes.
    return WalkObjectBytes(tree, const_cast<std::vector<uint8_t>&>(bytes), bigEndian, false, error);
}
