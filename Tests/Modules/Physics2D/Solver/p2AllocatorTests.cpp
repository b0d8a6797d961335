#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2Math.h"
#include "Modules/Physics2D/Solver/p2StackAllocator.h"

TEST(p2BlockAllocatorTest, SizesAbove640GoToTheHeapAnd640ToTheLargestClass)
{
    p2BlockAllocator allocator(kMemPhysics2D);
    void* big = allocator.Allocate(641);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(allocator.GetChunkCount(), 0);
    std::memset(big, 0xAB, 641);

    EXPECT_EQ(p2BlockAllocator::GetSizeClass(640), p2_blockSizes - 1);
    void* largest = allocator.Allocate(640);
    EXPECT_EQ(allocator.GetChunkCount(), 1);
    // The rest of that chunk serves the next requests of the class.
    void* next = allocator.Allocate(600);
    EXPECT_EQ(allocator.GetChunkCount(), 1);
    EXPECT_EQ(static_cast<char*>(next) - static_cast<char*>(largest), 640);

    allocator.Free(next, 600);
    allocator.Free(largest, 640);
    allocator.Free(big, 641);
    EXPECT_EQ(allocator.Allocate(0), nullptr);
}

TEST(p2BlockAllocatorTest, FreedBlockReturnsForAnySizeOfItsClass)
{
    p2BlockAllocator allocator(kMemPhysics2D);
    void* a = allocator.Allocate(24);
    allocator.Free(a, 24);
    void* b = allocator.Allocate(20);
    EXPECT_EQ(a, b);
    allocator.Free(b, 20);
}

TEST(p2BlockAllocatorTest, SizeClassesAreTheSmallestThatHold)
{
    struct Case
    {
        int size;
        int blockSize;
    } cases[] = {{1, 16}, {16, 16}, {17, 32}, {33, 64}, {65, 96}, {97, 128}, {129, 160}, {161, 192},
                 {193, 224}, {225, 256}, {257, 320}, {321, 384}, {385, 448}, {449, 512}, {513, 640}, {640, 640}};
    for (const Case& c : cases)
        EXPECT_EQ(p2BlockAllocator::GetBlockSize(p2BlockAllocator::GetSizeClass(c.size)), c.blockSize) << c.size;
}

TEST(p2BlockAllocatorTest, ManyBlocksStayDistinctAcrossChunksAndChunkArrayGrowth)
{
    p2BlockAllocator allocator(kMemPhysics2D);
    // 16384 / 640 = 25 blocks per chunk; 200 chunks pass the first 128 chunk records.
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 25 * 200; ++i)
    {
        unsigned char* p = static_cast<unsigned char*>(allocator.Allocate(640));
        std::memset(p, i & 0xFF, 640);
        blocks.push_back(p);
    }
    EXPECT_EQ(allocator.GetChunkCount(), 200);
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        ASSERT_EQ(blocks[i][0], i & 0xFF);
        ASSERT_EQ(blocks[i][639], i & 0xFF);
    }
    for (unsigned char* p : blocks)
        allocator.Free(p, 640);
}

TEST(p2StackAllocatorTest, FullBufferFromTheStackOneMoreByteFromTheHeap)
{
    p2StackAllocator stack;
    void* a = stack.Allocate(102400);
    EXPECT_TRUE(stack.IsInBuffer(a));
    void* b = stack.Allocate(1);
    EXPECT_FALSE(stack.IsInBuffer(b));
    EXPECT_EQ(stack.GetIndex(), 102400);
    stack.Free(b);
    stack.Free(a);
    EXPECT_EQ(stack.GetIndex(), 0);
    EXPECT_EQ(stack.GetEntryCount(), 0);
}

