/*
 * Checks the type tree that a generating transfer builds from an object's Transfer() method: node
 * order, sizes, indices, meta flags, versions and byte offsets. Generate() registers the object's
 * address range, transfers it as "Base" and returns the tree, which ViewNodes() and ByteOffsets()
 * flatten for comparison with literal tables. The last two tests drive the transfer by hand,
 * because they mix fields of two objects or wrap an inner object in extra flags. The common string
 * table has to be ready first, since node texts are looked up in it.
 */
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include <gtest/gtest.h>
#include <vector>
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class TypeTreeGenerateTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

struct FourFields
{
    int32_t m_Int = 0;
    float m_Float = 0.0f;
    bool m_Bool = false;
    bool m_Aligned = false;

    static const char* GetTypeString() { return "FourFields"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Int, "m_Int");
        transfer.Transfer(m_Float, "m_Float");
        transfer.Transfer(m_Bool, "m_Bool");
        transfer.Transfer(m_Aligned, "m_Aligned");
        // Applies to the field transferred just before, m_Aligned.
        transfer.Align();
    }
};

struct Named
{
    core::string m_Name;
    int32_t m_Count = 0;

    static const char* GetTypeString() { return "Named"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(m_Name, "m_Name");
        // The mask costs the field its index only when the transfer runs with
        // kIgnoreNoIndexFields.
        transfer.Transfer(m_Count, "m_Count", kNoIndexMask);
    }
};

struct Blobby
{
    uint32_t m_Size = 0;
    StreamingInfo m_Stream;
    // Stays empty in the test and still yields element nodes, because the tree describes the type
    // and not the contents.
    std::vector<std::pair<int32_t, float>> m_Pairs;

    static const char* GetTypeString() { return "Blobby"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferTypelessData(m_Size, "m_Pixels", kHideInEditorMask);
        // Adds no node: the expected tree goes from the two children of m_Pixels straight to
        // m_StreamData.
        transfer.TransferTypelessBytes(m_Size, nullptr);
        transfer.TransferStreamingInfo("m_StreamData", m_Stream);
        transfer.Transfer(m_Pairs, "m_Pairs");
    }
};

template <class T> TypeTree Generate(T& object, TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    TypeTree tree;
    TypeTreeGenerateTransfer transfer(tree, flags);
    // Byte offsets are measured from this address range, so it has to be set before the transfer;
    // a field outside it gets -1.
    transfer.SetNativeObject(&object, static_cast<int32_t>(sizeof(T)));
    transfer.Transfer(object, "Base");
    // A node still active here would mean a begun transfer that was never ended.
    EXPECT_TRUE(transfer.GetActiveNode().IsNull()) << "the transfer is balanced";
    return tree;
}

std::vector<int32_t> ByteOffsets(const TypeTree& tree)
{
    std::vector<int32_t> offsets;
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
        offsets.push_back(TypeTreeIterator(&tree, i).GetByteOffset());
    return offsets;
}
} // namespace

TEST_F(TypeTreeGenerateTransferTest, BasicFieldsSumUpAndAlignmentMarksTheLastField)
{
    FourFields object;
    const TypeTree tree = Generate(object);
    // Columns follow NodeView: level, type, name, byte size, index, meta flags, array flag,
    // version. The root's 10 bytes are the stored sum 4 + 4 + 1 + 1, without the padding the
    // struct has in memory. Align() gives m_Aligned 0x4000 and its parent 0x8000.
    const std::vector<NodeView> expected = {
        {0, "FourFields", "Base", 10, 0, 0x8000, 0, 1}, {1, "int", "m_Int", 4, 1, 0, 0, 1},
        {1, "float", "m_Float", 4, 2, 0, 0, 1},         {1, "bool", "m_Bool", 1, 3, 0, 0, 1},
        {1, "bool", "m_Aligned", 1, 4, 0x4000, 0, 1},
    };
    EXPECT_EQ(ViewNodes(tree), expected);
    EXPECT_EQ(ByteOffsets(tree), (std::vector<int32_t>{0, 0, 4, 8, 9}));
    // The high bit marks an offset into the common table; 0xDE is 222, where "int" stands.
    EXPECT_EQ(static_cast<uint32_t>(TypeTreeIterator(&tree, 1).GetNode().m_TypeStrOffset), 0x800000DEu);
}

TEST_F(TypeTreeGenerateTransferTest, StringFieldMakesTheClassVariableAndPadded)
{
    Named object;
    const TypeTree tree = Generate(object, kIgnoreNoIndexFields);
    // A byte size of -1 means variable length and passes from the string up to the class. The
    // root's version 3 comes from SetVersion().
    const std::vector<NodeView> expected = {
        {0, "Named", "Base", -1, 0, 0x8000, 0, 3},  {1, "string", "m_Name", -1, 1, 0x8000, 0, 1},
        {2, "Array", "Array", -1, 2, 0x4001, 1, 1}, {3, "int", "size", 4, 3, 0x1, 0, 1},
        {3, "char", "data", 1, 4, 0x1, 0, 1},       {1, "int", "m_Count", 4, -1, 0x1000, 0, 1},
    };
    EXPECT_EQ(ViewNodes(tree), expected);
    // Without the transfer flag the marked field keeps its number.
    EXPECT_EQ(Generate(object).Nodes()[5].m_Index, 5);
}

