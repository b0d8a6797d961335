#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Utilities/CRC32.h"

void InternalCalls::PropertyNameUtils_PropertyNameFromString_Injected(ScriptingStringPtr name, void* result)
{
    // Hashed straight from the managed characters: no engine string is made for a property name.
    const int32_t id =
        name != nullptr ? static_cast<int32_t>(HashScriptingString(ScriptingStringChars(name),
                                                                   static_cast<size_t>(scripting_string_length(name))))
                        : 0;
    *static_cast<int32_t*>(result) = id;
}
