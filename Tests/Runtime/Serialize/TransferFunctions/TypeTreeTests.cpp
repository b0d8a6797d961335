/*
 * Checks how a type tree stores its texts, moves between nodes and reads its stored forms. A small
 * tree of two nodes is written out as bytes in a blob form and a nested form, for several format
 * versions and both byte orders; Read() passes such an image to ReadTypeTree(), and ViewNodes()
 * flattens the outcome for comparison. Two of the images also serve the failure tests, which patch
 * or shorten them. Each image ends in 0xEE, a byte behind the tree that shows where reading
 * stopped. The swap arguments assume a little-endian host.
 */
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/CommonTypeTreeStrings.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class TypeTreeTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

// Base (root)
//   a
//     a1
//     a2
//   b
//   c
//     c1
TypeTree MakeNavigationTree()
{
    // Nodes lie in depth-first order, and the tests address them by number: Base 0, a 1, a1 2, a2
    // 3, b 4, c 5, c1 6. Adding a node elsewhere in the sequence shifts these numbers and breaks
    // the tables that use them.
    TypeTree tree;
    tree.AssignNameString(tree.Root(), "Base");
    const TypeTreeIterator a = tree.AddChildNode(tree.Root());
    tree.AssignNameString(a, "a");
    tree.AssignNameString(tree.AddChildNode(a), "a1");
    tree.AssignNameString(tree.AddChildNode(a), "a2");
    tree.AssignNameString(tree.AddChildNode(tree.Root()), "b");
    const TypeTreeIterator c = tree.AddChildNode(tree.Root());
    tree.AssignNameString(c, "c");
    tree.AssignNameString(tree.AddChildNode(c), "c1");
    return tree;
}

const char* NameOrNone(const TypeTreeIterator& it)
{
    // A null iterator has no node to name, so it is tested first. The placeholder lets a table row
    // state a missing neighbour as text.
    return it.IsNull() ? "(none)" : it.Name();
}

// The tree {Base: Small {m_X: int, version 2, aligned}} as every reader must produce it.
std::vector<NodeView> SmallTreeView()
{
    // Flags are expected as stored: the root keeps 0 although m_X has 0x4000, whereas a generated
    // tree would mark the parent with 0x8000. The type is "int" for the nested images too, which
    // spell it "SInt32", so the reader has to translate it.
    return {
        {0, "Small", "Base", 4, 0, 0, 0, 1},
        {1, "int", "m_X", 4, 1, 0x4000, 0, 2},
    };
}

// clang-format off
// Blob form of the small tree, little-endian, followed by one byte that is not part of it.
const std::vector<uint8_t> kSmallBlobLittle = {
    0x02, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00,
    // root: version 1, level 0, not an array, type own 0 ("Small"), name common 55 ("Base"),
    // 4 bytes, index 0, flags 0
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x37, 0x00, 0x00, 0x80,
    0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // m_X: version 2, level 1, type common 222 ("int"), name own 6, 4 bytes, index 1, flags 0x4000
    0x02, 0x00, 0x01, 0x00, 0xDE, 0x00, 0x00, 0x80, 0x06, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,
    'S', 'm', 'a', 'l', 'l', 0x00, 'm', '_', 'X', 0x00,
    0xEE};

// The same fields with each multi-byte number reversed. The version takes two bytes; level and
// array flag take one each and keep their places, as do the texts.
const std::vector<uint8_t> kSmallBlobBig = {
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x0A,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x37,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x02, 0x01, 0x00, 0x80, 0x00, 0x00, 0xDE, 0x00, 0x00, 0x00, 0x06,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x40, 0x00,
    'S', 'm', 'a', 'l', 'l', 0x00, 'm', '_', 'X', 0x00,
    0xEE};

// Nested form of the small tree (format version 9), little-endian, with the legacy name "SInt32".
const std::vector<uint8_t> kSmallNestedLittle = {
    'S', 'm', 'a', 'l', 'l', 0x00, 'B', 'a', 's', 'e', 0x00,
    0x04, 0x00, 0x00, 0x00,  // byte size
    0x00, 0x00, 0x00, 0x00,  // index
    0x00, 0x00, 0x00, 0x00,  // isArray
    0x01, 0x00, 0x00, 0x00,  // version
    0x00, 0x00, 0x00, 0x00,  // meta flags
    0x01, 0x00, 0x00, 0x00,  // children
    'S', 'I', 'n', 't', '3', '2', 0x00, 'm', '_', 'X', 0x00,
    0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xEE};

