/*
 * Resolves a redirect by calling the managed RedirectTo method with both URLs as scripting
 * strings. A missing method, an empty location, a managed exception, a null result and an empty
 * result all end in the same error code.
 */
#include "Runtime/Export/WebRequest/WebRequestRedirect.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/VuruzWebRequestScriptingClasses.h"

namespace
{
const int kRedirectOK = 0;
const int kInvalidRedirect = 30;
} // namespace

int ResolveWebRequestRedirect(const std::string& currentUrl, const std::string& location, std::string& target)
{
    ScriptingMethodPtr redirectTo = GetVuruzWebRequestScriptingClassesPublic().webRequestUtils_RedirectTo;
    if (redirectTo == nullptr || location.empty())
        return kInvalidRedirect;
    ScriptingStringPtr base = scripting_string_new_len(currentUrl.data(), currentUrl.size());
    ScriptingStringPtr redirect = scripting_string_new_len(location.data(), location.size());
    void* arguments[] = {base, redirect};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = scripting_method_invoke(redirectTo, nullptr, arguments, &exception);
    // These failures leave target as the caller passed it; an empty result below overwrites it and
    // still returns 30.
    if (exception != nullptr || result == nullptr)
        return kInvalidRedirect;
    target = scripting_string_to_utf8(reinterpret_cast<ScriptingStringPtr>(result));
    return target.empty() ? kInvalidRedirect : kRedirectOK;
}
