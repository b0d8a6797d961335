/*
 * Checks how typed events call their listeners: in what order, with which argument, and what
 * happens when a target is destroyed, a listener throws or an argument has the wrong type. The
 * listeners are registered functions, most of which append a tag and their value to s_Heard, so an
 * invoke can be compared with a list such as A1, B1. SetUp makes a fresh event and a live target;
 * Callback supplies delegates for runtime listeners, and AddPersistent adds listeners by method
 * name. Calls are reached with typed arguments or through an object array, and both roads are
 * covered.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/PresetArgumentCall.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

namespace
{
// An engine object without native side: m_CachedPtr stands for live (non-zero) or destroyed.
struct TypedEventTests_Target
{
    VuruzEngine_Object base;
};

typedef VuruzEngine_Events_VuruzEvent_1<float> FloatEvent;
typedef VuruzEngine_Events_EventCallback_1<float> FloatCallback;

// Listener functions receive just the target and the argument, so the log, the event and the later
// callback are static for them to reach.
std::vector<std::string> s_Heard;
FloatEvent* s_Event = nullptr;
FloatCallback* s_Later = nullptr; // what AddsLater adds and RemovesLater removes

// The %g format drops trailing zeros, so 1.0f is heard as "1" and 2.5f as "2.5", where
// std::to_string would give "1.000000" and "2.500000".
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

void Target_A(TypedEventTests_Target*, float value) { s_Heard.push_back("A" + Number(value)); }
void Target_B(TypedEventTests_Target*, float value) { s_Heard.push_back("B" + Number(value)); }
void Target_C(TypedEventTests_Target*, float value) { s_Heard.push_back("C" + Number(value)); }
void Target_D(TypedEventTests_Target*, float value) { s_Heard.push_back("D" + Number(value)); }
void Target_TakesInt(TypedEventTests_Target*, int32_t value) { s_Heard.push_back("int" + std::to_string(value)); }
void Target_NoArgument(TypedEventTests_Target*) { s_Heard.push_back("none"); }
// Adds s_Later again at each call, so a test that invokes twice has added it twice by the end.
void Target_AddsLater(TypedEventTests_Target*, float) { VuruzEvent1_AddListener(s_Event, s_Later); }
void Target_RemovesLater(TypedEventTests_Target*, float) { VuruzEvent1_RemoveListener(s_Event, s_Later); }
void Target_Throws(TypedEventTests_Target*, float)
{
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "listener failed"));
}
// The first argument is registered as System.Object but used as a string without a check, so
// callers must pass a string. The arguments "text", 2 and 5 are heard as "text:2:5".
void Target_TakesThree(TypedEventTests_Target*, ScriptingString* text, int32_t start, int32_t end)
{
    s_Heard.push_back(scripting_string_to_utf8(text) + ":" + std::to_string(start) + ":" + std::to_string(end));
}
} // namespace

// The names given here are what Method searches for and what persistent listeners refer to, so
// renaming one means changing the tests that use it.
VO2ROD_CLASS_BEGIN(TypedEventTests_Target, VUZ_TEST_IMAGE, "TypedEventTests", "Target", VO2ROD_DEF(VuruzEngine_Object),
                   kTypeAttrPublic)
    const uint32_t flags = kMethodAttrPublic;
    VO2ROD_METHOD("A", Target_A, "System.Void", "System.Single", flags);
    VO2ROD_METHOD("B", Target_B, "System.Void", "System.Single", flags);
    VO2ROD_METHOD("C", Target_C, "System.Void", "System.Single", flags);
    VO2ROD_METHOD("D", Target_D, "System.Void", "System.Single", flags);
    VO2ROD_METHOD("TakesInt", Target_TakesInt, "System.Void", "System.Int32", flags);
    VO2ROD_METHOD("NoArgument", Target_NoArgument, "System.Void", "", flags);
    VO2ROD_METHOD("AddsLater", Target_AddsLater, "System.Void", "System.Single", flags);
    VO2ROD_METHOD("RemovesLater", Target_RemovesLater, "System.Void", "System.Single", flags);
    VO2ROD_METHOD("Throws", Target_Throws, "System.Void", "System.Single", flags);
    VO2ROD_METHOD("TakesThree", Target_TakesThree, "System.Void", "System.Object,System.Int32,System.Int32", flags);
VO2ROD_CLASS_END()

namespace
{
typedef std::vector<std::string> Heard;

// Takes the first method with this name and ignores parameters, so the registered names must stay
// unique. An unknown name gives null.
const ScriptingMethod* Method(const char* name)
{
    for (const ScriptingMethod& method : VO2ROD_CLASS(TypedEventTests_Target)->methods)
        if (std::string(method.name) == name)
            return &method;
    return nullptr;
}

class TypedEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // On failure the assertion leaves SetUp and the test body does not run, so no test works
        // with an unset event or target.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        s_Heard.clear();
        s_Event = VuruzEvent1_New<float>();
        target = vo2rod_collections::NewObject<TypedEventTests_Target>(VO2ROD_CLASS(TypedEventTests_Target));
        target->base.m_CachedPtr = 0x1000; // never dereferenced
    }
    // Drops the static pointers so that a later test cannot reach this one's event or callback.
    void TearDown() override
    {
        s_Event = nullptr;
        s_Later = nullptr;
    }

    // Makes a new delegate at each call, so two results for the same method are distinct objects
    // over the same target and method.
    FloatCallback* Callback(const char* method)
    {
        return reinterpret_cast<FloatCallback*>(
            ManagedDelegate::Create(EventCallbackRecords<float>::Class(), &target->base.header, Method(method)));
    }
    // Writes straight into the event's persistent list, with no call on the event itself; the
    // tests here do so before the first invoke. Only the method's name is stored. The listener is
    // returned so that a test can set its preset argument.
    VuruzEngine_Events_PersistentListener* AddPersistent(const char* method, int32_t mode)
    {
        VuruzEngine_Events_PersistentListener* listener = PersistentListener_New();
        listener->m_Target = &target->base;
        listener->m_MethodName = scripting_string_new(method);
        listener->m_Mode = mode;
        List_Add(s_Event->base.m_PersistentCalls->m_Listeners, listener);
        return listener;
    }
    // Clearing first limits the result to this one invoke. When a listener raises, the return is
    // not reached, so tests that expect an exception call VuruzEvent1_Invoke themselves and read
    // s_Heard.
    Heard Invoke(float value)
    {
        s_Heard.clear();
        VuruzEvent1_Invoke(s_Event, value);
        return s_Heard;
    }

    TypedEventTests_Target* target = nullptr;
};

// Listeners are added in the order C, A, D, B but heard as A, B, C, D: the kind of listener
// decides first, and the order of adding decides within a kind.
TEST_F(TypedEventTest, PersistentListenersRunFirstThenRuntimeOnesEachWithTheArgument)
{
    VuruzEvent1_AddListener(s_Event, Callback("C"));
    AddPersistent("A", kListenerModeEventDefined);
    VuruzEvent1_AddListener(s_Event, Callback("D"));
    AddPersistent("B", kListenerModeEventDefined);
    EXPECT_EQ(Heard({"A1", "B1", "C1", "D1"}), Invoke(1));
    EXPECT_EQ(Heard({"A2", "B2", "C2", "D2"}), Invoke(2));
}

// An invoke does not see calls added while it runs. The second one adds another C, yet C2 is heard
// once, because that copy has to wait for a third invoke.
TEST_F(TypedEventTest, AListenerAddedDuringInvokeRunsFromTheNextOne)
{
    s_Later = Callback("C");
    VuruzEvent1_AddListener(s_Event, Callback("AddsLater"));
    VuruzEvent1_AddListener(s_Event, Callback("D"));
    EXPECT_EQ(Heard({"D1"}), Invoke(1));
    EXPECT_EQ(Heard({"D2", "C2"}), Invoke(2));
}

// D is removed by the listener ahead of it but still hears 1. At the second invoke RemovesLater
// finds no D to remove, and that raises nothing.
TEST_F(TypedEventTest, AListenerRemovedDuringInvokeStillRunsThereWhenLater)
{
    s_Later = Callback("D");
    VuruzEvent1_AddListener(s_Event, Callback("RemovesLater"));
    VuruzEvent1_AddListener(s_Event, s_Later);
    EXPECT_EQ(Heard({"D1"}), Invoke(1));
    EXPECT_EQ(Heard(), Invoke(2));
}

// Adding does not filter duplicates, and a removal takes out both matches, not just the first,
// while D stays.
TEST_F(TypedEventTest, ACallbackAddedTwiceRunsTwiceAndOneRemovalTakesBoth)
{
    FloatCallback* c = Callback("C");
    VuruzEvent1_AddListener(s_Event, c);
    VuruzEvent1_AddListener(s_Event, Callback("D"));
    VuruzEvent1_AddListener(s_Event, c);
    EXPECT_EQ(Heard({"C1", "D1", "C1"}), Invoke(1));
    // A separate delegate over the same target and method matches too.
    VuruzEvent1_RemoveListener(s_Event, Callback("C"));
    EXPECT_EQ(Heard({"D2"}), Invoke(2));
    // Removing null is an error, not a call without effect.
    EXPECT_EQ("System.NullReferenceException", RaisedBy([] { VuruzEvent1_RemoveListener<float>(s_Event, nullptr); }).klass);
}

// The event's 9 reaches B alone, the one listener that asks for the event's own argument. A hears
// its preset 2.5, TakesInt hears 7, and NoArgument is called with nothing.
TEST_F(TypedEventTest, APresetArgumentArrivesInsteadOfTheEventsOne)
{
    // A float preset takes the typed road through its override; an int preset the argument array.
    AddPersistent("A", kListenerModeFloat)->m_Arguments->m_FloatArgument = 2.5f;
    AddPersistent("TakesInt", kListenerModeInt)->m_Arguments->m_IntArgument = 7;
    AddPersistent("NoArgument", kListenerModeVoid);
    AddPersistent("B", kListenerModeEventDefined);
    EXPECT_EQ(Heard({"A2.5", "int7", "none", "B9"}), Invoke(9));
}

// The persistent and the runtime listener share one target, so zeroing m_CachedPtr silences both.
// Setting it back lets both hear 3 without being added again, which proves the skipped invoke
// removed neither.
TEST_F(TypedEventTest, ADestroyedTargetIsSkippedAndStaysListed)
{
    AddPersistent("A", kListenerModeEventDefined);
    VuruzEvent1_AddListener(s_Event, Callback("C"));
    EXPECT_EQ(Heard({"A1", "C1"}), Invoke(1));
    target->base.m_CachedPtr = 0;
    EXPECT_EQ(Heard(), Invoke(2));
    target->base.m_CachedPtr = 0x1000;
    EXPECT_EQ(Heard({"A3", "C3"}), Invoke(3));
}

// D was added after Throws and stays silent: exceptions are not caught per listener, so those
// behind the failing one do not run.
TEST_F(TypedEventTest, AListenersExceptionEndsTheInvokeAndReachesTheCaller)
{
    VuruzEvent1_AddListener(s_Event, Callback("Throws"));
    VuruzEvent1_AddListener(s_Event, Callback("D"));
    s_Heard.clear();
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([] { VuruzEvent1_Invoke(s_Event, 1.0f); }).klass);
    EXPECT_EQ(Heard(), s_Heard);
}

// The int 4 is not converted to a float, even though the value would fit. The message names both
// the type given and the type wanted.
TEST_F(TypedEventTest, AWronglyTypedArgumentRaisesBeforeTheListenerRuns)
{
    // An int event reaches a float call through its argument array.
    VuruzEngine_Events_VuruzEvent_1<int32_t>* intEvent = VuruzEvent1_New<int32_t>();
    // A float callback does not fit the int event's own listener type, so the call is added
    // through the event's base.
    VuruzEventBase_AddCall(&intEvent->base, &RuntimeCall1_New<float>(Callback("A"))->base);
    RaisedException raised = RaisedBy([&] { VuruzEvent1_Invoke(intEvent, 4); });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_NE(std::string::npos, raised.message.find("System.Int32")) << raised.message;
    EXPECT_NE(std::string::npos, raised.message.find("System.Single")) << raised.message;
    EXPECT_EQ(Heard(), s_Heard);
}

// The order shows in the results. Two boxed floats fail on length although both types fit, and a
// boxed int raises even when the target is destroyed. A destroyed target is skipped quietly only
// once length and type have passed.
TEST_F(TypedEventTest, TheArgumentArrayIsCheckedForLengthThenTypeThenTarget)
{
    const float half = 0.5f;
    const int32_t four = 4;
    ScriptingObject* boxedFloat = scripting_value_box(VO2ROD_CLASS(System_Single), &half);
    ScriptingObject* boxedInt = scripting_value_box(VO2ROD_CLASS(System_Int32), &four);
    // An empty raised means that no exception is expected; heard is what the listener must have
    // logged.
    struct Case
    {
        std::vector<ScriptingObject*> arguments;
        bool live;
        const char* raised;
        Heard heard;
    };
    const Case cases[] = {
        {{boxedFloat}, true, "", {"A0.5"}},
        {{boxedFloat}, false, "", {}},
        {{boxedInt}, true, "System.ArgumentException", {}},
        {{boxedInt}, false, "System.ArgumentException", {}}, // reported even for a destroyed target
        {{nullptr}, true, "System.NullReferenceException", {}},
        {{}, true, "System.ArgumentException", {}},
        {{boxedFloat, boxedFloat}, true, "System.ArgumentException", {}},
    };
    // One call object serves all the cases while the target switches between live and destroyed,
    // so the call has to look at the target at each invoke, not once when it is made.
    VuruzEngine_Events_RuntimeCall_1<float>* call = RuntimeCall1_New<float>(Callback("A"));
    for (const Case& c : cases)
    {
        ScriptingArray* args = vo2rod_collections::NewArray<ScriptingObject*>(static_cast<int32_t>(c.arguments.size()));
        // A null element is told apart from a wrong type: it raises NullReferenceException, where
        // a boxed int raises ArgumentException.
        for (size_t i = 0; i < c.arguments.size(); ++i)
            vo2rod_collections::Elements<ScriptingObject*>(args)[i] = c.arguments[i];
        target->base.m_CachedPtr = c.live ? 0x1000 : 0;
        s_Heard.clear();
        EXPECT_EQ(c.raised, RaisedBy([&] { RuntimeCallBase_Invoke(&call->base, args); }).klass);
        EXPECT_EQ(c.heard, s_Heard);
    }
}

// The runtime callback and the persistent listener name the same method, so one invoke has to log
// two equal entries.
TEST_F(TypedEventTest, AThreeArgumentEventInvokesItsTypedCallWithAllThree)
{
    typedef VuruzEngine_Events_VuruzEvent_3<ScriptingObject*, int32_t, int32_t> SelectionEvent;
    SelectionEvent* selection = VuruzEventOf_New<ScriptingObject*, int32_t, int32_t>();
    // This cast is unchecked, so the type arguments of the callback, of its records class and of
    // the event have to be kept the same by hand.
    auto* callback = reinterpret_cast<VuruzEngine_Events_EventCallback_3<ScriptingObject*, int32_t, int32_t>*>(
        ManagedDelegate::Create(EventCallbackRecords<ScriptingObject*, int32_t, int32_t>::Class(), &target->base.header,
                                Method("TakesThree")));
    VuruzEventOf_AddListener(selection, callback);
    // A persistent listener asking for the event's own arguments gets a typed call as well.
    VuruzEngine_Events_PersistentListener* listener = PersistentListener_New();
    listener->m_Target = &target->base;
    listener->m_MethodName = scripting_string_new("TakesThree");
    listener->m_Mode = kListenerModeEventDefined;
    List_Add(selection->base.m_PersistentCalls->m_Listeners, listener);
    // The event's first argument is a plain object, so the string is passed as its object header
    // and TakesThree reads it back as a string.
    ScriptingObject* text = &scripting_string_new("text")->object;
    VuruzEventOf_Invoke(selection, text, 2, 5);
    EXPECT_EQ(Heard({"text:2:5", "text:2:5"}), s_Heard);
    // The typed road leaves the argument array unmade.
    EXPECT_EQ(nullptr, selection->m_ArgumentArray);
}
} // namespace
