#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Graphics/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Graphics/Mesh/PackedBitVector.h"
#include "Runtime/Math/Quaternion.h"

TEST(RotationPackingTest, TheLargestComponentIsDroppedWithItsSignAndRebuilt)
{
    const float s = std::sqrt(0.5f);
    struct Case
    {
        Quaternionf value;
        uint32_t field;
    };
    const Case cases[] = {
        {Quaternionf(0, 0, 0, 1), 3},
        {Quaternionf(0, 0, 0, -1), 7},
        {Quaternionf(s, 0, 0, s), 0}, // a tie keeps the earlier component
        {Quaternionf(-s, 0, 0, s), 4},
        {Quaternionf(0.1f, -0.9f, 0.3f, 0.2f), 5},
        {Quaternionf(0.1f, 0.2f, 0.95f, 0.1f), 2},
    };
    for (const Case& c : cases)
    {
        PackedBitVector packed(PackedBitVector::kQuaternionForm);
        packed.PackRotations(&c.value, 1);
        ASSERT_EQ(1u, packed.GetItemCount());
        ASSERT_EQ(4u, packed.GetData().size());
        EXPECT_EQ(c.field, packed.GetData()[0] & 7u) << c.value.x << " " << c.value.y;
        Quaternionf back;
        packed.UnpackRotations(&back);
        // 9 bits for the component after the dropped one, 10 for the others: about 1/255 per step.
        const float length =
            std::sqrt(c.value.x * c.value.x + c.value.y * c.value.y + c.value.z * c.value.z + c.value.w * c.value.w);
        EXPECT_NEAR(c.value.x / length, back.x, 0.01f);
        EXPECT_NEAR(c.value.y / length, back.y, 0.01f);
        EXPECT_NEAR(c.value.z / length, back.z, 0.01f);
        EXPECT_NEAR(c.value.w / length, back.w, 0.01f);
    }
}

TEST(RotationPackingTest, TheIdentityComesBackJustBelowZeroInItsSmallComponents)
{
    const Quaternionf identity(0, 0, 0, 1);
    PackedBitVector packed(PackedBitVector::kQuaternionForm);
    packed.PackRotations(&identity, 1);
    Quaternionf back;
    packed.UnpackRotations(&back);
    EXPECT_NEAR(255.0 / 255.5 - 1.0, back.x, 1e-6); // 9 bits
    EXPECT_NEAR(511.0 / 511.5 - 1.0, back.y, 1e-6); // 10 bits
    EXPECT_NEAR(511.0 / 511.5 - 1.0, back.z, 1e-6);
    EXPECT_GT(back.w, 0.99999f);
}

TEST(FloatQuantizationTest, ValuesComeBackWithinHalfAStepOfTheirRange)
{
    struct Case
    {
        int bits;
        int storedBits;
    };
    const Case cases[] = {{6, 6}, {10, 10}, {16, 16}, {24, 24}, {30, 24}};
    std::vector<float> values;
    for (int i = 0; i < 37; ++i)
        values.push_back(-3.0f + 0.173f * float(i));
    const float range = values.back() - values.front();
    for (const Case& c : cases)
    {
        PackedBitVector packed(PackedBitVector::kFloatForm);
        packed.QuantizeFloats(values.data(), 1, 4, int(values.size()), c.bits, false);
        EXPECT_EQ(c.storedBits, packed.GetBitSize());
        EXPECT_EQ(values.front(), packed.GetStart());
        EXPECT_FLOAT_EQ(range, packed.GetRange());
        EXPECT_EQ((values.size() * c.storedBits + 7) / 8, packed.GetData().size());
        std::vector<float> back(values.size());
        packed.DequantizeFloats(back.data(), 1, 4);
        const double step = double(range) / double((1u << c.storedBits) - 1);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], back[i], step / 2 + 1e-6) << c.bits << " bits, item " << i;
    }
}

TEST(IntegerPackingTest, TheBitSizeIsThatOfTheLargestValue)
{
    struct Case
    {
        std::vector<uint32_t> values;
        int bits;
    };
    const Case cases[] = {
        {{}, 0}, {{0, 0, 0}, 0}, {{1, 0}, 1}, {{3, 7, 2}, 3}, {{8}, 4}, {{0x80000000u, 1}, 32},
    };
    for (const Case& c : cases)
    {
        PackedBitVector packed;
        packed.PackIntegers(c.values.data(), uint32_t(c.values.size()));
        EXPECT_EQ(c.bits, packed.GetBitSize());
        EXPECT_EQ((c.values.size() * c.bits + 7) / 8, packed.GetData().size());
        std::vector<uint32_t> back(c.values.size(), 99);
        packed.UnpackInts(back.data());
        EXPECT_EQ(c.values, back);
    }
}

