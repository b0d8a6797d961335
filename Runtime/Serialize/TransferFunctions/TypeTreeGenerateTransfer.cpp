/*
 * Turns the fields a transfer function visits into type tree nodes. BeginTransfer opens a node
 * under m_Current and makes it the current one, nested transfers hang below it, and EndTransfer
 * folds its size and alignment mark into the father and steps back up, so begins and ends must
 * pair. A null m_Current means that the root is still to be filled.
 */
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

TypeTreeGenerateTransfer::TypeTreeGenerateTransfer(TypeTree& tree, TransferInstructionFlags flags)
    : m_Flags(flags), m_Tree(&tree), m_NativeBase(nullptr), m_NativeSize(0), m_ManagedBase(nullptr), m_ManagedSize(0),
      m_Index(0)
{
}

// To be set before the transfer starts, since BeginTransfer records an offset only for addresses
// inside [base, base + size).
void TypeTreeGenerateTransfer::SetNativeObject(const void* base, int32_t size)
{
    m_NativeBase = base;
    m_NativeSize = size;
}

void TypeTreeGenerateTransfer::SetManagedObject(const void* base, int32_t size)
{
    m_ManagedBase = base;
    m_ManagedSize = size;
}

TypeTreeNode& TypeTreeGenerateTransfer::CurrentNode()
{
    return m_Tree->Nodes()[m_Current.GetPosition()];
}

void TypeTreeGenerateTransfer::SetCurrentByteSize(int32_t size)
{
    CurrentNode().m_ByteSize = size;
}

void TypeTreeGenerateTransfer::BeginTransfer(const char* name, const char* typeName, const void* data,
                                             TransferMetaFlags metaFlags)
{
    TypeTreeIterator node;
    if (m_Current.IsNull())
    {
        node = m_Tree->Root();
        m_Tree->Nodes()[0].m_MetaFlag = metaFlags;
    }
    else
    {
        // Flags given to a field hold for everything inside it; the padding mark is per node.
        const uint32_t inherited = CurrentNode().m_MetaFlag;
        // The inherited flags were copied out first, because adding a node may move the array that
        // CurrentNode refers into.
        node = m_Tree->AddChildNode(m_Current);
        m_Tree->Nodes()[node.GetPosition()].m_MetaFlag = (metaFlags | inherited) & ~kAnyChildUsesAlignBytesFlag;
    }
    m_Tree->AssignTypeString(node, typeName);
    m_Tree->AssignNameString(node, name);

    TypeTreeNode& record = m_Tree->Nodes()[node.GetPosition()];
    // Starts at zero so that the children can add their sizes; a leaf sets its own through
    // SetCurrentByteSize.
    record.m_ByteSize = 0;
    if ((record.m_MetaFlag & kNoIndexMask) != 0 && (m_Flags & kIgnoreNoIndexFields) != 0)
        record.m_Index = -1;
    else
        record.m_Index = m_Index++;

    // Integer arithmetic on addresses: the field may lie in neither object.
    if (data != nullptr)
    {
        const intptr_t address = reinterpret_cast<intptr_t>(data);
        const intptr_t native = address - reinterpret_cast<intptr_t>(m_NativeBase);
        const intptr_t managed = address - reinterpret_cast<intptr_t>(m_ManagedBase);
        // Bit 31 tells the two apart: 16 bytes into the native object is stored as 16, 16 bytes
        // into the managed instance as 0x80000010.
        if (m_NativeBase != nullptr && native >= 0 && native < m_NativeSize)
            m_Tree->SetByteOffset(node, static_cast<int32_t>(native));
        else if (m_ManagedBase != nullptr && managed >= 0 && managed < m_ManagedSize)
            m_Tree->SetByteOffset(node, static_cast<int32_t>(static_cast<uint32_t>(managed) | 0x80000000u));
    }

    m_Current = node;
}

void TypeTreeGenerateTransfer::EndTransfer()
{
    const TypeTreeIterator parent = m_Current.Father();
    if (!parent.IsNull())
    {
        const TypeTreeNode& child = m_Tree->Nodes()[m_Current.GetPosition()];
        TypeTreeNode& father = m_Tree->Nodes()[parent.GetPosition()];
        // Children of 4 and 8 bytes make the father 12; once one child is -1 the father stays -1
        // whatever follows.
        if (father.m_ByteSize != -1 && child.m_ByteSize != -1)
            father.m_ByteSize += child.m_ByteSize;
        else
            father.m_ByteSize = -1;
        if ((child.m_MetaFlag & kAnyChildUsesAlignBytesFlag) != 0)
            father.m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
    }
    m_Current = parent;
}

// Leaves the array node current with its "size" child already closed, so the caller's next
// transfer becomes the element.
void TypeTreeGenerateTransfer::BeginArrayTransfer(const char* name, const char* typeName, const void* sizeData,
                                                  TransferMetaFlags metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    CurrentNode().m_IsArray = 1;
    BeginTransfer("size", "int", sizeData, kNoTransferMetaFlags);
    SetCurrentByteSize(4);
    EndTransfer();
}

void TypeTreeGenerateTransfer::EndArrayTransfer()
{
    // The layout does not know the element count, so -1 replaces the sum of size and element and
    // then spreads to every father.
    SetCurrentByteSize(-1);
    EndTransfer();
}

void TypeTreeGenerateTransfer::SetVersion(int32_t version)
{
    if (!m_Current.IsNull())
        CurrentNode().m_Version = static_cast<int16_t>(version);
}

void TypeTreeGenerateTransfer::Align()
{
    if (m_Current.IsNull())
        return;
    const TypeTreeIterator firstChild = m_Current.Children();
    if (firstChild.IsNull())
        return;
    // The last child is the field closed most recently. The mark on the current node is what
    // EndTransfer carries further up.
    m_Tree->Nodes()[firstChild.Last().GetPosition()].m_MetaFlag |= kAlignBytesFlag;
    CurrentNode().m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeGenerateTransfer::TransferTypelessData(uint32_t& byteCount, const char* name, TransferMetaFlags metaFlags)
{
    BeginArrayTransfer(name, "TypelessData", &byteCount, metaFlags);
    BeginTransfer("data", "UInt8", nullptr, metaFlags);
    SetCurrentByteSize(1);
    EndTransfer();
    EndArrayTransfer();
    Align();
}

void TypeTreeGenerateTransfer::TransferStreamingInfo(const char* name, StreamingInfo& info)
{
    BeginTransfer(name, "StreamingInfo", &info, kNoTransferMetaFlags);
    Transfer(info.offset, "offset");
    Transfer(info.size, "size");
    Transfer(info.path, "path");
    EndTransfer();
}
