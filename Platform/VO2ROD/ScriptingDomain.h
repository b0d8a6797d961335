#pragma once
#include <string>

// The runtime's single application domain, made at start-up.
struct ScriptingDomain
{
    std::string friendlyName;
};
