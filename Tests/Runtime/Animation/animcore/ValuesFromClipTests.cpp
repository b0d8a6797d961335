/*
 * These tests feed a hand-built clip output of 21 floats through the passes that turn curves into
 * typed animation values, and check both the values and the mask bytes they leave behind. The
 * fixture builds values, defaults, mask and bindings from one layout, so an index means the same
 * entry in each of them. The bindings map an entry to its first curve; an entry without one falls
 * back to its default or stays untouched, depending on the pass. The delta tests read a muscle
 * constant instead, whose start, stop and reference numbers reveal the curve and the array they
 * came from.
 */
#include "Runtime/Animation/animcore/ValuesFromClip.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Tests/Runtime/Animation/animcore/AvatarTestSupport.h"

using namespace animcore;

namespace
{
// Sine and cosine of 45 degrees: a turn of 90 degrees about x has this in both x and w.
const float kHalfSqrt2 = 0.70710677f;

// Two positions, four rotations (quaternion, all-zero quaternion, Euler, unbound), one scale, two
// floats and three ints over a 21-curve clip output.
class ValuesFromClipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counts are positions, quaternions, scales, floats and ints, in that order.
        const ValueArrayConstant& layout = m_Store.MakeLayout(2, 4, 1, 2, 3);
        m_Values = CreateValueArray(&layout, m_Allocator);
        m_Defaults = CreateValueArray(&layout, m_Allocator);
        m_Mask = CreateValueArrayMask(&layout, m_Allocator);
        // Built from m_Values, which therefore has to exist first.
        m_Bindings = CreateClipBindings(*m_Values, m_Allocator);
        // Curves 0-2 are a position, 3-6 a quaternion of length 5, 7-10 a zero quaternion, 11-13
        // Euler angles in degrees, 14-16 a scale, 17 a float and 18-20 the ints.
        const float output[21] = {1, 2, 3, 0, 0, 3, 4, 0, 0, 0, 0, 90, 0, 0, 2, 2, 2, 0.5f, 2.9f, -3.7f, 7.0f};
        m_Output.assign(output, output + 21);
        // Each index names the first curve of its entry. Position 1, quaternion 3 and float 1 get
        // none, and the tests below count on them being unbound.
        m_Bindings->m_PositionIndex[0] = 0;
        m_Bindings->m_QuaternionIndex[0] = 3;
        m_Bindings->m_QuaternionIndex[1] = 7;
        // Rotation 2 is bound through the Euler index instead of the quaternion index, so it takes
        // three curves, not four.
        m_Bindings->m_EulerIndex[2] = 11;
        m_Bindings->m_ScaleIndex[0] = 14;
        m_Bindings->m_FloatIndex[0] = 17;
        m_Bindings->m_IntIndex[0] = 18;
        // Marks the int as a position in the object table rather than a plain number. Int 1 is
        // left unmarked so that the two kinds can be compared.
        m_Bindings->m_IntIsObjectReference[0] = 1;
        m_Bindings->m_IntIndex[1] = 19;
        m_Bindings->m_IntIndex[2] = 20;
        m_Bindings->m_IntIsObjectReference[2] = 1;
        // Instance ids at a stride of 8 bytes.
        const int32_t table[6] = {101, -1, 102, -1, 103, -1};
        // The -1 in every second slot would surface in a result if the table were read with a
        // stride of 4 instead of 8.
        std::memcpy(m_ObjectTable, table, sizeof(table));
        // The bindings hold a pointer to the table, not a copy, which is why the table is a
        // fixture member and not a local of SetUp.
        m_Bindings->m_ObjectTable = reinterpret_cast<const uint8_t*>(m_ObjectTable);
        m_Bindings->m_ObjectCount = 3;

