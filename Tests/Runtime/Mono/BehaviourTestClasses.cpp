/*
 * Registers native functions and structs as managed script classes in the behaviour test image, so
 * that tests can check which methods the engine accepts as messages and when it calls them. The
 * classes near the top have empty bodies and matter only for their names, signatures, parents and
 * nesting. The later ones mostly report through Logged, which appends to one process-wide call log
 * and then runs an optional hook. Steps is a hand-written enumerator that Runner and CoStart hand
 * out through their next field, so a test builds it with NewSteps and stores it there before the
 * coroutine starts. Log and hook outlive a test, so both have to be reset between tests.
 */
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include <cstdio>
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
void Nothing(ScriptingObject*) {}
void TakesInt(ScriptingObject*, int32_t) {}
// Stands in for any method typed as returning an IEnumerator; callers get null, so there is never
// a sequence to advance.
ScriptingObject* NoEnumerator(ScriptingObject*)
{
    return nullptr;
}
} // namespace

// Game.Enemy: a coroutine Update (refused), a coroutine Start (kept for the coroutine slot only), a
// LateUpdate with a parameter (refused), an OnRenderImage with one parameter (refused) and a
// plain Awake; an OnStateEnter for a module's registered slot.
VO2ROD_CLASS_BEGIN(BehaviourTests_Enemy, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Enemy", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Update", NoEnumerator, "System.Collections.IEnumerator", "", kMethodAttrPublic);
    VO2ROD_METHOD("Start", NoEnumerator, "System.Collections.IEnumerator", "", kMethodAttrPublic);
    // The native signature has to agree with the registered type names: void and one int32_t here
    // match "System.Void" and "System.Int32".
    VO2ROD_METHOD("LateUpdate", TakesInt, "System.Void", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("OnRenderImage", TakesInt, "System.Void", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("Awake", Nothing, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OnStateEnter", TakesInt, "System.Void", "System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Base, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Base", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_METHOD("FixedUpdate", Nothing, "System.Void", "", kMethodAttrPublic);
    // Derived declares its own FixedUpdate but no OnDestroy, so a lookup starting at Derived finds
    // the former on the class itself and this one only through its parent.
    VO2ROD_METHOD("OnDestroy", Nothing, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Derived, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Derived", VO2ROD_DEF(BehaviourTests_Base),
                   kTypeAttrPublic)
    VO2ROD_METHOD("FixedUpdate", Nothing, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Abstract, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Abstract",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic | kTypeAttrAbstract)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Plain, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Plain", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Settings, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Settings",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic)
VO2ROD_CLASS_END()

// A second Enemy in the empty namespace.
struct BehaviourTests_PlainEnemy
{
    // The parent's data comes first, so a pointer to the object is also a pointer to its
    // MonoBehaviour part.
    VuruzEngine_MonoBehaviour base;
};
// Declared here and not in the header. It shares the class name "Enemy" with Game.Enemy, so only
// the namespace tells the two apart.
VO2ROD_DECLARE_CLASS(BehaviourTests_PlainEnemy);
VO2ROD_CLASS_BEGIN(BehaviourTests_PlainEnemy, VUZ_BEHAVIOUR_TEST_IMAGE, "", "Enemy", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Outer, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Outer", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(BehaviourTests_Middle, VUZ_BEHAVIOUR_TEST_IMAGE, "", "Middle", VO2ROD_DEF(System_Object),
                   kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(BehaviourTests_Outer));
// A nested type has an empty namespace of its own; "Game" is reached by following the declaring
// types, from Inner to Middle to Outer.
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(BehaviourTests_Inner, VUZ_BEHAVIOUR_TEST_IMAGE, "", "Inner", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(BehaviourTests_Middle));
VO2ROD_CLASS_END()

namespace
{
void TakesIntInt(ScriptingObject*, int32_t, int32_t) {}
// The pointer parameter is the native form of the by-reference type "System.Boolean&".
void TakesBoolRef(ScriptingObject*, bool*) {}
void Nothing2(ScriptingObject*) {}
void TakesInt2(ScriptingObject*, int32_t) {}
} // namespace

// Engine-message methods: one well formed, three refused for their parameters.
VO2ROD_CLASS_BEGIN(BehaviourTests_Listener, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Listener",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnApplicationQuit", Nothing2, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OnTransformParentChanged", TakesInt2, "System.Void", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("OnApplicationPause", TakesIntInt, "System.Void", "System.Int32,System.Int32", kMethodAttrPublic);
    // Differs from the OnApplicationPause that Heeder registers in taking its bool by reference,
    // so a check that only counts parameters would let it through.
    VO2ROD_METHOD("OnApplicationFocus", TakesBoolRef, "System.Void", "System.Boolean&", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
// Null means that calls are logged and nothing else happens.
BehaviourCallHook s_CallHook = nullptr;

// The message pointer is good only during the call, as several callers pass the c_str() of a
// temporary; a hook that keeps the text must copy it. self is null for the callers that don't
// identify their object.
void Logged(const char* message, ScriptingObject* self)
{
    // The entry goes in before the hook runs, so the hook finds its own message last in the log.
    // Nothing here touches the log afterwards, so the hook may clear or swap it.
    BehaviourCallLog().push_back(message);
    if (s_CallHook != nullptr)
        s_CallHook(message, self);
}

// A message body receives only the object and not the name it was called by, so each logged text
// needs a function of its own.
#define VUZ_LOGGED_METHOD(function, text)                                                                              \
    void function(ScriptingObject* self)                                                                               \
    {                                                                                                                  \
        Logged(text, self);                                                                                            \
    }
// Unprefixed texts are shared between classes: Lifecycle and AwakeThrows both log plain "OnEnable"
// and "Update". The "LateOnly." and "Data." prefixes keep those scripts apart when several run in
// one test.
VUZ_LOGGED_METHOD(Log_InternalAwake, "__internalAwake")
VUZ_LOGGED_METHOD(Log_Awake, "Awake")
VUZ_LOGGED_METHOD(Log_OnEnableInternal, "OnEnableINTERNAL")
VUZ_LOGGED_METHOD(Log_OnEnable, "OnEnable")
VUZ_LOGGED_METHOD(Log_Main, "Main")
VUZ_LOGGED_METHOD(Log_Start, "Start")
VUZ_LOGGED_METHOD(Log_FixedUpdate, "FixedUpdate")
VUZ_LOGGED_METHOD(Log_Update, "Update")
VUZ_LOGGED_METHOD(Log_LateUpdate, "LateUpdate")
VUZ_LOGGED_METHOD(Log_OnDisable, "OnDisable")
VUZ_LOGGED_METHOD(Log_OnDisableInternal, "OnDisableINTERNAL")
VUZ_LOGGED_METHOD(Log_OnDestroy, "OnDestroy")
VUZ_LOGGED_METHOD(Log_LateOnlyLateUpdate, "LateOnly.LateUpdate")
VUZ_LOGGED_METHOD(Log_LateOnlyOnEnable, "LateOnly.OnEnable")
VUZ_LOGGED_METHOD(Log_LateOnlyOnDisable, "LateOnly.OnDisable")
VUZ_LOGGED_METHOD(Log_DataAwake, "Data.Awake")
VUZ_LOGGED_METHOD(Log_DataOnEnable, "Data.OnEnable")
VUZ_LOGGED_METHOD(Log_DataOnDisable, "Data.OnDisable")
VUZ_LOGGED_METHOD(Log_DataOnDisableInternal, "Data.OnDisableINTERNAL")
VUZ_LOGGED_METHOD(Log_DataOnDestroy, "Data.OnDestroy")
VUZ_LOGGED_METHOD(Log_OnGUI, "OnGUI")
#undef VUZ_LOGGED_METHOD

void ThrowingAwake(ScriptingObject* self)
{
    // Logged first, because raising leaves the function; the log then shows that Awake was
    // entered, and the hook still runs.
    Logged("Awake", self);
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "awake failed"));
}
} // namespace

// The vector is built on first use and lives until the process ends. Callers get the object itself
// and not a copy, so clearing or swapping it affects everyone.
std::vector<std::string>& BehaviourCallLog()
{
    static std::vector<std::string> log;
    return log;
}

// Replaces the current hook, as only one is held at a time; null removes it.
void SetBehaviourCallHook(BehaviourCallHook hook)
{
    s_CallHook = hook;
}

VO2ROD_CLASS_BEGIN(BehaviourTests_Lifecycle, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Lifecycle",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("__internalAwake", Log_InternalAwake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Awake", Log_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnEnableINTERNAL", Log_OnEnableInternal, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnEnable", Log_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Main", Log_Main, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Start", Log_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("FixedUpdate", Log_FixedUpdate, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", Log_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("LateUpdate", Log_LateUpdate, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", Log_OnDisable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisableINTERNAL", Log_OnDisableInternal, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDestroy", Log_OnDestroy, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_AwakeThrows, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "AwakeThrows",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("Awake", ThrowingAwake, "System.Void", "", kMethodAttrPrivate);
    // Whether "OnEnable" or "Update" follows "Awake" in the log shows what the engine still calls
    // after the exception.
    VO2ROD_METHOD("OnEnable", Log_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", Log_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_LateOnly, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "LateOnly",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("LateUpdate", Log_LateOnlyLateUpdate, "System.Void", "", kMethodAttrPrivate);
    // With no Update or FixedUpdate on this class, "LateOnly.LateUpdate" is the only per-frame
    // entry it can add.
    VO2ROD_METHOD("OnEnable", Log_LateOnlyOnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", Log_LateOnlyOnDisable, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Data, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Data",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic)
    VO2ROD_METHOD("Awake", Log_DataAwake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnEnable", Log_DataOnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", Log_DataOnDisable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisableINTERNAL", Log_DataOnDisableInternal, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDestroy", Log_DataOnDestroy, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_WithGUI, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "WithGUI",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnGUI", Log_OnGUI, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Inventory, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Inventory",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("System.Collections.IEnumerable");
    // Virtual because a method that implements an interface method must be, here
    // IEnumerable.GetEnumerator.
    VO2ROD_METHOD("GetEnumerator", NoEnumerator, "System.Collections.IEnumerator", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

namespace
{
std::string Utf8(ScriptingString* text)
{
    return scripting_string_to_utf8(text);
}

// index is the one-based number of the current step and 0 before the first. With label "A" and two
// values, three calls log "A 1", "A 2" and "A 3" and return true, true and false, since 3 is past
// the length.
bool Steps_MoveNext(BehaviourTests_Steps* self)
{
    // Advances even past the end, so a surplus MoveNext still shows up in the log under a new
    // number.
    ++self->index;
    // Logged before the value is read, so a hook can still swap this step's value with
    // SetStepValue. The hook receives the enumerator as self, not the behaviour that runs it.
    Logged((Utf8(self->label) + " " + std::to_string(self->index)).c_str(), &self->header);
    // Step n reads element n - 1. Past the end the value stays null and the array isn't touched.
    const int32_t length = scripting_array_length32(self->values);
    ScriptingObject* value =
        self->index <= length ? *static_cast<ScriptingObject**>(scripting_array_element_address(
                                    self->values, sizeof(void*), static_cast<uintptr_t>(self->index - 1)))
                              : nullptr;
    // A null element is an ordinary yielded null and must not reach the class query. The throw
    // comes after index has advanced, so the failing step counts as taken.
    if (value != nullptr && scripting_object_get_class(value) == VO2ROD_CLASS(BehaviourTests_Plain))
        scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                    "InvalidOperationException", "step failed"));
    return self->index <= length;
}

// Gives null before the first MoveNext and after the last value. It changes nothing, so repeated
// reads return the same element until that is replaced or MoveNext is called.
ScriptingObject* Steps_get_Current(BehaviourTests_Steps* self)
{
    if (self->index < 1 || self->index > scripting_array_length32(self->values))
        return nullptr;
    return *static_cast<ScriptingObject**>(
        scripting_array_element_address(self->values, sizeof(void*), static_cast<uintptr_t>(self->index - 1)));
}

// Leaves index where it is, so a finished enumerator can't be rewound; a test that needs a second
// run builds new Steps.
void Steps_Reset(BehaviourTests_Steps*) {}

// Returns the same object on every call and doesn't clear next. Two starts without a new next in
// between share one enumerator and therefore one index, each taking steps from the other.
ScriptingObject* Runner_Run(BehaviourTests_Runner* self)
{
    Logged("Run", reinterpret_cast<ScriptingObject*>(self));
    return self->next;
}

// The overload of std::to_string follows the argument's type, so 64-bit values are not narrowed.
template <typename T> std::string Text(T value)
{
    return std::to_string(value);
}

// Like the other Take methods, this passes null as self, so a hook can't learn the receiver from
// it. The value 5 logs "TakeInt 5".
void Runner_TakeInt(BehaviourTests_Runner* self, int32_t value)
{
    Logged(("TakeInt " + Text(value)).c_str(), nullptr);
    (void)self;
}
void Runner_TakeFloat(BehaviourTests_Runner*, float value)
{
    char buffer[64];
    // %g keeps six significant digits, so 0.1f logs "TakeFloat 0.1" although widening it to double
    // gives a slightly different number.
    std::snprintf(buffer, sizeof(buffer), "TakeFloat %g", static_cast<double>(value));
    Logged(buffer, nullptr);
}
void Runner_TakeDouble(BehaviourTests_Runner*, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "TakeDouble %g", value);
    Logged(buffer, nullptr);
}
void Runner_TakeLong(BehaviourTests_Runner*, int64_t value)
{
    Logged(("TakeLong " + Text(value)).c_str(), nullptr);
}
void Runner_TakeString(BehaviourTests_Runner*, ScriptingString* value)
{
    Logged(("TakeString " + Utf8(value)).c_str(), nullptr);
}
void Runner_TakeObject(BehaviourTests_Runner*, ScriptingObject* value)
{
    // The temporary string lives until the full expression ends, which covers the call to Logged.
    // Null is handled apart because there is no object to ask for a class.
    Logged(value != nullptr ? (std::string("TakeObject ") + scripting_class_get_name(scripting_object_get_class(value))).c_str()
                            : "TakeObject null",
           nullptr);
}
// The entry shows only that the call happened; the two arguments are not recorded.
void Runner_TakeTwo(BehaviourTests_Runner*, int32_t, int32_t)
{
    Logged("TakeTwo", nullptr);
}
void Runner_Ping(BehaviourTests_Runner*)
{
    Logged("Ping", nullptr);
}

// Logs nothing itself, so the first sign of a started coroutine is the entry from the enumerator
// in next.
ScriptingObject* CoStart_Start(BehaviourTests_CoStart* self)
{
    return self->next;
}
// An entry from here shows that an Update returning an IEnumerator was really called.
ScriptingObject* CoStart_Update(BehaviourTests_CoStart*)
{
    Logged("CoStart.Update", nullptr);
    return nullptr;
}

void Heeder_OnPreCull(ScriptingObject*)
{
    Logged("OnPreCull", nullptr);
}
void Heeder_OnApplicationQuit(ScriptingObject*)
{
    Logged("OnApplicationQuit", nullptr);
}
void Heeder_OnApplicationPause(ScriptingObject*, bool paused)
{
    Logged(paused ? "OnApplicationPause true" : "OnApplicationPause false", nullptr);
}
void Heeder_OnLevelWasLoaded(ScriptingObject*, int32_t level)
{
    Logged(("OnLevelWasLoaded " + Text(level)).c_str(), nullptr);
}
} // namespace

// Each call makes a new object, but MoveNext goes by class, so any Game.Plain instance has the
// same effect.
ScriptingObject* ThrowingStepMarker()
{
    return scripting_object_new(VO2ROD_CLASS(BehaviourTests_Plain));
}

// The number of values fixes the number of steps. An empty list is allowed: the first MoveNext
// then logs "<label> 1" and returns false.
ScriptingObject* NewSteps(const char* label, const std::vector<ScriptingObject*>& values)
{
    BehaviourTests_Steps* steps =
        reinterpret_cast<BehaviourTests_Steps*>(scripting_object_new(VO2ROD_CLASS(BehaviourTests_Steps)));
    steps->label = scripting_string_new(label);
    // The element type is System.Object, so one sequence can mix nulls, nested enumerators, throw
    // markers and other objects.
    steps->values = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(void*), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        SetStepValue(&steps->header, i, values[i]);
    steps->index = 0;
    // header is the first member, so its address is also that of the whole struct; SetStepValue
    // relies on this when it casts back.
    return &steps->header;
}

// index counts from zero while logged steps count from one: index 1 changes what "<label> 2"
// yields. It must be below the number of values given to NewSteps, and steps must come from there,
// as the cast checks nothing.
void SetStepValue(ScriptingObject* steps, size_t index, ScriptingObject* value)
{
    ScriptingArray* values = reinterpret_cast<BehaviourTests_Steps*>(steps)->values;
    *static_cast<ScriptingObject**>(scripting_array_element_address(values, sizeof(void*), index)) = value;
}

VO2ROD_CLASS_BEGIN(BehaviourTests_Steps, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Steps", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    builder.Interface("System.Collections.IEnumerator");
    // Each registered type must describe its struct member: references for values and label, a
    // 32-bit integer for index.
    VO2ROD_FIELD(values, "System.Object[]", kFieldAttrPrivate);
    VO2ROD_FIELD(label, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(index, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD("MoveNext", Steps_MoveNext, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
    // Marked as a special name because it is the getter of the Current property.
    VO2ROD_METHOD("get_Current", Steps_get_Current, "System.Object", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", Steps_Reset, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Runner, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Runner",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(next, "System.Collections.IEnumerator", kFieldAttrPrivate);
    VO2ROD_METHOD("Run", Runner_Run, "System.Collections.IEnumerator", "", kMethodAttrPrivate);
    // Shares its body with Run, so both names log "Run" and the log can't tell which one was
    // started.
    VO2ROD_METHOD("RunAgain", Runner_Run, "System.Collections.IEnumerator", "", kMethodAttrPrivate);
    VO2ROD_METHOD("TakeInt", Runner_TakeInt, "System.Void", "System.Int32", kMethodAttrPrivate);
    VO2ROD_METHOD("TakeFloat", Runner_TakeFloat, "System.Void", "System.Single", kMethodAttrPrivate);
    VO2ROD_METHOD("TakeDouble", Runner_TakeDouble, "System.Void", "System.Double", kMethodAttrPrivate);
    VO2ROD_METHOD("TakeLong", Runner_TakeLong, "System.Void", "System.Int64", kMethodAttrPrivate);
    VO2ROD_METHOD("TakeString", Runner_TakeString, "System.Void", "System.String", kMethodAttrPrivate);
    VO2ROD_METHOD("TakeObject", Runner_TakeObject, "System.Void", "System.Object", kMethodAttrPrivate);
    VO2ROD_METHOD("TakeTwo", Runner_TakeTwo, "System.Void", "System.Int32,System.Int32", kMethodAttrPrivate);
    VO2ROD_METHOD("Ping", Runner_Ping, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_CoStart, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "CoStart",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(next, "System.Collections.IEnumerator", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", CoStart_Start, "System.Collections.IEnumerator", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", CoStart_Update, "System.Collections.IEnumerator", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Heeder, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Heeder",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnPreCull", Heeder_OnPreCull, "System.Void", "", kMethodAttrPrivate);
    // Shares a body with OnPreCull, so a test can tell the two messages apart only by when it
    // sends them and reads the log.
    VO2ROD_METHOD("OnWillRenderObject", Heeder_OnPreCull, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnApplicationQuit", Heeder_OnApplicationQuit, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnApplicationPause", Heeder_OnApplicationPause, "System.Void", "System.Boolean", kMethodAttrPrivate);
    VO2ROD_METHOD("OnLevelWasLoaded", Heeder_OnLevelWasLoaded, "System.Void", "System.Int32", kMethodAttrPrivate);
VO2ROD_CLASS_END()
