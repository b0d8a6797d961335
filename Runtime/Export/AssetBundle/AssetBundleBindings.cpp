/*
 * Loads an AssetBundle for scripts from a managed byte array. The load waits on this thread, so
 * the borrowed view of the array is needed only during the call.
 */
#include "Runtime/Export/AssetBundle/AssetBundleLoadFromMemory.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

ScriptingObjectPtr InternalCalls::AssetBundle_LoadFromMemory_Internal(ScriptingArrayPtr binary, uint32_t crc)
{
    // The managed bytes are read in place: the view neither copies nor frees them.
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    // A null and an empty array both count as 0; the view then stays empty and no load is made.
    const size_t count = binary != nullptr ? static_cast<size_t>(scripting_array_length(binary)) : 0;
    if (count != 0)
    {
        uint8_t* first = static_cast<uint8_t*>(ScriptingArrayElementPtr(binary, 0, 1));
        bytes.assign_external(first, first + count);
    }
    return GetOrCreateScriptingWrapper(AssetBundleLoadFromMemory(bytes, crc));
}
