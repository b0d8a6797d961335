/*
 * Turns web request error numbers and HTTP status codes into managed strings.
 */
#include <cstdint>
#include "Modules/VuruzWebRequest/Public/WebRequestErrors.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"

ScriptingStringPtr InternalCalls::Networking_VuruzWebRequest_GetWebErrorString(int32_t error)
{
    // The number is looked up as unsigned, so -1 becomes 4294967295; an error without text gives
    // null.
    const char* text = GetWebErrorText(static_cast<uint32_t>(error));
    return text != nullptr ? scripting_string_new(text) : nullptr;
}

ScriptingStringPtr InternalCalls::Networking_VuruzWebRequest_GetHTTPStatusString(int64_t responseCode)
{
    return scripting_string_new(GetHTTPStatusText(responseCode));
}
