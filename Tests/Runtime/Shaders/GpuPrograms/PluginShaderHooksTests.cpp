/*
 * Checks how a program's remembered answer for a keyword request interacts with the plug-in hook
 * settings. Each case fills the cache while only a plain variant exists, then adds a keyword
 * variant, sets the reserved keywords and the plug-in's selection mask, and asks again. The hook
 * settings are global, so they are reset before each case and once more after the last.
 */
#include <gtest/gtest.h>
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/Shaders/PluginShaderHooks.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"

namespace
{
ShaderKeywordSet OneKeyword(const char* name)
{
    ShaderKeywordSet set;
    set.Enable(GetShaderKeywordIndex(name));
    return set;
}

ShaderFormSubProgram* Variant(const ShaderKeywordSet& keywords)
{
    const uint8_t code[4] = {1, 2, 3, 4};
    return new ShaderFormSubProgram("Test", 24, code, sizeof(code), nullptr, keywords);
}

// A request with a reserved keyword, cached while only a plain variant existed: once a variant with
// the keyword arrives, a plug-in hooked on the program's stage gets that one instead of the cache.
TEST(PluginShaderHooksTest, CachedAnswerWithoutReservedKeywordIsSkippedForHookedStage)
{
    const int stage = 1;
    struct Case
    {
        bool reserve;
        uint32_t selectionMask;
        bool expectPluginVariant;
    };
    // Only the last row has both the reservation and the right stage bit. With stage 1 that bit is
    // 1u << 1 = 2; the third row sets 1u << 2 = 4, another stage, so the cached plain variant
    // stays the answer.
    const Case cases[] = {
        {false, 0, false},
        {true, 0, false},
        {true, 1u << 2, false},
        {false, 1u << stage, false},
        {true, 1u << stage, true},
    };
    const ShaderKeywordSet pluginKeyword = OneKeyword("PLUGIN_HOOK_KW");
    for (const Case& c : cases)
    {
        PluginShaderHooks::Reset();
        ShaderFormProgram* program = ShaderFormProgram::Create(kMemShader, 2, stage, 0);
        ShaderFormSubProgram* plain = Variant(ShaderKeywordSet());
        program->AddSubProgram(plain);
        int status = -1;
        // This request has to run before the keyword variant is added: it is what makes the plain
        // variant the remembered answer.
        EXPECT_EQ(plain, program->GetMatchingSubProgram(pluginKeyword, nullptr, status));

        ShaderFormSubProgram* withKeyword = Variant(pluginKeyword);
        program->AddSubProgram(withKeyword);
        if (c.reserve)
            PluginShaderHooks::SetReservedKeywords(pluginKeyword);
        PluginShaderHooks::RegisterPlugin(0, c.selectionMask);

        ShaderKeywordSet chosen;
        ShaderFormSubProgram* expected = c.expectPluginVariant ? withKeyword : plain;
        EXPECT_EQ(expected, program->GetMatchingSubProgram(pluginKeyword, &chosen, status))
            << c.reserve << " " << c.selectionMask;
        // The chosen set is that of the returned variant, not of the request, so it is empty when
        // the plain one wins.
        EXPECT_EQ(expected->GetKeywords(), chosen);
        EXPECT_EQ(ShaderFormProgram::kStatusFound, status);
        program->Release();
    }
    PluginShaderHooks::Reset();
    EXPECT_FALSE(PluginShaderHooks::ContainsReservedKeyword(pluginKeyword));
    EXPECT_FALSE(PluginShaderHooks::AnyPluginWantsSelection(stage));
}
} // namespace
