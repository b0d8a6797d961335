/*
 * Builds managed arrays from native results. Each builder checks the element class first, then
 * allocates, then fills: object and string arrays element by element, plain values by one block
 * copy. A failed allocation comes back as null, so callers must allow for it.
 */
#include "Runtime/Scripting/BindingResults.h"
#include <cstring>
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace
{
// Raising leaves the calling function, so the code after this check can rely on a non-null class.
void RequireElementClass(ScriptingClassPtr elementClass)
{
    if (elementClass == nullptr)
        scripting_raise_exception(CreateArgumentException("Cannot unmarshal. No scripting class type for element!"));
}
} // namespace

ScriptingArrayPtr CreateScriptingArrayOfWrappers(Object* const* objects, size_t count, ScriptingClassPtr elementClass)
{
    RequireElementClass(elementClass);
    ScriptingArrayPtr array = scripting_array_new(elementClass, sizeof(ScriptingObjectPtr), count);
    if (array == nullptr)
        return nullptr;
    // References go in through the setter one at a time, not by memcpy, because each wrapper may
    // first have to be created.
    for (size_t i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(array, i, objects[i] != nullptr ? GetOrCreateScriptingWrapper(objects[i]) : nullptr);
    return array;
}

ScriptingArrayPtr CreateScriptingArrayOfValues(const void* elements, size_t count, size_t elementSize,
                                               ScriptingClassPtr elementClass)
{
    RequireElementClass(elementClass);
    ScriptingArrayPtr array = scripting_array_new(elementClass, static_cast<uint32_t>(elementSize), count);
    // Three elements of 12 bytes copy 36 bytes to the address of element 0. An empty array has no
    // such element, hence the count test. The element size must fit in 32 bits, as the allocation
    // takes it narrowed.
    if (array != nullptr && count != 0 && elements != nullptr)
        std::memcpy(ScriptingArrayElementPtr(array, 0, elementSize), elements, count * elementSize);
    return array;
}

ScriptingArrayPtr CreateScriptingArrayForValues(size_t count, size_t elementSize, ScriptingClassPtr elementClass)
{
    RequireElementClass(elementClass);
    return scripting_array_new(elementClass, static_cast<uint32_t>(elementSize), count);
}

ScriptingArrayPtr CreateScriptingArrayOfStrings(const core::string* strings, size_t count)
{
    ScriptingClassPtr stringClass = scripting_class_from_name(scripting_get_corlib(), "System", "String");
    RequireElementClass(stringClass);
    ScriptingArrayPtr array = scripting_array_new(stringClass, sizeof(ScriptingStringPtr), count);
    if (array == nullptr)
        return nullptr;
    // The length is passed along with the text, so the end is not searched for.
    for (size_t i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(
            array, i, reinterpret_cast<ScriptingObjectPtr>(scripting_string_new_len(strings[i].c_str(), strings[i].size())));
    return array;
}

ScriptingClassPtr GetRequiredElementClass(const char* assembly, const char* namespaze, const char* name)
{
    ScriptingClassPtr elementClass = GetScriptingClassByName(assembly, namespaze, name);
    RequireElementClass(elementClass);
    return elementClass;
}
