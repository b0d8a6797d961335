/*
 * Pins the stored form of AnimationCurve and of Vector3f arrays: the nodes of the type tree, the
 * bytes of the stream and the object a read gives back. Values go out through WriteStream and come
 * back on two paths: ReadStream works from the bytes alone, while ReadConverting also takes a type
 * tree that describes them. Several reads target a curve that already holds keys and has been
 * evaluated, so leftovers of the earlier state would show. Older data is imitated with a
 * hand-built tree, damaged data by overwriting the key count.
 */
#include "Runtime/Math/AnimationCurveTransfer.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Math/Vector3Transfer.h"
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
// SetUp runs before each test body, so no test depends on another one having filled the string
// table first.
class AnimationCurveTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

// The two slopes of the middle key, its two weights and the two infinity modes all differ from
// each other, so a read that swaps neighbouring fields cannot compare equal.
AnimationCurve SampleCurve()
{
    AnimationCurve curve;
    Keyframe first(0.0f, 1.0f);
    // Infinity has to come through storage unchanged. The round trip samples t = 0.25, which lies
    // in the segment from 0 to 0.5 that this slope starts.
    first.outSlope = std::numeric_limits<float>::infinity();
    Keyframe second(0.5f, -2.0f);
    second.inSlope = 3.0f;
    second.outSlope = -0.25f;
    second.weightedMode = kKeyframeWeightedBoth;
    second.inWeight = 0.1f;
    second.outWeight = 0.7f;
    Keyframe third(2.0f, 4.0f);
    curve.AddKey(first);
    curve.AddKey(second);
    curve.AddKey(third);
    curve.SetPreInfinityInternal(kInternalWrapModePingPong);
    curve.SetPostInfinityInternal(kInternalWrapModeRepeat);
    curve.SetRotationOrder(1);
    return curve;
}

// A curve that was evaluated before: a read must leave no cached segment behind.
AnimationCurve EvaluatedCurve()
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 10.0f));
    curve.AddKey(Keyframe(4.0f, 10.0f));
    // Evaluate and EvaluateClamp are both called so that whatever either one caches is filled. t =
    // 1 lies between the keys here and also between the sample's keys at 0.5 and 2, so a stale
    // segment would answer with values near 10.
    curve.Evaluate(1.0f);
    curve.EvaluateClamp(1.0f);
    return curve;
}

TEST_F(AnimationCurveTransferTest, TreeLayout)
{
    AnimationCurve curve;
    TypeTree tree;
    GenerateTree(curve, tree);
    // The generator hands a field's meta flags to everything inside it, so the keys' fields carry
    // m_Curve's 1 as well.
    const std::vector<NodeView> expected = {
        {0, "AnimationCurve", "Base", -1, 0, 0x8000, 0, 2},
        {1, "vector", "m_Curve", -1, 1, 0x4001, 0, 1},
        {2, "Array", "Array", -1, 2, 0x1, 1, 1},
        {3, "int", "size", 4, 3, 0x1, 0, 1},
        {3, "Keyframe", "data", 28, 4, 0x1, 0, 3},
        {4, "float", "time", 4, 5, 0x1, 0, 1},
        {4, "float", "value", 4, 6, 0x1, 0, 1},
        {4, "float", "inSlope", 4, 7, 0x1, 0, 1},
        {4, "float", "outSlope", 4, 8, 0x1, 0, 1},
        {4, "int", "weightedMode", 4, 9, 0x1, 0, 1},
        {4, "float", "inWeight", 4, 10, 0x1, 0, 1},
        {4, "float", "outWeight", 4, 11, 0x1, 0, 1},
        {1, "int", "m_PreInfinity", 4, 12, 0x1, 0, 1},
        {1, "int", "m_PostInfinity", 4, 13, 0x1, 0, 1},
        {1, "int", "m_RotationOrder", 4, 14, 0x1, 0, 1},
    };
    // Comparing whole vectors also fixes the number and order of the nodes. Byte size is -1 for
    // the nodes that contain the variable-length array, while a key has a fixed 28, seven fields
    // of 4 bytes.
    EXPECT_EQ(expected, ViewNodes(tree));
}

