#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/ScriptingLookup.h"

namespace NoAllocHelpers_Bindings
{
ScriptingArrayPtr ExtractArrayFromList(ScriptingObjectPtr list)
{
    // Only a List`1 (or a class derived from one) has its item array as the first field; reading that
    // slot of any other object would hand managed code something that is not an array, or read past a
    // smaller object.
    if (list == nullptr)
        return nullptr;
    ScriptingClassPtr klass = scripting_object_get_class(list);
    while (klass != nullptr && !IsGenericListClass(klass))
        klass = scripting_class_get_parent(klass);
    if (klass == nullptr)
        return nullptr;
    return *reinterpret_cast<ScriptingArrayPtr*>(reinterpret_cast<char*>(list) + kScriptingObjectHeaderSize);
}
} // namespace NoAllocHelpers_Bindings

ScriptingArrayPtr InternalCalls::NoAllocHelpers_ExtractArrayFromList(ScriptingObjectPtr list)
{
    return NoAllocHelpers_Bindings::ExtractArrayFromList(list);
}