        // Defaults that differ from both the curve values and a fresh array, so a test can tell
        // where a value came from.
        m_Defaults->m_PositionValues[1] = float3(9.0f, 9.0f, 9.0f);
        m_Defaults->m_QuaternionValues[3] = float4(0.0f, 1.0f, 0.0f, 0.0f);
        m_Defaults->m_FloatValues[1] = 4.0f;
        m_Defaults->m_IntValues[2] = 42;
    }
    void TearDown() override
    {
        // Released in the reverse order of creation, with the allocator that made them.
        DestroyClipBindings(m_Bindings, m_Allocator);
        DestroyValueArrayMask(m_Mask, m_Allocator);
        DestroyValueArray(m_Defaults, m_Allocator);
        DestroyValueArray(m_Values, m_Allocator);
    }

    // A muscle constant whose curve i starts at i and stops at 100 + i, with reference 200 + i.
    ClipMuscleConstant& MakeConstant(bool withReference)
    {
        // The vector owns the constants through pointers, so a returned reference stays valid when
        // a later call makes the vector grow.
        m_Constants.emplace_back(new ClipMuscleConstant());
        ClipMuscleConstant& c = *m_Constants.back();
        ResizeBlobArray(c.m_ValueArrayCount, c.m_ValueArrayDelta, 21, &m_Chain);
        for (uint32_t i = 0; i < 21; ++i)
        {
            c.m_ValueArrayDelta[i].m_Start = static_cast<float>(i);
            c.m_ValueArrayDelta[i].m_Stop = 100.0f + static_cast<float>(i);
        }
        // Without a reference pose its count and array stay as the constructor left them, which is
        // the case where the delta passes fall back to the start values.
        if (withReference)
        {
            ResizeBlobArray(c.m_ValueArrayReferencePoseCount, c.m_ValueArrayReferencePose, 21, &m_Chain);
            for (uint32_t i = 0; i < 21; ++i)
                c.m_ValueArrayReferencePose[i] = 200.0f + static_cast<float>(i);
        }
        return c;
    }

    memory::HeapAllocator m_Allocator{kMemAnimation};
    // Supplies the arrays of the constants. Being declared before m_Constants, it is destroyed
    // after them.
    memory::ChainedAllocator m_Chain;
    AvatarTestStore m_Store;
    ValueArray* m_Values = nullptr;
    ValueArray* m_Defaults = nullptr;
    ValueArrayMask* m_Mask = nullptr;
    ClipBindings* m_Bindings = nullptr;
    std::vector<float> m_Output;
    int32_t m_ObjectTable[6];
    std::vector<std::unique_ptr<ClipMuscleConstant>> m_Constants;
};

TEST_F(ValuesFromClipTest, EveryValueTypeComesFromItsCurvesOrItsDefault)
{
    // 8 is the stride of the object table in bytes, 7 the mask value for entries filled from their
    // default, and the null pointer means no filter. A 7 cannot be confused with the 1 written for
    // entries that come from curves.
    ValuesFromClip(*m_Defaults, m_Output.data(), *m_Bindings, 8, *m_Values, *m_Mask, 7, nullptr);
    const ValueArray& v = *m_Values;
    const ValueArrayMask& m = *m_Mask;
    EXPECT_FLOAT3_NEAR(float3(1, 2, 3), v.m_PositionValues[0], 0.0f);
    EXPECT_FLOAT3_NEAR(float3(9, 9, 9), v.m_PositionValues[1], 0.0f);
    // The curves hold (0, 0, 3, 4); divided by their length 5 they give 0.6 and 0.8, so this pass
    // normalises.
    EXPECT_FLOAT4_NEAR(float4(0, 0, 0.6f, 0.8f), v.m_QuaternionValues[0], 1e-7f);
    EXPECT_FLOAT4_NEAR(float4(0, 0, 0, 1), v.m_QuaternionValues[1], 0.0f); // all-zero curves: identity
    // Euler angles (90, 0, 0) are converted from degrees.
    EXPECT_FLOAT4_NEAR(float4(kHalfSqrt2, 0, 0, kHalfSqrt2), v.m_QuaternionValues[2], 1e-5f);
    EXPECT_FLOAT4_NEAR(float4(0, 1, 0, 0), v.m_QuaternionValues[3], 0.0f);
    EXPECT_FLOAT3_NEAR(float3(2, 2, 2), v.m_ScaleValues[0], 0.0f);
    EXPECT_EQ(0.5f, v.m_FloatValues[0]);
    EXPECT_EQ(4.0f, v.m_FloatValues[1]);
    EXPECT_EQ(103, v.m_IntValues[0]); // 2.9 selects object 2, 16 bytes into the table
    EXPECT_EQ(-3, v.m_IntValues[1]);  // truncated toward zero
    EXPECT_EQ(42, v.m_IntValues[2]);  // names no object of the table: the default
    const uint8_t expectedMask[] = {m.m_PositionValues[0], m.m_PositionValues[1], m.m_QuaternionValues[0],
                                    m.m_QuaternionValues[1], m.m_QuaternionValues[2], m.m_QuaternionValues[3],
                                    m.m_ScaleValues[0], m.m_FloatValues[0], m.m_FloatValues[1],
                                    m.m_IntValues[0], m.m_IntValues[1], m.m_IntValues[2]};
    // The 7s stand for position 1, quaternion 3, float 1 and int 2. Int 2 is bound, but its curve
    // value 7 lies outside a table of three objects, so it counts as a default too.
    const uint8_t expected[] = {1, 7, 1, 1, 1, 7, 1, 1, 7, 1, 1, 7};
    for (size_t i = 0; i < sizeof(expected); ++i)
        EXPECT_EQ(expected[i], expectedMask[i]) << i;

    // The float pass touches floats only.
    ValueArray* floats = CreateValueArray(&m_Store.MakeLayout(2, 4, 1, 2, 3), m_Allocator);
    FloatValuesFromClip(*m_Defaults, m_Output.data(), *m_Bindings, 8, *floats, *m_Mask, 0, nullptr);
    EXPECT_EQ(0.5f, floats->m_FloatValues[0]);
    // The position curves hold 1 and the first int would become 103, so the zeros here and below
    // show that the pass skipped them.
    EXPECT_EQ(0.0f, floats->m_PositionValues[0].x);
    EXPECT_EQ(0, floats->m_IntValues[0]);
    DestroyValueArray(floats, m_Allocator);
}

