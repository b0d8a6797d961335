/*
 * Checks the packed forms that meshes and rotation curves are stored in, mostly by packing known
 * values and unpacking them again. Integers go in as plain bits, floats as steps over a start and
 * a range, and quaternions in four bytes each. Rotation curves are built on such vectors for
 * times, values and slopes, so a curve loses precision, and sometimes whole fields, on the way
 * through. Strip conversion is tested apart from the rest.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Graphics/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Graphics/Mesh/PackedBitVector.h"
#include "Runtime/Graphics/Mesh/TriangleStripConversion.h"
#include "Runtime/Math/Quaternion.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

TEST(PackedBitVectorTest, EqualFloatsPackWithNoBitsAndDecodeToTheStart)
{
    const float values[4] = {2.5f, 2.5f, 2.5f, 2.5f};
    PackedBitVector packed(PackedBitVector::kFloatForm);
    // Sixteen bits are asked for, but a range of zero leaves nothing to tell apart, so no bits are
    // stored and the start value alone rebuilds all four.
    packed.PackFloats(values, 1, 4, 4, 16, false);
    EXPECT_EQ(0, packed.GetBitSize());
    EXPECT_TRUE(packed.GetData().empty());
    float out[4] = {};
    packed.UnpackFloats(out, 1, 4);
    for (float v : out)
        EXPECT_EQ(2.5f, v);
}

TEST(PackedBitVectorTest, BitsAreLeastSignificantFirstAndThirtyTwoBitsUnpack)
{
    const uint32_t values[3] = {5, 0, 3};
    PackedBitVector packed;
    packed.PackInts(values, 3);
    // The largest value, 5, needs three bits, and that width is used for all the values.
    EXPECT_EQ(3, packed.GetBitSize());
    ASSERT_EQ(2u, packed.GetData().size());
    // Three values of three bits take 9 bits, hence two bytes. The 3 starts at bit 6: its two set
    // bits fill the top of the first byte (0xC5 in all) and its third bit, a 0, falls into the
    // second.
    EXPECT_EQ(0x05 | (0 << 3) | (3 << 6), packed.GetData()[0]);
    EXPECT_EQ(0, packed.GetData()[1]);
    // A width of 32 is the edge case for shifts and masks on 32-bit words. Packing again also
    // replaces the earlier contents.
    const uint32_t big[2] = {0xFFFFFFFFu, 0x80000001u};
    packed.PackInts(big, 2);
    EXPECT_EQ(32, packed.GetBitSize());
    uint32_t out[2] = {};
    packed.UnpackInts(out);
    EXPECT_EQ(big[0], out[0]);
    EXPECT_EQ(big[1], out[1]);
}

TEST(PackedBitVectorTest, FloatsQuantiseOverTheirRange)
{
    const float values[3] = {-1.0f, 0.0f, 1.0f};
    PackedBitVector packed(PackedBitVector::kFloatForm);
    packed.PackFloats(values, 3, 12, 1, 8, false);
    EXPECT_EQ(-1.0f, packed.GetStart());
    EXPECT_EQ(2.0f, packed.GetRange());
    float out[3];
    packed.UnpackFloats(out, 3, 12);
    EXPECT_EQ(-1.0f, out[0]);
    // Eight bits give 255 steps over the range of 2. Zero falls halfway between two steps, at
    // 127.5, so it cannot come back exactly, while both ends of the range do.
    EXPECT_NEAR(0.0f, out[1], 2.0f / 255);
    EXPECT_EQ(1.0f, out[2]);
}

TEST(PackedBitVectorTest, QuaternionsKeepTheirLargestComponentAndSign)
{
    const float s = std::sqrt(0.5f);
    // A plain identity, a tie between a negative y and a positive w, and a four-way tie of mixed
    // signs. A quaternion and its negative are the same rotation, yet the checks go by component,
    // so a flipped sign fails.
    const Quaternionf values[3] = {Quaternionf(0, 0, 0, 1), Quaternionf(0, -s, 0, s), Quaternionf(0.5f, -0.5f, 0.5f, -0.5f)};
    PackedBitVector packed(PackedBitVector::kQuaternionForm);
    packed.PackQuaternions(values, 3);
    ASSERT_EQ(12u, packed.GetData().size());
    Quaternionf out[3];
    packed.UnpackQuaternions(out);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(values[i].x, out[i].x, 0.01f);
        EXPECT_NEAR(values[i].y, out[i].y, 0.01f);
        EXPECT_NEAR(values[i].z, out[i].z, 0.01f);
        EXPECT_NEAR(values[i].w, out[i].w, 0.01f);
    }
}

TEST(TriangleStripTest, StripsBecomeListsWithOneWinding)
{
    struct Case
    {
        std::vector<uint32_t> strip;
        std::vector<uint32_t> list;
    };
    // Every second triangle has its first two indices swapped to keep the winding: 1, 2, 3 comes
    // out as 2, 1, 3. Triangles that repeat an index are dropped but still count for the
    // alternation, so in the second strip 2, 3, 4 is the fourth triangle and becomes 3, 2, 4. Two
    // indices make no triangle.
    const Case cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
        {{0, 1}, {}},
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint32_t> out(kMemTempAlloc);
        // A value already in the output shows that the triangles are appended and do not overwrite
        // it.
        out.push_back(99);
        AppendStripAsTriangles32(c.strip.data(), uint32_t(c.strip.size()), out);
        std::vector<uint32_t> expected{99};
        expected.insert(expected.end(), c.list.begin(), c.list.end());
        EXPECT_EQ(expected, std::vector<uint32_t>(out.begin(), out.end()));
        std::vector<uint16_t> strip16(c.strip.begin(), c.strip.end());
        EXPECT_EQ(c.list.size() / 3, CountTrianglesInStrip16(strip16.data(), uint32_t(strip16.size())));
    }
}

namespace
{
// Builds a curve of identity rotations whose slopes differ from key to key in x alone. The weights
// of 0.9 are there to show that compression does not keep them.
QuaternionCurve MakeCurve(const std::vector<float>& times, bool differingSlope)
{
    QuaternionCurve curve;
    curve.path = "Root/Arm";
    std::vector<AnimationCurveQuat::KeyframeType> keys(times.size());
    for (size_t i = 0; i < times.size(); ++i)
    {
        keys[i].time = times[i];
        keys[i].value = Quaternionf(0, 0, 0, 1);
        keys[i].inSlope = Quaternionf(float(i), 0, -1, 0.5f);
        keys[i].outSlope = keys[i].inSlope;
        keys[i].weightedMode = kKeyframeWeightedBoth;
        keys[i].inWeight = CurveValueFill<Quaternionf>(0.9f);
    }
    // One differing component in one key is enough to make the in and out slopes disagree; an
    // empty curve has no key to change.
    if (differingSlope && !keys.empty())
        keys[0].outSlope.z = 1;
    curve.curve.AssignKeys(keys.data(), keys.data() + keys.size());
    return curve;
}
} // namespace

TEST(CompressedRotationCurveTest, TimesAreHundredthsFromTheEarliestKey)
{
    struct Case
    {
        std::vector<float> in, out;
    };
    // Times are cut, not rounded, to hundredths: 0.019 becomes 1 and 0.999 becomes 99. A curve
    // that starts below zero is moved to begin at 0, so -0.5 to 0.5 returns as 0 to 1, while a
    // later start such as 0.01 is kept.
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 1.0f}},
        {{0.019f, 0.999f}, {0.01f, 0.99f}},
        {{-0.5f, 0.0f, 0.5f}, {0.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        CompressedAnimationCurve packed;
        packed.CompressQuatCurve(MakeCurve(c.in, false));
        QuaternionCurve back;
        ASSERT_TRUE(packed.DecompressQuatCurve(back));
        ASSERT_EQ(int(c.out.size()), back.curve.GetKeyCount());
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_FLOAT_EQ(c.out[i], back.curve.GetKeys()[i].time);
        EXPECT_EQ("Root/Arm", std::string(back.path.c_str()));
    }
}

TEST(CompressedRotationCurveTest, SlopesStoreOnceWhenInAndOutAgree)
{
    CompressedAnimationCurve same;
    same.CompressQuatCurve(MakeCurve({0, 1, 2}, false));
    // Three keys of four components make 12 values when one set serves for both slopes; the
    // differing curve below stores both sets, 24.
    EXPECT_EQ(12u, same.m_Slopes.GetItemCount());
    QuaternionCurve back;
    ASSERT_TRUE(same.DecompressQuatCurve(back));
    for (const auto& key : back.curve.GetKeys())
    {
        EXPECT_EQ(key.inSlope.x, key.outSlope.x);
        EXPECT_EQ(key.inSlope.z, key.outSlope.z);
        // Weights are not stored: the keys come back unweighted with one third, not the 0.9 they
        // were given.
        EXPECT_EQ(kKeyframeWeightedNone, key.weightedMode);
        EXPECT_FLOAT_EQ(1.0f / 3.0f, key.inWeight.x);
    }
    CompressedAnimationCurve differing;
    differing.CompressQuatCurve(MakeCurve({0, 1, 2}, true));
    EXPECT_EQ(24u, differing.m_Slopes.GetItemCount());
    ASSERT_TRUE(differing.DecompressQuatCurve(back));
    // Slopes share one range, from -1 to 2. The 1 lies inside it and returns approximately, but -1
    // is the start of the range and returns exactly.
    EXPECT_NEAR(1.0f, back.curve.GetKeys()[0].outSlope.z, 0.05f);
    EXPECT_EQ(-1.0f, back.curve.GetKeys()[0].inSlope.z);
}

TEST(CompressedRotationCurveTest, TimesAndValuesOfDifferentCountsAreRejected)
{
    TestLogRecorder log;
    CompressedAnimationCurve packed;
    packed.CompressQuatCurve(MakeCurve({0, 1, 2}, false));
    const uint32_t fewer[2] = {0, 100};
    // Two times now face three values. The mismatch must be found before the output is written, so
    // the curve keeps its single key at 5.
    packed.m_Times.PackInts(fewer, 2);
    QuaternionCurve back = MakeCurve({5}, false);
    EXPECT_FALSE(packed.DecompressQuatCurve(back));
    EXPECT_EQ(1, back.curve.GetKeyCount());
    EXPECT_EQ(5.0f, back.curve.GetKeys()[0].time);
    ASSERT_EQ(1u, log.Entries().size());
}
