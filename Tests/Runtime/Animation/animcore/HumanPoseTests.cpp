/*
 * Checks copying, masking, resetting and serializing of human poses. NumberedPose fills source and
 * destination from different bases, so a comparison shows which pose a value came from or whether
 * it was reset. The masked copy tests rely on the bit order: 0 for the root, 1 to 55 for muscles,
 * 56 to 59 for goals, 60 and 61 for the hands and 62 to 82 for translation DoFs. The transfer
 * tests write poses or hand-built bytes, change the bytes or the type tree where another layout is
 * wanted, and read the result back.
 */
#include "Runtime/Animation/animcore/HumanPose.h"
#include <gtest/gtest.h>
#include <vector>
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

using namespace animcore;

namespace
{
// Every field distinct, so that a copy from the wrong slot shows.
HumanPose NumberedPose(float base)
{
    HumanPose pose;
    HumanPoseReset(pose);
    float n = base;
    // Adds before returning, so base 0 gives 1 to 214 and base 1000 gives 1001 to 1214: the ranges
    // never meet, and no value is 0, which the tests take as the reset value. C++ leaves the order
    // of argument evaluation open, so the component that gets a given number may vary; compare
    // poses with each other, not with literals.
    auto next = [&n]() { return n += 1.0f; };
    pose.m_RootX.t = float3(next(), next(), next());
    pose.m_LookAtPosition = float3(next(), next(), next());
    pose.m_LookAtWeight = float4(next(), next(), next(), next());
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_X.t = float3(next(), next(), next());
        goal.m_WeightT = next();
        goal.m_WeightR = next();
        goal.m_HintT = float3(next(), next(), next());
        goal.m_HintWeightT = next();
    }
    for (HandPose* hand : {&pose.m_LeftHandPose, &pose.m_RightHandPose})
    {
        hand->m_GrabX.t = float3(next(), next(), next());
        for (float& v : hand->m_DoFArray)
            v = next();
        hand->m_Override = next();
        hand->m_Grab = next();
    }
    for (float& v : pose.m_DoFArray)
        v = next();
    for (float3& v : pose.m_TDoFArray)
        v = float3(next(), next(), next());
    return pose;
}

HumanPoseMask WithBit(HumanPoseMask mask, int bit)
{
    mask.Set(bit);
    return mask;
}

struct MaskCase
{
    const char* name;
    HumanPoseMask mask;
    bool plainCopy;
};

TEST(HumanPoseMaskedCopy, OnlyTheExactFullMaskCopiesLookAtAndGoalWeights)
{
    // The used bits are 0 to 82, which is 32 + 32 + 19. Bits 83 and 95 select no part, yet setting
    // one makes the mask differ from the full one and so rules out the plain copy. 0x3FFFF has 18
    // bits set, so the last row stops at bit 81.
    const MaskCase cases[] = {
        {"full", HumanPoseMaskFull(), true},
        {"full plus bit 83", WithBit(HumanPoseMaskFull(), 83), false},
        {"full plus bit 95", WithBit(HumanPoseMaskFull(), 95), false},
        {"full less bit 82", HumanPoseMask{0xFFFFFFFFu, 0xFFFFFFFFu, 0x3FFFF}, false},
    };
    const HumanPose source = NumberedPose(0.0f);
    for (const MaskCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        HumanPose destination = NumberedPose(1000.0f);
        const HumanPose before = destination;
        HumanPoseCopyMasked(destination, source, c.mask);
        const HumanPose& lookAtFrom = c.plainCopy ? source : before;
        EXPECT_EQ(lookAtFrom.m_LookAtPosition.x, destination.m_LookAtPosition.x);
        EXPECT_EQ(lookAtFrom.m_LookAtWeight.w, destination.m_LookAtWeight.w);
        EXPECT_EQ(lookAtFrom.m_GoalArray[2].m_WeightT, destination.m_GoalArray[2].m_WeightT);
        EXPECT_EQ(lookAtFrom.m_GoalArray[3].m_HintT.y, destination.m_GoalArray[3].m_HintT.y);
        // What the used bits select is copied either way.
        EXPECT_EQ(source.m_GoalArray[1].m_X.t.z, destination.m_GoalArray[1].m_X.t.z);
        EXPECT_EQ(source.m_DoFArray[54], destination.m_DoFArray[54]);
        EXPECT_EQ(source.m_RightHandPose.m_DoFArray[19], destination.m_RightHandPose.m_DoFArray[19]);
        // Entry 19 is bit 62 + 19 = 81, the highest one still set in the last row, so it is copied
        // in all four cases.
        EXPECT_EQ(source.m_TDoFArray[19].x, destination.m_TDoFArray[19].x);
        // The hands' grab transforms and scalars are never part of a copy.
        EXPECT_EQ(before.m_LeftHandPose.m_GrabX.t.x, destination.m_LeftHandPose.m_GrabX.t.x);
        EXPECT_EQ(before.m_LeftHandPose.m_Override, destination.m_LeftHandPose.m_Override);
    }
    // Bit 82 is the last translation DoF: without it that entry is cleared.
    HumanPose destination = NumberedPose(1000.0f);
    HumanPoseCopyMasked(destination, source, cases[3].mask);
    EXPECT_EQ(0.0f, destination.m_TDoFArray[20].x);
    EXPECT_EQ(source.m_TDoFArray[19].y, destination.m_TDoFArray[19].y);
}