TEST_F(ValuesFromClipTest, FilterMaskSparesTransformsAndFloatsButNotInts)
{
    const ValueArrayConstant& layout = m_Store.MakeLayout(2, 4, 1, 2, 3);
    ValueArrayMask* filter = CreateValueArrayMask(&layout, m_Allocator);
    // A filter entry of 1 lets the value through; the entries cleared below are the ones under
    // test.
    ValueArrayMaskFill(*filter, 1);
    filter->m_PositionValues[0] = 0;
    filter->m_QuaternionValues[2] = 0;
    filter->m_FloatValues[0] = 0;
    filter->m_IntValues[1] = 0;
    // The -5 matches neither curve nor default, and the 9 in the mask below is neither 0 nor 1, so
    // an entry that was skipped keeps numbers that no write could have produced.
    m_Values->m_PositionValues[0] = float3(-5, -5, -5);
    m_Values->m_FloatValues[0] = -5.0f;
    ValueArrayMaskFill(*m_Mask, 9);
    ValuesFromClip(*m_Defaults, m_Output.data(), *m_Bindings, 8, *m_Values, *m_Mask, 0, filter);
    EXPECT_EQ(-5.0f, m_Values->m_PositionValues[0].x);
    EXPECT_EQ(9, m_Mask->m_PositionValues[0]);
    // Still the identity from creation; the Euler curves would have given about 0.707.
    EXPECT_EQ(1.0f, m_Values->m_QuaternionValues[2].w);
    EXPECT_EQ(9, m_Mask->m_QuaternionValues[2]);
    EXPECT_EQ(-5.0f, m_Values->m_FloatValues[0]);
    // The filter entry of this int is 0, yet the value is written and its mask set to 1. Ints do
    // not consult the filter.
    EXPECT_EQ(-3, m_Values->m_IntValues[1]);
    EXPECT_EQ(1, m_Mask->m_IntValues[1]);
    // Unbound but let through by the filter, so it takes the default and the default mask value,
    // here 0.
    EXPECT_EQ(0, m_Mask->m_PositionValues[1]);
    DestroyValueArrayMask(filter, m_Allocator);

    // The root pass writes its three entries only.
    ValueArray* root = CreateValueArray(&layout, m_Allocator);
    // The first three arguments select position 0, rotation 2 and no scale; -1 means the entry is
    // not given.
    RootValuesFromClip(0, 2, -1, *m_Defaults, m_Output.data(), *m_Bindings, *root, *m_Mask, 0);
    EXPECT_EQ(1.0f, root->m_PositionValues[0].x);
    EXPECT_NEAR(kHalfSqrt2, root->m_QuaternionValues[2].x, 1e-5f);
    // Rotation 0 is bound and would have z = 0.6, but it was not selected.
    EXPECT_EQ(0.0f, root->m_QuaternionValues[0].z);
    // The bound scale curves hold 2, so 1 shows that -1 kept the scale from being written.
    EXPECT_EQ(1.0f, root->m_ScaleValues[0].x);
    DestroyValueArray(root, m_Allocator);
}

