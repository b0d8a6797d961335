/*
 * Tests the managed wrappers of Gradient and AnimationCurve: equality, hashing, finalization and
 * key access. The typed tests run once per wrapper class against fakes installed in the internal
 * call slots, with made-up handles that look up their content in s_Content. The fakes log
 * comparisons and releases, which the tests then read back. The later tests leave the slots alone
 * and use real engine objects, so each handle there comes from a constructor and is released by an
 * explicit Finalize call.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/AnimationCurve.h"
#include "VuruzEngine/CoreModule/Gradient.h"
#include "VuruzEngine/CoreModule/GradientColorKey.h"

// The managed side of the two native-pointer wrappers, against a stand-in engine put into the binding
// slots: each handle value names a list of numbers that the stand-in reports as the keys behind it.
namespace
{
// Read with operator[], so a handle without an entry counts as one with no keys and gains an empty
// entry.
std::map<intptr_t, std::vector<float>> s_Content;
// Pairs of the asking wrapper's handle and the other handle, in call order.
std::vector<std::pair<intptr_t, intptr_t>> s_EqualsCalls;
// Releases arrive from the finalizer thread as well as from the test's own, so s_Released is
// touched only under this lock.
std::mutex s_ReleasedMutex;
std::vector<std::pair<intptr_t, std::string>> s_Released;

std::string CurrentThreadName()
{
    // Zero filled, so the text is terminated even if the call below writes nothing.
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

void RecordRelease(intptr_t handle)
{
    std::lock_guard<std::mutex> lock(s_ReleasedMutex);
    s_Released.emplace_back(handle, CurrentThreadName());
}

std::vector<std::pair<intptr_t, std::string>> TakeReleased()
{
    std::lock_guard<std::mutex> lock(s_ReleasedMutex);
    std::vector<std::pair<intptr_t, std::string>> released;
    // Takes the records and empties the list under one lock: a release on another thread lands
    // either in this batch or in the next, and is not lost between the two.
    released.swap(s_Released);
    return released;
}

// The engine compares keys with float ==, so 0 equals -0 and NaN equals nothing.
ScriptingBool SameContent(intptr_t a, intptr_t b)
{
    // Map references survive insertion, so x stays valid when the lookup of b adds an entry.
    const std::vector<float>& x = s_Content[a];
    const std::vector<float>& y = s_Content[b];
    // Settles keys of different number first, which also keeps the index into y in range.
    if (x.size() != y.size())
        return 0;
    for (size_t i = 0; i < x.size(); ++i)
        if (!(x[i] == y[i]))
            return 0;
    return 1;
}

intptr_t HandleOf(ScriptingObjectPtr wrapper)
{
    // Both wrappers keep the handle in the first field.
    return reinterpret_cast<VuruzEngine_Gradient*>(wrapper)->nativePtr;
}

ScriptingBool FakeEquals(ScriptingObjectPtr self, intptr_t other)
{
    // Logged before the answer is worked out, so a test can tell whether the engine was asked at
    // all. The other side arrives as a bare handle, not as a wrapper.
    s_EqualsCalls.emplace_back(HandleOf(self), other);
    return SameContent(HandleOf(self), other);
}

// Gets the wrapper, not the handle, so a finalizer that cleared the field before this call would
// record 0.
void FakeCleanup(ScriptingObjectPtr self)
{
    RecordRelease(HandleOf(self));
}

// The curve's release call passes the handle itself. Both fakes end in RecordRelease, which lets
// the same finalizer tests serve both classes.
void FakeDestroy(intptr_t handle)
{
    RecordRelease(handle);
}

ScriptingArrayPtr FakeColorKeys(ScriptingObjectPtr self)
{
    const std::vector<float>& values = s_Content[HandleOf(self)];
    ScriptingArrayPtr keys = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GradientColorKey),
                                                 sizeof(VuruzEngine_GradientColorKey), values.size());
    // One number fills the three colour channels and the time: 0.5 becomes the colour (0.5, 0.5,
    // 0.5, 1) at time 0.5. Any change of a number therefore changes the key.
    for (size_t i = 0; i < values.size(); ++i)
        *static_cast<VuruzEngine_GradientColorKey*>(
            scripting_array_element_address(keys, sizeof(VuruzEngine_GradientColorKey), i)) = {
            {values[i], values[i], values[i], 1.0f}, values[i]};
    return keys;
}

int32_t FakeLength(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(s_Content[HandleOf(self)].size());
}

void FakeGetKey(ScriptingObjectPtr self, int32_t index, void* key)
{
    // at() throws for an index past the end, and a negative index turns into a huge one and throws
    // too, so a caller that reads beyond the reported length is noticed.
    const float value = s_Content[HandleOf(self)].at(static_cast<size_t>(index));
    // Writes into the caller's storage. The number serves as time and value, and the constructor
    // zeroes the remaining fields, so equal numbers give equal keys.
    Keyframe_ctor(static_cast<VuruzEngine_Keyframe*>(key), value, value);
}

// Gives the typed tests one set of names for the Gradient functions. Both Equals overloads are
// forwarded, the one taking any object and the one taking a wrapper. Engine lists the slots a
// gradient needs: its keys come as one array from a single call.
struct GradientSide
{
    typedef VuruzEngine_Gradient Wrapper;
    static ScriptingClass* Class() { return VO2ROD_CLASS(VuruzEngine_Gradient); }
    static ScriptingClass* OtherClass() { return VO2ROD_CLASS(VuruzEngine_AnimationCurve); }
    static bool Equals(Wrapper* self, ScriptingObject* other) { return Gradient_Equals(self, other); }
    static bool Equals(Wrapper* self, Wrapper* other) { return Gradient_Equals(self, other); }
    static int32_t Hash(Wrapper* self) { return Gradient_GetHashCode(self); }
    static void Finalize(Wrapper* self) { Gradient_Finalize(self); }

    struct Engine
    {
        ScopedInternalCallSlot<Binding::Gradient_Internal_Equals> equals{&FakeEquals};
        ScopedInternalCallSlot<Binding::Gradient_Cleanup> release{&FakeCleanup};
        ScopedInternalCallSlot<Binding::Gradient_get_colorKeys> keys{&FakeColorKeys};
    };
};

// The same names for AnimationCurve. Its keys are read one at a time through a length and an
// indexed call, so Engine fills four slots, and its release slot takes a handle.
struct CurveSide
{
    typedef VuruzEngine_AnimationCurve Wrapper;
    static ScriptingClass* Class() { return VO2ROD_CLASS(VuruzEngine_AnimationCurve); }
    static ScriptingClass* OtherClass() { return VO2ROD_CLASS(VuruzEngine_Gradient); }
    static bool Equals(Wrapper* self, ScriptingObject* other) { return AnimationCurve_Equals(self, other); }
    static bool Equals(Wrapper* self, Wrapper* other) { return AnimationCurve_Equals(self, other); }
    static int32_t Hash(Wrapper* self) { return AnimationCurve_GetHashCode(self); }
    static void Finalize(Wrapper* self) { AnimationCurve_Finalize(self); }

    struct Engine
    {
        ScopedInternalCallSlot<Binding::AnimationCurve_Internal_Equals> equals{&FakeEquals};
        ScopedInternalCallSlot<Binding::AnimationCurve_Internal_Destroy> release{&FakeDestroy};
        ScopedInternalCallSlot<Binding::AnimationCurve_get_length> length{&FakeLength};
        ScopedInternalCallSlot<Binding::AnimationCurve_GetKey_Injected> key{&FakeGetKey};
    };
};

// Side supplies the wrapper type, its functions and its fakes. Each test starts with empty content
// and logs, and Over makes wrappers around chosen handles.
template <typename Side>
class NativePointerWrapper : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        ClearStackBelowCaller();
        s_Content.clear();
        s_EqualsCalls.clear();
        // Releases of wrappers that earlier tests left to the collector are not this test's.
        scripting_gc_wait_for_pending_finalizers();
        // Must follow the wait: finalizers still running would otherwise add their records after
        // the list was emptied.
        TakeReleased();
    }

    // The collector never finalizes these: their handles mean nothing to the real engine.
    static typename Side::Wrapper* Over(intptr_t handle)
    {
        // Allocated without running the constructor, so no engine object is made and the handle is
        // just the number given. Finalization is suppressed before that number is stored.
        ScriptingObject* object = scripting_object_new(Side::Class());
        scripting_gc_suppress_finalize(object);
        typename Side::Wrapper* wrapper = reinterpret_cast<typename Side::Wrapper*>(object);
        wrapper->nativePtr = handle;
        return wrapper;
    }

    // As a member it is built before SetUp and outlives the test body, so the finalizers awaited
    // in SetUp also run while the fakes are held.
    typename Side::Engine m_Engine;
};

typedef testing::Types<GradientSide, CurveSide> WrapperSides;
TYPED_TEST_SUITE(NativePointerWrapper, WrapperSides);
} // namespace

TYPED_TEST(NativePointerWrapper, EqualsAsksTheEngineOnlyForDistinctHandles)
{
    // 0x100 and 0x200 hold the same numbers under different handles; 0x300 differs in its second
    // number only.
    s_Content[0x100] = {1.0f, 2.0f};
    s_Content[0x200] = {1.0f, 2.0f};
    s_Content[0x300] = {1.0f, 3.0f};
    typename TypeParam::Wrapper* self = this->Over(0x100);
    ScriptingObject* otherClass = scripting_object_new(TypeParam::OtherClass());
    scripting_gc_suppress_finalize(otherClass);
    // With the same handle in the same field, only a check of the class can tell this object from
    // an equal wrapper.
    reinterpret_cast<VuruzEngine_Gradient*>(otherClass)->nativePtr = 0x100;
    // Boxed below, its payload is the handle's number, so comparing fields without looking at the
    // class could take it for a match.
    const int32_t number = 0x100;

    struct Case
    {
        const char* what;
        ScriptingObject* other;
        bool expected;
        bool engineAsked;
    };
    // The first five cases must be settled on the managed side, by null, class or equal handles.
    // Only the last two have the right class and another handle, so only there does content
    // matter.
    const Case cases[] = {
        {"null", nullptr, false, false},
        {"itself", &self->header, true, false},
        {"another wrapper over the same handle", &this->Over(0x100)->header, true, false},
        {"another class over the same handle", otherClass, false, false},
        {"a boxed integer", scripting_value_box(VO2ROD_CLASS(System_Int32), &number), false, false},
        {"equal content", &this->Over(0x200)->header, true, true},
        {"different content", &this->Over(0x300)->header, false, true},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so the count below covers just this case's two comparisons.
        s_EqualsCalls.clear();
        EXPECT_EQ(c.expected, TypeParam::Equals(self, c.other)) << c.what;
        // Object.Equals(a, b) reaches the same override through the method table, as a hash container does.
        EXPECT_EQ(c.expected, ObjectStaticEquals(&self->header, c.other)) << c.what;
        if (c.engineAsked)
        {
            // One call from the direct Equals and one from ObjectStaticEquals. The assertion comes
            // before the element is read.
            ASSERT_EQ(2u, s_EqualsCalls.size()) << c.what;
            EXPECT_EQ(std::make_pair(intptr_t{0x100}, HandleOf(c.other)), s_EqualsCalls[0]) << c.what;
        }
        else
            EXPECT_TRUE(s_EqualsCalls.empty()) << c.what;
    }
    // The cast selects the overload that takes a wrapper; a bare nullptr would fit both overloads
    // and not compile.
    EXPECT_FALSE(TypeParam::Equals(self, static_cast<typename TypeParam::Wrapper*>(nullptr)));
}

// Equals compares the engine's content, so the hash must follow the content and not the handle:
// equal wrappers over different handles hash alike.
TYPED_TEST(NativePointerWrapper, EqualWrappersHashAlike)
{
    // Equal to 0.0f under == but with a different sign bit, so a hash taken from the raw bits
    // would separate two wrappers that are equal.
    const float negativeZero = -0.0f;
    s_Content[0x100] = {0.0f, 0.5f, 1.0f};
    s_Content[0x200] = {0.0f, 0.5f, 1.0f};
    s_Content[0x300] = {negativeZero, 0.5f, 1.0f}; // equal for the engine
    // A shorter list that matches the start of the first, then one that differs in a single
    // number, then two handles without keys.
    s_Content[0x400] = {0.0f, 0.5f};
    s_Content[0x500] = {0.0f, 0.25f, 1.0f};
    s_Content[0x600] = {};
    s_Content[0x700] = {};
    const intptr_t handles[] = {0x100, 0x200, 0x300, 0x400, 0x500, 0x600, 0x700};
    // All 49 ordered pairs, including each handle with itself, which gives two wrappers over one
    // handle. Unequal pairs are skipped, since nothing is required of their hashes.
    for (intptr_t a : handles)
        for (intptr_t b : handles)
        {
            typename TypeParam::Wrapper* x = this->Over(a);
            typename TypeParam::Wrapper* y = this->Over(b);
            if (TypeParam::Equals(x, y))
            {
                EXPECT_EQ(TypeParam::Hash(x), TypeParam::Hash(y)) << std::hex << a << " and " << b;
                // The virtual call is what a container would use, so it has to agree as well.
                EXPECT_EQ(VirtualGetHashCode(&x->header), VirtualGetHashCode(&y->header)) << std::hex << a << " " << b;
            }
        }
    // The loop checks only pairs that compare equal. Without this line it would pass over the
    // negative zero pair in silence if the two stopped being equal.
    EXPECT_TRUE(TypeParam::Equals(this->Over(0x100), this->Over(0x300))) << "the stand-in takes -0 as 0";
    // Not promised in general, but a hash that ignores the keys would fail here.
    EXPECT_NE(TypeParam::Hash(this->Over(0x100)), TypeParam::Hash(this->Over(0x500)));
    EXPECT_NE(TypeParam::Hash(this->Over(0x100)), TypeParam::Hash(this->Over(0x400)));
}

TYPED_TEST(NativePointerWrapper, FinaliserReleasesOnceAndClearsTheHandle)
{
    typename TypeParam::Wrapper* wrapper = this->Over(0x4D0);
    TypeParam::Finalize(wrapper);
    EXPECT_EQ(0, wrapper->nativePtr);
    // A wrapper resurrected and finalized again, and one that never got a handle, release nothing.
    TypeParam::Finalize(wrapper);
    TypeParam::Finalize(this->Over(0));
    const std::vector<std::pair<intptr_t, std::string>> released = TakeReleased();
    // Three Finalize calls, one release. The recorded value also shows that the handle was still
    // there when the release was made.
    ASSERT_EQ(1u, released.size());
    EXPECT_EQ(0x4D0, released[0].first);
}

TYPED_TEST(NativePointerWrapper, UnreachableWrapperIsReleasedOnTheFinalizerThread)
{
    // A precondition: the collector queues only objects of classes with this flag, and without it
    // no release would ever come.
    ASSERT_TRUE(TypeParam::Class()->hasFinalizer);
    const intptr_t first = 0x7000;
    std::vector<uint32_t> weak;
    // The wrappers are made on a thread that ends before the collection, so its stack cannot keep
    // them reachable.
    OnShortLivedThread([&] {
        for (intptr_t handle = first; handle < first + 4; ++handle)
        {
            // Unlike those from Over, these keep their finalizer, which is the subject here.
            ScriptingObject* object = scripting_object_new(TypeParam::Class());
            reinterpret_cast<typename TypeParam::Wrapper*>(object)->nativePtr = handle;
            // A weak handle does not keep its target alive, yet shows later whether the wrapper
            // was collected.
            weak.push_back(scripting_gchandle_new_weakref(object, false));
        }
    });
    CollectOnClearedStack();
    // The collection only queues the finalizers; the releases are complete once this wait returns.
    scripting_gc_wait_for_pending_finalizers();
    // A wrapper the collector kept must not reach the real engine with a made-up handle later.
    int kept = 0;
    for (uint32_t handle : weak)
    {
        if (ScriptingObject* object = scripting_gchandle_get_target(handle))
        {
            // A zero handle makes a later finalization do nothing.
            reinterpret_cast<typename TypeParam::Wrapper*>(object)->nativePtr = 0;
            ++kept;
        }
        scripting_gchandle_free(handle);
    }
    EXPECT_EQ(0, kept);
    // Wrappers of earlier tests in the same process may be finalized meanwhile: only these count.
    std::map<intptr_t, int> releases;
    for (const std::pair<intptr_t, std::string>& release : TakeReleased())
    {
        if (release.first < first || release.first >= first + 4)
            continue;
        EXPECT_EQ("finalizer", release.second);
        ++releases[release.first];
    }
    // Comparing whole maps catches a missing handle as well as one released twice: each of 0x7000
    // to 0x7003 must appear with a count of 1.
    EXPECT_EQ((std::map<intptr_t, int>{{first, 1}, {first + 1, 1}, {first + 2, 1}, {first + 3, 1}}), releases);
}

namespace
{
ScriptingArray* KeyArray(const std::vector<VuruzEngine_Keyframe>& keys)
{
    // An empty vector gives an array of length zero, not null; the curve test passes null
    // separately.
    ScriptingArray* array =
        scripting_array_new(VO2ROD_CLASS(VuruzEngine_Keyframe), sizeof(VuruzEngine_Keyframe), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        *static_cast<VuruzEngine_Keyframe*>(scripting_array_element_address(array, sizeof(VuruzEngine_Keyframe), i)) =
            keys[i];
    return array;
}

VuruzEngine_Keyframe Key(float time, float value)
{
    VuruzEngine_Keyframe key;
    Keyframe_ctor(&key, time, value);
    return key;
}

VuruzEngine_AnimationCurve* NewCurve(ScriptingArray* keys)
{
    VuruzEngine_AnimationCurve* curve =
        reinterpret_cast<VuruzEngine_AnimationCurve*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_AnimationCurve)));
    AnimationCurve_ctor(curve, keys);
    return curve;
}

// Gives "class: message" for the managed exception that GetKey raises, or an empty string if it
// returns normally, so a missing exception shows up as a failed comparison.
std::string RaisedClassAndMessage(VuruzEngine_AnimationCurve* curve, int32_t index)
{
    try
    {
        AnimationCurve_GetKey(curve, index);
    }
    catch (const ManagedException& thrown)
    {
        System_Exception* exception = reinterpret_cast<System_Exception*>(thrown.GetException());
        return exception->header.klass->fullName + ": " + scripting_string_to_utf8(exception->_message);
    }
    return "";
}

// Runs the wrappers without fakes. The manager is created for each test and destroyed in TearDown,
// which the framework also calls when an assertion in SetUp fails.
class WrapperOverTheEngine : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        // The engine finds the key class of its result arrays in the class tables of the manager.
        TestLogRecorder quiet; // classes this program lacks are reported; not the subject here
        ASSERT_NE(nullptr, CreateDefaultTestMonoManager());
        ASSERT_NE(nullptr, GetCoreScriptingClasses().gradientColorKey);
    }
    void TearDown() override { DestroyTestMonoManager(); }
};
} // namespace

TEST(Keyframe, TwoArgumentConstructorZeroesTheRest)
{
    VuruzEngine_Keyframe key;
    // Filled with a nonzero pattern, so a field the constructor skips is not zero by chance.
    std::memset(&key, 0x5A, sizeof(key));
    Keyframe_ctor(&key, 1.5f, -2.0f);
    EXPECT_EQ(1.5f, Keyframe_get_time(&key));
    EXPECT_EQ(-2.0f, key.value);
    EXPECT_EQ(0.0f, key.inSlope);
    EXPECT_EQ(0.0f, key.outSlope);
    EXPECT_EQ(0, key.weightedMode);
    EXPECT_EQ(0.0f, key.inWeight) << "zero, unlike the engine's own key";
    EXPECT_EQ(0.0f, key.outWeight);
}

TEST_F(WrapperOverTheEngine, CurveKeysLengthAndEquality)
{
    // nullArray keeps a null argument apart from an empty array, which the vector alone could not
    // express.
    struct Case
    {
        const char* what;
        bool nullArray;
        std::vector<VuruzEngine_Keyframe> keys;
    };
    const Case cases[] = {
        {"no array", true, {}},
        {"empty array", false, {}},
        {"two keys", false, {Key(0.0f, 1.0f), Key(1.0f, 3.0f)}},
        {"same two keys", false, {Key(0.0f, 1.0f), Key(1.0f, 3.0f)}},
        {"negative zero time", false, {Key(-0.0f, 1.0f), Key(1.0f, 3.0f)}},
        {"another value", false, {Key(0.0f, 1.0f), Key(1.0f, 4.0f)}},
    };
    std::vector<VuruzEngine_AnimationCurve*> curves;
    for (const Case& c : cases)
    {
        VuruzEngine_AnimationCurve* curve = NewCurve(c.nullArray ? nullptr : KeyArray(c.keys));
        // Even a curve made from null gets an engine object; it merely has no keys.
        ASSERT_NE(0, curve->nativePtr) << c.what;
        ASSERT_EQ(static_cast<int32_t>(c.keys.size()), AnimationCurve_get_length(curve)) << c.what;
        for (size_t i = 0; i < c.keys.size(); ++i)
        {
            const VuruzEngine_Keyframe key = AnimationCurve_get_Item(curve, static_cast<int32_t>(i));
            // Compares bytes, which is stricter than ==: the key at time -0.0f must come back with
            // its sign.
            EXPECT_EQ(0, std::memcmp(&c.keys[i], &key, sizeof(key))) << c.what << " key " << i;
        }
        // The length is the first index out of range. For the two curves without keys that is
        // index 0.
        EXPECT_EQ("System.IndexOutOfRangeException: GetKey",
                  RaisedClassAndMessage(curve, static_cast<int32_t>(c.keys.size())))
            << c.what;
        curves.push_back(curve);
    }
    // Curve 2 has its last key at time 1 with value 3, so evaluating there gives the key's own
    // value.
    EXPECT_EQ(3.0f, AnimationCurve_Evaluate(curves[2], 1.0f));

    // Which of the cases hold equal curves: the two empty ones, and the three with keys 1 and 3.
    const int group[] = {0, 0, 1, 1, 1, 2};
    // Every ordered pair is tried, so equality is checked in both directions and for each curve
    // with itself.
    for (size_t i = 0; i < curves.size(); ++i)
        for (size_t j = 0; j < curves.size(); ++j)
        {
            const bool equal = group[i] == group[j];
            EXPECT_EQ(equal, AnimationCurve_Equals(curves[i], &curves[j]->header))
                << cases[i].what << " / " << cases[j].what;
            if (equal)
            {
                EXPECT_EQ(AnimationCurve_GetHashCode(curves[i]), AnimationCurve_GetHashCode(curves[j]))
                    << cases[i].what << " / " << cases[j].what;
            }
        }

    for (VuruzEngine_AnimationCurve* curve : curves)
    {
        // Releases the engine's curve at once. The second call finds a zero handle and must do
        // nothing, as must a later finalization by the collector.
        AnimationCurve_Finalize(curve);
        EXPECT_EQ(0, curve->nativePtr);
        AnimationCurve_Finalize(curve);
    }
}

TEST_F(WrapperOverTheEngine, GradientsMadeByTheRuntimeAreTheDefaultAndEqual)
{
    // The managed-field transfer makes missing gradients this way: object, then parameterless .ctor.
    ScriptingObject* exception = nullptr;
    VuruzEngine_Gradient* a = reinterpret_cast<VuruzEngine_Gradient*>(
        scripting_object_new_and_construct(VO2ROD_CLASS(VuruzEngine_Gradient), &exception));
    ASSERT_EQ(nullptr, exception);
    ASSERT_NE(0, a->nativePtr);
    // The second gradient takes the direct route, plain allocation and then the constructor
    // function, and must end up the same as the one the runtime built.
    VuruzEngine_Gradient* b = reinterpret_cast<VuruzEngine_Gradient*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Gradient)));
    Gradient_ctor(b);
    // Separate engine objects, so the equality expected further down cannot come from matching
    // handles.
    ASSERT_NE(a->nativePtr, b->nativePtr);

    // The default has two colour keys, opaque white at time 0 and at time 1.
    ScriptingArray* keys = Gradient_get_colorKeys(a);
    ASSERT_EQ(2u, scripting_array_length_u32(keys));
    const float times[] = {0.0f, 1.0f};
    for (uint32_t i = 0; i < 2; ++i)
    {
        const VuruzEngine_GradientColorKey* key = static_cast<const VuruzEngine_GradientColorKey*>(
            scripting_array_element_address(keys, sizeof(VuruzEngine_GradientColorKey), i));
        EXPECT_EQ(1.0f, key->color.r);
        EXPECT_EQ(1.0f, key->color.g);
        EXPECT_EQ(1.0f, key->color.b);
        EXPECT_EQ(1.0f, key->color.a);
        EXPECT_EQ(times[i], key->time);
    }

    EXPECT_TRUE(Gradient_Equals(a, &b->header));
    // Asked the other way round and through Object.Equals, so symmetry and the virtual override
    // are covered together.
    EXPECT_TRUE(ObjectStaticEquals(&b->header, &a->header));
    EXPECT_EQ(Gradient_GetHashCode(a), Gradient_GetHashCode(b));
    EXPECT_EQ(VirtualGetHashCode(&a->header), VirtualGetHashCode(&b->header));

    Gradient_Finalize(a);
    Gradient_Finalize(b);
    EXPECT_EQ(0, a->nativePtr);
    EXPECT_EQ(0, b->nativePtr);
    // Finalizing again with the handle already at zero must not release the engine's gradient a
    // second time.
    Gradient_Finalize(a);
}
