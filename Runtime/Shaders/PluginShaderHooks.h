#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Shaders/ShaderKeywordSet.h"

// What native plug-ins ask of shaders: the keywords they reserve, and per plug-in two bit masks
// (stages or program types), one for program creation and one for variant selection. Empty until
// plug-ins register; read from any thread.
class PluginShaderHooks
{
public:
    static void SetReservedKeywords(const ShaderKeywordSet& keywords);
    static ShaderKeywordSet GetReservedKeywords();
    static bool ContainsReservedKeyword(const ShaderKeywordSet& keywords);

    // Returns the plug-in's slot.
    static int RegisterPlugin(uint32_t creationMask, uint32_t selectionMask);
    static int GetPluginCount();
    // Forgets the plug-ins and the reserved keywords.
    static void Reset();

    // Whether any plug-in wants bit (a stage or a program type) for creation or selection.
    static bool AnyPluginWantsCreation(int bit);
    static bool AnyPluginWantsSelection(int bit);
    // Whether any plug-in wants variant selection at all; asked per draw, so inline.
    static bool AnyPluginSelects();
};

// Union of every plug-in's selection mask.
extern std::atomic<uint32_t> g_PluginSelectionUnion;
inline bool PluginShaderHooks::AnyPluginSelects()
{
    return g_PluginSelectionUnion.load(std::memory_order_acquire) != 0;
}
