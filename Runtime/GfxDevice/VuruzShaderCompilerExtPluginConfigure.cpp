/*
 * Records which shader keywords plug-ins reserve and answers whether a keyword set or a type
 * concerns one of them. Reserving resolves a name to its index through the installed registry
 * function and sets that bit in one shared configuration, which AnyReservedKeywordUsed intersects
 * with the caller's set. The two type queries instead scan the masks in the plug-in list and do
 * not look at the masks in the configuration. The registry function has to be installed first: a
 * name reserved earlier is dropped, not queued for later.
 */
#include "Runtime/GfxDevice/VuruzShaderCompilerExtPluginConfigure.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
constexpr int32_t kKeywordCount = 256;
// Keywords reserved by plug-ins are registered as user keywords.
constexpr int32_t kPluginKeywordType = 1;

ShaderKeywordGetOrCreateFunction s_GetOrCreateKeyword = nullptr;

struct ShaderCompilerExtPluginListHolder
{
    dynamic_array<ShaderCompilerExtPlugin> plugins{kMemDynamicArray};
};

LazyStatic<VuruzShaderCompilerExtPluginConfigure> s_Configure(kMemShader, "ShaderCompilerExtPluginConfigure",
                                                              "GfxDevice");
LazyStatic<ShaderCompilerExtPluginListHolder> s_List(kMemShader, "ShaderCompilerExtPluginList", "GfxDevice");

bool AnyPluginMaskHasBit(bool secondMask, int32_t type)
{
    // The unsigned cast keeps the shift within 0 to 31 for negative types too: type 35 gives bit
    // 3, type -1 gives bit 31. Types 32 apart therefore share a bit.
    const uint32_t bit = 1u << (static_cast<uint32_t>(type) % 32u);
    for (const ShaderCompilerExtPlugin& plugin : GetShaderCompilerExtPluginList())
    {
        if (((secondMask ? plugin.secondMask : plugin.firstMask) & bit) != 0)
            return true;
    }
    return false;
}
} // namespace

void SetShaderKeywordGetOrCreateFunction(ShaderKeywordGetOrCreateFunction function)
{
    s_GetOrCreateKeyword = function;
}

void VuruzShaderCompilerExtPluginConfigure::ReserveKeyword(const char* keywordName)
{
    if (keywordName == nullptr || s_GetOrCreateKeyword == nullptr)
        return;
    const int32_t index = s_GetOrCreateKeyword(keywordName, kPluginKeywordType);
    // The registry refuses names past its 256 keywords; nothing to mark then.
    if (index < 0 || index >= kKeywordCount)
        return;
    // Index 70 lands in word 1 as bit 6; reserving a name twice changes nothing.
    m_ReservedKeywords.words[index / 64] |= uint64_t(1) << (index % 64);
}

VuruzShaderCompilerExtPluginConfigure& GetShaderCompilerExtPluginConfigure()
{
    return s_Configure.Get();
}

dynamic_array<ShaderCompilerExtPlugin>& GetShaderCompilerExtPluginList()
{
    return s_List.Get().plugins;
}

bool AnyReservedKeywordUsed(const ShaderKeywordSet& keywords)
{
    const ShaderKeywordSet& reserved = GetShaderCompilerExtPluginConfigure().GetReservedKeywords();
    for (int i = 0; i < 4; ++i)
    {
        if ((keywords.words[i] & reserved.words[i]) != 0)
            return true;
    }
    return false;
}

bool AnyPluginClaimsVariantType(int32_t type)
{
    return AnyPluginMaskHasBit(true, type);
}

bool AnyPluginClaimsProgramType(int32_t type)
{
    return AnyPluginMaskHasBit(false, type);
}
