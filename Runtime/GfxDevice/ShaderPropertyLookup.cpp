/*
 * Holds one process-wide lookup pointer and gives name queries a fallback for when none is
 * registered.
 */
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include <atomic>

namespace
{
std::atomic<ShaderPropertyLookup*> s_Lookup{nullptr};
}

void SetShaderPropertyLookup(ShaderPropertyLookup* lookup)
{
    // Pairs with the acquire load in the getter, so a thread that sees the pointer also sees the
    // writes made before it was registered.
    s_Lookup.store(lookup, std::memory_order_release);
}

ShaderPropertyLookup* GetShaderPropertyLookup()
{
    return s_Lookup.load(std::memory_order_acquire);
}

const char* GetPropertyNameForMessage(int32_t nameID)
{
    ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
    if (nameID == -1 || lookup == nullptr)
        return "<noninit>";
    const char* name = lookup->GetName(nameID);
    return name != nullptr ? name : "<noninit>";
}

int32_t ResolvePropertyName(const char* name)
{
    ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
    return lookup != nullptr && name != nullptr ? lookup->ResolveName(name) : -1;
}
