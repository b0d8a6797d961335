/*
 * Holds the one installed loader in a file-local pointer, null until set.
 */
#include "Runtime/BaseClasses/GlobalManagerLoader.h"

namespace
{
GlobalManagerLoader* s_Loader = nullptr;
}

GlobalManagerLoader::~GlobalManagerLoader() = default;

void SetGlobalManagerLoader(GlobalManagerLoader* loader)
{
    // Overwrites any earlier loader without deleting it.
    s_Loader = loader;
}

GlobalManagerLoader* GetGlobalManagerLoader()
{
    return s_Loader;
}
