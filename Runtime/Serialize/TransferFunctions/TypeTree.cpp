/*
 * Builds a type tree in memory and reads one from its two stored forms, a flat blob or a recursive
 * node list. Nodes lie in one array in depth-first order, and their levels alone tell parent from
 * child. Type and name texts are offsets, either into the shared common string table or into the
 * tree's own buffer of zero-terminated texts. Both readers check stored bytes against the end of
 * the input before using them.
 */
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include <cstring>
#include "Runtime/BaseClasses/CommonTypeTreeStrings.h"
#include "Runtime/BaseClasses/ConstantStringTable.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/SwapEndianBytes.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
const char kInvalidHeaderMessage[] = "Fatal error while reading file. Header is invalid!";

TypeTreeNode MakeDefaultNode(uint8_t level)
{
    // Offset 0 reads as the empty text only while the string buffer is empty. After that it names
    // the first text stored there, so a new node needs both its strings assigned.
    TypeTreeNode node;
    node.m_Version = 1;
    node.m_Level = level;
    node.m_IsArray = 0;
    node.m_TypeStrOffset = 0;
    node.m_NameStrOffset = 0;
    node.m_ByteSize = -1;
    node.m_Index = -1;
    node.m_MetaFlag = 0;
    return node;
}

void SwapNode(TypeTreeNode& node)
{
    // The level and the array mark are single bytes and have no byte order to change.
    SwapEndianBytes(node.m_Version);
    SwapEndianBytes(node.m_TypeStrOffset);
    SwapEndianBytes(node.m_NameStrOffset);
    SwapEndianBytes(node.m_ByteSize);
    SwapEndianBytes(node.m_Index);
    SwapEndianBytes(node.m_MetaFlag);
}

// Own offsets below terminatedEnd name a text whose zero byte lies inside the buffer.
bool IsValidStoredOffset(int32_t offset, size_t terminatedEnd)
{
    const uint32_t bits = static_cast<uint32_t>(offset);
    if ((bits & kCommonStringOffsetBit) != 0)
        return (bits & ~kCommonStringOffsetBit) < kCommonTypeTreeStringsSize;
    // If the buffer's last zero byte is at index 7, terminatedEnd is 8: offset 7 is accepted as an
    // empty text and offset 8 is refused. With no zero byte at all, every own offset is refused.
    return bits < terminatedEnd;
}

template <class T> bool ReadStored(const uint8_t*& cursor, const uint8_t* end, bool swap, T& out)
{
    // Needs cursor <= end, since a negative distance would turn into a huge size. On a short input
    // neither the cursor nor the output changes.
    if (static_cast<size_t>(end - cursor) < sizeof(T))
        return false;
    // Stored values follow texts of arbitrary length and may be unaligned, hence the copy instead
    // of a cast.
    std::memcpy(&out, cursor, sizeof(T));
    cursor += sizeof(T);
    if (swap)
        SwapEndianBytes(out);
    return true;
}

bool ReadStoredText(const uint8_t*& cursor, const uint8_t* end, const char*& text)
{
    const void* zero = std::memchr(cursor, 0, static_cast<size_t>(end - cursor));
    if (zero == nullptr)
        return false;
    text = reinterpret_cast<const char*>(cursor);
    cursor = static_cast<const uint8_t*>(zero) + 1;
    return true;
}
} // namespace

bool CommonStringEqual(const char* a, const char* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    // Two different positions in the common table count as different texts without comparing them,
    // which relies on the table listing each text once.
    if (IsCommonTypeTreeString(a) && IsCommonTypeTreeString(b))
        return false;
    return std::strcmp(a, b) == 0;
}

TypeTree::TypeTree(MemLabelId label) : m_Nodes(label), m_StringBuffer(label), m_ByteOffsets(label)
{
    // The root exists from the start, so the nested reader has a node to fill at position 0.
    m_Nodes.push_back(MakeDefaultNode(0));
}

TypeTreeIterator TypeTree::AddChildNode(const TypeTreeIterator& parent)
{
    // The node goes to the end of the array, so a parent's whole subtree must be added before its
    // next sibling. Otherwise the levels would describe another tree.
    const uint8_t level = static_cast<uint8_t>(m_Nodes[parent.GetPosition()].m_Level + 1);
    m_Nodes.push_back(MakeDefaultNode(level));
    return TypeTreeIterator(this, m_Nodes.size() - 1);
}

void TypeTree::AssignTypeString(const TypeTreeIterator& it, const char* text)
{
    const int32_t offset = StringOffsetFor(text);
    m_Nodes[it.GetPosition()].m_TypeStrOffset = offset;
}

