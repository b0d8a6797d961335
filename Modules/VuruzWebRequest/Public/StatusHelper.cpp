#include "Modules/VuruzWebRequest/Public/StatusHelper.h"

bool StatusHelper::IsRedirectStatus() const
{
    const int64_t status = GetStatusCode();
    return status >= 300 && status <= 308 && status != 304 && status != 306;
}

bool StatusHelper::IsFinal() const
{
    if (IsRedirectStatus())
        return false;
    const int64_t status = GetStatusCode();
    return status != 100 && status != 101;
}

bool StatusHelper::IsRedirect() const
{
    if (GetStatusCode() == 300)
        return m_Headers.FindHeader("Location") != nullptr;
    return IsRedirectStatus();
}