TEST_F(TypeTreeGenerateTransferTest, TypelessDataStreamingInfoAndPairs)
{
    Blobby object;
    const TypeTree tree = Generate(object);
    // The mask 0x1 on m_Pixels is inherited by its size and data nodes, while 0x4000 is not. The
    // pair adds up to 4 + 4 = 8 bytes, but the vector around it has -1.
    const std::vector<NodeView> expected = {
        {0, "Blobby", "Base", -1, 0, 0x8000, 0, 1},
        {1, "TypelessData", "m_Pixels", -1, 1, 0x4001, 1, 1},
        {2, "int", "size", 4, 2, 0x1, 0, 1},
        {2, "UInt8", "data", 1, 3, 0x1, 0, 1},
        {1, "StreamingInfo", "m_StreamData", -1, 4, 0x8000, 0, 1},
        {2, "unsigned int", "offset", 4, 5, 0, 0, 1},
        {2, "unsigned int", "size", 4, 6, 0, 0, 1},
        {2, "string", "path", -1, 7, 0x8000, 0, 1},
        {3, "Array", "Array", -1, 8, 0x4001, 1, 1},
        {4, "int", "size", 4, 9, 0x1, 0, 1},
        {4, "char", "data", 1, 10, 0x1, 0, 1},
        {1, "vector", "m_Pairs", -1, 11, 0, 0, 1},
        {2, "Array", "Array", -1, 12, 0, 1, 1},
        {3, "int", "size", 4, 13, 0, 0, 1},
        {3, "pair", "data", 8, 14, 0, 0, 1},
        {4, "int", "first", 4, 15, 0, 0, 1},
        {4, "float", "second", 4, 16, 0, 0, 1},
    };
    EXPECT_EQ(ViewNodes(tree), expected);
    // Only fields inside the object get offsets: the typeless count is a member, array stand-ins are not.
    const std::vector<int32_t> offsets = ByteOffsets(tree);
    // Node 2 is the count under m_Pixels, 4 is m_StreamData, 5 its first field, 14 the pair and 15
    // the pair's first half.
    EXPECT_EQ(offsets[2], static_cast<int32_t>(offsetof(Blobby, m_Size)));
    EXPECT_EQ(offsets[4], static_cast<int32_t>(offsetof(Blobby, m_Stream)));
    EXPECT_EQ(offsets[5], static_cast<int32_t>(offsetof(Blobby, m_Stream) + offsetof(StreamingInfo, offset)));
    EXPECT_EQ(offsets[14], -1);
    EXPECT_EQ(offsets[15], -1);
}

TEST_F(TypeTreeGenerateTransferTest, FieldsOfTheManagedInstanceGetMarkedOffsets)
{
    FourFields native;
    FourFields managed;
    TypeTree tree;
    TypeTreeGenerateTransfer transfer(tree, kNoTransferInstructionFlags);
    // The native range covers just the 4 bytes of m_Int, so native.m_Float at offset 4 falls
    // outside and gets -1. managed.m_Float also lies at 4, but inside the managed range, and gets
    // 4 with the high bit set.
    transfer.SetNativeObject(&native.m_Int, 4);
    transfer.SetManagedObject(&managed, static_cast<int32_t>(sizeof(managed)));
    transfer.BeginTransfer("Base", "Mixed", &native, kNoTransferMetaFlags);
    transfer.Transfer(native.m_Float, "m_Outside");
    transfer.Transfer(managed.m_Float, "m_Managed");
    transfer.EndTransfer();
    EXPECT_EQ(ByteOffsets(tree), (std::vector<int32_t>{0, -1, static_cast<int32_t>(0x80000004u)}));
}

TEST_F(TypeTreeGenerateTransferTest, OuterMetaFlagsHoldForInnerFields)
{
    FourFields object;
    TypeTree tree;
    TypeTreeGenerateTransfer transfer(tree, kNoTransferInstructionFlags);
    transfer.BeginTransfer("Base", "Outer", nullptr, kNoTransferMetaFlags);
    transfer.Transfer(object, "m_Inner", kStrongPPtrMask);
    // Follows m_Inner and so marks that node with 0x4000, on top of 0x40 from the mask and 0x8000
    // from the Align() inside the class.
    transfer.Align();
    transfer.EndTransfer();
    const std::vector<NodeView> view = ViewNodes(tree);
    // The inner class carries 0x8000 from its own alignment; its children inherit 0x40 but not 0x8000.
    EXPECT_EQ(view[1].metaFlags, 0x40u | 0x4000u | 0x8000u);
    EXPECT_EQ(view[2].metaFlags, 0x40u);
    EXPECT_EQ(view[5].metaFlags, 0x40u | 0x4000u);
    // Alignment marks add no bytes, so the size is still the sum of the four fields.
    EXPECT_EQ(view[0].byteSize, 10);
}
