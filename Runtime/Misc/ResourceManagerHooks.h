#pragma once
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

// What the Resources bindings need of the resource manager, which is built above them: it installs
// these at its start-up. An entry left null means there is no resource manager: no path names a
// resource and there are no built-in resources.
struct ResourceManagerHooks
{
    // Appends, in stored order, the instance ids of the entries whose path equals the given one. The
    // bindings pass the path with forward slashes and in ASCII lower case, the form the entries keep.
    void (*getPathRange)(const core::string& path, std::vector<int32_t>& instanceIDs);
    // Loads what the resource recorded as its dependencies.
    void (*preloadDependencies)(int32_t instanceID);
    // The built-in resource of that type and name as its wrapper, or null.
    ScriptingObjectPtr (*getBuiltinResource)(ScriptingObjectPtr type, const core::string& path);
};

void SetResourceManagerHooks(const ResourceManagerHooks& hooks);
const ResourceManagerHooks& GetResourceManagerHooks();
