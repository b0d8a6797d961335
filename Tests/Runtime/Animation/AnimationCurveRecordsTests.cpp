/*
 * Checks how unpacking a rotation curve copes with streams that do not fit together or that decode
 * to an impossible rotation. Each test packs a good two-key curve, replaces one stream through
 * SetRaw and unpacks the result. Streams that contradict each other must be refused with one log
 * entry, while an overfull rotation must still unpack.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Animation/AnimationCurveRecords.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
QuaternionCurve TwoKeyCurve()
{
    QuaternionCurve curve;
    curve.path = "Hips";
    AnimationCurveQuat::KeyframeType keys[2] = {{0.0f, Quaternionf(0, 0, 0, 1)}, {1.0f, Quaternionf(0, 1, 0, 0)}};
    curve.curve.AssignKeys(keys, keys + 2);
    return curve;
}
} // namespace

// Packed data that would make the unpacking read past its bytes or its keys is refused whole.
TEST(AnimationCurveRecords, MalformedPackedRotationsGiveAnEmptyCurveAndAnError)
{
    struct Case
    {
        const char* what;
        void (*spoil)(CompressedAnimationCurve&);
    };
    // Each entry spoils one thing for the two keys. Two packed rotations take 8 bytes, so 7 is one
    // short; two 8-bit times need 2 bytes and get 1. The 33-bit case supplies 16 bytes where 9
    // would do, so the bit size alone is at fault.
    const Case cases[] = {
        {"value bytes short of the item count",
         [](CompressedAnimationCurve& c) { c.m_Values.SetRaw(2, 0, c.m_Values.GetData().data(), 7); }},
        {"time bytes short of items x bits / 8",
         [](CompressedAnimationCurve& c) {
             const uint8_t bytes[1] = {0xFF};
             c.m_Times.SetRaw(2, 8, bytes, 1);
         }},
        {"a bit size above 32",
         [](CompressedAnimationCurve& c) {
             const std::vector<uint8_t> bytes(16, 0);
             c.m_Times.SetRaw(2, 33, bytes.data(), bytes.size());
         }},
        {"three slopes per key",
         [](CompressedAnimationCurve& c) {
             const std::vector<uint8_t> bytes(8, 0);
             c.m_Slopes.SetRaw(6, 6, bytes.data(), bytes.size(), 1.0f, 0.0f);
         }},
        {"times and values disagree on the key count",
         [](CompressedAnimationCurve& c) {
             const uint8_t bytes[1] = {0x21};
             c.m_Times.SetRaw(1, 6, bytes, 1);
         }},
    };
    for (const Case& c : cases)
    {
        CompressedAnimationCurve packed;
        CompressRotationCurve(TwoKeyCurve(), packed);
        c.spoil(packed);
        // Starts with keys in place, so a count of zero proves they were cleared.
        QuaternionCurve out = TwoKeyCurve();
        out.curve.SetRotationOrder(2);
        // Created after the packing and anew for each case, so it counts what the unpacking logs.
        TestLogRecorder log;
        EXPECT_FALSE(DecompressRotationCurve(packed, out)) << c.what;
        EXPECT_EQ(0, out.curve.GetKeyCount()) << c.what;
        EXPECT_EQ(2, out.curve.GetRotationOrder()) << c.what << ": the record keeps its rotation order";
        EXPECT_EQ(1u, log.Entries().size()) << c.what;
    }
}

// Rounding can leave the three stored components with squares summing above 1.
TEST(AnimationCurveRecords, TheDroppedComponentOfAnOverfullRotationIsZeroNotNaN)
{
    CompressedAnimationCurve packed;
    CompressRotationCurve(TwoKeyCurve(), packed);
    // Dropped index 3 (w), every stored bit set: x, y and z all decode to 1.
    const uint8_t overfull[8] = {0xFB, 0xFF, 0xFF, 0xFF, 0xFB, 0xFF, 0xFF, 0xFF};
    packed.m_Values.SetRaw(2, 0, overfull, sizeof(overfull));
    QuaternionCurve out;
    ASSERT_TRUE(DecompressRotationCurve(packed, out));
    for (const AnimationCurveQuat::KeyframeType& key : out.curve.GetKeys())
    {
        // The dropped component is the root of 1 minus the other squares, here 1 - 3 = -2. Without
        // a clamp at zero that root is NaN, which would fail this comparison.
        EXPECT_EQ(0.0f, key.value.w);
        EXPECT_NEAR(1.0f, key.value.x, 1e-6f);
    }
}
