/*
 * Keeps process-wide records of the keywords and bit masks that plug-ins ask for. Changes happen
 * under one mutex; atomics mirror the records so that the bit queries take no lock and the keyword
 * test takes it only when something is reserved. Registration only adds bits to the unions, and
 * Reset is what clears them.
 */
#include "Runtime/Shaders/PluginShaderHooks.h"
#include <atomic>
#include <mutex>
#include <vector>

namespace
{
struct PluginMasks
{
    uint32_t creation;
    uint32_t selection;
};

std::mutex s_Mutex;
ShaderKeywordSet s_Reserved;
std::vector<PluginMasks> s_Plugins;
// Union of every plug-in's masks, so the common case (no plug-in) costs one load per query.
std::atomic<uint32_t> s_CreationUnion{0};
std::atomic<bool> s_AnyReserved{false};

// The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
// count, is undefined.
bool HasBit(uint32_t mask, int bit)
{
    return bit >= 0 && bit < 32 && (mask & (1u << bit)) != 0;
}
} // namespace

std::atomic<uint32_t> g_PluginSelectionUnion{0};

void PluginShaderHooks::SetReservedKeywords(const ShaderKeywordSet& keywords)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Reserved = keywords;
    s_AnyReserved.store(!keywords.IsEmpty(), std::memory_order_release);
}

ShaderKeywordSet PluginShaderHooks::GetReservedKeywords()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Reserved;
}

// ANDs the four keyword words one by one: a single shared bit is enough.
bool PluginShaderHooks::ContainsReservedKeyword(const ShaderKeywordSet& keywords)
{
    if (!s_AnyReserved.load(std::memory_order_acquire))
        return false;
    std::lock_guard<std::mutex> lock(s_Mutex);
    for (int i = 0; i < 4; ++i)
        if ((keywords.GetWords()[i] & s_Reserved.GetWords()[i]) != 0)
            return true;
    return false;
}

// Slots count from 0 in order of registration, so the third plug-in gets 2. Masks 1 and 4 leave a
// union of 5.
int PluginShaderHooks::RegisterPlugin(uint32_t creationMask, uint32_t selectionMask)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Plugins.push_back(PluginMasks{creationMask, selectionMask});
    s_CreationUnion.fetch_or(creationMask, std::memory_order_acq_rel);
    g_PluginSelectionUnion.fetch_or(selectionMask, std::memory_order_acq_rel);
    return static_cast<int>(s_Plugins.size()) - 1;
}

int PluginShaderHooks::GetPluginCount()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return static_cast<int>(s_Plugins.size());
}

// Slots handed out earlier mean nothing afterwards, as numbering starts at 0 again.
void PluginShaderHooks::Reset()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Plugins.clear();
    s_Reserved = ShaderKeywordSet();
    s_AnyReserved.store(false, std::memory_order_release);
    s_CreationUnion.store(0, std::memory_order_release);
    g_PluginSelectionUnion.store(0, std::memory_order_release);
}

bool PluginShaderHooks::AnyPluginWantsCreation(int bit)
{
    return HasBit(s_CreationUnion.load(std::memory_order_acquire), bit);
}

bool PluginShaderHooks::AnyPluginWantsSelection(int bit)
{
    return HasBit(g_PluginSelectionUnion.load(std::memory_order_acquire), bit);
}

