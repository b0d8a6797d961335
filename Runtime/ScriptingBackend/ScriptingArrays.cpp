/*
 * Computes element addresses inside managed arrays and builds object arrays on top of them; the
 * object and string accessors go through ScriptingArrayElementPtr.
 */
#include "Runtime/ScriptingBackend/ScriptingArrays.h"

// The element size must be the one the array was made with: index 3 with 8-byte elements lies 24
// bytes after the first.
void* ScriptingArrayElementPtr(ScriptingArrayPtr array, size_t index, size_t elementSize)
{
    char* first = reinterpret_cast<char*>(array) + kScriptingArrayHeaderSize;
    return first + index * elementSize;
}

void SetScriptingArrayObjectElement(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr object)
{
    *GetScriptingArrayObjectElementPtr(array, index) = object;
}

ScriptingObjectPtr* GetScriptingArrayObjectElementPtr(ScriptingArrayPtr array, size_t index)
{
    return static_cast<ScriptingObjectPtr*>(ScriptingArrayElementPtr(array, index, sizeof(ScriptingObjectPtr)));
}

ScriptingStringPtr* GetScriptingArrayStringElementPtr(ScriptingArrayPtr array, size_t index)
{
    return static_cast<ScriptingStringPtr*>(ScriptingArrayElementPtr(array, index, sizeof(ScriptingStringPtr)));
}

ScriptingArrayPtr CreateScriptingArrayFromObjects(const ScriptingObjectPtr* objects, size_t count,
                                                  ScriptingClassPtr elementClass)
{
    // Slots are pointer-sized, so the element class must be a reference type, and objects must
    // hold at least count entries.
    ScriptingArrayPtr array = scripting_array_new(elementClass, sizeof(ScriptingObjectPtr), count);
    if (array == nullptr)
        return nullptr;
    for (size_t i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(array, i, objects[i]);
    return array;
}
