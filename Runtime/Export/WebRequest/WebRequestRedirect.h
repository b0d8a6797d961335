#pragma once
#include <string>

// Where a redirect leads, as the managed module resolves a server's Location against the URL that
// answered. An unparsable Location (or none) is the request's error 30, never an empty URL.
// Returns 0 and sets target, or 30.
int ResolveWebRequestRedirect(const std::string& currentUrl, const std::string& location, std::string& target);
