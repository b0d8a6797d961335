#include "Modules/VuruzWebRequest/Public/RedirectHelper.h"
#include "Modules/VuruzWebRequest/Public/WebRequestErrors.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/VuruzWebRequestScriptingClasses.h"

namespace
{
const int32_t kMaxRedirectLimit = 128;
} // namespace

uint32_t RedirectHelper::SetRedirectLimit(int32_t limit)
{
    if (limit > kMaxRedirectLimit || (limit >= 0 && static_cast<uint32_t>(limit) < m_Count))
        return kWebErrorRedirectLimitInvalid;
    m_Limit = limit < 0 ? -1 : limit;
    return kWebErrorOK;
}

uint32_t RedirectHelper::CountRedirect(int64_t status)
{
    if (status < 300 || status > 308 || status == 304 || status == 306)
        return kWebErrorOK;
    ++m_Count;
    if (m_Limit != -1 && m_Count > static_cast<uint32_t>(m_Limit))
        return kWebErrorTooManyRedirects;
    return kWebErrorOK;
}

uint32_t ResolveWebRequestRedirect(const core::string& currentUrl, const core::string& location, core::string& target)
{
    ScriptingMethodPtr redirectTo = GetVuruzWebRequestScriptingClassesPublic().webRequestUtils_RedirectTo;
    if (redirectTo == nullptr || location.empty())
        return kWebErrorInvalidRedirect;
    ScriptingStringPtr base = scripting_string_new_len(currentUrl.data(), currentUrl.size());
    ScriptingStringPtr redirect = scripting_string_new_len(location.data(), location.size());
    void* arguments[] = {base, redirect};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = scripting_method_invoke(redirectTo, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, 0, "VuruzWebRequest redirect failed: ");
        return kWebErrorInvalidRedirect;
    }
    if (result == nullptr)
        return kWebErrorInvalidRedirect;
    const std::string resolved = scripting_string_to_utf8(reinterpret_cast<ScriptingStringPtr>(result));
    if (resolved.empty())
        return kWebErrorInvalidRedirect;
    target.assign(resolved.data(), resolved.size());
    return kWebErrorOK;
}