TEST(HumanPoseMaskedCopy, EachBitSelectsItsPartAndUnselectedPartsGetResetValues)
{
    HumanPoseMask mask{0, 0, 0};
    mask.Set(0);      // root
    mask.Set(1 + 7);  // muscle 7
    mask.Set(56 + 2); // goal 2
    mask.Set(61);     // right hand
    mask.Set(62 + 4); // translation DoF 4
    const HumanPose source = NumberedPose(0.0f);
    HumanPose destination = NumberedPose(1000.0f);
    const HumanPose before = destination;
    HumanPoseCopyMasked(destination, source, mask);

    EXPECT_EQ(source.m_RootX.t.y, destination.m_RootX.t.y);
    for (int i = 0; i < kHumanMuscleCount; ++i)
        EXPECT_EQ(i == 7 ? source.m_DoFArray[i] : 0.0f, destination.m_DoFArray[i]) << i;
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        EXPECT_EQ(g == 2 ? source.m_GoalArray[g].m_X.t.x : 0.0f, destination.m_GoalArray[g].m_X.t.x) << g;
        // NumberedPose leaves rotations at their reset value, so w is 1 whether the goal was
        // copied or reset.
        EXPECT_EQ(1.0f, destination.m_GoalArray[g].m_X.q.w) << g;
        // The mask is not the full one, so weights keep the destination's values even for goal 2,
        // whose transform was copied.
        EXPECT_EQ(before.m_GoalArray[g].m_WeightR, destination.m_GoalArray[g].m_WeightR) << g;
    }
    EXPECT_EQ(0.0f, destination.m_LeftHandPose.m_DoFArray[3]);
    EXPECT_EQ(source.m_RightHandPose.m_DoFArray[3], destination.m_RightHandPose.m_DoFArray[3]);
    for (int t = 0; t < kHumanTDoFCount; ++t)
        EXPECT_EQ(t == 4 ? source.m_TDoFArray[t].z : 0.0f, destination.m_TDoFArray[t].z) << t;
    EXPECT_EQ(before.m_LookAtWeight.x, destination.m_LookAtWeight.x);
}

