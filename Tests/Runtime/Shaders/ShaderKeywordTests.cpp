/*
 * Checks the global registry that gives each shader keyword a fixed index, and the bit sets and
 * strings built on those indices. The registry tests share a fixture that restarts the registry,
 * because the expected numbers depend on what was registered before. Names go in through
 * GetShaderKeywordIndex, which registers unknown ones, and the resulting index is the bit used in
 * a ShaderKeywordSet. The plain set test needs no registry, as it works on bare indices.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Each test starts from the registry as start-up leaves it.
class ShaderKeywordRegistryTest : public ::testing::Test
{
protected:
    // Cleanup comes first, so that keywords from earlier tests are gone and the next new one gets
    // index 33 again.
    void SetUp() override
    {
        ShaderStartup::StaticCleanup();
        ShaderStartup::StaticInitialize();
    }
};

// Built-in keywords fill 0 to 32, and new ones follow in order of first use. Names are
// case-sensitive, so "fog_exp" becomes a new keyword beside FOG_EXP. An index without a keyword
// gives an empty name.
TEST_F(ShaderKeywordRegistryTest, BuiltinIndices)
{
    EXPECT_EQ(0, GetShaderKeywordIndex("SPOT"));
    EXPECT_EQ(16, GetShaderKeywordIndex("LIGHTPROBE_SH"));
    EXPECT_EQ(32, GetShaderKeywordIndex("EDITOR_VISUALIZATION"));
    EXPECT_EQ(33, GetShaderKeywordIndex("MY_FIRST_KEYWORD"));
    EXPECT_EQ(34, GetShaderKeywordIndex("fog_exp"));
    EXPECT_EQ(18, GetShaderKeywordIndex("FOG_EXP"));
    EXPECT_STREQ("MY_FIRST_KEYWORD", ShaderKeywordRegistry::GetName(33));
    EXPECT_STREQ("", ShaderKeywordRegistry::GetName(200));
}

// Registering a name again keeps its index but may raise its type from user to engine feature. An
// existing keyword does not become built-in, and a built-in one is not changed.
TEST_F(ShaderKeywordRegistryTest, TypePromotion)
{
    GetShaderKeywordIndex("_TERRAIN_FEATURE");
    EXPECT_EQ(kShaderKeywordTypeUser, ShaderKeywordRegistry::GetType("_TERRAIN_FEATURE"));
    const int index = ShaderKeywordRegistry::GetOrCreate("_TERRAIN_FEATURE", kShaderKeywordTypeEngineFeature);
    EXPECT_EQ(33, index);
    EXPECT_EQ(kShaderKeywordTypeEngineFeature, ShaderKeywordRegistry::GetType("_TERRAIN_FEATURE"));
    ShaderKeywordRegistry::GetOrCreate("_TERRAIN_FEATURE", kShaderKeywordTypeBuiltin);
    EXPECT_EQ(kShaderKeywordTypeEngineFeature, ShaderKeywordRegistry::GetType("_TERRAIN_FEATURE"));
    ShaderKeywordRegistry::GetOrCreate("SPOT", kShaderKeywordTypeEngineFeature);
    EXPECT_EQ(kShaderKeywordTypeBuiltin, ShaderKeywordRegistry::GetType("SPOT"));
}

// Once the 256 indices are used up, a further name is not stored and gets 255, the index that
// KW_FILL_255 also has.
TEST_F(ShaderKeywordRegistryTest, FullRegistryLogsOnceAndGives255)
{
    for (int i = ShaderKeywordRegistry::GetCount(); i < kMaxShaderKeywords; ++i)
        EXPECT_EQ(i, GetShaderKeywordIndex(("KW_FILL_" + std::to_string(i)).c_str()));
    // Messages posted once are remembered beyond a single test, so the memory is cleared for the
    // message to appear here.
    ClearPostedOnceMessages();
    TestLogRecorder log;
    EXPECT_EQ(255, GetShaderKeywordIndex("KW_ONE_TOO_MANY"));
    EXPECT_EQ(255, GetShaderKeywordIndex("KW_ONE_TOO_MANY"));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(kLogModeScriptingError, log.Entries()[0].mode);
    const std::string message = log.Entries()[0].message;
    EXPECT_EQ(0u, message.find("Maximum number (256) of shader keywords exceeded, keyword KW_ONE_TOO_MANY will be "
                               "ignored.\nYou will have to delete some shaders or make them use less keywords.\n"
                               "Keywords used in project now: DIRECTIONAL DIRECTIONAL_COOKIE"));
    EXPECT_NE(std::string::npos, message.find(" KW_FILL_255"));
    EXPECT_EQ(kMaxShaderKeywords, ShaderKeywordRegistry::GetCount());
    EXPECT_STREQ("KW_FILL_255", ShaderKeywordRegistry::GetName(255));
    EXPECT_EQ(0, ShaderKeywordRegistry::GetType("KW_ONE_TOO_MANY"));
}

// The text lists keywords by ascending index (0, 18, 20), not in the order they were enabled.
TEST_F(ShaderKeywordRegistryTest, SetsAndStrings)
{
    ShaderKeywordSet set;
    set.Enable(GetShaderKeywordIndex("_EMISSION"));
    set.Enable(GetShaderKeywordIndex("FOG_EXP"));
    set.Enable(GetShaderKeywordIndex("DIRECTIONAL"));
    core::string text;
    KeywordSetToString(set, text);
    EXPECT_STREQ("DIRECTIONAL FOG_EXP _EMISSION", text.c_str());

    ShaderKeywordSet parsed;
    // Parsing replaces the set, so this bit must be gone afterwards. Extra spaces do not create
    // keywords.
    parsed.Enable(7);
    KeywordSetFromString(core::string("  KW_A  KW_B "), parsed);
    ShaderKeywordSet expected;
    expected.Enable(GetShaderKeywordIndex("KW_A"));
    expected.Enable(GetShaderKeywordIndex("KW_B"));
    EXPECT_EQ(expected, parsed);
    EXPECT_EQ(2, parsed.Count());
    KeywordSetFromString(core::string(""), parsed);
    EXPECT_TRUE(parsed.IsEmpty());

    // A list of names is sorted and keeps duplicates, whereas the set parsed from it holds each
    // keyword once.
    std::vector<core::string> names = {core::string("KW_B"), core::string("KW_A"), core::string("KW_B")};
    KeywordNamesToString(names, text);
    EXPECT_STREQ("KW_A KW_B KW_B", text.c_str());
    KeywordSetFromString(text, parsed);
    EXPECT_EQ(expected, parsed);
}

// The text is 120 * 21 + 250 = 2770 characters long, and 33 + 120 = 153 keywords still fit into
// the registry.
TEST_F(ShaderKeywordRegistryTest, LongKeywordStringLeavesTheStack)
{
    std::string text;
    std::vector<int> indices;
    for (int i = 0; i < 120; ++i)
        text += "LONG_KEYWORD_NUMBER_" + std::to_string(i) + " ";
    ASSERT_GT(text.size(), 2000u);
    ShaderKeywordSet set;
    KeywordSetFromString(core::string(text.c_str()), set);
    EXPECT_EQ(120, set.Count());
    EXPECT_TRUE(set.IsEnabled(GetShaderKeywordIndex("LONG_KEYWORD_NUMBER_119")));
}

// Bit 64 starts a new storage word and 255 is the last valid index. ForEach visits bits in
// ascending order across words.
TEST(ShaderKeywordSetTest, BitsAcrossWords)
{
    ShaderKeywordSet a, b;
    a.Enable(0);
    a.Enable(64);
    b.Enable(255);
    b.Enable(64);
    a.Union(b);
    std::vector<int> visited;
    a.ForEach([&visited](int i) { visited.push_back(i); });
    EXPECT_EQ((std::vector<int>{0, 64, 255}), visited);
    a.Disable(64);
    EXPECT_FALSE(a.IsEnabled(64));
    EXPECT_TRUE(a.IsEnabled(255));
    EXPECT_NE(a, b);
}

// Eight threads register the same ten names, each starting at a different one, so they compete for
// new entries. A name registered twice would raise the count above 33 + 10 = 43.
TEST_F(ShaderKeywordRegistryTest, ConcurrentRegistration)
{
    std::vector<std::thread> threads;
    std::vector<int> results(8 * 10);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &results] {
            for (int n = 0; n < 10; ++n)
                results[t * 10 + n] = GetShaderKeywordIndex(("KW_THREADED_" + std::to_string((n + t) % 10)).c_str());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<int> distinct(results.begin(), results.end());
    EXPECT_EQ(10u, distinct.size());
    EXPECT_EQ(43, ShaderKeywordRegistry::GetCount());
}
} // namespace