TEST_F(ValuesFromClipTest, DeltasTakeStartStopAndReferenceOfMaskedBoundEntries)
{
    for (const bool withReference : {false, true})
    {
        SCOPED_TRACE(withReference ? "reference pose" : "no reference pose");
        const ClipMuscleConstant& constant = MakeConstant(withReference);
        const ValueArrayConstant& layout = m_Store.MakeLayout(2, 4, 1, 2, 3);
        ValueArray* start = CreateValueArray(&layout, m_Allocator);
        ValueArray* stop = CreateValueArray(&layout, m_Allocator);
        ValueArray* reference = CreateValueArray(&layout, m_Allocator);
        ValueArrayMaskFill(*m_Mask, 1);
        // The scale has curves, so only the mask keeps it out of the deltas.
        m_Mask->m_ScaleValues[0] = 0;
        DeltasFromClip(constant, *m_Bindings, *m_Mask, *start, *stop, *reference);
        // Curve i starts at i. With no reference pose the start values serve as the reference, so
        // an offset of 0 yields exactly the start numbers.
        const float r = withReference ? 200.0f : 0.0f;
        EXPECT_FLOAT3_NEAR(float3(0, 1, 2), start->m_PositionValues[0], 0.0f);
        EXPECT_FLOAT3_NEAR(float3(100, 101, 102), stop->m_PositionValues[0], 0.0f);
        EXPECT_FLOAT3_NEAR(float3(r + 0, r + 1, r + 2), reference->m_PositionValues[0], 0.0f);
        // Quaternions as stored, not normalised.
        EXPECT_FLOAT4_NEAR(float4(3, 4, 5, 6), start->m_QuaternionValues[0], 0.0f);
        EXPECT_FLOAT4_NEAR(float4(r + 3, r + 4, r + 5, r + 6), reference->m_QuaternionValues[0], 0.0f);
        // Curves 11 to 13 hold angles, so the expected rotation is the converted triple, whereas
        // the quaternion curves above are taken over as they are.
        const float3 eulerStart(11, 12, 13);
        EXPECT_FLOAT4_NEAR(EulerToQuaternion(eulerStart, 0), start->m_QuaternionValues[2], 0.0f);
        EXPECT_FLOAT4_NEAR(EulerToQuaternion(float3(111, 112, 113), 0), stop->m_QuaternionValues[2], 0.0f);
        EXPECT_FLOAT4_NEAR(EulerToQuaternion(withReference ? float3(211, 212, 213) : eulerStart, 0),
                           reference->m_QuaternionValues[2], 0.0f);
        EXPECT_EQ(17.0f, start->m_FloatValues[0]);
        EXPECT_EQ(117.0f, stop->m_FloatValues[0]);
        EXPECT_EQ(withReference ? 217.0f : 17.0f, reference->m_FloatValues[0]);
        // Unbound and unmasked entries are left alone.
        EXPECT_EQ(1.0f, start->m_QuaternionValues[3].w);
        // Would be 114 if the mask were ignored.
        EXPECT_EQ(1.0f, stop->m_ScaleValues[0].x);
        EXPECT_EQ(0.0f, start->m_FloatValues[1]);

        ValueArray* floats = CreateValueArray(&layout, m_Allocator);
        // One array serves as start, stop and reference, so the last write remains. Float 0
        // receives 17, then 117, then 217 or again 17, which shows that the reference is written
        // after the stop.
        FloatDeltasFromClip(constant, *m_Bindings, *m_Mask, *floats, *floats, *floats);
        EXPECT_EQ(withReference ? 217.0f : 17.0f, floats->m_FloatValues[0]);
        // The position is bound and masked in, so with a reference pose it would read 200 if this
        // pass wrote positions.
        EXPECT_EQ(0.0f, floats->m_PositionValues[0].x);
        DestroyValueArray(floats, m_Allocator);
        DestroyValueArray(reference, m_Allocator);
        DestroyValueArray(stop, m_Allocator);
        DestroyValueArray(start, m_Allocator);
    }
}