TEST(HumanPoseCopy, SkippingRootAndGoalsStillCopiesValues)
{
    const HumanPose source = NumberedPose(0.0f);
    HumanPose destination = NumberedPose(1000.0f);
    const HumanPose before = destination;
    // With true, the root, the goals and also the look-at data stay as they were, while muscles,
    // fingers and translation DoFs are copied.
    HumanPoseCopy(destination, source, true);
    EXPECT_EQ(before.m_RootX.t.x, destination.m_RootX.t.x);
    EXPECT_EQ(before.m_GoalArray[0].m_WeightT, destination.m_GoalArray[0].m_WeightT);
    EXPECT_EQ(before.m_LookAtPosition.z, destination.m_LookAtPosition.z);
    EXPECT_EQ(source.m_DoFArray[0], destination.m_DoFArray[0]);
    EXPECT_EQ(source.m_LeftHandPose.m_DoFArray[0], destination.m_LeftHandPose.m_DoFArray[0]);
    EXPECT_EQ(before.m_LeftHandPose.m_GrabX.t.x, destination.m_LeftHandPose.m_GrabX.t.x);
    EXPECT_EQ(source.m_TDoFArray[20].z, destination.m_TDoFArray[20].z);
}

TEST(HumanPoseReset, ResetValuesKeepsGoalWeightsAndGrab)
{
    HumanPose pose = NumberedPose(0.0f);
    const HumanPose before = pose;
    // Zeroes the translations, look-at weights and DoFs checked below but lets goal weights, hints
    // and grab data survive, so a caller that reuses a pose still carries those over.
    HumanPoseResetValues(pose);
    EXPECT_EQ(0.0f, pose.m_RootX.t.x);
    EXPECT_EQ(0.0f, pose.m_LookAtWeight.y);
    EXPECT_EQ(0.0f, pose.m_GoalArray[3].m_X.t.x);
    EXPECT_EQ(before.m_GoalArray[3].m_WeightT, pose.m_GoalArray[3].m_WeightT);
    EXPECT_EQ(before.m_GoalArray[3].m_HintT.x, pose.m_GoalArray[3].m_HintT.x);
    EXPECT_EQ(before.m_RightHandPose.m_GrabX.t.x, pose.m_RightHandPose.m_GrabX.t.x);
    EXPECT_EQ(before.m_RightHandPose.m_Grab, pose.m_RightHandPose.m_Grab);
    EXPECT_EQ(0.0f, pose.m_RightHandPose.m_DoFArray[5]);
    EXPECT_EQ(0.0f, pose.m_TDoFArray[8].y);
}

class HumanPoseTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

TEST_F(HumanPoseTransferTest, StreamHoldsFullCapacitiesAndReadsBack)
{
    HumanPose pose = NumberedPose(0.0f);
    const std::vector<uint8_t> bytes = WriteStream(pose);
    // Every static vector at its capacity, float3 as 12 bytes, xform as 40.
    const size_t goal = 40 + 4 + 4 + 12 + 4;
    const size_t hand = 40 + 4 + 20 * 4 + 16;
    // Adds up to 1088 bytes: 68 for root and look-at, 260 for the goals, 280 for both hands, 224
    // for the muscles and 256 for the translations. The 4 that leads each array is its count.
    EXPECT_EQ(40 + 12 + 16 + (4 + 4 * goal) + 2 * hand + (4 + 55 * 4) + (4 + 21 * 12), bytes.size());
    HumanPose read;
    HumanPoseReset(read);
    ASSERT_TRUE(ReadStream(bytes, read));
    EXPECT_EQ(pose.m_TDoFArray[20].z, read.m_TDoFArray[20].z);
    EXPECT_EQ(pose.m_GoalArray[3].m_HintWeightT, read.m_GoalArray[3].m_HintWeightT);
    EXPECT_EQ(pose.m_RightHandPose.m_Grab, read.m_RightHandPose.m_Grab);

    TypeTree tree;
    GenerateTree(pose, tree);
    HumanPose converted;
    HumanPoseReset(converted);
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    EXPECT_EQ(pose.m_DoFArray[54], converted.m_DoFArray[54]);
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[19], converted.m_LeftHandPose.m_DoFArray[19]);
}

