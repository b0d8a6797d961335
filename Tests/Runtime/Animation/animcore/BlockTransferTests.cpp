/*
 * Checks how records with relative pointers and counted arrays travel through streams, type trees
 * and blob copies. BuildRoot fills a record from an allocator, a test sends it through
 * WriteBlockStream, CopyBlob or WriteBlob, and ExpectRootValues or a byte comparison judges the
 * result. Later tests feed the readers bad counts and allocators that are too small, and check
 * that arrays end up empty while the stream position stays right. Memory from a ChainedAllocator
 * lives as long as that allocator, so the tests keep it in scope while they use the records.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>
#include "Runtime/Animation/animcore/BlobArray.h"
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/CopyBlob.h"
#include "Runtime/Animation/animcore/InPlaceAllocator.h"
#include "Runtime/Animation/animcore/VectorTypes.h"
#include "Tests/Runtime/Animation/animcore/BlockTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

using namespace animcore;
using animcore::memory::ChainedAllocator;
using animcore::memory::InPlaceAllocator;

namespace
{
// The smallest pointer target. Its non-zero defaults let a test tell a default-constructed target
// (7 and 0.5) from zeroed memory.
struct Leaf
{
    uint32_t m_Value = 7;
    float m_Weight = 0.5f;

    static const char* GetTypeString() { return "Leaf"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Weight, "m_Weight");
    }
};

// A root with every kind of block field.
struct Root
{
    uint32_t m_PositionCount = 0;
    // A float3 fills 16 bytes in memory because of its pad member, but only 12 in a stream.
    OffsetPtr<float3> m_Positions;
    OffsetPtr<Leaf> m_Leaf;
    uint32_t m_LeafCount = 0;
    // Two levels of relative pointers: the array is a target itself, and its entries point on to
    // separate Leaf records.
    OffsetPtr<OffsetPtr<Leaf>> m_Leaves;
    uint32_t m_FlagCount = 0;
    OffsetPtr<bool> m_Flags;
    uint32_t m_First = 0;

    static const char* GetTypeString() { return "Root"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The count has no transfer call of its own; it goes through with the array, so both must
        // be passed together.
        TransferBlobArray(transfer, m_PositionCount, m_Positions, "m_Positions");
        transfer.Transfer(m_Leaf, "m_Leaf");
        TransferBlobArray(transfer, m_LeafCount, m_Leaves, "m_Leaves");
        TransferBlobArray(transfer, m_FlagCount, m_Flags, "m_Flags");
        // Flags take one byte each, so three of them leave the stream at an odd position. Writer
        // and reader both align here, or m_First would be read from the wrong bytes.
        transfer.Align();
        transfer.Transfer(m_First, "m_First");
    }
};

// Two arrays of one element type, so that equal contents can be stored once and pointed to twice.
struct TwoArrays
{
    uint32_t m_ACount = 0;
    OffsetPtr<float> m_A;
    uint32_t m_BCount = 0;
    OffsetPtr<float> m_B;

    static const char* GetTypeString() { return "TwoArrays"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ACount, m_A, "m_A");
        TransferBlobArray(transfer, m_BCount, m_B, "m_B");
    }
};

// One blob array; 4-byte count first, so held by value it starts at the pointer's alignment.
template <class T> struct OneArray
{
    uint32_t m_Count = 0;
    OffsetPtr<T> m_Values;

    static const char* GetTypeString() { return "OneArray"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_Values, "m_Values");
    }
};
// Takes 16 bytes: 4 for the count, 4 of padding and 8 for the pointer.
typedef OneArray<float3> PositionsOnly;

// A 16-byte-aligned record whose first field is narrower than the record, with an array record
// inside it.
struct Aligned
{
    uint32_t m_Tag = 0;
    float4 m_Value;
    OneArray<float> m_Array;

    static const char* GetTypeString() { return "Aligned"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Tag, "m_Tag");
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Array, "m_Array");
    }
};

// Puts the aligned record after a 4-byte field, so a writer has to leave a gap: m_Before is at 0,
// m_Inner at 16 and m_After at 64, 80 bytes in all.
struct HoldsAligned
{
    uint32_t m_Before = 0;
    Aligned m_Inner;
    uint32_t m_After = 0;

    static const char* GetTypeString() { return "HoldsAligned"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Before, "m_Before");
        transfer.Transfer(m_Inner, "m_Inner");
        transfer.Transfer(m_After, "m_After");
    }
};

// Fills the fields of Root with values that ExpectRootValues knows; change the two together. The
// record and its targets come from allocator, so resetting it ends them all.
Root* BuildRoot(ChainedAllocator& allocator)
{
    Root* root = allocator.Construct<Root>();
    ResizeBlobArray(root->m_PositionCount, root->m_Positions, 3, &allocator);
    for (uint32_t i = 0; i < 3; ++i)
    {
        root->m_Positions[i] = float3(1.0f + i, 2.0f + i, 3.0f + i);
        // The pad is no part of the streamed value. Giving it a number of its own shows whether a
        // copy took whole 16-byte elements.
        root->m_Positions[i].pad = 100.0f + i;
    }
    // Set stores the distance from the pointer to its target, so it is called on the pointer in
    // its final place and not on a temporary.
    root->m_Leaf.Set(allocator.Construct<Leaf>());
    root->m_Leaf->m_Value = 11;
    ResizeBlobArray(root->m_LeafCount, root->m_Leaves, 2, &allocator);
    for (uint32_t i = 0; i < 2; ++i)
    {
        root->m_Leaves[i].Set(allocator.Construct<Leaf>());
        root->m_Leaves[i]->m_Value = 20 + i;
        root->m_Leaves[i]->m_Weight = 0.25f * i;
    }
    ResizeBlobArray(root->m_FlagCount, root->m_Flags, 3, &allocator);
    // Flags 0 and 2 keep the value the resize gave them; ExpectRootValues relies on flag 0 being
    // false.
    root->m_Flags[1] = true;
    root->m_First = 0xDEADBEEF;
    return root;
}

// Pass withPad as true for blob copies, which keep the pad, and false for values read from a
// stream, which doesn't hold it.
void ExpectRootValues(const Root& root, bool withPad)
{
    // A failed ASSERT leaves this helper, so the elements below are not touched when the count is
    // wrong. The calling test still runs on.
    ASSERT_EQ(3u, root.m_PositionCount);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(1.0f + i, root.m_Positions[i].x);
        EXPECT_EQ(3.0f + i, root.m_Positions[i].z);
        if (withPad)
        {
            EXPECT_EQ(100.0f + i, root.m_Positions[i].pad);
        }
    }
    ASSERT_NE(nullptr, root.m_Leaf.Get());
    EXPECT_EQ(11u, root.m_Leaf->m_Value);
    ASSERT_EQ(2u, root.m_LeafCount);
    EXPECT_EQ(21u, root.m_Leaves[1]->m_Value);
    EXPECT_EQ(0.25f, root.m_Leaves[1]->m_Weight);
    ASSERT_EQ(3u, root.m_FlagCount);
    EXPECT_FALSE(root.m_Flags[0]);
    EXPECT_TRUE(root.m_Flags[1]);
    EXPECT_EQ(0xDEADBEEFu, root.m_First);
}
} // namespace

class BlockTransferTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so the common string table is there before a TypeTree
    // is built or searched.
    void SetUp() override { EnsureCommonStringTable(); }
};

TEST_F(BlockTransferTest, OffsetPtrToAnEarlierTargetIsNegative)
{
    // The target is at byte 0 and the pointer at byte 8, after two 4-byte members, so the stored
    // distance is 0 - 8 = -8.
    struct Pair
    {
        float target;
        uint32_t padding;
        OffsetPtr<float> pointer;
    } pair;
    pair.pointer.Set(&pair.target);
    EXPECT_EQ(-8, pair.pointer.GetOffset());
    EXPECT_EQ(&pair.target, pair.pointer.Get());
    pair.pointer.Set(nullptr);
    // Offset 0 stands for null, so a pointer can't refer to its own address.
    EXPECT_EQ(0, pair.pointer.GetOffset());
    EXPECT_EQ(nullptr, pair.pointer.Get());
}

TEST_F(BlockTransferTest, Float3ArrayTakesTwelveStreamBytesAndSixteenInABlobCopy)
{
    ChainedAllocator allocator;
    PositionsOnly* positions = allocator.Construct<PositionsOnly>();
    ResizeBlobArray(positions->m_Count, positions->m_Values, 3, &allocator);
    for (uint32_t i = 0; i < 3; ++i)
        positions->m_Values[i] = float3(i, 10.0f + i, 20.0f + i);

    // The stream holds a 4-byte count and 3 * 12 bytes of values, 40 bytes in all.
    EXPECT_EQ(4u + 36u, WriteBlockStream(*positions).size());
    size_t size = 0;
    PositionsOnly* copy = CopyBlob(*positions, allocator, size);
    ASSERT_NE(nullptr, copy);
    // The blob holds the 16-byte record and 3 * 16 bytes of elements, 64 bytes in all.
    EXPECT_EQ(16u + 48u, size);
    EXPECT_EQ(3u, copy->m_Count);
    EXPECT_EQ(21.0f, copy->m_Values[1].z);
}

TEST_F(BlockTransferTest, BlobCopyIsSelfContainedAndRelocatable)
{
    ChainedAllocator allocator;
    Root* root = BuildRoot(allocator);
    EXPECT_EQ(sizeof(Root), BlobSizeOf(*root)) << "the blob layout is the memory layout";

    ChainedAllocator copies;
    size_t size = 0;
    Root* copy = CopyBlob(*root, copies, size);
    ASSERT_NE(nullptr, copy);
    // Moved once more by a plain byte copy, and the source freed: nothing points back.
    ASSERT_TRUE(size >= sizeof(Root) && size < (1u << 20));
    // The 16 spare bytes leave room to move the start up to a 16-byte boundary, since a vector of
    // bytes promises no such alignment.
    std::vector<uint8_t> moved(size + 16);
    // With an address that is 8 past a boundary this adds 8; on a boundary the outer remainder
    // turns 16 into 0.
    uint8_t* place = moved.data() + (16 - reinterpret_cast<uintptr_t>(moved.data()) % 16) % 16;
    std::memcpy(place, copy, size);
    // Source and first copy are both wiped before the check. A pointer that still led into either
    // would find released or zeroed memory instead of the expected values.
    allocator.Reset();
    std::memset(static_cast<void*>(copy), 0, size);
    ExpectRootValues(*reinterpret_cast<Root*>(place), true);
}

// The image writer leaves null slots as the copied image has them and lays areas out itself; the
// field-by-field writer decides what the bytes must be.
TEST_F(BlockTransferTest, BlobCopyMatchesTheBlobWriterByteForByte)
{
    // Each shape is a full Root with one change that makes a pointer and its count, or a pointer
    // and its target, unusual.
    enum Shape
    {
        kFull,
        kNoLeaf,
        kNullEntryInPointerArray,
        kEmptyArrayWithStorage,
        kCountWithoutStorage,
    };
    for (const Shape shape : {kFull, kNoLeaf, kNullEntryInPointerArray, kEmptyArrayWithStorage, kCountWithoutStorage})
    {
        SCOPED_TRACE(static_cast<int>(shape));
        ChainedAllocator allocator;
        Root* root = BuildRoot(allocator);
        // The last two shapes are opposites: m_LeafCount is 0 while m_Leaves still points at
        // storage, and m_FlagCount stays 3 while m_Flags is null. Both writers must decide alike
        // which areas to lay out.
        if (shape == kNoLeaf)
            root->m_Leaf.Set(nullptr);
        else if (shape == kNullEntryInPointerArray)
            root->m_Leaves[0].Set(nullptr);
        else if (shape == kEmptyArrayWithStorage)
            root->m_LeafCount = 0;
        else if (shape == kCountWithoutStorage)
            root->m_Flags.Set(nullptr);

        dynamic_array<uint8_t> written(kMemTempAlloc);
        WriteBlob(*root, written, false);
        ChainedAllocator copies;
        size_t size = 0;
        const uint8_t* copy = reinterpret_cast<const uint8_t*>(CopyBlob(*root, copies, size));
        ASSERT_NE(nullptr, copy);
        // Equal sizes come first, because memcmp below reads size bytes from both buffers.
        ASSERT_EQ(written.size(), size);
        EXPECT_EQ(0, std::memcmp(written.data(), copy, size));
    }
}

TEST_F(BlockTransferTest, ARecordHeldByValueLandsAtItsAlignment)
{
    ChainedAllocator allocator;
    // Zero padding: the image writer copies it, the field writer writes zeros.
    alignas(16) uint8_t storage[sizeof(HoldsAligned)] = {};
    HoldsAligned& root = *new (storage) HoldsAligned();
    root.m_Before = 1;
    root.m_Inner.m_Tag = 2;
    root.m_Inner.m_Value = float4(3.0f, 4.0f, 5.0f, 6.0f);
    // The array lies in the allocator, away from the record in storage, so both writers have to
    // bring it in behind the record.
    float* values = static_cast<float*>(allocator.Allocate(3 * sizeof(float), alignof(float)));
    for (uint32_t i = 0; i < 3; ++i)
        values[i] = 7.0f + i;
    root.m_Inner.m_Array.m_Count = 3;
    root.m_Inner.m_Array.m_Values.Set(values);
    root.m_After = 10;
    ASSERT_EQ(sizeof(HoldsAligned), BlobSizeOf(root));

    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteBlob(root, written, false);
    // The 80-byte record is followed directly by three floats, 92 bytes in all, which fit the 128
    // bytes of place.
    ASSERT_EQ(sizeof(HoldsAligned) + 3 * sizeof(float), written.size());
    alignas(16) uint8_t place[128];
    // The record is read in place as a HoldsAligned, so the bytes go to a 16-byte-aligned buffer
    // first.
    std::memcpy(place, written.data(), written.size());
    const HoldsAligned& read = *reinterpret_cast<const HoldsAligned*>(place);
    EXPECT_EQ(1u, read.m_Before);
    EXPECT_EQ(2u, read.m_Inner.m_Tag);
    EXPECT_EQ(0, std::memcmp(&root.m_Inner.m_Value, &read.m_Inner.m_Value, sizeof(float4)));
    ASSERT_EQ(3u, read.m_Inner.m_Array.m_Count);
    // The relative pointer still resolves after the move: the array starts right behind the
    // record.
    ASSERT_EQ(reinterpret_cast<const float*>(place + sizeof(HoldsAligned)), read.m_Inner.m_Array.m_Values.Get());
    EXPECT_EQ(9.0f, read.m_Inner.m_Array.m_Values[2]);
    EXPECT_EQ(10u, read.m_After);

    ChainedAllocator copies;
    size_t size = 0;
    const uint8_t* copy = reinterpret_cast<const uint8_t*>(CopyBlob(root, copies, size));
    ASSERT_EQ(written.size(), size);
    EXPECT_EQ(0, std::memcmp(written.data(), copy, size)) << "the image writer lays it out the same";
}

TEST_F(BlockTransferTest, EqualArraysAreSharedOnlyWithReduceCopy)
{
    ChainedAllocator allocator;
    TwoArrays* arrays = allocator.Construct<TwoArrays>();
    ResizeBlobArray(arrays->m_ACount, arrays->m_A, 4, &allocator);
    ResizeBlobArray(arrays->m_BCount, arrays->m_B, 4, &allocator);
    for (uint32_t i = 0; i < 4; ++i)
        arrays->m_A[i] = arrays->m_B[i] = 1.5f * i;

    size_t size = 0;
    TwoArrays* copy = CopyBlob(*arrays, allocator, size);
    ASSERT_NE(nullptr, copy);
    // Without sharing, the 32-byte record is followed by two arrays of 4 * 4 = 16 bytes.
    EXPECT_EQ(32u + 32u, size);
    EXPECT_NE(copy->m_A.Get(), copy->m_B.Get());

    dynamic_array<uint8_t> reduced(kMemTempAlloc);
    // The last argument turns on the sharing of equal areas, so the second array costs nothing and
    // both pointers lead to the same 16 bytes.
    WriteBlob(*arrays, reduced, true);
    EXPECT_EQ(32u + 16u, reduced.size());
    const TwoArrays* shared = reinterpret_cast<const TwoArrays*>(reduced.data());
    EXPECT_EQ(shared->m_A.Get(), shared->m_B.Get());
    // Element 3 is 1.5 * 3 = 4.5, read through the second pointer to show that it leads to real
    // data.
    EXPECT_EQ(4.5f, shared->m_B[3]);
}

TEST_F(BlockTransferTest, RoundTripsThroughBothReadKinds)
{
    ChainedAllocator allocator;
    Root* root = BuildRoot(allocator);
    const std::vector<uint8_t> bytes = WriteBlockStream(*root);
    TypeTree tree;
    // The tree comes from the same record as the bytes, so the converting read meets the layout it
    // was told about.
    GenerateBlockTree(*root, tree);

    ChainedAllocator streamed;
    Root* fromStream = streamed.Construct<Root>();
    EXPECT_TRUE(ReadBlockStream(bytes, *fromStream, streamed));
    ExpectRootValues(*fromStream, false);

    ChainedAllocator converted;
    Root* fromTree = converted.Construct<Root>();
    EXPECT_TRUE(ReadBlockConverting(tree, bytes, *fromTree, converted));
    ExpectRootValues(*fromTree, false);

    // A second read into the same record fills the targets it already has.
    Leaf* leaf = fromStream->m_Leaf.Get();
    EXPECT_TRUE(ReadBlockStream(bytes, *fromStream, streamed));
    EXPECT_EQ(leaf, fromStream->m_Leaf.Get());
}

TEST_F(BlockTransferTest, TreeFormOfPointersAndArrays)
{
    Root root;
    TypeTree tree;
    GenerateBlockTree(root, tree);
    const TypeTreeIterator leaf = FindNode(tree.Root(), "m_Leaf");
    ASSERT_FALSE(leaf.IsNull());
    EXPECT_STREQ("OffsetPtr", leaf.Type());
    // The pointer appears in the tree as a node with its target as the child, named data whatever
    // the field is called.
    EXPECT_STREQ("data", leaf.Children().Name());
    EXPECT_STREQ("Leaf", leaf.Children().Type());
    EXPECT_TRUE(leaf.Children().Next().IsNull()) << "exactly one child";

    const TypeTreeIterator positions = FindNode(tree.Root(), "m_Positions");
    EXPECT_STREQ("vector", positions.Type());
    const TypeTreeIterator array = positions.Children();
    EXPECT_STREQ("Array", array.Type());
    // The element description is the second child of the Array node; Next() steps over the first.
    const TypeTreeIterator element = array.Children().Next();
    EXPECT_STREQ("float3", element.Type());
    // The tree gives the stream size of 12, not the 16 bytes a float3 takes in memory.
    EXPECT_EQ(12, element.GetNode().m_ByteSize);
    EXPECT_EQ(kTransferUsingFlowMappingStyle, element.GetNode().m_MetaFlag & kTransferUsingFlowMappingStyle);

    // The same steps as for m_Positions: vector, Array, second child. The element is itself a
    // pointer node with the Leaf below it.
    const TypeTreeIterator pointerElement = FindNode(tree.Root(), "m_Leaves").Children().Children().Next();
    EXPECT_STREQ("OffsetPtr", pointerElement.Type());
    EXPECT_STREQ("Leaf", pointerElement.Children().Type());
}

TEST_F(BlockTransferTest, NullPointersGetDefaultTargetsWhenReadOrWritten)
{
    ChainedAllocator allocator;
    Root* root = allocator.Construct<Root>();
    // Writing a null pointer writes (and creates) a default target.
    const std::vector<uint8_t> bytes = WriteBlockStream(*root, &allocator);
    // The write changed its source: root had no leaf before, and the one it now has came from the
    // allocator passed as user data. That is why WriteBlockStream takes a non-const value.
    ASSERT_NE(nullptr, root->m_Leaf.Get());
    EXPECT_EQ(7u, root->m_Leaf->m_Value);
    EXPECT_EQ(nullptr, root->m_Positions.Get()) << "an empty array stays null";

    ChainedAllocator readAllocator;
    Root* read = readAllocator.Construct<Root>();
    EXPECT_TRUE(ReadBlockStream(bytes, *read, readAllocator));
    ASSERT_NE(nullptr, read->m_Leaf.Get());
    EXPECT_EQ(7u, read->m_Leaf->m_Value);
    EXPECT_EQ(0u, read->m_PositionCount);
    EXPECT_EQ(nullptr, read->m_Positions.Get());
}

// A count is checked against the bytes that are left before storage is requested for it. A refused
// read is reported as out of bounds and leaves the record as an empty array.
TEST_F(BlockTransferTest, StoredCountBeyondTheBytesLeftIsRefusedBeforeAnythingIsTaken)
{
    struct Row
    {
        const char* name;
        uint32_t count;
        size_t valueBytes;
        bool refused;
    };
    // Each float3 takes 12 stream bytes.
    const Row rows[] = {
        {"exact", 2, 24, false},
        {"one float short", 2, 20, true},
        {"huge count", 0x7FFFFFFF, 24, true},
        {"negative count", 0x80000000u, 24, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        StreamBytes stream;
        stream.Put(row.count);
        // One float per 4 bytes: 24 gives six floats, 20 gives five.
        for (size_t i = 0; i < row.valueBytes / 4; ++i)
            stream.Put(1.0f);
        alignas(16) uint8_t buffer[256];
        // Two elements take 32 bytes in memory, so the 256-byte buffer is ample. The empty result
        // for the row that is one float short therefore comes from the count check and not from a
        // full buffer.
        InPlaceAllocator allocator(buffer, sizeof(buffer));
        PositionsOnly positions;
        const bool inside = ReadBlockStream(stream.Bytes(), positions, allocator);
        EXPECT_EQ(!row.refused, inside);
        // The negative count isn't refused, but it leaves the same empty record behind.
        if (row.refused || static_cast<int32_t>(row.count) < 0)
        {
            EXPECT_EQ(0u, allocator.GetUsedSize()) << "nothing allocated";
            EXPECT_EQ(0u, positions.m_Count);
            EXPECT_EQ(nullptr, positions.m_Values.Get());
        }
        else
        {
            EXPECT_EQ(row.count, positions.m_Count);
            EXPECT_EQ(1.0f, positions.m_Values[1].z);
        }
    }
}

// Running out of storage is not a stream error: the array stays empty, yet its bytes are skipped
// so that later fields are found.
TEST_F(BlockTransferTest, StorageTheAllocatorCannotGiveLeavesTheArrayEmptyAndTheStreamConsumed)
{
    // 8 float3 are read element by element, 100 flags as one block.
    ChainedAllocator source;
    Root* root = BuildRoot(source);
    // In memory 8 float3 need 128 bytes and 100 flags need 100, so neither fits a 96-byte buffer.
    ResizeBlobArray(root->m_PositionCount, root->m_Positions, 8, &source);
    ResizeBlobArray(root->m_FlagCount, root->m_Flags, 100, &source);
    const std::vector<uint8_t> bytes = WriteBlockStream(*root);
    TypeTree tree;
    GenerateBlockTree(*root, tree);

    struct Row
    {
        const char* name;
        size_t room;
        bool leavesFit;
    };
    // The leaves need 8 bytes for m_Leaf, 2 * 8 for the pointer array and 2 * 8 for its targets.
    // These 40 bytes fit in 96, even though the larger array before them was turned down.
    const Row rows[] = {{"room for the leaves only", 96, true}, {"no storage at all", 0, false}};
    for (const Row& row : rows)
        for (bool converting : {false, true})
        {
            SCOPED_TRACE(row.name);
            SCOPED_TRACE(converting);
            alignas(16) uint8_t buffer[96];
            InPlaceAllocator allocator(buffer, row.room);
            // The record is on the stack, so the allocator's room goes to its targets alone.
            Root read;
            EXPECT_TRUE(converting ? ReadBlockConverting(tree, bytes, read, allocator)
                                   : ReadBlockStream(bytes, read, allocator));
            EXPECT_EQ(0u, read.m_PositionCount);
            EXPECT_EQ(nullptr, read.m_Positions.Get());
            EXPECT_EQ(0u, read.m_FlagCount);
            EXPECT_EQ(nullptr, read.m_Flags.Get());
            if (row.leavesFit)
            {
                ASSERT_EQ(2u, read.m_LeafCount);
                EXPECT_EQ(21u, read.m_Leaves[1]->m_Value);
            }
            else
            {
                EXPECT_EQ(0u, read.m_LeafCount);
                EXPECT_EQ(nullptr, read.m_Leaves.Get());
                EXPECT_EQ(nullptr, read.m_Leaf.Get());
            }
            // The marker is the last field in the stream. It only comes out right when the bytes
            // of the dropped arrays were stepped over exactly.
            EXPECT_EQ(0xDEADBEEFu, read.m_First) << "the fields after the arrays are still found";
        }
}

TEST_F(BlockTransferTest, StoredFlagBytesOtherThanZeroReadAsTrue)
{
    StreamBytes stream;
    // A count of 4, then one byte per flag.
    stream.Put(uint32_t(4)).Put(uint8_t(0)).Put(uint8_t(1)).Put(uint8_t(2)).Put(uint8_t(0xFF));
    ChainedAllocator allocator;
    OneArray<bool> flags;
    ASSERT_TRUE(ReadBlockStream(stream.Bytes(), flags, allocator));
    ASSERT_EQ(4u, flags.m_Count);
    // Compared as bytes and not as bools, because a stored 2 or 0xFF has to become exactly 1 in
    // memory.
    const uint8_t expected[] = {0, 1, 1, 1};
    EXPECT_EQ(0, std::memcmp(expected, flags.m_Values.Get(), sizeof(expected)));
}