void TypeTree::AssignNameString(const TypeTreeIterator& it, const char* text)
{
    const int32_t offset = StringOffsetFor(text);
    m_Nodes[it.GetPosition()].m_NameStrOffset = offset;
}

void TypeTree::SetByteOffset(const TypeTreeIterator& it, int32_t offset)
{
    const size_t position = it.GetPosition();
    // The list grows only as far as needed, with -1 for nodes without an offset: setting position
    // 3 on an empty list creates four entries, the first three -1.
    if (position >= m_ByteOffsets.size())
        m_ByteOffsets.resize_with_value(position + 1, -1);
    m_ByteOffsets[position] = offset;
}

const char* TypeTree::GetText(int32_t offset) const
{
    const uint32_t bits = static_cast<uint32_t>(offset);
    if ((bits & kCommonStringOffsetBit) != 0)
    {
        const uint32_t position = bits & ~kCommonStringOffsetBit;
        return position < kCommonTypeTreeStringsSize ? CommonTypeTreeStrings + position
                                                     : GetCommonTypeTreeEmptyString();
    }
    // An offset outside the buffer gives the empty text instead of a null pointer, so callers can
    // compare the result directly.
    return bits < m_StringBuffer.size() ? m_StringBuffer.data() + bits : GetCommonTypeTreeEmptyString();
}

int32_t TypeTree::StringOffsetFor(const char* text)
{
    if (text == nullptr)
        text = GetCommonTypeTreeEmptyString();

    // Common texts are stored by their table position, so names compare by pointer after reading.
    const ConstantStringTable* table = GetConstantStringTable();
    // Without a table, only a pointer already inside the common strings gets a common offset;
    // other texts go to the own buffer.
    const char* common = IsCommonTypeTreeString(text) ? text : (table != nullptr ? table->Find(text) : nullptr);
    if (common != nullptr)
        return static_cast<int32_t>(static_cast<uint32_t>(common - CommonTypeTreeStrings) | kCommonStringOffsetBit);

    const size_t length = std::strlen(text);
    const size_t size = m_StringBuffer.size();
    const char* buffer = m_StringBuffer.data();
    // Walks whole entries, so a text is stored once but never matched against the tail of another.
    // With "ab" and "cd" stored, "cd" is found at 3, while "b" is appended as a new entry.
    for (size_t position = 0; position < size;)
    {
        const size_t entryLength = strnlen(buffer + position, size - position);
        // The second test demands a zero byte after the entry, so an unterminated rest at the
        // buffer's end is not reused.
        if (entryLength == length && position + length < size && std::memcmp(buffer + position, text, length) == 0)
            return static_cast<int32_t>(position);
        position += entryLength + 1;
    }

    // A text inside the buffer that is not one of its entries (the tail of one) must be copied
    // out first: the buffer may move while it grows.
    if (size != 0 && text >= buffer && text < buffer + size)
    {
        const core::string copy(text, length, kMemTempAlloc);
        m_StringBuffer.insert(m_StringBuffer.end(), copy.c_str(), copy.c_str() + length + 1);
    }
    else
        m_StringBuffer.insert(m_StringBuffer.end(), text, text + length + 1);
    // The old size is where the new entry begins.
    return static_cast<int32_t>(size);
}

bool TypeTree::ReadTypeTree(const uint8_t*& cursor, const uint8_t* end, int32_t formatVersion, bool swap)
{
    if (cursor == nullptr || end < cursor)
        return false;
    // Format 10 and those from 12 on hold the blob; 11 and those below 10 hold nested nodes. The
    // nested form fills the existing root and appends the rest, so it expects a newly constructed
    // tree.
    if (formatVersion > 11 || formatVersion == 10)
        return ReadBlob(cursor, end, swap);
    return ReadNestedNode(Root(), cursor, end, formatVersion, swap, 0);
}

