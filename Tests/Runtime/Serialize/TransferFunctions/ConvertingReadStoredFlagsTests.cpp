#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

// Stored flags that make no sense for their node must not move the fields after it: the smallest
// form of what ObjectBodyFuzzer found.

namespace
{
class ConvertingReadStoredFlagsTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

TEST_F(ConvertingReadStoredFlagsTest, ALeafMarkedAsHavingAlignedChildrenStillTakesItsSize)
{
    // "Any child is aligned" on a node without children: skipping it took no bytes, so the field
    // after it was read at its place (an array's first element at its count).
    for (uint32_t flags : {0u, uint32_t(kAnyChildUsesAlignBytesFlag)})
    {
        SCOPED_TRACE(flags);
        StoredObject stored;
        stored.Add(stored.Root(), "int", "m_Lead", 4, flags);
        const TypeTreeIterator array = stored.AddArray(stored.Root(), "vector", "m_Values");
        stored.Tree().Nodes()[array.Children().GetPosition()].m_MetaFlag = flags;
        stored.Add(array, "int", "data", 4);
        stored.Add(stored.Root(), "int", "m_After", 4);
        stored.Value<int32_t>(5).Value<int32_t>(2).Value<int32_t>(7).Value<int32_t>(8).Value<int32_t>(42);

        int32_t after = 0;
        std::vector<int32_t> values;
        stored.Read(
            [&](ConvertingReadTransfer& transfer)
            {
                // m_Lead is never asked for: the search skips it.
                transfer.Transfer(values, "m_Values");
                transfer.Transfer(after, "m_After");
            });
        EXPECT_EQ((std::vector<int32_t>{7, 8}), values);
        EXPECT_EQ(42, after);
        EXPECT_FALSE(stored.WasOutOfBounds());
    }
}
} // namespace
