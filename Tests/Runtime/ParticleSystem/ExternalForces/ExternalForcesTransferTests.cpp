/*
 * Checks that an external forces module survives serialization: its fields go out in a fixed order
 * and size, then read back equal both straight from the stream and through a type tree. Each test
 * writes a module to bytes first and feeds those bytes to the reads, once after changing the
 * stored count. Bad stored values must be refused or brought into range. The fixture fills the
 * common string table before each test.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/ParticleSystem/Modules/ExternalForcesModuleTransfer.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class ExternalForcesTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

// Keeps list order, so comparing the result checks the order of the references as well as their
// values.
std::vector<int32_t> ListIDs(const ExternalForcesModule& module)
{
    std::vector<int32_t> ids;
    for (const ForceFieldReference& reference : module.influenceList)
        ids.push_back(reference.instanceID);
    return ids;
}

TEST_F(ExternalForcesTransferTest, TheRecordKeepsItsFieldsAndReadsBackEqual)
{
    ExternalForcesModule module;
    module.SetEnabled(true);
    module.multiplier = 0.25f;
    module.influenceFilter = kFilterByList;
    // The top bit is set, so a mask that lost its high bit on the way would not compare equal.
    module.influenceMask = 0x80000011u;
    for (int32_t id : {5, 9})
        module.influenceList.push_back(ForceFieldReference{id});
    TypeTree tree;
    GenerateTree(module, tree);
    const std::vector<NodeView> nodes = ViewNodes(tree);
    std::vector<std::string> fields;
    for (const NodeView& node : nodes)
        if (node.level == 1)
            fields.push_back(node.name);
    EXPECT_EQ((std::vector<std::string>{"enabled", "multiplier", "influenceFilter", "influenceMask", "influenceList"}),
              fields);
    // The type of a list element sits deeper than level 1, so the search covers the whole tree
    // rather than the field names gathered above.
    bool sawReference = false;
    for (const NodeView& node : nodes)
        sawReference |= node.type == "PPtr<ParticleSystemForceField>";
    EXPECT_TRUE(sawReference);

    // Flag and alignment, three words, the count and two references of 12 bytes.
    const std::vector<uint8_t> bytes = WriteStream(module);
    ASSERT_EQ(4u + 12u + 4u + 24u, bytes.size());
    ExternalForcesModule streamed, converted;
    ASSERT_TRUE(ReadStream(bytes, streamed));
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    for (const ExternalForcesModule* read : {&streamed, &converted})
    {
        EXPECT_TRUE(read->GetEnabled());
        EXPECT_EQ(0.25f, read->multiplier);
        EXPECT_EQ(kFilterByList, read->influenceFilter);
        EXPECT_EQ(0x80000011u, read->influenceMask);
        EXPECT_EQ((std::vector<int32_t>{5, 9}), ListIDs(*read));
    }

    // A count the bytes left cannot hold fails before the list grows.
    std::vector<uint8_t> lying = bytes;
    // Byte 16 is the low byte of the count: the flag takes bytes 0 to 3 and the three words 4 to
    // 15. The count goes from 2 to 200, which would need 2400 bytes of references where 24 are
    // left.
    lying[16] = 200;
    ExternalForcesModule cut, cutConverted;
    EXPECT_FALSE(ReadStream(lying, cut));
    EXPECT_FALSE(ReadConverting(tree, lying, cutConverted));
    EXPECT_LE(cut.influenceList.size(), 2u);
    EXPECT_LE(cutConverted.influenceList.size(), 2u);
}

TEST_F(ExternalForcesTransferTest, AStoredFilterOutOfRangeReadsAsItsBound)
{
    for (const auto& c : {std::make_pair(5, 2), std::make_pair(-1, 0)})
    {
        ExternalForcesModule module;
        module.influenceFilter = c.first;
        const std::vector<uint8_t> bytes = WriteStream(module);
        // The writer stores what it held, then keeps its own value in range.
        EXPECT_EQ(c.second, module.influenceFilter);
        int32_t stored = 0;
        // Offset 8 skips the 4 bytes of the aligned flag and the 4 of the multiplier.
        std::memcpy(&stored, bytes.data() + 8, sizeof(stored));
        EXPECT_EQ(c.first, stored);
        ExternalForcesModule read;
        ASSERT_TRUE(ReadStream(bytes, read));
        EXPECT_EQ(c.second, read.influenceFilter) << c.first;
    }
    ExternalForcesModule reset;
    reset.multiplier = 4.0f;
    reset.influenceMask = 0;
    reset.influenceList.push_back(ForceFieldReference{3});
    reset.ResetToDefaults();
    EXPECT_EQ(1.0f, reset.multiplier);
    EXPECT_EQ(0xFFFFFFFFu, reset.influenceMask);
    EXPECT_TRUE(reset.influenceList.empty());
}
} // namespace