TEST(KeyTimePackingTest, TimesBecomeCentisecondStepsAndComeBackTruncated)
{
    struct Case
    {
        std::vector<float> times;
        std::vector<uint32_t> steps;
        std::vector<float> back;
    };
    const Case cases[] = {
        {{0.0333f}, {3}, {0.03f}},
        {{0.0f, 0.0333f, 1.0f}, {0, 3, 97}, {0.0f, 0.03f, 1.0f}},
        {{0.25f, 0.5f}, {25, 25}, {0.25f, 0.5f}},
        {{-0.5f, 0.0f, 0.5f}, {0, 50, 50}, {0.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        AnimationCurveQuat curve;
        for (float t : c.times)
            curve.AddKey(AnimationCurveQuat::KeyframeType(t, Quaternionf(0, 0, 0, 1)));
        PackedBitVector times;
        CompressedAnimationCurve::PackKeyTimes(times, curve);
        std::vector<uint32_t> steps(c.steps.size());
        ASSERT_EQ(c.steps.size(), times.GetItemCount());
        times.UnpackInts(steps.data());
        EXPECT_EQ(c.steps, steps);
        dynamic_array<AnimationCurveQuat::KeyframeType> keys(kMemTempAlloc);
        CompressedAnimationCurve::UnpackKeyTimes(times, keys);
        ASSERT_EQ(c.back.size(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_FLOAT_EQ(c.back[i], keys[i].time);
    }
}

TEST(QuaternionCurvePackingTest, AnEmptyCurvePacksToNothingAndComesBackEmpty)
{
    QuaternionCurve empty;
    empty.path = "Hips";
    CompressedAnimationCurve packed;
    packed.FromQuaternionCurve(empty);
    EXPECT_EQ(0u, packed.m_Times.GetItemCount());
    EXPECT_EQ(0u, packed.m_Values.GetItemCount());
    EXPECT_EQ(0u, packed.m_Slopes.GetItemCount());
    QuaternionCurve back;
    back.curve.AddKey(AnimationCurveQuat::KeyframeType(1.0f, Quaternionf(0, 0, 0, 1)));
    ASSERT_TRUE(packed.ToQuaternionCurve(back));
    EXPECT_EQ(0, back.curve.GetKeyCount());
    EXPECT_EQ("Hips", std::string(back.path.c_str()));
}

TEST(QuaternionCurvePackingTest, ValuesWrapModesAndRotationOrderSurviveTheRoundTrip)
{
    QuaternionCurve source;
    source.path = "Hips/Spine";
    const float s = std::sqrt(0.5f);
    source.curve.AddKey(AnimationCurveQuat::KeyframeType(0.0f, Quaternionf(0, 0, 0, 1)));
    source.curve.AddKey(AnimationCurveQuat::KeyframeType(0.5f, Quaternionf(0, s, 0, s)));
    source.curve.AddKey(AnimationCurveQuat::KeyframeType(1.0f, Quaternionf(0, 1, 0, 0)));
    source.curve.SetPreInfinityInternal(1);
    source.curve.SetPostInfinityInternal(8);
    CompressedAnimationCurve packed;
    packed.FromQuaternionCurve(source);
    EXPECT_EQ(1, packed.m_PreInfinity);
    EXPECT_EQ(8, packed.m_PostInfinity);
    EXPECT_EQ(12u, packed.m_Values.GetData().size());

    // The packed form has no rotation order: the record keeps its own.
    QuaternionCurve back;
    back.curve.SetRotationOrder(2);
    ASSERT_TRUE(packed.ToQuaternionCurve(back));
    EXPECT_EQ(2, back.curve.GetRotationOrder());
    EXPECT_EQ(1, back.curve.GetPreInfinityInternal());
    EXPECT_EQ(8, back.curve.GetPostInfinityInternal());
    EXPECT_EQ("Hips/Spine", std::string(back.path.c_str()));
    ASSERT_EQ(3, back.curve.GetKeyCount());
    for (int i = 0; i < 3; ++i)
    {
        const Quaternionf& in = source.curve.GetKeys()[i].value;
        const Quaternionf& out = back.curve.GetKeys()[i].value;
        EXPECT_FLOAT_EQ(source.curve.GetKeys()[i].time, back.curve.GetKeys()[i].time);
        EXPECT_NEAR(in.x, out.x, 0.01f);
        EXPECT_NEAR(in.y, out.y, 0.01f);
        EXPECT_NEAR(in.z, out.z, 0.01f);
        EXPECT_NEAR(in.w, out.w, 0.01f);
    }
}