bool TypeTree::ReadBlob(const uint8_t*& cursor, const uint8_t* end, bool swap)
{
    uint32_t nodeCount = 0;
    uint32_t stringSize = 0;
    if (!ReadStored(cursor, end, swap, nodeCount) || !ReadStored(cursor, end, swap, stringSize))
        return false;

    // 64-bit sums: 24 x N + S of two stored 32-bit counts cannot wrap.
    const uint64_t nodeBytes = static_cast<uint64_t>(nodeCount) * sizeof(TypeTreeNode);
    const uint64_t available = static_cast<uint64_t>(end - cursor);
    if (nodeBytes + stringSize > available)
        return false;
    // A tree without a root would break every navigation that starts at position 0.
    if (nodeCount == 0)
        return false;

    const uint8_t* storedNodes = cursor;
    const char* storedStrings = reinterpret_cast<const char*>(cursor + nodeBytes);
    size_t terminatedEnd = 0;
    // Finds the end of the last terminated text, so that one comparison per offset is enough in
    // the loop below.
    for (size_t i = stringSize; i > 0; --i)
    {
        if (storedStrings[i - 1] == '\0')
        {
            terminatedEnd = i;
            break;
        }
    }

    // Validate before touching the tree, so a refused blob leaves it as it was.
    uint8_t previousLevel = 0;
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        TypeTreeNode node;
        std::memcpy(&node, storedNodes + static_cast<size_t>(i) * sizeof(TypeTreeNode), sizeof(TypeTreeNode));
        if (swap)
            SwapNode(node);
        // Only the first node may have level 0, and a level may rise by one at most but fall by
        // any amount above the root: 0, 1, 2, 1 passes, while 0, 2 is refused because its parent
        // is absent.
        const bool levelValid = i == 0 ? node.m_Level == 0 : node.m_Level >= 1 && node.m_Level <= previousLevel + 1;
        if (!levelValid || !IsValidStoredOffset(node.m_TypeStrOffset, terminatedEnd) ||
            !IsValidStoredOffset(node.m_NameStrOffset, terminatedEnd))
            return false;
        previousLevel = node.m_Level;
    }

    m_Nodes.resize_uninitialized(nodeCount);
    std::memcpy(m_Nodes.data(), storedNodes, static_cast<size_t>(nodeBytes));
    m_StringBuffer.resize_uninitialized(stringSize);
    if (stringSize != 0)
        std::memcpy(m_StringBuffer.data(), storedStrings, stringSize);
    // The check above swapped only local copies, so the stored nodes are still in the file's byte
    // order here.
    if (swap)
    {
        for (TypeTreeNode& node : m_Nodes)
            SwapNode(node);
    }
    cursor += nodeBytes + stringSize;
    return true;
}

bool TypeTree::ReadNestedNode(const TypeTreeIterator& it, const uint8_t*& cursor, const uint8_t* end,
                              int32_t formatVersion, bool swap, int32_t depth)
{
    // Depth comes from the input, so the limit keeps a deeply nested file from exhausting the call
    // stack.
    if (depth >= kMaxNestedDepth)
    {
        ErrorString(kInvalidHeaderMessage);
        return false;
    }

    const char* type = nullptr;
    const char* name = nullptr;
    if (!ReadStoredText(cursor, end, type))
        return false;
    // Older files name the 32-bit integers by their sized names.
    if (std::strcmp(type, "SInt32") == 0)
        type = "int";
    else if (std::strcmp(type, "UInt32") == 0)
        type = "unsigned int";
    if (!ReadStoredText(cursor, end, name))
        return false;

    // Defaults for what a format lacks. The numbers after the two texts take 16 bytes in format 3,
    // which has no index or meta flags, 28 in format 2 with its extra value, and 24 in the others.
    int32_t byteSize = 0;
    int32_t index = -1;
    int32_t isArray = 0;
    int32_t version = 0;
    uint32_t metaFlags = 0;
    int32_t childCount = 0;
    uint32_t skipped = 0;
    if (!ReadStored(cursor, end, swap, byteSize))
        return false;
    if (formatVersion == 2 && !ReadStored(cursor, end, swap, skipped))
        return false;
    if (formatVersion != 3 && !ReadStored(cursor, end, swap, index))
        return false;
    if (!ReadStored(cursor, end, swap, isArray) || !ReadStored(cursor, end, swap, version))
        return false;
    if (formatVersion != 3 && !ReadStored(cursor, end, swap, metaFlags))
        return false;
    if (!ReadStored(cursor, end, swap, childCount))
        return false;

    // The type and name may still point into the input; assigning them stores offsets, so the tree
    // keeps no pointer to it.
    AssignTypeString(it, type);
    AssignNameString(it, name);
    // This reference must not be used once children are added, because the node array may move as
    // it grows. The iterator carries a position and stays usable.
    TypeTreeNode& node = m_Nodes[it.GetPosition()];
    node.m_ByteSize = byteSize;
    node.m_Index = index;
    node.m_IsArray = static_cast<uint8_t>(isArray & 0xFF);
    // Only the low 16 bits are kept: a stored 65537 becomes version 1.
    node.m_Version = static_cast<int16_t>(version & 0xFFFF);
    node.m_MetaFlag = metaFlags;

    if (childCount < 0 || childCount > kMaxNestedChildCount)
    {
        ErrorString(kInvalidHeaderMessage);
        return false;
    }
    for (int32_t i = 0; i < childCount; ++i)
    {
        const TypeTreeIterator child = AddChildNode(it);
        // A failure ends the whole read at once, and the nodes added so far remain in the tree.
        if (!ReadNestedNode(child, cursor, end, formatVersion, swap, depth + 1))
            return false;
    }
    return true;
}
