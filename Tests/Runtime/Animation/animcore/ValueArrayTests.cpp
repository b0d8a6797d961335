/*
 * Checks the typed value arrays that hold animated values, and their blending, copying, mapping
 * and allocation. A constant lists the entries; arrays, masks and weights are created from it,
 * with one separate array per storage kind. Blending either accumulates weighted inputs and then
 * completes the missing weight, or lays one layer over another, and in both the written mask tells
 * whether a value already holds a result. The blend tests share a fixture with one value of each
 * kind, while the others build their own constants.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <vector>
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

using namespace animcore;
using animcore::memory::ChainedAllocator;

namespace
{
// A constant of one entry per listed type, ids 100, 101, ..., indices counted per storage kind.
ValueArrayConstant* MakeConstant(std::initializer_list<uint32_t> types, ChainedAllocator& allocator)
{
    // The type passed here is only a filler: the loop overwrites each entry.
    ValueArrayConstant* constant = CreateValueArrayConstantOfType(kLastType, static_cast<uint32_t>(types.size()), allocator);
    // One counter per type number, so the types listed must be below 11.
    uint32_t next[11] = {};
    uint32_t i = 0;
    for (uint32_t type : types)
    {
        // Triggers and bools share storage and must share a counter: a trigger followed by a bool
        // gets indices 0 and 1, not 0 twice.
        const uint32_t kind = type == kTriggerType ? kBoolType : type;
        // The index counts within the kind, not in the list: float, int, float gives 0, 0, 1.
        constant->m_ValueArray[i] = ValueConstant{100 + i, type, next[kind]++};
        ++i;
    }
    return constant;
}

// One of each blended kind: position, rotation, scale, float, integer, bool.
class ValueArrayBlendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each kind occurs once, so its only value is always at index 0.
        constant = MakeConstant({kPositionType, kQuaternionType, kScaleType, kFloatType, kIntType, kBoolType}, allocator);
        src = CreateValueArray(constant, allocator);
        src2 = CreateValueArray(constant, allocator);
        defaults = CreateValueArray(constant, allocator);
        dst = CreateValueArray(constant, allocator);
        all = CreateValueArrayMask(constant, allocator);
        ValueArrayMaskFill(*all, 1);
        written = CreateValueArrayMask(constant, allocator);
        weights = CreateValueArrayWeight(constant, allocator);
    }

    // Starts an accumulation and must run before its first weighted add. It leaves dst alone: with
    // the written mask at 0, the first add replaces the old contents, and the weight sums have to
    // start at zero for the missing part to come out right.
    void Begin()
    {
        ValueArrayMaskClear(*written);
        ValueArrayWeightFill(*weights, 0.0f);
    }

    ChainedAllocator allocator;
    ValueArrayConstant* constant = nullptr;
    ValueArray* src = nullptr;
    ValueArray* src2 = nullptr;
    ValueArray* defaults = nullptr;
    ValueArray* dst = nullptr;
    ValueArrayMask* all = nullptr;
    ValueArrayMask* written = nullptr;
    ValueArrayWeight* weights = nullptr;
};

float4 AxisAngleZ(float radians)
{
    // A quaternion holds the half angle, which is why the test below doubles what atan2 returns.
    return float4(0.0f, 0.0f, std::sin(radians / 2), std::cos(radians / 2));
}
} // namespace

TEST_F(ValueArrayBlendTest, OneInputCompletedWithDefaultsTakesTheMissingWeightFromThem)
{
    src->m_PositionValues[0] = float3(1.0f, 2.0f, 3.0f);
    defaults->m_PositionValues[0] = float3(10.0f, 20.0f, 30.0f);
    src->m_FloatValues[0] = 1.0f;
    defaults->m_FloatValues[0] = 2.0f;
    src->m_QuaternionValues[0] = AxisAngleZ(0.0f);
    defaults->m_QuaternionValues[0] = AxisAngleZ(1.0f);

    Begin();
    // Leaves 0.3 x 1 = 0.3 in the position's x. The next call adds the missing 0.7 from the
    // defaults: 0.3 + 0.7 x 10 = 7.3.
    ValueArrayWeightedAdd(*src, *all, *dst, *written, *weights, 0.3f);
    ValueArrayCompleteWeight(defaults, *written, *weights, *dst);
    EXPECT_FLOAT_EQ(0.3f * 1.0f + 0.7f * 10.0f, dst->m_PositionValues[0].x);
    EXPECT_FLOAT_EQ(0.3f * 3.0f + 0.7f * 30.0f, dst->m_PositionValues[0].z);
    EXPECT_FLOAT_EQ(0.3f * 1.0f + 0.7f * 2.0f, dst->m_FloatValues[0]);
    const float4 q = dst->m_QuaternionValues[0];
    EXPECT_NEAR(1.0f, dot(q, q), 1e-6f);
    const float angle = 2.0f * std::atan2(q.z, q.w);
    // Only the range is checked: the rotation must lie between the two inputs, as normalising a
    // weighted sum does not give exactly the weighted angle.
    EXPECT_GT(angle, 0.0f);
    EXPECT_LT(angle, 1.0f);

    // Without defaults the sums stay as accumulated, but the rotation is still normalised.
    Begin();
    ValueArrayWeightedAdd(*src, *all, *dst, *written, *weights, 0.3f);
    ValueArrayCompleteWeight(nullptr, *written, *weights, *dst);
    EXPECT_FLOAT_EQ(0.3f, dst->m_PositionValues[0].x);
    EXPECT_FLOAT_EQ(0.3f, dst->m_FloatValues[0]);
    // The accumulated w was 0.3; scaling the quaternion to unit length brings it back to 1.
    EXPECT_FLOAT_EQ(1.0f, dst->m_QuaternionValues[0].w);
}

TEST_F(ValueArrayBlendTest, TheHeaviestIntegerWinsAndAnEqualWeightKeepsTheFirst)
{
    struct Row
    {
        float first;
        float second;
        int32_t expected;
    };
    // Integers cannot be averaged, so one input has to win. In the last row both weigh nothing,
    // yet the first input still writes its 7, so the result is never left over from an earlier
    // blend.
    const Row rows[] = {{0.4f, 0.4f, 7}, {0.4f, 0.6f, 9}, {0.6f, 0.4f, 7}, {0.0f, 0.0f, 7}};
    src->m_IntValues[0] = 7;
    src2->m_IntValues[0] = 9;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.first << ", " << row.second);
        // Run for each row, or the previous row's weights would decide the comparison.
        Begin();
        ValueArrayWeightedAdd(*src, *all, *dst, *written, *weights, row.first);
        ValueArrayWeightedAdd(*src2, *all, *dst, *written, *weights, row.second);
        EXPECT_EQ(row.expected, dst->m_IntValues[0]);
    }
}

TEST_F(ValueArrayBlendTest, LayerBlendOfIntegersSwitchesAboveHalfWeight)
{
    struct Row
    {
        float weight;
        int32_t value;
        uint8_t written;
    };
    // Exactly 0.5 still keeps the base value 3; the layer's 8 needs more than that. The written
    // mark is set only when the layer wins. In the last row dst still holds 8 from the row before,
    // and 3 comes back because the cleared mask makes the defaults the base.
    const Row rows[] = {{0.5f, 3, 0}, {0.51f, 8, 1}, {1.0f, 8, 1}, {0.0f, 3, 0}};
    defaults->m_IntValues[0] = 3;
    src->m_IntValues[0] = 8;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.weight);
        ValueArrayMaskClear(*written);
        ValueArrayLayerBlend(*defaults, *src, *all, false, *dst, *written, row.weight);
        EXPECT_EQ(row.value, dst->m_IntValues[0]);
        EXPECT_EQ(row.written, written->m_IntValues[0]);
    }
}

TEST_F(ValueArrayBlendTest, LayerBlendOfFullWeightCopiesAndPartialWeightInterpolatesFromTheBase)
{
    src->m_PositionValues[0] = float3(4.0f, 0.0f, 0.0f);
    src->m_FloatValues[0] = 4.0f;
    // Deliberately not unit length: weight 1 must not renormalise it.
    src->m_QuaternionValues[0] = float4(0.0f, 0.0f, 0.0f, 2.0f);
    defaults->m_FloatValues[0] = 2.0f;
    ValueArrayMaskClear(*written);
    ValueArrayLayerBlend(*defaults, *src, *all, false, *dst, *written, 1.0f);
    EXPECT_EQ(4.0f, dst->m_PositionValues[0].x);
    EXPECT_EQ(2.0f, dst->m_QuaternionValues[0].w);
    EXPECT_EQ(1u, written->m_PositionValues[0]);

    // A second layer at 0.25 blends from what the first wrote, not from the defaults.
    src2->m_FloatValues[0] = 8.0f;
    // The written mask is not cleared before this call. Its marks make dst the base: 8 x 0.25 + 4
    // x 0.75 = 5, where the default 2 would have given 3.5.
    ValueArrayLayerBlend(*defaults, *src2, *all, false, *dst, *written, 0.25f);
    EXPECT_FLOAT_EQ(8.0f * 0.25f + 0.75f * 4.0f, dst->m_FloatValues[0]);
    // The second layer's position is still zero but counts as a value, so it pulls 4 down to 3.
    EXPECT_FLOAT_EQ(0.75f * 4.0f, dst->m_PositionValues[0].x);

    // Additive at weight 0 leaves the base.
    ValueArrayLayerBlend(*defaults, *src2, *all, true, *dst, *written, 0.0f);
    EXPECT_FLOAT_EQ(5.0f, dst->m_FloatValues[0]);
}

TEST_F(ValueArrayBlendTest, AllZeroRotationsNormaliseToIdentityNotNaN)
{
    // An input of weight 0 leaves a zero sum; an additive layer of a zero rotation scales to zero too.
    src->m_QuaternionValues[0] = float4(0.0f, 0.0f, 0.0f, 0.0f);
    Begin();
    ValueArrayWeightedAdd(*src, *all, *dst, *written, *weights, 0.0f);
    ValueArrayCompleteWeight(nullptr, *written, *weights, *dst);
    const float4 completed = dst->m_QuaternionValues[0];
    ValueArrayMaskClear(*written);
    // Takes the additive path, which normalises separately from the completion above.
    ValueArrayLayerBlend(*defaults, *src, *all, true, *dst, *written, 0.5f);
    const float4 additive = dst->m_QuaternionValues[0];
    // The third case hands the zero quaternion straight to the normalising function, without any
    // blending.
    for (const float4& q : {completed, additive, ValueArrayNormalizeRotation(float4())})
    {
        // Dividing by a zero length would give NaN, which equals nothing and so fails these
        // checks.
        EXPECT_EQ(0.0f, q.x);
        EXPECT_EQ(0.0f, q.y);
        EXPECT_EQ(0.0f, q.z);
        EXPECT_EQ(1.0f, q.w);
    }
}

TEST_F(ValueArrayBlendTest, SubtractingAPoseFromItselfLeavesZerosAndIdentity)
{
    src->m_PositionValues[0] = float3(1.0f, -2.0f, 3.0f);
    src->m_ScaleValues[0] = float3(2.0f, 2.0f, 2.0f);
    src->m_FloatValues[0] = 5.0f;
    src->m_QuaternionValues[0] = AxisAngleZ(0.7f);
    // Subtraction works in place, so dst needs the pose before src is taken from it.
    ValueArrayCopy(*src, *dst);
    ValueArraySubtract(*src, *all, *dst);
    EXPECT_EQ(0.0f, dst->m_PositionValues[0].y);
    // The scale's delta is a difference, 2 - 2 = 0, and not a ratio, which would be 1.
    EXPECT_EQ(0.0f, dst->m_ScaleValues[0].x);
    EXPECT_EQ(0.0f, dst->m_FloatValues[0]);
    // Identity may come out as q or as -q, so the sign of w is ignored.
    EXPECT_NEAR(1.0f, std::fabs(dst->m_QuaternionValues[0].w), 1e-6f);

    // Adding the delta back at full weight restores the pose.
    ValueArray* zero = CreateValueArray(constant, allocator);
    // Puts dst back to a newly created pose, so that nothing of the subtraction above takes part
    // in the sum.
    ValueArrayCopy(*zero, *dst);
    ValueArrayAddWeightedDelta(*src, *zero, *all, *dst, 1.0f);
    EXPECT_FLOAT_EQ(-2.0f, dst->m_PositionValues[0].y);
    EXPECT_NEAR(src->m_QuaternionValues[0].z, dst->m_QuaternionValues[0].z, 1e-6f);
}

TEST(ValueArray, CreationSizesTheTypedArraysAndSkipsTypesWithoutStorage)
{
    ChainedAllocator allocator;
    // Types 2 and 5 have no storage; they take up entries in the constant but must not add to any
    // count.
    ValueArrayConstant* constant = MakeConstant(
        {kFloatType, 2, kTriggerType, kPositionType, 5, kBoolType, kScaleType, kQuaternionType, kFloatType}, allocator);
    ValueArray* values = CreateValueArray(constant, allocator);
    ASSERT_NE(nullptr, values);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(values) % 64);
    EXPECT_EQ(1u, values->m_PositionCount);
    EXPECT_EQ(1u, values->m_QuaternionCount);
    EXPECT_EQ(1u, values->m_ScaleCount);
    EXPECT_EQ(2u, values->m_FloatCount);
    EXPECT_EQ(0u, values->m_IntCount);
    // A kind without values gets a null pointer, not an empty block.
    EXPECT_EQ(nullptr, values->m_IntValues.Get());
    EXPECT_EQ(2u, values->m_BoolCount) << "triggers are kept with the bools";
    // New rotations start as identity and new scales as 1, so an untouched value does not collapse
    // what it is applied to.
    EXPECT_EQ(1.0f, values->m_QuaternionValues[0].w);
    EXPECT_EQ(1.0f, values->m_ScaleValues[0].y);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(values->m_PositionValues.Get()) % 16);

    // A null constant must give a usable array without values rather than null.
    ValueArray* empty = CreateValueArray(nullptr, allocator);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(nullptr, empty->m_PositionValues.Get());
    EXPECT_EQ(nullptr, empty->m_BoolValues.Get());

    // Made from the same constant but with storage for its two floats only; the other entries are
    // ignored.
    ValueArray* floats = CreateFloatValueArray(constant, allocator);
    EXPECT_EQ(2u, floats->m_FloatCount);
    EXPECT_EQ(0u, floats->m_PositionCount);
}

TEST(ValueArray, FindValueIndexGivesTheFirstEntryPosition)
{
    ChainedAllocator allocator;
    ValueArrayConstant* constant = MakeConstant({kFloatType, kIntType, kFloatType}, allocator);
    // Entries 1 and 2 now share id 101, and the search has to return the first.
    constant->m_ValueArray[2].m_ID = 101;
    ValueArrayConstant* empty = CreateValueArrayConstantOfType(kFloatType, 0, allocator);
    struct Row
    {
        const ValueArrayConstant* constant;
        uint32_t id;
        int32_t expected;
    };
    // The result is the position in the entry list and not the storage index: the integer with id
    // 101 is entry 1, though it is the first integer stored. A null or empty constant gives -1, as
    // does an unknown id.
    const Row rows[] = {{nullptr, 100, -1}, {empty, 100, -1}, {constant, 999, -1}, {constant, 100, 0}, {constant, 101, 1}};
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, FindValueIndex(row.constant, row.id)) << row.id;
}

TEST(ValueArray, CopiesTakeTheShorterCountAndMaskedCopiesLeaveBools)
{
    ChainedAllocator allocator;
    ValueArrayConstant* small = MakeConstant({kFloatType, kBoolType}, allocator);
    ValueArrayConstant* large = MakeConstant({kFloatType, kFloatType, kBoolType, kBoolType}, allocator);
    ValueArray* from = CreateValueArray(large, allocator);
    from->m_FloatValues[0] = 1.0f;
    from->m_FloatValues[1] = 2.0f;
    from->m_BoolValues[0] = true;
    ValueArray* to = CreateValueArray(small, allocator);
    // The two floats and two bools meet room for one each. The copy goes by storage index and must
    // stop at the shorter count, or it would write past the end of the destination.
    ValueArrayCopy(*from, *to);
    EXPECT_EQ(1.0f, to->m_FloatValues[0]);
    EXPECT_TRUE(to->m_BoolValues[0]);

    ValueArray* masked = CreateValueArray(large, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(large, allocator);
    ValueArrayMaskFill(*mask, 1);
    mask->m_FloatValues[0] = 0;
    ValueArrayCopyMasked(*from, *masked, *mask);
    EXPECT_EQ(0.0f, masked->m_FloatValues[0]);
    EXPECT_EQ(2.0f, masked->m_FloatValues[1]);
    // The source's bool is true and the mask was filled with 1, yet a masked copy does not carry
    // bools over.
    EXPECT_FALSE(masked->m_BoolValues[0]);
}

TEST(ValueArray, MappedCopiesSkipUnmappedAndMismatchedEntries)
{
    ChainedAllocator allocator;
    ValueArrayConstant* source = MakeConstant({kFloatType, kIntType, kTriggerType, 5}, allocator);
    ValueArrayConstant* target = MakeConstant({kTriggerType, kFloatType, kFloatType, 5}, allocator);
    ValueArray* from = CreateValueArray(source, allocator);
    from->m_FloatValues[0] = 4.5f;
    from->m_IntValues[0] = 3;
    from->m_BoolValues[0] = true;
    ValueArray* to = CreateValueArray(target, allocator);
    // Target entry 0 <- source 2 (trigger), 1 <- source 0 (float), 2 <- source 1 (int: skipped), 3 <- 3 (no storage).
    const int32_t pull[] = {2, 0, 1, 3};
    ValueArrayPullMapped(*source, *from, *target, *to, pull);
    EXPECT_TRUE(to->m_BoolValues[0]);
    EXPECT_EQ(4.5f, to->m_FloatValues[0]);
    // An integer is not converted for a float target; had it been, this would be 3.
    EXPECT_EQ(0.0f, to->m_FloatValues[1]);

    ValueArray* back = CreateValueArray(source, allocator);
    // Indexed by source entry this time: 0 (trigger) -> 2, 1 (float) -> 0, 2 unmapped, 3 (no storage) -> 3.
    const int32_t push[] = {2, 0, -1, 3};
    // Here the array read from comes first, although the map is indexed by the entries written to.
    ValueArrayPushMapped(*target, *to, *source, *back, push);
    EXPECT_TRUE(back->m_BoolValues[0]);
    EXPECT_EQ(4.5f, back->m_FloatValues[0]);
    // Its map element is -1, so the integer keeps its initial 0 and the original 3 does not
    // return.
    EXPECT_EQ(0, back->m_IntValues[0]);
}

TEST(ValueArray, CompanionsAreFreedBlockFirstThenHeader)
{
    struct RecordingAllocator : memory::RuntimeBaseAllocator
    {
        ChainedAllocator backing;
        std::vector<void*> allocated;
        std::vector<void*> freed;
        void* Allocate(size_t size, size_t alignment) override
        {
            allocated.push_back(backing.Allocate(size, alignment));
            return allocated.back();
        }
        // Only notes the pointer. The memory stays with the backing allocator, so the addresses
        // remain valid to compare after the destroy calls.
        void Deallocate(void* pointer) override { freed.push_back(pointer); }
    } allocator;
    // A separate allocator for the constant keeps its blocks out of the recorded list, whose
    // positions are checked below.
    ChainedAllocator constants;
    ValueArrayConstant* constant = MakeConstant({kQuaternionType, kIntType, kFloatType}, constants);

    ValueArrayMask* mask = CreateValueArrayMask(constant, allocator);
    ValueArrayWeight* weights = CreateValueArrayWeight(constant, allocator);
    ValueArray* values = CreateValueArray(constant, allocator);
    // In order these are the mask's header and block, the weights' header and block, and the value
    // array's single piece, so the blocks are at 1 and 3.
    ASSERT_EQ(5u, allocator.allocated.size()) << "two pieces per companion, one per value array";
    EXPECT_EQ(allocator.allocated[1], mask->m_QuaternionValues.Get());
    // The constant has one float, so the integer weights begin exactly one element after the float
    // weights, in the same block.
    EXPECT_EQ(static_cast<void*>(weights->m_FloatValues.Get() + 1), weights->m_IntValues.Get())
        << "float weights lie before integer weights";
    DestroyValueArrayMask(mask, allocator);
    DestroyValueArrayWeight(weights, allocator);
    DestroyValueArray(values, allocator);
    DestroyValueArrayMask(nullptr, allocator);
    // The block goes first because its pointer is kept in the header, which could no longer be
    // read once freed. The value array is one piece and is freed once; destroying null adds
    // nothing to the list.
    EXPECT_EQ((std::vector<void*>{allocator.allocated[1], mask, allocator.allocated[3], weights, values}),
              allocator.freed);
}