TEST_F(AnimationCurveTransferTest, StreamLayoutIsCountKeysAndModes)
{
    AnimationCurve curve = SampleCurve();
    const std::vector<uint8_t> bytes = WriteStream(curve);
    // 4 bytes of count, 84 of keys and 12 of modes make 100. This is an ASSERT because the copies
    // below read up to the last of these bytes.
    ASSERT_EQ(4u + 3u * 28u + 12u, bytes.size());
    int32_t count = 0;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(3, count);
    Keyframe second;
    // The second key starts at byte 32. The raw copy works only while Keyframe in memory has the
    // field order of the stream and no padding, so moving a member breaks this check.
    std::memcpy(&second, bytes.data() + 4 + 28, 28);
    EXPECT_EQ(curve.GetKey(1), second);
    int32_t modes[3];
    // The three ints start at byte 88, directly behind the last key, in the order pre-infinity,
    // post-infinity, rotation order.
    std::memcpy(modes, bytes.data() + 4 + 3 * 28, sizeof(modes));
    EXPECT_EQ(kInternalWrapModePingPong, modes[0]);
    EXPECT_EQ(kInternalWrapModeRepeat, modes[1]);
    EXPECT_EQ(1, modes[2]);
}

TEST_F(AnimationCurveTransferTest, RoundTripsThroughBothReadKinds)
{
    AnimationCurve written = SampleCurve();
    const std::vector<uint8_t> bytes = WriteStream(written);
    TypeTree tree;
    GenerateTree(written, tree);

    // Both targets start with two keys and used caches, so the read has to replace contents and
    // not merely fill an empty curve.
    AnimationCurve streamed = EvaluatedCurve();
    EXPECT_TRUE(ReadStream(bytes, streamed));
    AnimationCurve converted = EvaluatedCurve();
    EXPECT_TRUE(ReadConverting(tree, bytes, converted));

    for (AnimationCurve* read : {&streamed, &converted})
    {
        EXPECT_TRUE(written.Equals(read));
        // 1.0 comes first because it is the time EvaluatedCurve used last, where a leftover
        // segment would be hit. 0.25 and 1.5 cover both segments, and 3.0 lies behind the last key
        // at 2 and so depends on the post-infinity mode. Exact equality is fair, since equal keys
        // go through the same arithmetic.
        for (float t : {1.0f, 0.25f, 1.5f, 3.0f})
            EXPECT_EQ(written.Evaluate(t), read->Evaluate(t)) << t;
        EXPECT_EQ(written.EvaluateClamp(1.0f), read->EvaluateClamp(1.0f));
    }
}

TEST_F(AnimationCurveTransferTest, KeysOfOlderDataGetTheDefaultWeights)
{
    // Keys stored without weightedMode and the weights, and no m_RotationOrder, in both byte orders.
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        StoredObject stored("AnimationCurve");
        const TypeTreeIterator array = stored.AddArray(stored.Root(), "vector", "m_Curve");
        // Only time, value and the two slopes are stored, hence 16 bytes per key instead of 28.
        const TypeTreeIterator key = stored.Add(array, "Keyframe", "data", 16, 0, false, 2);
        for (const char* name : {"time", "value", "inSlope", "outSlope"})
            stored.Add(key, "float", name, 4);
        stored.Add(stored.Root(), "int", "m_PreInfinity", 4);
        stored.Add(stored.Root(), "int", "m_PostInfinity", 4);
        // Values have to be appended in the order of the tree: the count, four floats per key,
        // then the two modes.
        stored.Value<int32_t>(2, bigEndian);
        for (float v : {0.0f, 1.0f, 0.5f, 0.5f, 1.0f, 3.0f, -1.0f, -1.0f})
            stored.Value(v, bigEndian);
        stored.Value<int32_t>(kInternalWrapModeRepeat, bigEndian).Value<int32_t>(kInternalWrapModePingPong, bigEndian);

        AnimationCurve curve = EvaluatedCurve();
        // A field absent from the stored tree must leave the target's value alone, so 5 is still
        // expected after the read.
        curve.SetRotationOrder(5);
        // The flag has to match the byte order used for the values. Without it a little-endian
        // machine would read the big-endian count 2 as 33554432.
        stored.ReadWith([&](ConvertingReadTransfer& transfer) { transfer.Transfer(curve, "Base"); },
                        bigEndian ? kSwapEndianess : kNoTransferInstructionFlags);
        EXPECT_FALSE(stored.WasOutOfBounds());

        ASSERT_EQ(2, curve.GetKeyCount());
        // The constructor sets only time and value, so comparing whole keys also checks that the
        // mode and weights missing from the data have their defaults.
        Keyframe first(0.0f, 1.0f);
        first.inSlope = first.outSlope = 0.5f;
        Keyframe second(1.0f, 3.0f);
        second.inSlope = second.outSlope = -1.0f;
        EXPECT_EQ(first, curve.GetKey(0));
        EXPECT_EQ(second, curve.GetKey(1));
        EXPECT_EQ(kInternalWrapModeRepeat, curve.GetPreInfinityInternal());
        EXPECT_EQ(kInternalWrapModePingPong, curve.GetPostInfinityInternal());
        EXPECT_EQ(5, curve.GetRotationOrder());
        // The target was evaluated over 0 to 4 before the read, so a cached segment that survived
        // would cover 0.5 and differ from the uncached result.
        EXPECT_EQ(curve.EvaluateWithoutCache(0.5f), curve.Evaluate(0.5f));
    }
}