TEST_F(ValuesFromClipTest, RootDeltasAndTransforms)
{
    const ClipMuscleConstant& constant = MakeConstant(true);
    struct Case
    {
        const char* name;
        int32_t position, rotation, scale;
        bool masked;
        // Whether the transforms should carry curve values; otherwise they must keep the identity
        // they were constructed with.
        bool bound;
    };
    const Case cases[] = {
        {"bound and masked", 0, 0, 0, true, true},
        {"unmasked", 0, 0, 0, false, false},
        {"not given", -1, -1, -1, true, false},
        {"unbound entries", 1, 3, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ValueArrayMaskFill(*m_Mask, c.masked ? 1 : 0);
        // Position 1 and rotation 3 have no curves, but scale 0 does. Its mask is cleared so that
        // one expectation, identity throughout, fits this case as well.
        if (std::strcmp(c.name, "unbound entries") == 0)
            m_Mask->m_ScaleValues[0] = 0;
        xform start, stop, reference;
        RootDeltasFromClip(c.position, c.rotation, c.scale, constant, *m_Bindings, *m_Mask, start, stop, reference);
        EXPECT_EQ(c.bound ? 1.0f : 0.0f, start.t.y);
        EXPECT_EQ(c.bound ? 100.0f : 0.0f, stop.t.x);
        // Second position curve: 200 + 1. In the same way stop.q.w below is curve 6, 100 + 6, and
        // reference.s.x is curve 14, 200 + 14.
        EXPECT_EQ(c.bound ? 201.0f : 0.0f, reference.t.y);
        EXPECT_EQ(c.bound ? 3.0f : 0.0f, start.q.x);
        EXPECT_EQ(c.bound ? 106.0f : 1.0f, stop.q.w);
        EXPECT_EQ(c.bound ? 214.0f : 1.0f, reference.s.x);
    }

    // Two clip outputs, the stop and the start; outputs normalised, deltas not.
    std::vector<float> second = m_Output;
    // The second output moves x to 7 and turns the quaternion into (0, 0, 0, 2), which normalises
    // to the identity.
    second[0] = 7.0f;
    second[5] = 0.0f;
    second[6] = 2.0f;
    ClipMotionSource roots;
    // The first output ends up in previousX and the second in currentX, while stopX and startX
    // come from the constant.
    RootTransformsFromClip(0, 0, constant, m_Output.data(), second.data(), *m_Bindings, roots);
    // flags[0] tells whether the position had curves, flags[1] the same for the rotation.
    EXPECT_EQ(1, roots.flags[0]);
    EXPECT_EQ(1, roots.flags[1]);
    EXPECT_EQ(1.0f, roots.previousX.t.x);
    EXPECT_EQ(7.0f, roots.currentX.t.x);
    EXPECT_EQ(100.0f, roots.stopX.t.x);
    EXPECT_EQ(0.0f, roots.startX.t.x);
    EXPECT_FLOAT4_NEAR(float4(0, 0, 0.6f, 0.8f), roots.previousX.q, 1e-7f);
    EXPECT_FLOAT4_NEAR(float4(0, 0, 0, 1), roots.currentX.q, 0.0f);
    EXPECT_FLOAT4_NEAR(float4(103, 104, 105, 106), roots.stopX.q, 0.0f);
    // The call takes no scale entry, so the scale stays 1 although its curve stops at 115.
    EXPECT_EQ(1.0f, roots.stopX.s.y);

    // The same object is filled again: the unbound position must reset stopX.t.x from 100 to 0
    // rather than leave the earlier result.
    RootTransformsFromClip(1, 2, constant, m_Output.data(), second.data(), *m_Bindings, roots);
    EXPECT_EQ(0, roots.flags[0]);
    EXPECT_EQ(1, roots.flags[1]);
    EXPECT_EQ(0.0f, roots.stopX.t.x);
    EXPECT_FLOAT4_NEAR(EulerToQuaternion(float3(11, 12, 13), 0), roots.startX.q, 0.0f);
    // Rotation 3 is unbound, so its flag drops to 0 and startX returns to the identity.
    RootTransformsFromClip(-1, 3, constant, m_Output.data(), second.data(), *m_Bindings, roots);
    EXPECT_EQ(0, roots.flags[1]);
    EXPECT_EQ(1.0f, roots.startX.q.w);
}
} // namespace
