/*
 * Pins down WriteTypeTree in two ways. A hand-built tree of two nodes is compared with literal
 * bytes for the blob and nested forms in both byte orders, and a tree the engine generates is
 * written in many format versions and read back with ReadTypeTree. The first catches a layout that
 * writer and reader might get wrong together; the second covers more versions and a richer tree.
 */
#include "Tools/DataTool/TypeTreeWriter.h"
#include <gtest/gtest.h>
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
class TypeTreeWriterTest : public ::testing::Test
{
protected:
    // Has to run before any tree is built: names such as "Base" and "int" are stored as references
    // into the common table.
    void SetUp() override { EnsureCommonStringTable(); }
};

// Root "Base" of the own type "Thing", 4 bytes, with one aligned int "m_Value". Assigned in this
// order, "Thing" is own offset 0 and "m_Value" own offset 6.
TypeTree MakeThing()
{
    TypeTree tree;
    const TypeTreeIterator root = tree.Root();
    tree.AssignTypeString(root, "Thing");
    tree.AssignNameString(root, "Base");
    tree.Nodes()[0].m_ByteSize = 4;
    tree.Nodes()[0].m_Index = 0;
    // The child becomes Nodes()[1], directly after the root, which the index assignments below
    // rely on.
    const TypeTreeIterator value = tree.AddChildNode(root);
    tree.AssignTypeString(value, "int");
    tree.AssignNameString(value, "m_Value");
    tree.Nodes()[1].m_ByteSize = 4;
    tree.Nodes()[1].m_Index = 1;
    tree.Nodes()[1].m_MetaFlag = 0x4000;
    return tree;
}

struct GoldenTreeCase
{
    // Printed when the bytes differ, to tell which form failed.
    const char* name;
    int32_t formatVersion;
    bool bigEndian;
    Golden expected;
};

TEST_F(TypeTreeWriterTest, StoredFormsMatchTheirByteLayouts)
{
    // A blob starts with the node count and the string byte count, here 2 and 14: "Thing" takes 6
    // bytes with its terminator and "m_Value" 8. Each node then takes 24 bytes: version, depth,
    // type, name, byte size, index and meta flags. A string offset with the top bit set points
    // into the common table, as 80 00 00 37 does for "Base"; 6 is the tree's own "m_Value". Nested
    // forms instead write the strings in place and end each node with its child count, 1 for the
    // root and 0 for the value.
    const GoldenTreeCase cases[] = {
        {"blob, big-endian: version 00 01, byte size 00 00 00 04", 17, true,
         Golden()
             .Hex("00 00 00 02  00 00 00 0E")
             .Hex("00 01 00 00  00 00 00 00  80 00 00 37  00 00 00 04  00 00 00 00  00 00 00 00")
             .Hex("00 01 01 00  80 00 00 DE  00 00 00 06  00 00 00 04  00 00 00 01  00 00 40 00")
             .Text("Thing")
             .Text("m_Value")},
        {"blob, little-endian, format 10", 10, false,
         Golden()
             .Hex("02 00 00 00  0E 00 00 00")
             .Hex("01 00 00 00  00 00 00 00  37 00 00 80  04 00 00 00  00 00 00 00  00 00 00 00")
             .Hex("01 00 01 00  DE 00 00 80  06 00 00 00  04 00 00 00  01 00 00 00  00 40 00 00")
             .Text("Thing")
             .Text("m_Value")},
        {"nested, format 3: no index, no meta flags", 3, false,
         Golden()
             .Text("Thing")
             .Text("Base")
             .Hex("04 00 00 00  00 00 00 00  01 00 00 00  01 00 00 00")
             .Text("int")
             .Text("m_Value")
             .Hex("04 00 00 00  00 00 00 00  01 00 00 00  00 00 00 00")},
        {"nested, format 2: four bytes after the byte size", 2, false,
         Golden()
             .Text("Thing")
             .Text("Base")
             .Hex("04 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  01 00 00 00  00 00 00 00  01 00 00 00")
             .Text("int")
             .Text("m_Value")
             .Hex("04 00 00 00  00 00 00 00  01 00 00 00  00 00 00 00  01 00 00 00  00 40 00 00  00 00 00 00")},
        {"nested, big-endian, format 11", 11, true,
         Golden()
             .Text("Thing")
             .Text("Base")
             .Hex("00 00 00 04  00 00 00 00  00 00 00 00  00 00 00 01  00 00 00 00  00 00 00 01")
             .Text("int")
             .Text("m_Value")
             .Hex("00 00 00 04  00 00 00 01  00 00 00 00  00 00 00 01  00 00 40 00  00 00 00 00")},
    };
    const TypeTree tree = MakeThing();
    for (const GoldenTreeCase& c : cases)
    {
        std::vector<uint8_t> written;
        WriteTypeTree(tree, c.formatVersion, c.bigEndian, written);
        EXPECT_EQ(written, c.expected.Bytes()) << c.name;
    }
}

// Every form the reader accepts reads back as the tree the engine's generator built.
TEST_F(TypeTreeWriterTest, EveryFormReadsBackThroughTheEngineReader)
{
    Swappy object;
    const ObjectBody body = MakeObjectBody(object, "Swappy");
    const std::vector<NodeView> generated = ViewNodes(*body.tree);
    for (int32_t version : {2, 3, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
        for (bool bigEndian : {false, true})
        {
            std::vector<uint8_t> written;
            WriteTypeTree(*body.tree, version, bigEndian, written);
            TypeTree read;
            // The reader moves the cursor forward. Checking that it stops exactly at the end
            // catches bytes left over, which a matching tree alone would not show.
            const uint8_t* cursor = written.data();
            ASSERT_TRUE(read.ReadTypeTree(cursor, written.data() + written.size(), version, bigEndian))
                << "format " << version << (bigEndian ? " big-endian" : "");
            EXPECT_EQ(cursor, written.data() + written.size());

            // Copied for each pass, so the changes for format 3 do not leak into the other
            // versions.
            std::vector<NodeView> expected = generated;
            if (version == 3)
                for (NodeView& node : expected)
                {
                    // Format 3 stores neither value, so the reader is expected to leave index at
                    // -1 and the flags at 0.
                    node.index = -1;
                    node.metaFlags = 0;
                }
            EXPECT_EQ(ViewNodes(read), expected) << "format " << version << (bigEndian ? " big-endian" : "");
        }
}
} // namespace
