#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/Hash128.h"

ScriptingStringPtr InternalCalls::Hash128_Internal_Hash128ToString_Injected(void* hash)
{
    char text[2 * sizeof(Hash128)];
    BytesToHexString(hash, sizeof(Hash128), text);
    return scripting_string_new_len(text, sizeof(text));
}