TEST(p2StackAllocatorTest, FortyLiveAllocationsKeepTheirDataAndFreeCleanly)
{
    p2StackAllocator stack;
    const int kCount = 40;
    unsigned char* blocks[kCount];
    for (int i = 0; i < kCount; ++i)
    {
        blocks[i] = static_cast<unsigned char*>(stack.Allocate(64));
        std::memset(blocks[i], i + 1, 64);
    }
    // The first 32 are recorded entries in the buffer; the rest have heap records of their own.
    for (int i = 0; i < p2_maxStackEntries; ++i)
        EXPECT_TRUE(stack.IsInBuffer(blocks[i])) << i;
    for (int i = p2_maxStackEntries; i < kCount; ++i)
        EXPECT_FALSE(stack.IsInBuffer(blocks[i])) << i;
    EXPECT_EQ(stack.GetEntryCount(), p2_maxStackEntries);
    EXPECT_EQ(stack.GetOverflowCount(), kCount - p2_maxStackEntries);
    EXPECT_EQ(stack.GetIndex(), 64 * p2_maxStackEntries);

    for (int i = 0; i < kCount; ++i)
    {
        for (int j = 0; j < 64; ++j)
            ASSERT_EQ(blocks[i][j], i + 1) << i;
    }
    for (int i = kCount - 1; i >= 0; --i)
        stack.Free(blocks[i]);
    EXPECT_EQ(stack.GetEntryCount(), 0);
    EXPECT_EQ(stack.GetOverflowCount(), 0);
    EXPECT_EQ(stack.GetIndex(), 0);

    // Still usable from the start of the buffer.
    void* again = stack.Allocate(16);
    EXPECT_EQ(again, blocks[0]);
    stack.Free(again);
}

TEST(p2Mat33Test, SingularMatricesSolveToZero)
{
    p2Mat33 singular(p2Vec3(1.0f, 2.0f, 0.0f), p2Vec3(2.0f, 4.0f, 0.0f), p2Vec3(0.0f, 0.0f, 0.0f));
    p2Vec2 x2 = singular.Solve22(p2Vec2(3.0f, 5.0f));
    EXPECT_EQ(x2.x, 0.0f);
    EXPECT_EQ(x2.y, 0.0f);
    p2Vec3 x3 = singular.Solve33(p2Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(x3.x, 0.0f);
    EXPECT_EQ(x3.y, 0.0f);
    EXPECT_EQ(x3.z, 0.0f);
    p2Mat33 inverse;
    singular.GetInverse22(&inverse);
    EXPECT_EQ(inverse.ex.x, 0.0f);
    EXPECT_EQ(inverse.ey.y, 0.0f);
}

TEST(p2Mat33Test, SolvesAndInversesAgreeWithTheMatrix)
{
    // A symmetric positive-definite matrix, as the joints build.
    p2Mat33 K(p2Vec3(4.0f, 1.0f, 0.5f), p2Vec3(1.0f, 3.0f, 0.25f), p2Vec3(0.5f, 0.25f, 2.0f));
    p2Vec3 b(1.0f, -2.0f, 3.0f);
    p2Vec3 x = K.Solve33(b);
    p2Vec3 back = x.x * K.ex + x.y * K.ey + x.z * K.ez;
    EXPECT_NEAR(back.x, b.x, 1e-5f);
    EXPECT_NEAR(back.y, b.y, 1e-5f);
    EXPECT_NEAR(back.z, b.z, 1e-5f);

    p2Vec2 x2 = K.Solve22(p2Vec2(1.0f, -2.0f));
    EXPECT_NEAR(4.0f * x2.x + 1.0f * x2.y, 1.0f, 1e-5f);
    EXPECT_NEAR(1.0f * x2.x + 3.0f * x2.y, -2.0f, 1e-5f);

    p2Mat33 sym;
    K.GetSymInverse33(&sym);
    p2Vec3 y = b.x * sym.ex + b.y * sym.ey + b.z * sym.ez;
    EXPECT_NEAR(y.x, x.x, 1e-5f);
    EXPECT_NEAR(y.y, x.y, 1e-5f);
    EXPECT_NEAR(y.z, x.z, 1e-5f);

    p2Mat33 inv22;
    K.GetInverse22(&inv22);
    EXPECT_NEAR(inv22.ex.x * 1.0f + inv22.ey.x * -2.0f, x2.x, 1e-5f);
    EXPECT_NEAR(inv22.ex.y * 1.0f + inv22.ey.y * -2.0f, x2.y, 1e-5f);
    EXPECT_EQ(inv22.ez.z, 0.0f);
    EXPECT_EQ(inv22.ex.z, 0.0f);
}
