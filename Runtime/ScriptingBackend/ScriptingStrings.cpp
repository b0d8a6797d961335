/*
 * Converts strings between the managed UTF-16 form and the engine's UTF-8 form, using a temporary
 * buffer on the way out of managed code.
 */
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/UTF8.h"

namespace
{
// Four bytes per unit at most; up to this size the scratch lives on the stack.
constexpr size_t kStackScratchBytes = 1999;
} // namespace

core::string ScriptingStringToCppString(ScriptingStringPtr string)
{
    if (string == nullptr)
        return core::string(kMemString);
    const size_t units = static_cast<size_t>(scripting_string_length(string));
    // Sized for the worst case before converting: 499 units need 1996 bytes and fit the stack
    // buffer, 500 need 2000 and go to the heap.
    const size_t scratchBytes = 4 * units;
    char stackScratch[kStackScratchBytes];
    char* scratch = stackScratch;
    if (scratchBytes > kStackScratchBytes)
        scratch = static_cast<char*>(VZ_MALLOC(kMemTempAlloc, scratchBytes));
    size_t written = 0;
    ConvertUTF16toUTF8(scripting_string_chars(string), units, scratch, written);
    // The result is built from the written length, as the scratch is not terminated here, and
    // before the scratch is freed.
    core::string result(scratch, written, kMemString);
    if (scratch != stackScratch)
        VZ_FREE(kMemTempAlloc, scratch);
    return result;
}

core::string ScriptingStringRefToCppString(const ScriptingStringPtr& string)
{
    return ScriptingStringToCppString(string);
}

ScriptingStringPtr CreateScriptingString(const core::string& text)
{
    return scripting_string_new_len(text.c_str(), text.size());
}
