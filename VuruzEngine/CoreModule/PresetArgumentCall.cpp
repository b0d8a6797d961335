/*
 * Creates the delegate behind a call with a stored argument and instantiates the call records for
 * four argument kinds. The caller says whether the argument is a reference, which decides how the
 * method is checked.
 */
#include "VuruzEngine/CoreModule/PresetArgumentCall.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"

System_MulticastDelegate* CreatePresetArgumentDelegate(ScriptingClass* delegateClass, ScriptingObject* target,
                                                       const ScriptingMethod* method, bool referenceArgument)
{
    if (!referenceArgument)
        return CreateDelegateForMethod(delegateClass, target, method);
    // A method taking one string passes; one taking an int, or two strings, raises. The count is
    // tested first, so parameters[0] exists when it is read.
    if (method->parameters.size() != 1 || method->parameters[0]->klass->IsValueType())
        vo2rod_collections::RaiseArgument("method arguments are incompatible");
    return ManagedDelegate::Create(delegateClass, target, method);
}

// The stored-argument kinds of persistent listeners; text and engine objects share the reference one.
template struct PresetArgumentCallRecords<bool>;
template struct PresetArgumentCallRecords<int32_t>;
template struct PresetArgumentCallRecords<float>;
template struct PresetArgumentCallRecords<ScriptingObject*>;