// The same in format version 3 (no index, no meta flags), big-endian.
const std::vector<uint8_t> kSmallNestedVersion3Big = {
    'S', 'm', 'a', 'l', 'l', 0x00, 'B', 'a', 's', 'e', 0x00,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
    'U', 'I', 'n', 't', '3', '2', 0x00, 'm', '_', 'X', 0x00,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00,
    0xEE};

// Format version 2 stores four more bytes after the byte size.
const std::vector<uint8_t> kSmallNestedVersion2Little = {
    'S', 'm', 'a', 'l', 'l', 0x00, 'B', 'a', 's', 'e', 0x00,
    0x04, 0x00, 0x00, 0x00, 0x99, 0x99, 0x99, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
    'S', 'I', 'n', 't', '3', '2', 0x00, 'm', '_', 'X', 0x00,
    0x04, 0x00, 0x00, 0x00, 0x99, 0x99, 0x99, 0x99, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xEE};
// clang-format on

bool Read(TypeTree& tree, const std::vector<uint8_t>& bytes, int32_t formatVersion, bool swap,
          const uint8_t** cursorOut = nullptr)
{
    // ReadTypeTree() advances this local cursor. It is handed out after a failed read too, and it
    // points into bytes, so the caller has to keep that vector alive.
    const uint8_t* cursor = bytes.data();
    const bool ok = tree.ReadTypeTree(cursor, bytes.data() + bytes.size(), formatVersion, swap);
    if (cursorOut != nullptr)
        *cursorOut = cursor;
    return ok;
}
} // namespace

TEST_F(TypeTreeTest, NamesGoThroughTheCommonTableOrOnceIntoTheOwnBuffer)
{
    TypeTree tree;
    const TypeTreeIterator child = tree.AddChildNode(tree.Root());
    tree.AssignTypeString(tree.Root(), "int");
    tree.AssignTypeString(child, "int");
    // The high bit selects the common table and 0xDE is 222, so both nodes share one table entry.
    EXPECT_EQ(static_cast<uint32_t>(tree.Root().GetNode().m_TypeStrOffset), 0x800000DEu);
    EXPECT_EQ(static_cast<uint32_t>(child.GetNode().m_TypeStrOffset), 0x800000DEu);
    EXPECT_EQ(tree.Root().Type(), CommonTypeTreeStrings + 222);

    tree.AssignNameString(tree.Root(), "m_Own");
    tree.AssignNameString(child, "m_Other");
    tree.AssignNameString(child, "m_Own");
    // The second "m_Own" finds the first one, so both nodes point to offset 0.
    EXPECT_EQ(tree.Root().GetNode().m_NameStrOffset, 0);
    EXPECT_EQ(child.GetNode().m_NameStrOffset, 0);
    // "m_Other" stays in the buffer although no node uses it any more, hence 6 + 8 = 14 bytes with
    // the terminators. The explicit length keeps the expected string from ending at its first
    // zero.
    EXPECT_EQ(std::string(tree.StringBuffer().begin(), tree.StringBuffer().end()), std::string("m_Own\0m_Other\0", 14));

    // The tail of an own text is a text of its own, copied out before the buffer grows.
    tree.AssignNameString(child, tree.Root().Name() + 2);
    EXPECT_STREQ(child.Name(), "Own");

    tree.AssignNameString(child, "");
    EXPECT_EQ(static_cast<uint32_t>(child.GetNode().m_NameStrOffset), 0x80000000u | 1152u);
}

TEST_F(TypeTreeTest, NavigationFollowsLevels)
{
    const TypeTree tree = MakeNavigationTree();
    // Children() gives the first child, Next() the following sibling, and Last() the last node
    // among the siblings, which may be the node itself. In the node array a2 is followed by b, but
    // b lies one level higher, so Next() of a2 is null.
    struct Row
    {
        size_t node;
        const char* children;
        const char* next;
        const char* father;
        const char* last;
    };
    // clang-format off
    const Row rows[] = {
        {0, "a",      "(none)", "(none)", "Base"},
        {1, "a1",     "b",      "Base",   "c"},
        {2, "(none)", "a2",     "a",      "a2"},
        {3, "(none)", "(none)", "a",      "a2"},
        {4, "(none)", "c",      "Base",   "c"},
        {5, "c1",     "(none)", "Base",   "c"},
        {6, "(none)", "(none)", "c",      "c1"},
    };
    // clang-format on
    for (const Row& row : rows)
    {
        const TypeTreeIterator it(&tree, row.node);
        SCOPED_TRACE(it.Name());
        EXPECT_STREQ(NameOrNone(it.Children()), row.children);
        EXPECT_STREQ(NameOrNone(it.Next()), row.next);
        EXPECT_STREQ(NameOrNone(it.Father()), row.father);
        EXPECT_STREQ(NameOrNone(it.Last()), row.last);
    }

    // A new tree already has its root, which is its own last sibling. An offset that was never
    // recorded reads as -1.
    const TypeTree rootOnly;
    EXPECT_TRUE(rootOnly.Root().Children().IsNull());
    EXPECT_TRUE(rootOnly.Root().Father().IsNull());
    EXPECT_EQ(rootOnly.Root().Last(), rootOnly.Root());
    EXPECT_EQ(rootOnly.Root().GetByteOffset(), -1);
}

