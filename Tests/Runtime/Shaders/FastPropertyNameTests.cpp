/*
 * Tests how shader property names and tag names become integer ids and turn back into text. The
 * tables behind them are shared by the whole process, so the tests use names of their own and
 * compare counts before and after instead of expecting fixed totals. Two tests tear tables down
 * and start them again, so an index must not be carried from one test to another.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
int32_t Resolve(const char* name)
{
    // Uses a new handle each time, so every call goes through the lookup.
    return FastPropertyName(name).index;
}

TEST(FastPropertyNameTest, NewHandleAndNonInitText)
{
    FastPropertyName handle;
    EXPECT_EQ(-1, handle.index);
    EXPECT_STREQ("<noninit>", handle.GetName());
    const int32_t before = ShaderPropertyNames::GetPlainNameCount();
    // This is the text reported for index -1, so resolving it must lead back to -1 and must not
    // add a plain name.
    handle.Init("<noninit>");
    EXPECT_EQ(-1, handle.index);
    EXPECT_EQ(before, ShaderPropertyNames::GetPlainNameCount());
}

TEST(FastPropertyNameTest, BuiltinNamesCarryTags)
{
    const int32_t before = ShaderPropertyNames::GetPlainNameCount();
    // Built-in ids have at least one of the top two bits set, which keeps them apart from small
    // plain indices. With the highest bit set the signed index is negative, so a negative index
    // alone does not mean an unresolved handle; only -1 does.
    EXPECT_EQ(static_cast<int32_t>(0xC0000016u), Resolve("vuruz_SpecCube0"));
    EXPECT_EQ(static_cast<int32_t>(0x40000000u), Resolve("vuruz_LightColor0"));
    EXPECT_EQ(static_cast<int32_t>(0x80000006u), Resolve("_World2Shadow"));
    EXPECT_EQ(static_cast<int32_t>(0x80000006u), Resolve("vuruz_WorldToShadow0"));
    EXPECT_EQ(before, ShaderPropertyNames::GetPlainNameCount());
    // Two names share this id, so the way back can give only one of them: _World2Shadow comes back
    // as vuruz_WorldToShadow0.
    FastPropertyName shadow;
    shadow.index = static_cast<int32_t>(0x80000006u);
    EXPECT_STREQ("vuruz_WorldToShadow0", shadow.GetName());
    FastPropertyName cube;
    cube.index = static_cast<int32_t>(0xC0000016u);
    EXPECT_STREQ("vuruz_SpecCube0", cube.GetName());
}

TEST(FastPropertyNameTest, PlainNamesAreExactAndStable)
{
    EXPECT_EQ(0, Resolve(""));
    const int32_t before = ShaderPropertyNames::GetPlainNameCount();
    const int32_t upper = Resolve("_FpnTestMainTex");
    const int32_t lower = Resolve("_fpntestmaintex");
    EXPECT_NE(upper, lower);
    EXPECT_EQ(upper, Resolve("_FpnTestMainTex"));
    // Names differing only in case are separate entries, while resolving the first one again adds
    // nothing: three calls, two new names.
    EXPECT_EQ(before + 2, ShaderPropertyNames::GetPlainNameCount());
    FastPropertyName handle;
    handle.index = upper;
    EXPECT_STREQ("_FpnTestMainTex", handle.GetName());
    // An index past the end of the table must give the placeholder text instead of reading beyond
    // it.
    handle.index = ShaderPropertyNames::GetPlainNameCount() + 5;
    EXPECT_STREQ("<noninit>", handle.GetName());
}

TEST(FastPropertyNameTest, HashOfNames)
{
    // Pins the hash function itself. The round trip below would still pass if the function
    // changed, because both sides would change together.
    EXPECT_EQ(0x052441C2u, GetPropertyNameHash("abc"));
    // The name must be resolved before the search, as a hash is found only for registered names.
    // For the same reason no test may register _FpnNeverRegistered.
    const int32_t index = Resolve("_FpnHashed");
    EXPECT_EQ(index, FindPropertyIndexByNameHash(GetPropertyNameHash("_FpnHashed")));
    EXPECT_EQ(-1, FindPropertyIndexByNameHash(GetPropertyNameHash("_FpnNeverRegistered")));
}

TEST(FastPropertyNameTest, RegisteredAsTheDeviceLookup)
{
    ASSERT_NE(nullptr, GetShaderPropertyLookup());
    // The device-side functions must agree with the name table in both directions. Either operand
    // may run first and register the name; the result is the same.
    EXPECT_EQ(Resolve("_FpnSeam"), ResolvePropertyName("_FpnSeam"));
    EXPECT_STREQ("_FpnSeam", GetPropertyNameForMessage(Resolve("_FpnSeam")));
}

TEST(FastPropertyNameTest, StaticHandlesWaitForTheTable)
{
    // Tear the table down to be where static initialisers are: the handle queues until start-up.
    ShaderPropertyNames::StaticCleanup();
    FastPropertyName early;
    early.Init("_FpnEarlyName");
    // Still unresolved, because there is no table to give out an index yet.
    EXPECT_EQ(-1, early.index);
    ShaderPropertyNames::StaticInitialize();
    EXPECT_EQ(0, Resolve(""));
    // Start-up filled in the handle without a second Init, so a queued handle must stay alive and
    // in place until then.
    EXPECT_EQ(1, early.index);
    EXPECT_STREQ("_FpnEarlyName", early.GetName());
}

TEST(FastPropertyNameTest, ConcurrentResolution)
{
    const int32_t before = ShaderPropertyNames::GetPlainNameCount();
    std::vector<std::thread> threads;
    // Sized up front so that threads write separate slots without a lock: thread 3 with name 5
    // writes slot 65. The -2 differs from the -1 of an unresolved handle, so a slot never written
    // can be told apart.
    std::vector<int32_t> results(8 * 20, -2);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &results] {
            for (int n = 0; n < 20; ++n)
                results[t * 20 + n] = Resolve(("_FpnConcurrent" + std::to_string(n)).c_str());
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 1; t < 8; ++t)
        for (int n = 0; n < 20; ++n)
            EXPECT_EQ(results[n], results[t * 20 + n]);
    // The 160 calls must add only 20 names, even when several threads meet the same new name at
    // once.
    EXPECT_EQ(before + 20, ShaderPropertyNames::GetPlainNameCount());
}

TEST(ShaderTagsTest, BuiltinIdsAndCaseFolding)
{
    EXPECT_EQ(0, ShaderTagNameToID(""));
    EXPECT_EQ(1, kLightModeTagID);
    EXPECT_EQ(4, kVertexTagID);
    EXPECT_EQ(17, kRenderPipelineTagID);
    // Tag lookup ignores case, unlike property names, so the lower-case spelling finds the
    // built-in tag.
    EXPECT_EQ(19, ShaderTagNameToID("forwardbase"));
    EXPECT_EQ(19, kPassTypeTagIDs[kPassForwardBase]);
    EXPECT_EQ(kVertexTagID, kPassTypeTagIDs[kPassVertex]);
    EXPECT_EQ(kShadowCasterTagID, kPassTypeTagIDs[kPassShadowCaster]);
    EXPECT_EQ(27, kPassTypeTagIDs[kPassSRPDefaultUnlit]);
    EXPECT_STREQ("Vertex", ShaderTagIDToName(4).c_str());
    EXPECT_STREQ("<unknown tag>", ShaderTagIDToName(9999).c_str());
    EXPECT_STREQ("", ShaderTagIDToName(0).c_str());
}

TEST(ShaderTagsTest, FirstNewTagAfterStartup)
{
    // Runs on a fresh table so that no other test's tags come first.
    ShaderStartup::StaticCleanup();
    ShaderStartup::StaticInitialize();
    // The highest built-in id checked above is 27, so the first new tag gets 28. Adding a built-in
    // tag shifts this number.
    EXPECT_EQ(28, ShaderTagNameToID("FirstNewTagOfTest"));
    EXPECT_EQ(28, ShaderTagNameToID("firstnewtagoftest"));
    // The spelling used at registration is kept, even after a lookup in another case.
    EXPECT_STREQ("FirstNewTagOfTest", ShaderTagIDToName(28).c_str());
}

TEST(ShaderTagsTest, PassTypeFromTags)
{
    struct Case
    {
        const char* lightMode;
        ShaderPassType expected;
    };
    const Case cases[] = {
        {"Vertex", kPassVertex},
        {"ShadowCaster", kPassShadowCaster},
        {"ForwardAdd", kPassForwardAdd},
        {"NotAPassType", kPassNeverExecuted},
        {nullptr, kPassMeta},
    };
    for (const Case& c : cases)
    {
        ShaderTagMap tags;
        // An unrelated tag that must not influence the result.
        tags[ShaderTagNameToID("RenderType")] = ShaderTagNameToID("Opaque");
        if (c.lightMode != nullptr)
            tags[kLightModeTagID] = ShaderTagNameToID(c.lightMode);
        // The second argument is the fallback for a missing light mode only. A light mode that
        // names no pass type gives kPassNeverExecuted, not kPassMeta.
        EXPECT_EQ(c.expected, GetPassTypeFromTags(tags, kPassMeta)) << (c.lightMode ? c.lightMode : "none");
    }
}
} // namespace