TEST_F(AnimationCurveTransferTest, KeyCountBeyondTheDataIsRefused)
{
    AnimationCurve written = SampleCurve();
    TypeTree tree;
    GenerateTree(written, tree);
    // One key more than stored already needs more bytes than are left (28 per key).
    for (uint32_t stored : {4u, 0x7FFFFFFFu})
    {
        SCOPED_TRACE(stored);
        std::vector<uint8_t> bytes = WriteStream(written);
        std::memcpy(bytes.data(), &stored, 4);
        AnimationCurve streamed;
        EXPECT_FALSE(ReadStream(bytes, streamed));
        AnimationCurve converted;
        EXPECT_FALSE(ReadConverting(tree, bytes, converted));
        for (AnimationCurve* read : {&streamed, &converted})
        {
            EXPECT_EQ(0, read->GetKeyCount());
            // The count has to be checked before memory is reserved for it: with a stream of 100
            // bytes, room for at most three keys is accepted.
            EXPECT_LE(read->GetKeys().capacity() * sizeof(Keyframe), bytes.size());
        }
    }
}

// Gives the bare array a named root, as the transfer functions work on an object with a type
// string and a Transfer method. The one template serves writing, tree generation and both reads.
struct Points
{
    dynamic_array<Vector3f> m_Points{kMemTempAlloc};

    static const char* GetTypeString() { return "Points"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Points, "m_Points");
    }
};

TEST_F(AnimationCurveTransferTest, VectorArraysRoundTripAndLayOutAsThreeFloats)
{
    Points written;
    written.m_Points.push_back(Vector3f(1.0f, -2.0f, 3.5f));
    written.m_Points.push_back(Vector3f(0.0f, 1e-30f, -0.0f));
    const std::vector<uint8_t> bytes = WriteStream(written);
    TypeTree tree;
    GenerateTree(written, tree);
    const std::vector<NodeView> view = ViewNodes(tree);
    // Nodes 0 to 3 are the root, the vector, its Array and the size; the element and its three
    // floats follow from index 4.
    ASSERT_EQ(8u, view.size());
    const char* const expected[][3] = {{"Vector3f", "data", "12"}, {"float", "x", "4"}, {"float", "y", "4"},
                                       {"float", "z", "4"}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i][0], view[4 + i].type);
        EXPECT_EQ(expected[i][1], view[4 + i].name);
        EXPECT_EQ(std::atoi(expected[i][2]), view[4 + i].byteSize);
    }

    Points streamed;
    EXPECT_TRUE(ReadStream(bytes, streamed));
    Points converted;
    EXPECT_TRUE(ReadConverting(tree, bytes, converted));
    for (const Points* read : {&streamed, &converted})
    {
        ASSERT_EQ(2u, read->m_Points.size());
        // Bytes are compared because == takes -0.0 and 0.0 as equal, and the sign of the second
        // vector's z has to survive.
        EXPECT_EQ(0, std::memcmp(written.m_Points.data(), read->m_Points.data(), 2 * sizeof(Vector3f)));
    }
}
} // namespace
