#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// How many redirects a request follows: 32 unless set, -1 for no limit.
class RedirectHelper
{
public:
    // 29 when above 128 or below the redirects already followed; a negative limit is no limit.
    uint32_t SetRedirectLimit(int32_t limit);
    int32_t GetRedirectLimit() const { return m_Limit; }
    // Counts a redirect status; 18 once the count passes the limit.
    uint32_t CountRedirect(int64_t status);
    uint32_t GetRedirectCount() const { return m_Count; }

private:
    int32_t m_Limit = 32;
    uint32_t m_Count = 0;
};

// Where a redirect leads, as the managed module resolves a server's "Location" against the URL that
// answered. A managed exception is logged; an unparsable Location (or none) gives 30 and leaves
// target alone. Returns 0 and sets target, or 30.
uint32_t ResolveWebRequestRedirect(const core::string& currentUrl, const core::string& location, core::string& target);
