#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <vector>
#include "Runtime/Misc/StreamedResource.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"

namespace
{
StreamedResource MakeResource()
{
    StreamedResource resource;
    resource.m_Source = "sharedassets0.resource";
    resource.m_Offset = 0x0102030405060708ull;
    resource.m_Size = 300;
    return resource;
}
} // namespace

TEST(StreamedResource, BinaryFormIsTheAlignedTextThenTheTwoWideValues)
{
    StreamedResource resource = MakeResource();
    const std::vector<uint8_t> bytes = WriteStream(resource);
    // 4 length + 22 characters + 2 padding, then 8 + 8.
    ASSERT_EQ(44u, bytes.size());
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 4);
    EXPECT_EQ((std::vector<uint8_t>{22, 0, 0, 0}), head);
    EXPECT_EQ(0, bytes[26]);
    EXPECT_EQ(0, bytes[27]);
    const std::vector<uint8_t> offset(bytes.begin() + 28, bytes.begin() + 36);
    EXPECT_EQ((std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}), offset);

    StreamedResource read;
    ASSERT_TRUE(ReadStream(bytes, read));
    EXPECT_EQ(resource.m_Source, read.m_Source);
    EXPECT_EQ(resource.m_Offset, read.m_Offset);
    EXPECT_EQ(resource.m_Size, read.m_Size);
}

TEST(StreamedResource, AFileOfTheOtherByteOrderReadsTheSameValues)
{
    StreamedResource resource = MakeResource();
    std::vector<uint8_t> swapped = WriteStream(resource);
    // The other byte order: the length and both wide values reversed, the characters as they are.
    std::reverse(swapped.begin(), swapped.begin() + 4);
    std::reverse(swapped.begin() + 28, swapped.begin() + 36);
    std::reverse(swapped.begin() + 36, swapped.begin() + 44);
    // Files of the other byte order are read by their type tree.
    TypeTree stored(kMemTempAlloc);
    GenerateTree(resource, stored);
    StreamedResource read;
    ASSERT_TRUE(ReadConverting(stored, swapped, read, kSwapEndianess));
    EXPECT_EQ(resource.m_Source, read.m_Source);
    EXPECT_EQ(resource.m_Offset, read.m_Offset);
    EXPECT_EQ(resource.m_Size, read.m_Size);
}

TEST(StreamedResource, ACutRecordFailsInsideItsBytes)
{
    StreamedResource resource = MakeResource();
    std::vector<uint8_t> bytes = WriteStream(resource);
    bytes.resize(30);
    StreamedResource read;
    EXPECT_FALSE(ReadStream(bytes, read));
}

TEST(StreamedResource, TheTypeTreeNamesItsThreeFields)
{
    StreamedResource resource;
    TypeTree tree(kMemTempAlloc);
    GenerateTree(resource, tree);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("StreamedResource", root.Type());
    TypeTreeIterator field = root.Children();
    const char* const expected[][2] = {{"m_Source", "string"}, {"m_Offset", "UInt64"}, {"m_Size", "UInt64"}};
    for (const auto& e : expected)
    {
        ASSERT_FALSE(field.IsNull());
        EXPECT_STREQ(e[0], field.Name());
        EXPECT_STREQ(e[1], field.Type());
        field = field.Next();
    }
}
