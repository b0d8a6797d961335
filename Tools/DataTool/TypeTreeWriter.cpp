/*
 * Writes a type tree in one of two layouts, chosen by the format version. The blob form is a flat
 * list of nodes followed by the string buffer, while the nested form recurses through the tree and
 * writes the texts in place. Both go through a ByteSink that is given the byte order.
 */
#include "Tools/DataTool/TypeTreeWriter.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Tools/DataTool/ByteSink.h"

namespace
{
// Parent first, then each child with its whole subtree. Besides the two texts, a node takes 24
// bytes, 28 in version 2 and 16 in version 3.
void WriteNestedNode(const TypeTreeIterator& it, int32_t formatVersion, ByteSink& sink)
{
    const TypeTreeNode& node = it.GetNode();
    sink.Text(it.Type());
    sink.Text(it.Name());
    sink.Put<int32_t>(node.m_ByteSize);
    if (formatVersion == 2)
        sink.Put<int32_t>(0);
    if (formatVersion != 3)
        sink.Put<int32_t>(node.m_Index);
    sink.Put<int32_t>(node.m_IsArray);
    sink.Put<int32_t>(node.m_Version);
    if (formatVersion != 3)
        sink.Put<uint32_t>(node.m_MetaFlag);

    // The count stands before the children in the output, so the siblings are walked twice; a leaf
    // writes 0 and ends the recursion.
    int32_t childCount = 0;
    for (TypeTreeIterator child = it.Children(); !child.IsNull(); child = child.Next())
        ++childCount;
    sink.Put<int32_t>(childCount);
    for (TypeTreeIterator child = it.Children(); !child.IsNull(); child = child.Next())
        WriteNestedNode(child, formatVersion, sink);
}
} // namespace

bool UsesBlobTypeTree(int32_t formatVersion)
{
    // Version 11 is nested although 10 is not, so a plain "10 and above" would pick the wrong form
    // for it.
    return formatVersion > 11 || formatVersion == 10;
}

void WriteTypeTreeBlob(const TypeTree& tree, bool bigEndian, std::vector<uint8_t>& out)
{
    ByteSink sink(out, bigEndian);
    sink.Put<uint32_t>(static_cast<uint32_t>(tree.Nodes().size()));
    sink.Put<uint32_t>(static_cast<uint32_t>(tree.StringBuffer().size()));
    for (const TypeTreeNode& node : tree.Nodes())
    {
        // Written field by field, 2 + 1 + 1 + 5 * 4 = 24 bytes, so padding in the struct cannot
        // reach the file. The level takes the place of the child counts in this flat form.
        sink.Put<int16_t>(node.m_Version);
        sink.Put<uint8_t>(node.m_Level);
        sink.Put<uint8_t>(node.m_IsArray);
        sink.Put<int32_t>(node.m_TypeStrOffset);
        sink.Put<int32_t>(node.m_NameStrOffset);
        sink.Put<int32_t>(node.m_ByteSize);
        sink.Put<int32_t>(node.m_Index);
        sink.Put<uint32_t>(node.m_MetaFlag);
    }
    // Copied unchanged, because the type and name offsets written above point into it.
    sink.Bytes(tree.StringBuffer().data(), tree.StringBuffer().size());
}

void WriteTypeTreeNested(const TypeTree& tree, int32_t formatVersion, bool bigEndian, std::vector<uint8_t>& out)
{
    ByteSink sink(out, bigEndian);
    WriteNestedNode(tree.Root(), formatVersion, sink);
}

void WriteTypeTree(const TypeTree& tree, int32_t formatVersion, bool bigEndian, std::vector<uint8_t>& out)
{
    if (UsesBlobTypeTree(formatVersion))
        WriteTypeTreeBlob(tree, bigEndian, out);
    else
        WriteTypeTreeNested(tree, formatVersion, bigEndian, out);
}
