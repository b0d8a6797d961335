/*
 * Drives the managed event class through adding, invoking and removing listeners, both persistent
 * ones stored in the event and runtime ones added as delegates. Small test classes are registered
 * with the scripting runtime so that listeners are looked up by name and signature, and each
 * listener appends a word to s_Heard for the tests to compare. SetUp starts the runtime and then
 * creates the event in s_Event, which some listeners also reach from inside an invocation.
 * Persistent calls are built by an invocation and kept, so a listener has to be fully set up
 * before the next Invoke. The last tests cover stored argument type names.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/RuntimeCall.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

namespace
{
// An engine object without native side: the tests set m_CachedPtr to stand for live or destroyed.
struct EventTests_Target
{
    // Must stay the first member: AddPersistent and NewLive treat a pointer to the whole object as
    // a pointer to this base.
    VuruzEngine_Object base;
};
// A base with a private int overload under a derived class that only offers an object overload.
struct EventTests_Base
{
    VuruzEngine_Object base;
};
struct EventTests_Derived
{
    EventTests_Base base;
};
// An engine object unrelated to Target, used as an argument of the wrong type.
struct EventTests_Other
{
    VuruzEngine_Object base;
};

// What the listeners recorded, in the order they ran.
std::vector<std::string> s_Heard;
// The event under test, shared because a listener receives only its own object and has no other
// way to reach the event.
VuruzEngine_Events_VuruzEvent* s_Event = nullptr;

// Declared ahead of its definition because AddsC and Reenters already build callbacks with it.
System_MulticastDelegate* Callback(ScriptingObject* target, const char* method);

void Target_A(EventTests_Target*) { s_Heard.push_back("A"); }
void Target_B(EventTests_Target*) { s_Heard.push_back("B"); }
void Target_C(EventTests_Target*) { s_Heard.push_back("C"); }
void Target_D(EventTests_Target*) { s_Heard.push_back("D"); }
void Target_Throws(EventTests_Target*)
{
    // Recorded before raising, since nothing after the raise runs; the entry proves that the
    // listener was reached.
    s_Heard.push_back("throws");
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "listener failed"));
}
// Adds C as a runtime listener of the event being invoked.
void Target_AddsC(EventTests_Target* self)
{
    s_Heard.push_back("adds");
    VuruzEvent_AddListener(s_Event, reinterpret_cast<VuruzEngine_Events_EventCallback*>(Callback(&self->base.header, "C")));
}
// On its first call adds C and invokes the event again from inside its own invocation.
bool s_Reentered = false;
void Target_Reenters(EventTests_Target* self)
{
    s_Heard.push_back("reenters");
    if (s_Reentered)
        return;
    // Set before the inner invocation, which runs this listener again; set afterwards, the
    // recursion would not end.
    s_Reentered = true;
    VuruzEvent_AddListener(s_Event, reinterpret_cast<VuruzEngine_Events_EventCallback*>(Callback(&self->base.header, "C")));
    // The brackets mark in the record which entries come from the inner invocation.
    s_Heard.push_back("(");
    VuruzEvent_Invoke(s_Event);
    s_Heard.push_back(")");
}
// The prefix tells which overload of Take was chosen, the rest which value arrived.
void Target_TakesInt(EventTests_Target*, int32_t value) { s_Heard.push_back("i:" + std::to_string(value)); }
void Target_TakesFloat(EventTests_Target*, float value)
{
    char text[32];
    // %g prints 2.5 as "2.5", where std::to_string would give "2.500000".
    std::snprintf(text, sizeof(text), "f:%g", static_cast<double>(value));
    s_Heard.push_back(text);
}
void Target_TakesString(EventTests_Target*, ScriptingString* value)
{
    s_Heard.push_back("s:" + scripting_string_to_utf8(value));
}
void Target_TakesBool(EventTests_Target*, bool value) { s_Heard.push_back(value ? "b:true" : "b:false"); }
void Target_TakesTarget(EventTests_Target*, EventTests_Target* value)
{
    // Tests the pointer alone, so an argument that counts as destroyed is still reported as an
    // object.
    s_Heard.push_back(value == nullptr ? "t:null" : "t:object");
}
void Base_Pick(EventTests_Base*, int32_t value) { s_Heard.push_back("base-int:" + std::to_string(value)); }
void Derived_Pick(EventTests_Derived*, ScriptingObject*) { s_Heard.push_back("derived-object"); }
} // namespace

// Makes Target known to the runtime. The names and signature strings given here are what the
// look-ups match, so they have to agree with the C++ parameters of the functions.
VO2ROD_CLASS_BEGIN(EventTests_Target, VUZ_TEST_IMAGE, "EventTests", "Target", VO2ROD_DEF(VuruzEngine_Object),
                   kTypeAttrPublic)
    const uint32_t flags = kMethodAttrPublic;
    VO2ROD_METHOD("A", Target_A, "System.Void", "", flags);
    VO2ROD_METHOD("B", Target_B, "System.Void", "", flags);
    VO2ROD_METHOD("C", Target_C, "System.Void", "", flags);
    VO2ROD_METHOD("D", Target_D, "System.Void", "", flags);
    VO2ROD_METHOD("Throws", Target_Throws, "System.Void", "", flags);
    VO2ROD_METHOD("AddsC", Target_AddsC, "System.Void", "", flags);
    VO2ROD_METHOD("Reenters", Target_Reenters, "System.Void", "", flags);
    // Five methods share the name Take and differ only in their parameter, so a listener's mode
    // has to select by type as well as by name.
    VO2ROD_METHOD("Take", Target_TakesInt, "System.Void", "System.Int32", flags);
    VO2ROD_METHOD("Take", Target_TakesFloat, "System.Void", "System.Single", flags);
    VO2ROD_METHOD("Take", Target_TakesString, "System.Void", "System.String", flags);
    VO2ROD_METHOD("Take", Target_TakesBool, "System.Void", "System.Boolean", flags);
    VO2ROD_METHOD("Take", Target_TakesTarget, "System.Void", "EventTests.Target", flags);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(EventTests_Base, VUZ_TEST_IMAGE, "EventTests", "Base", VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Pick", Base_Pick, "System.Void", "System.Int32", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(EventTests_Derived, VUZ_TEST_IMAGE, "EventTests", "Derived", VO2ROD_DEF(EventTests_Base),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Pick", Derived_Pick, "System.Void", "System.Object", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(EventTests_Other, VUZ_TEST_IMAGE, "EventTests", "Other", VO2ROD_DEF(VuruzEngine_Object),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()

namespace
{
// Writing Heard({"A", "B"}) with its parentheses keeps the commas inside one macro argument.
typedef std::vector<std::string> Heard;

System_MulticastDelegate* Callback(ScriptingObject* target, const char* method)
{
    // Looks on the object's own class for a method without parameters, so the overloads of Take
    // cannot be reached this way.
    ScriptingMethodPtr found = scripting_class_get_method_from_name(target->klass, method, 0);
    return ManagedDelegate::Create(VO2ROD_CLASS(VuruzEngine_Events_EventCallback), target, found);
}

// Creates a managed object that counts as alive, which depends on m_CachedPtr being non-zero. S
// has to begin with a VuruzEngine_Object for the cast to hold.
template <typename S>
S* NewLive(ScriptingClass* klass)
{
    S* object = vo2rod_collections::NewObject<S>(klass);
    reinterpret_cast<VuruzEngine_Object*>(object)->m_CachedPtr = 0x1000; // never dereferenced
    return object;
}

class VuruzEventTest : public ::testing::Test
{
protected:
    // The runtime comes first because creating the event and the target needs its classes. If it
    // fails to start, the ASSERT keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        s_Heard.clear();
        s_Event = VuruzEvent_New();
        target = NewLive<EventTests_Target>(VO2ROD_CLASS(EventTests_Target));
    }
    void TearDown() override { s_Event = nullptr; }

    // Writes straight into the stored list without marking the event dirty, so an entry added
    // after an invocation waits for a rebuild. The listener is returned so that the caller can set
    // its arguments or call state before invoking.
    VuruzEngine_Events_PersistentListener* AddPersistent(void* listenerTarget, const char* method, int32_t mode)
    {
        VuruzEngine_Events_PersistentListener* listener = PersistentListener_New();
        listener->m_Target = static_cast<VuruzEngine_Object*>(listenerTarget);
        listener->m_MethodName = scripting_string_new(method);
        listener->m_Mode = mode;
        List_Add(s_Event->base.m_PersistentCalls->m_Listeners, listener);
        return listener;
    }
    void AddRuntime(void* listenerTarget, const char* method)
    {
        VuruzEvent_AddListener(s_Event, reinterpret_cast<VuruzEngine_Events_EventCallback*>(
                                            Callback(static_cast<ScriptingObject*>(listenerTarget), method)));
    }
    // Clears the record first, so the result covers this one invocation.
    Heard Invoke()
    {
        s_Heard.clear();
        VuruzEvent_Invoke(s_Event);
        return s_Heard;
    }

    EventTests_Target* target = nullptr;
};

TEST_F(VuruzEventTest, PersistentListenersRunBeforeRuntimeOnesInTheirOrder)
{
    // Runtime and persistent listeners are added in turn, so the expected order can only come from
    // running the persistent group first.
    AddRuntime(target, "C");
    AddPersistent(target, "A", kListenerModeVoid);
    AddRuntime(target, "D");
    AddPersistent(target, "B", kListenerModeVoid);
    EXPECT_EQ(Heard({"A", "B", "C", "D"}), Invoke());
    // The prepared list is reused: the same calls, built once.
    EXPECT_EQ(Heard({"A", "B", "C", "D"}), Invoke());
}

TEST_F(VuruzEventTest, AListenerAddedDuringInvokeRunsFromTheNextInvoke)
{
    AddRuntime(target, "AddsC");
    AddRuntime(target, "D");
    // AddsC puts C into the event while the walk is under way, yet C stays silent until the next
    // run.
    EXPECT_EQ(Heard({"adds", "D"}), Invoke());
    // Each invoke adds another C, which the following invoke runs.
    EXPECT_EQ(Heard({"adds", "D", "C"}), Invoke());
    // The two earlier runs have added one C each; the one added during this run waits again.
    EXPECT_EQ(Heard({"adds", "D", "C", "C"}), Invoke());
}

TEST_F(VuruzEventTest, AnInvokeFromInsideAListenerLeavesTheOuterWalkOverItsOwnListeners)
{
    // The flag outlives a test, so a repeated run in the same process would otherwise skip the
    // inner invocation.
    s_Reentered = false;
    AddPersistent(target, "A", kListenerModeVoid);
    AddRuntime(target, "Reenters");
    AddRuntime(target, "D");
    // The inner invoke sees the C added before it; the outer one goes on with A, Reenters and D.
    EXPECT_EQ(Heard({"A", "reenters", "(", "A", "reenters", "D", "C", ")", "D"}), Invoke());
    // Reenters now returns early because the flag is set, and the C it added before runs last.
    EXPECT_EQ(Heard({"A", "reenters", "D", "C"}), Invoke());
}

TEST_F(VuruzEventTest, AThrowingListenerIsLoggedAndTheLaterListenersStillRun)
{
    // One throwing listener in each group, followed by another that must still run.
    AddPersistent(target, "Throws", kListenerModeVoid);
    AddPersistent(target, "A", kListenerModeVoid);
    AddRuntime(target, "Throws");
    AddRuntime(target, "B");
    // Has to exist before the invocation, whose log records it collects.
    CapturedLogRecords log;
    EXPECT_EQ(Heard({"throws", "A", "throws", "B"}), Invoke());
    // The first managed log of a process may also report its class look-ups: count only ours.
    int logged = 0;
    for (const CapturedLogRecords::Record& record : log.Records())
        if (record.extraText == "InvalidOperationException")
            ++logged;
    EXPECT_EQ(2, logged);
}

TEST_F(VuruzEventTest, StoredArgumentsArePassedWhateverTheEventPasses)
{
    struct Case
    {
        int32_t mode;
        Heard heard;
    };
    // Each mode selects the overload and the stored value of its own type. 7 and -1 are not valid
    // modes and lead to no call at all.
    const Case cases[] = {
        {kListenerModeInt, {"i:7"}},   {kListenerModeFloat, {"f:2.5"}}, {kListenerModeString, {"s:stored"}},
        {kListenerModeBool, {"b:true"}}, {7, {}},                        {-1, {}},
    };
    for (const Case& c : cases)
    {
        // A new event for each row, or the listeners of earlier rows would run again.
        s_Event = VuruzEvent_New();
        VuruzEngine_Events_PersistentListener* listener = AddPersistent(target, "Take", c.mode);
        // All four values are filled in each time, so only the mode can decide which one is
        // passed.
        listener->m_Arguments->m_IntArgument = 7;
        listener->m_Arguments->m_FloatArgument = 2.5f;
        listener->m_Arguments->m_StringArgument = scripting_string_new("stored");
        listener->m_Arguments->m_BoolArgument = true;
        EXPECT_EQ(c.heard, Invoke()) << "mode " << c.mode;
    }
}

TEST_F(VuruzEventTest, CallStateZeroTurnsAListenerOff)
{
    const int32_t states[] = {0, 1, 2};
    const Heard expected[] = {{}, {"A"}, {"A"}};
    for (int i = 0; i < 3; ++i)
    {
        s_Event = VuruzEvent_New();
        // The listener is already in the list, but its state is set before the first Invoke, when
        // the call is built.
        AddPersistent(target, "A", kListenerModeVoid)->m_CallState = states[i];
        EXPECT_EQ(expected[i], Invoke()) << "call state " << states[i];
    }
}

TEST_F(VuruzEventTest, AnIntListenerSkipsAnObjectOverloadAndFindsTheBaseClassMethod)
{
    EventTests_Derived* derived = NewLive<EventTests_Derived>(VO2ROD_CLASS(EventTests_Derived));
    // The search starts at Derived, whose Pick takes an object and does not fit an int, and goes
    // on to Base, where it accepts a private method.
    AddPersistent(derived, "Pick", kListenerModeInt)->m_Arguments->m_IntArgument = 3;
    EXPECT_EQ(Heard({"base-int:3"}), Invoke());
    // The object overload is still what a parameterless lookup cannot see and an object lookup finds.
    const ScriptingMethod* found = VuruzEventBase_FindMethodInHierarchy(
        &derived->base.base.header, scripting_string_new("Pick"), {VO2ROD_CLASS(VuruzEngine_Object)});
    ASSERT_NE(nullptr, found);
    // The look-up asked for a VuruzEngine.Object parameter and was given the method that takes
    // System.Object, a base type to which such an argument can be passed.
    EXPECT_EQ(VO2ROD_CLASS(EventTests_Derived), found->klass);
    // An empty parameter list matches neither Pick, as both take one argument.
    EXPECT_EQ(nullptr, VuruzEventBase_FindMethodInHierarchy(&derived->base.base.header, scripting_string_new("Pick"), {}));
}

TEST_F(VuruzEventTest, DestroyedTargetsAreSkippedAndStayListed)
{
    AddPersistent(target, "A", kListenerModeVoid);
    AddRuntime(target, "B");
    EXPECT_EQ(Heard({"A", "B"}), Invoke());
    // Zero makes the target count as destroyed. Both calls were built while it was alive, so they
    // are only passed over, and they run again once the value is restored.
    target->base.m_CachedPtr = 0;
    EXPECT_EQ(Heard(), Invoke());
    target->base.m_CachedPtr = 0x1000;
    EXPECT_EQ(Heard({"A", "B"}), Invoke());
}

TEST_F(VuruzEventTest, AListenerWithoutLiveTargetOrMethodNameIsNotBuilt)
{
    EventTests_Target* destroyed = NewLive<EventTests_Target>(VO2ROD_CLASS(EventTests_Target));
    destroyed->base.m_CachedPtr = 0;
    // Four entries that cannot become calls: a destroyed target, no target, an empty method name
    // and a name the class does not have.
    AddPersistent(destroyed, "A", kListenerModeVoid);
    AddPersistent(nullptr, "A", kListenerModeVoid);
    AddPersistent(target, "", kListenerModeVoid);
    AddPersistent(target, "NoSuchMethod", kListenerModeVoid);
    EXPECT_EQ(Heard(), Invoke());
    // The empty list shows that the calls were never built, unlike the calls in the test above,
    // which exist and are skipped.
    EXPECT_EQ(0, s_Event->base.m_Calls->m_PersistentCalls->_size);
    // Reviving the object later does not add it: the calls were built while it was gone.
    destroyed->base.m_CachedPtr = 0x1000;
    EXPECT_EQ(Heard(), Invoke());
}

TEST_F(VuruzEventTest, RemoveListenerTakesEveryRuntimeCallOfThePairAndNoPersistentOne)
{
    // Same class and method but another object, so its listener must survive the removal.
    EventTests_Target* other = NewLive<EventTests_Target>(VO2ROD_CLASS(EventTests_Target));
    AddPersistent(target, "A", kListenerModeVoid);
    AddRuntime(target, "A");
    AddRuntime(other, "A");
    AddRuntime(target, "B");
    AddRuntime(target, "A");
    EXPECT_EQ(Heard({"A", "A", "A", "B", "A"}), Invoke());
    // A newly made delegate, not one of those added: calls are matched by target and method, not
    // by delegate identity.
    VuruzEvent_RemoveListener(s_Event, reinterpret_cast<VuruzEngine_Events_EventCallback*>(Callback(&target->base.header, "A")));
    // Both runtime calls of A on target are gone. The first A is the persistent listener, the
    // second belongs to the other object.
    EXPECT_EQ(Heard({"A", "A", "B"}), Invoke());
    EXPECT_EQ(2, s_Event->base.m_Calls->m_RuntimeCalls->_size);
}

TEST_F(VuruzEventTest, AnObjectArgumentOfAnotherTypeIsPassedAsNull)
{
    // The assembly name is needed because a bare "EventTests.Target" does not resolve, as the last
    // test here shows.
    const std::string typeName = std::string("EventTests.Target, ") + scripting_image_get_assembly_name(
                                                                          scripting_class_get_image(VO2ROD_CLASS(EventTests_Target)));
    EventTests_Other* other = NewLive<EventTests_Other>(VO2ROD_CLASS(EventTests_Other));
    EventTests_Target* destroyed = NewLive<EventTests_Target>(VO2ROD_CLASS(EventTests_Target));
    destroyed->base.m_CachedPtr = 0;
    struct Case
    {
        VuruzEngine_Object* argument;
        Heard heard;
    };
    // The stored type selects Take(Target) in each row. An object of another class arrives as
    // null, but the call is still made.
    const Case cases[] = {
        {&target->base, {"t:object"}},
        {&other->base, {"t:null"}},
        // A destroyed argument is passed as it is, without the type test.
        {&destroyed->base, {"t:object"}},
        {nullptr, {"t:null"}},
    };
    for (const Case& c : cases)
    {
        s_Event = VuruzEvent_New();
        VuruzEngine_Events_PersistentListener* listener = AddPersistent(target, "Take", kListenerModeObject);
        listener->m_Arguments->m_ObjectArgument = c.argument;
        listener->m_Arguments->m_ObjectArgumentAssemblyTypeName = scripting_string_new(typeName.c_str());
        EXPECT_EQ(c.heard, Invoke());
    }
}

TEST_F(VuruzEventTest, AnUnresolvedObjectArgumentTypeLooksForAnEngineObjectParameter)
{
    VuruzEngine_Events_PersistentListener* listener = AddPersistent(target, "Take", kListenerModeObject);
    listener->m_Arguments->m_ObjectArgument = &target->base;
    // Neither the type nor the assembly exists, so the search falls back to a parameter of type
    // VuruzEngine.Object, for which Take has no overload.
    listener->m_Arguments->m_ObjectArgumentAssemblyTypeName = scripting_string_new("No.Such.Type, Nowhere");
    EXPECT_EQ(Heard(), Invoke()); // Take(VuruzEngine.Object) does not exist
}

// The event itself passes no arguments, so this mode searches for a method without parameters.
TEST_F(VuruzEventTest, EventDefinedModeFindsTheParameterlessMethod)
{
    AddPersistent(target, "B", kListenerModeEventDefined);
    EXPECT_EQ(Heard({"B"}), Invoke());
}

TEST_F(VuruzEventTest, AListenerWithoutArgumentRecordRaisesWhenTheCallsAreBuilt)
{
    AddPersistent(target, "A", kListenerModeVoid)->m_Arguments = nullptr;
    // The exception reaches the caller because it arises while the calls are being built; one
    // raised inside a listener would be logged instead.
    EXPECT_EQ("System.NullReferenceException", RaisedBy([] { VuruzEvent_Invoke(s_Event); }).klass);
}

TEST_F(VuruzEventTest, DeserializationRebuildsPersistentCallsAndKeepsRuntimeOnes)
{
    AddPersistent(target, "A", kListenerModeVoid);
    AddRuntime(target, "C");
    EXPECT_EQ(Heard({"A", "C"}), Invoke());
    // A listener stored meanwhile counts only once the event is marked dirty.
    AddPersistent(target, "B", kListenerModeVoid);
    EXPECT_EQ(Heard({"A", "C"}), Invoke());
    // Marks the stored calls for rebuilding, so the next invocation picks up B. The runtime C is
    // kept and still runs once, after the persistent ones.
    VuruzEventBase_OnAfterDeserialize(&s_Event->base);
    EXPECT_EQ(Heard({"A", "B", "C"}), Invoke());
}

TEST_F(VuruzEventTest, CallsWithATargetRefuseANullTargetThenANullMethod)
{
    ScriptingMethodPtr a = scripting_class_get_method_from_name(VO2ROD_CLASS(EventTests_Target), "A", 0);
    // The method is valid here, so the null target alone causes the exception.
    RaisedException noTarget = RaisedBy([&] { RuntimeCall_New(nullptr, a); });
    EXPECT_EQ("System.ArgumentNullException", noTarget.klass);
    EXPECT_EQ("target", noTarget.parameter);
    RaisedException noMethod = RaisedBy([&] { RuntimeCall_New(&target->base.header, nullptr); });
    EXPECT_EQ("System.ArgumentNullException", noMethod.klass);
    EXPECT_EQ("method", noMethod.parameter);
    // Finds one of the Take overloads by parameter count; whichever it is, it needs an argument
    // that a call without arguments cannot supply.
    ScriptingMethodPtr takesInt = scripting_class_get_method_from_name(VO2ROD_CLASS(EventTests_Target), "Take", 1);
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { RuntimeCall_New(&target->base.header, takesInt); }).klass);
}

TEST_F(VuruzEventTest, AOneArgumentEventPassesItsArgumentExceptToCachedCalls)
{
    VuruzEngine_Events_VuruzEvent_1<int32_t>* intEvent = VuruzEvent1_New<int32_t>();
    // The fixture's AddPersistent writes to s_Event, so the event with an argument needs its own
    // helper. The stored 7 differs from the values passed later, which tells the two sources
    // apart.
    auto addPersistent = [&](const char* method, int32_t mode) {
        VuruzEngine_Events_PersistentListener* listener = PersistentListener_New();
        listener->m_Target = &target->base;
        listener->m_MethodName = scripting_string_new(method);
        listener->m_Mode = mode;
        listener->m_Arguments->m_IntArgument = 7;
        List_Add(intEvent->base.m_PersistentCalls->m_Listeners, listener);
    };
    ScriptingMethodPtr takeInt = nullptr;
    // Name and count cannot tell the Take overloads apart, so the parameter class is compared. The
    // name is tested first because methods such as A have no parameters[0] to read.
    for (const ScriptingMethod& method : VO2ROD_CLASS(EventTests_Target)->methods)
        if (std::string(method.name) == "Take" && method.parameters[0]->klass == VO2ROD_CLASS(System_Int32))
            takeInt = &method;
    ASSERT_NE(nullptr, takeInt);
    auto* callback = reinterpret_cast<VuruzEngine_Events_EventCallback_1<int32_t>*>(ManagedDelegate::Create(
        EventCallback1Records<int32_t>::Class(), &target->base.header, takeInt));
    VuruzEvent1_AddListener(intEvent, callback);
    addPersistent("Take", kListenerModeEventDefined);
    addPersistent("Take", kListenerModeInt);
    addPersistent("A", kListenerModeEventDefined); // A takes no int: no call
    VuruzEvent1_Invoke(intEvent, 5);
    // The event-defined listener gets the passed 5 and the int-mode one its stored 7; the runtime
    // listener comes last, again with 5.
    EXPECT_EQ(Heard({"i:5", "i:7", "i:5"}), s_Heard);
    s_Heard.clear();
    VuruzEvent1_RemoveListener(intEvent, callback);
    VuruzEvent1_Invoke(intEvent, 6);
    // Only the runtime call is gone: the persistent listener on the same method still receives the
    // new value, 6.
    EXPECT_EQ(Heard({"i:6", "i:7"}), s_Heard);
}

TEST(ListenerArgumentsTest, TidyTypeNameDropsVersionPartsAndMapsEngineModulesToTheFacade)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    struct Case
    {
        const char* stored;
        const char* tidied;
    };
    // The name is cut at whichever version part comes first, in any order. After that, assemblies
    // such as VuruzEngine.AudioModule become VuruzEngine, while VuruzEngine.Extras, which does not
    // end in Module, stays as it is.
    const Case cases[] = {
        {"VuruzEngine.GameObject, VuruzEngine.CoreModule, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
         "VuruzEngine.GameObject, VuruzEngine"},
        {"VuruzEngine.AudioClip, VuruzEngine.AudioModule", "VuruzEngine.AudioClip, VuruzEngine"},
        {"Game.Door, Assembly-CSharp, Culture=neutral, Version=1.2.3.4", "Game.Door, Assembly-CSharp"},
        {"Game.Door, Assembly-CSharp, PublicKeyToken=abc", "Game.Door, Assembly-CSharp"},
        {"Game.Door, VuruzEngine.Extras", "Game.Door, VuruzEngine.Extras"},
        {"Game.Door", "Game.Door"},
    };
    for (const Case& c : cases)
    {
        VuruzEngine_Events_ListenerArguments* arguments = ListenerArguments_New();
        arguments->m_ObjectArgumentAssemblyTypeName = scripting_string_new(c.stored);
        ListenerArguments_OnBeforeSerialize(arguments);
        EXPECT_EQ(c.tidied, scripting_string_to_utf8(arguments->m_ObjectArgumentAssemblyTypeName)) << c.stored;
    }
    // An argument record without a type name must pass through tidying without raising, and the
    // name stays null.
    VuruzEngine_Events_ListenerArguments* empty = ListenerArguments_New();
    ListenerArguments_OnAfterDeserialize(empty);
    EXPECT_EQ(nullptr, empty->m_ObjectArgumentAssemblyTypeName);
}

TEST(ListenerArgumentsTest, StoredTypeNamesResolveThroughTheCoreModuleAndTheFacade)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    struct Case
    {
        const char* stored;
        // The class the name must resolve to, or null when it must not resolve.
        ScriptingClass* klass;
    };
    // The bare name, the facade and the core module all have to lead to the same class. A known
    // type under an unknown assembly gives null, so the assembly part is not ignored.
    const Case cases[] = {
        {"VuruzEngine.Object", VO2ROD_CLASS(VuruzEngine_Object)},
        {"VuruzEngine.Object, VuruzEngine", VO2ROD_CLASS(VuruzEngine_Object)},
        {"VuruzEngine.Object, VuruzEngine.CoreModule, Version=0.0.0.0", VO2ROD_CLASS(VuruzEngine_Object)},
        {"System.String", VO2ROD_CLASS(System_String)},
        {"VuruzEngine.Object, Elsewhere", nullptr},
        {"EventTests.Target", nullptr}, // not in the core module nor the class library
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.klass, ResolveListenerArgumentType(scripting_string_new(c.stored))) << c.stored;
}
} // namespace