TEST_F(TypeTreeTest, ByteOffsetsGrowWithUnrecordedEntries)
{
    TypeTree tree = MakeNavigationTree();
    // Node 1 lies before the one recorded entry and node 5 behind it. Both must read -1, so
    // neither a filled gap nor a number past the recorded entries may pass for an offset.
    tree.SetByteOffset(TypeTreeIterator(&tree, 3), 12);
    EXPECT_EQ(TypeTreeIterator(&tree, 3).GetByteOffset(), 12);
    EXPECT_EQ(TypeTreeIterator(&tree, 1).GetByteOffset(), -1);
    EXPECT_EQ(TypeTreeIterator(&tree, 5).GetByteOffset(), -1);
}

TEST_F(TypeTreeTest, StoredFormsReadToTheSameTree)
{
    struct Row
    {
        const char* form;
        const std::vector<uint8_t>* bytes;
        int32_t formatVersion;
        bool swap;
    };
    // Versions 17 and 10 are read as a blob, 9 and 2 as the nested form; swap is set for the
    // big-endian image.
    const Row rows[] = {
        {"blob, version 17, little-endian", &kSmallBlobLittle, 17, false},
        {"blob, version 10, big-endian", &kSmallBlobBig, 10, true},
        {"nested, version 9", &kSmallNestedLittle, 9, false},
        {"nested, version 2", &kSmallNestedVersion2Little, 2, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.form);
        TypeTree tree;
        const uint8_t* cursor = nullptr;
        // ASSERT ends the test on failure, because the cursor and node 1 are used below and depend
        // on a completed read.
        ASSERT_TRUE(Read(tree, *row.bytes, row.formatVersion, row.swap, &cursor));
        EXPECT_EQ(ViewNodes(tree), SmallTreeView());
        EXPECT_EQ(*cursor, 0xEE) << "the cursor stops right behind the tree";
        // The common texts are the table's own entries, so names compare by pointer.
        EXPECT_EQ(TypeTreeIterator(&tree, 1).Type(), CommonTypeTreeStrings + 222);
    }
}

TEST_F(TypeTreeTest, NestedVersion3HasNoIndexOrMetaFlags)
{
    TypeTree tree;
    ASSERT_TRUE(Read(tree, kSmallNestedVersion3Big, 3, true));
    // With nothing stored for them, the index becomes -1 and the flags 0. The legacy name "UInt32"
    // comes out as "unsigned int".
    const std::vector<NodeView> expected = {
        {0, "Small", "Base", 4, -1, 0, 0, 1},
        {1, "unsigned int", "m_X", 4, -1, 0, 0, 2},
    };
    EXPECT_EQ(ViewNodes(tree), expected);
}

TEST_F(TypeTreeTest, InvalidBlobsAreRefusedAndLeaveTheTreeUnchanged)
{
    // Each case patches the little-endian golden blob.
    struct Row
    {
        const char* fault;
        // Counted from the image start: 8 header bytes, 24 per node, then the texts. Inside a node
        // the level is at 2, the type offset at 4 and the name offset at 8, so 8 + 24 + 8 is the
        // name offset of m_X.
        size_t patchAt;
        std::vector<uint8_t> patch;
        size_t cutTo; // 0: keep the whole image
    };
    // The second row drops the 0xEE byte, since with it the claimed 11 text bytes would fit.
    // Offset 0x0A equals the buffer size of 10 and so is the first one outside. The common offset
    // 0x481 is 1153. The 'Y' at byte 65 replaces the zero that ends "m_X", the last byte of the
    // texts.
    const Row rows[] = {
        {"no nodes", 0, {0, 0, 0, 0, 0, 0, 0, 0}, 8},
        {"string size one byte past the end", 4, {0x0B}, kSmallBlobLittle.size() - 1},
        // 8 + 24 x 0x0AAAAAAB wraps to 16 in 32-bit arithmetic.
        {"node bytes that wrap in 32 bits", 0, {0xAB, 0xAA, 0xAA, 0x0A, 0, 0, 0, 0}, 0},
        {"own offset at the buffer end", 8 + 4, {0x0A, 0, 0, 0}, 0},
        {"own offset far outside", 8 + 24 + 8, {0, 0, 0, 0x7F}, 0},
        {"common offset past the table", 8 + 8, {0x81, 0x04, 0, 0x80}, 0},
        {"text not ended before the end", 8 + 48 + 9, {'Y'}, 0},
        {"child two levels below its parent", 8 + 24 + 2, {2}, 0},
        {"root not at level 0", 8 + 2, {1}, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.fault);
        std::vector<uint8_t> bytes = kSmallBlobLittle;
        // The patch goes in before the cut, while the image still has its full length.
        std::copy(row.patch.begin(), row.patch.end(), bytes.begin() + row.patchAt);
        if (row.cutTo != 0)
            bytes.resize(row.cutTo);
        TypeTree tree;
        EXPECT_FALSE(Read(tree, bytes, 17, false));
        // Compares with a newly made tree, so nodes left over from a partial read would show.
        EXPECT_EQ(ViewNodes(tree), ViewNodes(TypeTree()));
        EXPECT_TRUE(tree.StringBuffer().empty());
    }
}

