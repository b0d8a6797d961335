#pragma once
#include <type_traits>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/AssertionMessages.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The managed assertion facility: a failed check raises AssertionFailure when a debugger is attached
// or raising is switched on, and is logged as an assertion otherwise.
struct VuruzEngine_Assertions_Assertions
{
    ScriptingObject header;
};
struct VuruzEngine_Assertions_Assertions_StaticFields
{
    bool raiseExceptions; // false after the class constructor
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Assertions_Assertions);

void Assertions_cctor();
bool Assertions_get_raiseExceptions();
void Assertions_set_raiseExceptions(bool value);
void Assertions_Fail(ScriptingString* message, ScriptingString* userMessage);
void Assertions_AreEqual(int32_t expected, int32_t actual);
// Equal under the engine-object rule: a destroyed object equals null.
void Assertions_AreEqual(VuruzEngine_Object* expected, VuruzEngine_Object* actual, ScriptingString* message);

// The generic check with a comparer, asked whether actual equals expected (in that order).
// Engine-object types use the engine-object rule instead: a destroyed object equals null.
template <typename T, typename Comparer>
void Assertions_AreEqual(T expected, T actual, ScriptingString* message, const Comparer& comparer)
{
    if constexpr (std::is_convertible_v<T, VuruzEngine_Object*>)
        Assertions_AreEqual(static_cast<VuruzEngine_Object*>(expected), static_cast<VuruzEngine_Object*>(actual),
                            message);
    else if (!comparer(actual, expected))
    {
        ScriptingClass* klass = ManagedTypeTraits<T>::Class();
        Assertions_Fail(AssertionMessages_GetEqualityMessage(scripting_value_box(klass, &actual),
                                                             scripting_value_box(klass, &expected), true),
                        message);
    }
}

// The generic check with the default comparer of T.
template <typename T>
void Assertions_AreEqual(T expected, T actual, ScriptingString* message)
{
    Assertions_AreEqual(expected, actual, message, [](const T& a, const T& b) { return ManagedEquals(a, b); });
}
