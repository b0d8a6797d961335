/*
 * The cache of application texts is tested here against a provider made of fake functions that
 * count their calls. The tests show that a value is fetched on its first request and then kept,
 * even when the provider is replaced. They also cover the default provider and one with null
 * entries.
 */
#include "Runtime/BaseClasses/ApplicationInfoCache.h"
#include <gtest/gtest.h>

namespace
{
// Shared by the five fakes, so asking for each value once gives 5.
int s_Queries = 0;

core::string FakeIdentifier()
{
    ++s_Queries;
    return core::string("com.example.puzzles");
}
core::string FakeBuildVersion()
{
    ++s_Queries;
    return core::string("417");
}
core::string FakeShortVersion()
{
    ++s_Queries;
    return core::string("2.3.1 with a long suffix that leaves the inline buffer");
}
core::string FakeInstallerName()
{
    ++s_Queries;
    return core::string("Apple Store");
}
int32_t FakeInstallMode()
{
    ++s_Queries;
    return 1;
}

// Filled by position, so the order must follow the fields of the struct.
const ApplicationInfoProvider kFakeProvider = {&FakeIdentifier, &FakeBuildVersion, &FakeShortVersion,
                                               &FakeInstallerName, &FakeInstallMode};

class ApplicationInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Queries = 0;
        SetApplicationInfoProvider(&kFakeProvider);
    }
    void TearDown() override { SetApplicationInfoProvider(nullptr); }
};
} // namespace

TEST_F(ApplicationInfoTest, EachTextIsAskedOnceAndKept)
{
    ApplicationInfoCache info;
    EXPECT_EQ(s_Queries, 0); // nothing is asked before the first request
    EXPECT_EQ(info.GetApplicationIdentifier(), "com.example.puzzles");
    EXPECT_EQ(info.GetBuildVersion(), "417");
    EXPECT_EQ(info.GetVersion(), "2.3.1 with a long suffix that leaves the inline buffer");
    EXPECT_EQ(info.GetInstallerName(), "Apple Store");
    EXPECT_EQ(info.GetInstallMode(), 1);
    EXPECT_EQ(s_Queries, 5);

    // Without the fakes the counter can no longer rise, so it is the unchanged values that prove
    // the cache answers by itself; a new query would give install mode 2.
    SetApplicationInfoProvider(nullptr);
    EXPECT_EQ(info.GetApplicationIdentifier(), "com.example.puzzles");
    EXPECT_EQ(info.GetVersion(), "2.3.1 with a long suffix that leaves the inline buffer");
    EXPECT_EQ(info.GetInstallMode(), 1);
    EXPECT_EQ(s_Queries, 5);
}

TEST_F(ApplicationInfoTest, TextsKeepTheCacheLabel)
{
    // The fakes name no label for their strings, so the label seen below must come from the cache.
    ApplicationInfoCache info(kMemManager);
    EXPECT_EQ(info.GetVersion().get_memory_label(), kMemManager);
    EXPECT_EQ(info.GetApplicationIdentifier().get_memory_label(), kMemManager);
}

TEST_F(ApplicationInfoTest, DefaultsDescribeADevelopmentBuild)
{
    SetApplicationInfoProvider(nullptr);
    ApplicationInfoCache info;
    EXPECT_FALSE(info.GetApplicationIdentifier().empty());
    EXPECT_FALSE(info.GetBuildVersion().empty());
    EXPECT_FALSE(info.GetVersion().empty());
    EXPECT_EQ(info.GetInstallMode(), 2);
    EXPECT_TRUE(info.GetInstallerName().empty()); // not a store installation
}

TEST_F(ApplicationInfoTest, MissingProviderEntriesAnswerEmpty)
{
    // A null entry gives an empty text or 0. It does not fall back to the default provider, whose
    // install mode is 2.
    const ApplicationInfoProvider partial = {&FakeIdentifier, nullptr, nullptr, nullptr, nullptr};
    SetApplicationInfoProvider(&partial);
    ApplicationInfoCache info;
    EXPECT_EQ(info.GetApplicationIdentifier(), "com.example.puzzles");
    EXPECT_TRUE(info.GetVersion().empty());
    EXPECT_EQ(info.GetInstallMode(), 0);
}

TEST(ApplicationInfoGlobal, IsOneObject)
{
    EXPECT_EQ(&GetApplicationInfo(), &GetApplicationInfo());
}