TEST_F(TypeTreeTest, NestedFormLimits)
{
    struct Row
    {
        const char* shape;
        int32_t children; // children of the root, all leaves
        int32_t depth;    // depth of the deepest node of a chain below the root
        bool accepted;
    };
    // The rows stand on both sides of each limit: 5000 children pass and 5001 fail; a chain passes
    // with its deepest node at 49 and fails at 50.
    const Row rows[] = {
        {"5000 children", 5000, 0, true},         {"5001 children", 5001, 0, false},
        {"a negative child count", -1, 0, false}, {"a node at depth 49", 0, 49, true},
        {"a node at depth 50", 0, 50, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.shape);
        ByteImage image;
        if (row.depth == 0)
        {
            // For 5001 the children really follow in the image, so the refusal comes from their
            // number and not from missing data. For -1 the loop adds none.
            AppendNestedNode(image, "Base", "Base", row.children);
            for (int32_t i = 0; i < row.children; ++i)
                AppendNestedNode(image, "int", "m_Value", 0);
        }
        else
        {
            // The root has depth 0, so a chain of depth 49 takes 50 nodes. Each announces one
            // child except the last, which closes the chain.
            for (int32_t level = 0; level <= row.depth; ++level)
                AppendNestedNode(image, "Node", "m_Child", level == row.depth ? 0 : 1);
        }

        // Has to exist before Read() in order to record what the read logs.
        LogRecorder log;
        TypeTree tree;
        EXPECT_EQ(Read(tree, image.Bytes(), 9, false), row.accepted);
        // ModeOf() is expected to give -1 for an accepted tree, where the message must not appear.
        EXPECT_EQ(log.ModeOf("Fatal error while reading file. Header is invalid!"),
                  row.accepted ? -1 : static_cast<int32_t>(kLogModeError));
        if (row.accepted && row.depth != 0)
        {
            // In depth-first order the deepest node of a chain is the last one.
            EXPECT_EQ(tree.Nodes().back().m_Level, row.depth);
        }
    }
}

TEST_F(TypeTreeTest, TruncatedNestedDataFails)
{
    // Every cut inside the stored tree, including one inside a text, refuses the read.
    for (size_t cut = 0; cut + 1 < kSmallNestedLittle.size(); ++cut)
    {
        // The image has 71 bytes, the last of them 0xEE. The cut runs from 0, an empty range, to
        // 69; a cut at 70 would leave the whole tree, which reads successfully.
        const std::vector<uint8_t> bytes(kSmallNestedLittle.begin(), kSmallNestedLittle.begin() + cut);
        TypeTree tree;
        EXPECT_FALSE(Read(tree, bytes, 9, false)) << "cut at " << cut;
    }
}

TEST_F(TypeTreeTest, CommonStringEqualComparesTablePointersByIdentity)
{
    const char* tableInt = CommonTypeTreeStrings + 222;
    const char* ownInt = "int";
    EXPECT_TRUE(CommonStringEqual(nullptr, nullptr));
    EXPECT_FALSE(CommonStringEqual(tableInt, nullptr));
    // ownInt lies outside the table, so identity cannot decide and the texts are compared.
    EXPECT_TRUE(CommonStringEqual(tableInt, ownInt));
    // The tail of "unsigned int" (934) reads "int" too, but table entries are equal only as one pointer.
    EXPECT_STREQ(CommonTypeTreeStrings + 943, "int");
    EXPECT_FALSE(CommonStringEqual(CommonTypeTreeStrings + 943, tableInt));
    EXPECT_FALSE(CommonStringEqual(ownInt, "float"));
}
