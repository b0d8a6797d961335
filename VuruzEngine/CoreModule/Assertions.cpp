/*
 * Managed assertion checks compare two values, and a failed comparison builds its text with
 * AssertionMessages and hands it to Assertions_Fail. From there the failure leaves either as an
 * AssertionFailure exception or as a logged assertion, chosen by the static raiseExceptions flag
 * that the class constructor turns off. The class is registered at the end, through wrappers where
 * a name is overloaded.
 */
#include "VuruzEngine/CoreModule/Assertions.h"
#include <string>
#include "VuruzEngine/CoreModule/AssertionFailure.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
const char kDefaultFailure[] = "Assertion failed";

// Has the runtime run the class constructor before the flag is touched; otherwise a value set
// early would be overwritten with false when that constructor ran later.
VuruzEngine_Assertions_Assertions_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Assertions_Assertions));
    return VO2ROD_STATICS(VuruzEngine_Assertions_Assertions);
}

// The runtime has no debugger agent, so no debugger is ever attached to it.
bool IsDebuggerAttached()
{
    return false;
}

// Gives the registration one unambiguous function, as Assertions_AreEqual names several overloads
// and templates.
void AreEqualInt(int32_t expected, int32_t actual)
{
    Assertions_AreEqual(expected, actual);
}

void AreEqualObject(VuruzEngine_Object* expected, VuruzEngine_Object* actual, ScriptingString* message)
{
    Assertions_AreEqual(expected, actual, message);
}
} // namespace

void Assertions_cctor()
{
    // Reaches the statics directly, since Statics() would ask for the very initialisation that is
    // running here.
    VO2ROD_STATICS(VuruzEngine_Assertions_Assertions)->raiseExceptions = false;
}

bool Assertions_get_raiseExceptions()
{
    return Statics()->raiseExceptions;
}

void Assertions_set_raiseExceptions(bool value)
{
    Statics()->raiseExceptions = value;
}

void Assertions_Fail(ScriptingString* message, ScriptingString* userMessage)
{
    if (IsDebuggerAttached() || Statics()->raiseExceptions)
    {
        auto* failure = reinterpret_cast<VuruzEngine_Assertions_AssertionFailure*>(
            scripting_object_new(VO2ROD_CLASS(VuruzEngine_Assertions_AssertionFailure)));
        AssertionFailure_ctor(failure, message, userMessage);
        // Raising leaves the function, so a failure that is thrown is not logged too.
        scripting_raise_exception(&failure->base.header);
    }
    // With a null message and the user message "Ammo", the log reads "Ammo", a new line and
    // "Assertion failed".
    std::string text = message != nullptr ? scripting_string_to_utf8(message) : kDefaultFailure;
    if (userMessage != nullptr)
        text = scripting_string_to_utf8(userMessage) + "\n" + text;
    Debug_LogAssertion(reinterpret_cast<ScriptingObject*>(scripting_string_new_len(text.data(), text.size())));
}

void Assertions_AreEqual(int32_t expected, int32_t actual)
{
    if (expected == actual)
        return;
    // Naming the type selects the template, whose default comparer tests the pair again before
    // both values are boxed for the text.
    Assertions_AreEqual<int32_t>(expected, actual, nullptr);
}

void Assertions_AreEqual(VuruzEngine_Object* expected, VuruzEngine_Object* actual, ScriptingString* message)
{
    if (!EngineObject_CompareBaseObjects(actual, expected))
        Assertions_Fail(AssertionMessages_GetEqualityMessage(reinterpret_cast<ScriptingObject*>(actual),
                                                             reinterpret_cast<ScriptingObject*>(expected), true),
                        message);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Assertions_Assertions, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Assertions", "Assertions",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    builder.ClassConstructor(&Assertions_cctor);
    VO2ROD_STATIC_FIELD(VuruzEngine_Assertions_Assertions_StaticFields, raiseExceptions, "System.Boolean",
                        kFieldAttrPublic | kFieldAttrStatic);
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Fail", Assertions_Fail, "System.Void", "System.String,System.String", flags);
    VO2ROD_METHOD("AreEqual", AreEqualInt, "System.Void", "System.Int32,System.Int32", flags);
    VO2ROD_METHOD("AreEqual", AreEqualObject, "System.Void", "VuruzEngine.Object,VuruzEngine.Object,System.String", flags);
VO2ROD_CLASS_END()