// A hand pose whose stored finger array is longer than 20: the extra values are moved past and the
// fields after the array still read from the right place; a shorter one leaves the rest alone.
TEST_F(HumanPoseTransferTest, StoredCountsAreClampedAndTheRestKept)
{
    struct Case
    {
        int32_t storedCount;
    };
    // 25 exceeds the capacity of 20 by five values, and 3 falls short of it by 17.
    for (const Case c : {Case{25}, Case{3}})
    {
        SCOPED_TRACE(c.storedCount);
        std::vector<uint8_t> bytes = StoredWords({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); // grab xform
        std::vector<uint8_t> tail = StoredWords({static_cast<uint32_t>(c.storedCount)});
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        for (int32_t i = 0; i < c.storedCount; ++i)
        {
            // Entry i holds i + 1, so a full array ends with 20 in slot 19. Were the extra values
            // 21 to 25 not stepped over, m_Override would read 21 instead of 7.
            const float v = static_cast<float>(i + 1);
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
            bytes.insert(bytes.end(), p, p + 4);
        }
        for (float v : {7.0f, 8.0f, 9.0f, 10.0f})
        {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
            bytes.insert(bytes.end(), p, p + 4);
        }
        HandPose hand;
        HandPoseReset(hand);
        // -1 occurs nowhere in the bytes, so a slot that still holds it was not written. With 3
        // stored values, slot 19 must be such a slot.
        for (float& v : hand.m_DoFArray)
            v = -1.0f;
        ASSERT_TRUE(ReadStream(bytes, hand));
        EXPECT_EQ(1.0f, hand.m_DoFArray[0]);
        EXPECT_EQ(c.storedCount >= 20 ? 20.0f : -1.0f, hand.m_DoFArray[19]);
        EXPECT_EQ(7.0f, hand.m_Override);
        EXPECT_EQ(10.0f, hand.m_Grab);

        // The converting read against the current tree does the same.
        TypeTree tree;
        GenerateTree(hand, tree);
        HandPose converted;
        HandPoseReset(converted);
        for (float& v : converted.m_DoFArray)
            v = -1.0f;
        ASSERT_TRUE(ReadConverting(tree, bytes, converted));
        EXPECT_EQ(1.0f, converted.m_DoFArray[0]);
        EXPECT_EQ(c.storedCount >= 20 ? 20.0f : -1.0f, converted.m_DoFArray[19]);
        EXPECT_EQ(7.0f, converted.m_Override);
        EXPECT_EQ(10.0f, converted.m_Grab);
    }
}

TEST_F(HumanPoseTransferTest, VersionOnePoseMovesTranslationValues)
{
    HumanPose pose;
    HumanPoseReset(pose);
    for (int i = 0; i < kHumanTDoFCount; ++i)
        pose.m_TDoFArray[i] = float3(static_cast<float>(i + 1), 0.0f, 0.0f);
    TypeTree tree;
    GenerateTree(pose, tree);
    std::vector<uint8_t> bytes = WriteStream(pose);
    // Stored as version 1 with 20 translation values: drop the last one from stream and count.
    tree.Nodes()[0].m_Version = 1;
    bytes.resize(bytes.size() - 12);
    const size_t countAt = bytes.size() - 20 * 12 - 4;
    // The translation array ends the stream: 1088 - 12 leaves 1076 bytes, and 20 entries plus the
    // count itself put the count at 832. Replacing its low byte turns 21 into 20, since the other
    // three bytes are zero.
    bytes[countAt] = 20;

    HumanPose read;
    HumanPoseReset(read);
    // Slot 20 is not in the stored data, so the 99s would survive unless the conversion clears it;
    // 0 is expected.
    read.m_TDoFArray[20] = float3(99.0f, 99.0f, 99.0f);
    ASSERT_TRUE(ReadConverting(tree, bytes, read));
    // Slots 5, 9, 13 and 17 take the values stored in 4, 5, 6 and 7. Slot 9 needs 6, the stored
    // value of slot 5, which is itself overwritten with 5, so slot 5 has to be read before it is
    // written. Slots 0 to 19 otherwise keep their own values.
    const float expected[21] = {1, 2, 3, 4, 5, 5, 7, 8, 9, 6, 11, 12, 13, 7, 15, 16, 17, 8, 19, 20, 0};
    for (int i = 0; i < kHumanTDoFCount; ++i)
        EXPECT_EQ(expected[i], read.m_TDoFArray[i].x) << i;
}
} // namespace
