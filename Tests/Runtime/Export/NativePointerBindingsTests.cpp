/*
 * Tests the bindings whose managed objects hold the address of a native AnimationCurve, Gradient
 * or RectOffset. Small handle classes create the native object through its binding, put the
 * address into a NativePointerWrapper and destroy the object again at scope end, so a test can
 * pass either the wrapper or the raw address, as the call demands. Curve keys travel as a managed
 * array of a registered value type whose bytes match Keyframe. The tests cover missing self
 * pointers, value round trips, equality, and the rounding and wrapping of numbers.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// A value type with the layout of VuruzEngine.Keyframe, so that key arrays can be made as managed code
// makes them.
struct ValueBindingTests_Key
{
    // The fields must keep the order and width they have in Keyframe, because ManagedKeys copies
    // raw bytes between the two types. Seven fields of four bytes make 28 bytes per key.
    float time;
    float value;
    float inSlope;
    float outSlope;
    int32_t weightedMode;
    float inWeight;
    float outWeight;
};
// Only the sizes are compared, so this stops the build when a field is added or dropped on one
// side. Exchanging two floats would still compile, which leaves the order to whoever edits the
// struct.
static_assert(sizeof(ValueBindingTests_Key) == sizeof(Keyframe), "the managed key layout");

// Registers the struct with the scripting runtime so that VO2ROD_CLASS can name it as an array
// element class. The list has to follow the struct above field by field, with managed type names
// of the same width.
VO2ROD_VALUETYPE_BEGIN(ValueBindingTests_Key, "ValueBindingTests.dll", "ValueBindingTests", "Key", kTypeAttrPublic)
    VO2ROD_FIELD(time, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(value, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(inSlope, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(outSlope, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(weightedMode, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(inWeight, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(outWeight, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()

ScriptingArrayPtr ManagedKeys(const std::vector<Keyframe>& keys)
{
    // Builds the array with the element size of Keyframe and fills it in one copy; three keys move
    // 3 * 28 = 84 bytes. With no keys the copy is skipped, because there is no element 0 to take
    // the address of.
    ScriptingArrayPtr array = scripting_array_new(VO2ROD_CLASS(ValueBindingTests_Key), sizeof(Keyframe), keys.size());
    if (!keys.empty())
        std::memcpy(ScriptingArrayElementPtr(array, 0, sizeof(Keyframe)), keys.data(), keys.size() * sizeof(Keyframe));
    return array;
}

// Gives a key the same slope on both sides, so the curve passes through it without a kink; the
// weights and the weighted mode stay as the Keyframe constructor leaves them.
Keyframe Key(float time, float value, float slope)
{
    Keyframe key(time, value);
    key.inSlope = slope;
    key.outSlope = slope;
    return key;
}

// A curve made through the binding and the wrapper that owns it; destroyed through the binding.
class CurveHandle
{
public:
    // A null array is accepted as well as an empty one, and both yield a curve without keys.
    explicit CurveHandle(ScriptingArrayPtr keys)
        : m_Native(InternalCalls::AnimationCurve_Internal_Create(keys)), m_Wrapper(reinterpret_cast<void*>(m_Native))
    {
    }
    ~CurveHandle() { InternalCalls::AnimationCurve_Internal_Destroy(m_Native); }
    // Copying is disabled because two handles with one address would destroy the native curve
    // twice.
    CurveHandle(const CurveHandle&) = delete;
    CurveHandle& operator=(const CurveHandle&) = delete;

    intptr_t Native() const { return m_Native; }
    ScriptingObjectPtr Wrapper() { return m_Wrapper.Get(); }
    // Reaches past the bindings to the native curve, so a test can change keys or wrap modes and
    // then watch what the bindings report.
    AnimationCurve& Curve() const { return *reinterpret_cast<AnimationCurve*>(m_Native); }

private:
    // Must stay declared before m_Wrapper: members are initialised in declaration order, and the
    // wrapper is built from this address.
    intptr_t m_Native;
    NativePointerWrapper m_Wrapper;
};

class GradientHandle
{
public:
    GradientHandle() : m_Native(InternalCalls::Gradient_Init()), m_Wrapper(reinterpret_cast<void*>(m_Native)) {}
    // Cleanup takes the wrapper and not the address. That works because a destructor's body runs
    // before its members are destroyed, so m_Wrapper still exists here.
    ~GradientHandle() { InternalCalls::Gradient_Cleanup(m_Wrapper.Get()); }
    GradientHandle(const GradientHandle&) = delete;
    GradientHandle& operator=(const GradientHandle&) = delete;

    intptr_t Native() const { return m_Native; }
    ScriptingObjectPtr Wrapper() { return m_Wrapper.Get(); }
    Gradient& Value() const { return *reinterpret_cast<Gradient*>(m_Native); }

private:
    intptr_t m_Native;
    NativePointerWrapper m_Wrapper;
};

class RectOffsetHandle
{
public:
    RectOffsetHandle()
        : m_Native(InternalCalls::RectOffset_InternalCreate()), m_Wrapper(reinterpret_cast<void*>(m_Native))
    {
    }
    ~RectOffsetHandle() { InternalCalls::RectOffset_InternalDestroy(m_Native); }
    RectOffsetHandle(const RectOffsetHandle&) = delete;
    RectOffsetHandle& operator=(const RectOffsetHandle&) = delete;

    ScriptingObjectPtr Wrapper() { return m_Wrapper.Get(); }
    // Writes the four edges through the setter bindings, so the getters and sums read afterwards
    // test both directions.
    void Set(int32_t left, int32_t right, int32_t top, int32_t bottom)
    {
        InternalCalls::RectOffset_set_left(Wrapper(), left);
        InternalCalls::RectOffset_set_right(Wrapper(), right);
        InternalCalls::RectOffset_set_top(Wrapper(), top);
        InternalCalls::RectOffset_set_bottom(Wrapper(), bottom);
    }

private:
    intptr_t m_Native;
    NativePointerWrapper m_Wrapper;
};

// Handed to Remove_Injected by address, so the four floats must stay in the order x, y, width,
// height.
struct ManagedRect
{
    float x;
    float y;
    float width;
    float height;
};
} // namespace

TEST_F(ValueBindingsTest, EveryNativePointerCallRejectsAZeroPointerAsTheMissingSelf)
{
    // This wrapper exists but holds a zero native address, which is a different case from having
    // no wrapper at all. The last row of the table passes a null wrapper and expects the same
    // exception and parameter name.
    NativePointerWrapper released(nullptr);
    ScriptingObjectPtr self = released.Get();
    // Real storage for the calls that take addresses, so that the missing self is what they trip
    // over and not a bad output pointer.
    Keyframe key;
    ManagedRect rect{0, 0, 1, 1};
    ManagedRect out{};
    const struct
    {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"Gradient::Cleanup", [&] { InternalCalls::Gradient_Cleanup(self); }},
        {"Gradient::Internal_Equals", [&] { InternalCalls::Gradient_Internal_Equals(self, 0); }},
        {"Gradient::get_colorKeys", [&] { InternalCalls::Gradient_get_colorKeys(self); }},
        {"AnimationCurve::Internal_Equals", [&] { InternalCalls::AnimationCurve_Internal_Equals(self, 0); }},
        {"AnimationCurve::Evaluate", [&] { InternalCalls::AnimationCurve_Evaluate(self, 0.5f); }},
        {"AnimationCurve::get_length", [&] { InternalCalls::AnimationCurve_get_length(self); }},
        {"AnimationCurve::GetKey_Injected", [&] { InternalCalls::AnimationCurve_GetKey_Injected(self, 0, &key); }},
        {"RectOffset::get_left", [&] { InternalCalls::RectOffset_get_left(self); }},
        {"RectOffset::set_left", [&] { InternalCalls::RectOffset_set_left(self, 1); }},
        {"RectOffset::get_right", [&] { InternalCalls::RectOffset_get_right(self); }},
        {"RectOffset::set_right", [&] { InternalCalls::RectOffset_set_right(self, 1); }},
        {"RectOffset::get_top", [&] { InternalCalls::RectOffset_get_top(self); }},
        {"RectOffset::set_top", [&] { InternalCalls::RectOffset_set_top(self, 1); }},
        {"RectOffset::get_bottom", [&] { InternalCalls::RectOffset_get_bottom(self); }},
        {"RectOffset::set_bottom", [&] { InternalCalls::RectOffset_set_bottom(self, 1); }},
        {"RectOffset::get_horizontal", [&] { InternalCalls::RectOffset_get_horizontal(self); }},
        {"RectOffset::get_vertical", [&] { InternalCalls::RectOffset_get_vertical(self); }},
        {"RectOffset::Remove_Injected", [&] { InternalCalls::RectOffset_Remove_Injected(self, &rect, &out); }},
        {"null wrapper", [&] { InternalCalls::RectOffset_get_left(nullptr); }},
    };
    // The row name is attached to both checks, since otherwise a failure would not tell which
    // binding caused it.
    for (const auto& c : cases)
    {
        const RaisedException raised = RaisedBy(c.call);
        EXPECT_EQ("System.ArgumentNullException", raised.klass) << c.name;
        EXPECT_EQ("_vuruz_self", raised.parameter) << c.name;
    }
}

TEST_F(ValueBindingsTest, ReleasingAZeroAddressDoesNothing)
{
    // These two destroy calls take a raw address and accept zero silently, whereas
    // Gradient_Cleanup takes a wrapper and raises when the address inside it is zero.
    InternalCalls::AnimationCurve_Internal_Destroy(0);
    InternalCalls::RectOffset_InternalDestroy(0);
}

TEST_F(ValueBindingsTest, RectOffsetStartsAtZeroAndKeepsItsFourValuesApart)
{
    RectOffsetHandle offset;
    EXPECT_EQ(0, InternalCalls::RectOffset_get_left(offset.Wrapper()));
    EXPECT_EQ(0, InternalCalls::RectOffset_get_right(offset.Wrapper()));
    EXPECT_EQ(0, InternalCalls::RectOffset_get_top(offset.Wrapper()));
    EXPECT_EQ(0, InternalCalls::RectOffset_get_bottom(offset.Wrapper()));
    // Four values of different magnitude expose a mixed-up edge in a getter or a sum: left and
    // right give 1 + 20 = 21, top and bottom give 300 + 4000 = 4300.
    offset.Set(1, 20, 300, 4000);
    EXPECT_EQ(1, InternalCalls::RectOffset_get_left(offset.Wrapper()));
    EXPECT_EQ(20, InternalCalls::RectOffset_get_right(offset.Wrapper()));
    EXPECT_EQ(300, InternalCalls::RectOffset_get_top(offset.Wrapper()));
    EXPECT_EQ(4000, InternalCalls::RectOffset_get_bottom(offset.Wrapper()));
    EXPECT_EQ(21, InternalCalls::RectOffset_get_horizontal(offset.Wrapper()));
    EXPECT_EQ(4300, InternalCalls::RectOffset_get_vertical(offset.Wrapper()));
    // Unchecked sums wrap as managed integer arithmetic does.
    offset.Set(0x7FFFFFFF, 1, -5, -6);
    // 0x7FFFFFFF + 1 has the bit pattern 0x80000000, which reads as -2147483648 in 32 signed bits.
    EXPECT_EQ(static_cast<int32_t>(0x80000000u), InternalCalls::RectOffset_get_horizontal(offset.Wrapper()));
    EXPECT_EQ(-11, InternalCalls::RectOffset_get_vertical(offset.Wrapper()));
}

TEST_F(ValueBindingsTest, RectOffsetRemoveMovesEachEdgeInFloats)
{
    // Each expected size comes from the moved edges. In the first row the left edge goes to 10 + 1
    // = 11 and the right edge to 110 - 2 = 108, so the width is 97; vertically 23 and 66 leave 43.
    // Negative offsets widen the rectangle, and offsets larger than it give a negative size, as in
    // the third row: 8 to 4 is -4, with no clamping to zero.
    const struct
    {
        ManagedRect rect;
        int32_t left, right, top, bottom;
        ManagedRect expected;
    } cases[] = {
        {{10, 20, 100, 50}, 1, 2, 3, 4, {11, 23, 97, 43}},
        {{0, 0, 10, 10}, -5, -5, 0, 0, {-5, 0, 20, 10}},
        {{5, 5, 2, 2}, 3, 3, 0, 0, {8, 5, -4, 2}},
        // Past 2^24 the moved edges round on their own: the width is 4, not 3 - 1.
        {{16777216.0f, 0, 3, 1}, 1, 0, 0, 0, {16777216.0f, 0, 4, 1}},
    };
    // In the last row 16777216 + 1 rounds back to 16777216, while the right edge 16777216 + 3
    // rounds up to 16777220, and their difference is 4. The exact comparisons below depend on this
    // order of operations; subtracting the offsets from the width directly would give 2.
    for (const auto& c : cases)
    {
        RectOffsetHandle offset;
        offset.Set(c.left, c.right, c.top, c.bottom);
        ManagedRect rect = c.rect;
        // No row expects -1 anywhere, so a field the call failed to write would show.
        ManagedRect out{-1, -1, -1, -1};
        InternalCalls::RectOffset_Remove_Injected(offset.Wrapper(), &rect, &out);
        EXPECT_EQ(c.expected.x, out.x);
        EXPECT_EQ(c.expected.y, out.y);
        EXPECT_EQ(c.expected.width, out.width);
        EXPECT_EQ(c.expected.height, out.height);
        // One value as argument and result.
        InternalCalls::RectOffset_Remove_Injected(offset.Wrapper(), &rect, &rect);
        // Storing part of the result before the whole input has been read would corrupt the later
        // terms when both are the same rectangle, and the bytes would then differ from the result
        // written to separate storage.
        EXPECT_EQ(0, std::memcmp(&out, &rect, sizeof(rect)));
    }
}

TEST_F(ValueBindingsTest, GradientStartsAsTwoWhiteKeysAndComparesByValue)
{
    GradientHandle a;
    GradientHandle b;
    const Gradient defaults;
    EXPECT_TRUE(a.Value().Equals(defaults));
    EXPECT_EQ(2, a.Value().GetNumColorKeys());
    // Key times are kept as integers from 0 to 65535, so the second default key sits at the very
    // end of the range.
    EXPECT_EQ(65535, a.Value().GetColorTime(1));

    EXPECT_EQ(1, InternalCalls::Gradient_Internal_Equals(a.Wrapper(), a.Native()));
    EXPECT_EQ(1, InternalCalls::Gradient_Internal_Equals(a.Wrapper(), b.Native()));
    // A zero address for the other gradient simply compares unequal; it is only a zero self that
    // raises.
    EXPECT_EQ(0, InternalCalls::Gradient_Internal_Equals(a.Wrapper(), 0));
    const GradientColorKey red[2] = {{ColorRGBAf(1, 0, 0, 1), 0.0f}, {ColorRGBAf(1, 0, 0, 1), 1.0f}};
    // Changing b alone must break the equality seen above, and it is then checked from both sides
    // so that the comparison cannot depend on which gradient is self.
    b.Value().SetColorKeys(red, 2);
    EXPECT_EQ(0, InternalCalls::Gradient_Internal_Equals(a.Wrapper(), b.Native()));
    EXPECT_EQ(0, InternalCalls::Gradient_Internal_Equals(b.Wrapper(), a.Native()));
}

TEST_F(ValueBindingsTest, GradientColorKeysReportAlphaOneAndTimesOverTheFullRange)
{
    {
        // The class tables report the managed classes this program lacks; they are not the subject here.
        TestLogRecorder quiet;
        // The manager is created and the class tables are filled inside this scope, so that their
        // messages fall within the lifetime of the recorder. The later call to
        // GetCoreScriptingClasses then happens after this first fill.
        ASSERT_NE(nullptr, CreateDefaultTestMonoManager());
        (void)GetCoreScriptingClasses();
    }
    GradientHandle gradient;
    const GradientColorKey colours[3] = {
        {ColorRGBAf(0.25f, 0.5f, 0.75f, 0.1f), 0.0f},
        {ColorRGBAf(1.0f, 0.0f, 0.0f, 0.2f), 0.5f},
        {ColorRGBAf(0.0f, 1.0f, 0.0f, 0.3f), 1.0f},
    };
    // Neither the alphas inside the colour keys nor these separate alpha keys are 1 at any point,
    // so an alpha of 1 in the returned array can have come from neither of them.
    const GradientAlphaKey alphas[2] = {{0.25f, 0.0f}, {0.0f, 1.0f}};
    gradient.Value().SetColorKeys(colours, 3);
    gradient.Value().SetAlphaKeys(alphas, 2);

    ScriptingClassPtr keyClass = GetCoreScriptingClasses().gradientColorKey;
    if (keyClass == nullptr)
    {
        // Without the managed key class the array cannot be made, and the call says so.
        const RaisedException raised = RaisedBy([&] { InternalCalls::Gradient_get_colorKeys(gradient.Wrapper()); });
        EXPECT_EQ("System.ArgumentException", raised.klass);
        EXPECT_EQ("Cannot unmarshal. No scripting class type for element!", raised.message);
    }
    else
    {
        ScriptingArrayPtr keys = InternalCalls::Gradient_get_colorKeys(gradient.Wrapper());
        ASSERT_NE(nullptr, keys);
        ASSERT_EQ(3, scripting_array_length(keys));
        for (int i = 0; i < 3; ++i)
        {
            const GradientColorKey& key = ScriptingArrayElement<GradientColorKey>(keys, i);
            EXPECT_EQ(colours[i].color.r, key.color.r) << i;
            EXPECT_EQ(colours[i].color.g, key.color.g) << i;
            EXPECT_EQ(colours[i].color.b, key.color.b) << i;
            EXPECT_EQ(1.0f, key.color.a) << i;
        }
        EXPECT_EQ(0.0f, ScriptingArrayElement<GradientColorKey>(keys, 0).time);
        // The time 0.5 does not survive exactly: 0.5 * 65535 = 32767.5 is stored as 32768, and
        // 32768 / 65535 is slightly more than 0.5. The end times 0 and 1 come back unchanged.
        EXPECT_EQ(32768.0f / 65535.0f, ScriptingArrayElement<GradientColorKey>(keys, 1).time);
        EXPECT_EQ(1.0f, ScriptingArrayElement<GradientColorKey>(keys, 2).time);

        // A raw count past the eight keys gives the eight keys, not what lies after them.
        gradient.Value().SetNumColorKeys(200);
        keys = InternalCalls::Gradient_get_colorKeys(gradient.Wrapper());
        ASSERT_NE(nullptr, keys);
        EXPECT_EQ(Gradient::kMaxKeys, scripting_array_length(keys));
    }
    // Balances CreateDefaultTestMonoManager above, so the manager does not outlive this test.
    DestroyTestMonoManager();
}

TEST_F(ValueBindingsTest, AnimationCurveFromManagedKeysEvaluatesAndHandsKeysBack)
{
    const std::vector<Keyframe> keys = {Key(0.0f, 0.0f, 1.0f), Key(1.0f, 1.0f, 1.0f), Key(2.0f, 3.0f, 0.0f)};
    CurveHandle curve(ManagedKeys(keys));
    ASSERT_EQ(3, InternalCalls::AnimationCurve_get_length(curve.Wrapper()));
    for (int i = 0; i < 3; ++i)
    {
        // Starts from a time and value found in none of the keys, so an output left unwritten
        // cannot pass for a match.
        Keyframe key(-1.0f, -1.0f);
        InternalCalls::AnimationCurve_GetKey_Injected(curve.Wrapper(), i, &key);
        EXPECT_TRUE(key == keys[i]) << i;
    }
    // Unit slopes between (0, 0) and (1, 1) make the segment a straight line.
    EXPECT_EQ(0.0f, InternalCalls::AnimationCurve_Evaluate(curve.Wrapper(), 0.0f));
    // The midpoint of a cubic Hermite segment weighs the end value by 0.5 and the two slopes by
    // 0.125 and -0.125. Equal slopes cancel, which leaves 0.5.
    EXPECT_FLOAT_EQ(0.5f, InternalCalls::AnimationCurve_Evaluate(curve.Wrapper(), 0.5f));
    EXPECT_EQ(3.0f, InternalCalls::AnimationCurve_Evaluate(curve.Wrapper(), 2.0f));
    // Evaluation leaves no cache behind that a later key change could go stale against.
    curve.Curve().AddKey(Key(0.5f, 10.0f, 0.0f));
    // The new key lies exactly on the time sampled before, where the curve used to give 0.5, so an
    // answer remembered from the earlier call would be noticed.
    EXPECT_EQ(10.0f, InternalCalls::AnimationCurve_Evaluate(curve.Wrapper(), 0.5f));
}

TEST_F(ValueBindingsTest, AnimationCurveGetKeyOutsideTheKeysThrowsAndWritesNothing)
{
    CurveHandle curve(ManagedKeys({Key(0.0f, 1.0f, 0.0f), Key(1.0f, 2.0f, 0.0f)}));
    // The curve has keys 0 and 1, so these are the first index past the end, a negative one and
    // one far outside.
    for (int32_t index : {2, -1, 1000})
    {
        Keyframe untouched(42.0f, 43.0f);
        Keyframe key = untouched;
        const RaisedException raised =
            RaisedBy([&] { InternalCalls::AnimationCurve_GetKey_Injected(curve.Wrapper(), index, &key); });
        EXPECT_EQ("System.IndexOutOfRangeException", raised.klass) << index;
        EXPECT_EQ("GetKey", raised.message) << index;
        EXPECT_TRUE(key == untouched) << index;
    }
}

TEST_F(ValueBindingsTest, AnimationCurveWithoutKeysAndItsEquality)
{
    CurveHandle fromNull(nullptr);
    CurveHandle fromEmpty(ManagedKeys({}));
    EXPECT_EQ(0, InternalCalls::AnimationCurve_get_length(fromNull.Wrapper()));
    EXPECT_EQ(0, InternalCalls::AnimationCurve_get_length(fromEmpty.Wrapper()));

    CurveHandle a(ManagedKeys({Key(0.0f, 1.0f, 0.0f), Key(1.0f, 2.0f, 0.0f)}));
    CurveHandle same(ManagedKeys({Key(0.0f, 1.0f, 0.0f), Key(1.0f, 2.0f, 0.0f)}));
    CurveHandle other(ManagedKeys({Key(0.0f, 1.0f, 0.0f), Key(1.0f, 2.5f, 0.0f)}));
    // Self is passed as a wrapper but the other curve as a raw address, so each row carries both
    // forms. Curves without keys are equal whether they came from a null or an empty array, and a
    // zero address equals nothing.
    const struct
    {
        const char* name;
        ScriptingObjectPtr self;
        intptr_t other;
        ScriptingBool expected;
    } cases[] = {
        {"itself", a.Wrapper(), a.Native(), 1},
        {"equal keys", a.Wrapper(), same.Native(), 1},
        {"other value", a.Wrapper(), other.Native(), 0},
        {"no other", a.Wrapper(), 0, 0},
        {"empty curves", fromNull.Wrapper(), fromEmpty.Native(), 1},
        {"empty and keyed", fromNull.Wrapper(), a.Native(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, InternalCalls::AnimationCurve_Internal_Equals(c.self, c.other)) << c.name;
    // Wrap modes count too.
    same.Curve().SetPostInfinityInternal(kInternalWrapModePingPong);
    EXPECT_EQ(0, InternalCalls::AnimationCurve_Internal_Equals(a.Wrapper(), same.Native()));
}
