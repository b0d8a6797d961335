/*
 * Checks how joystick names turn into indices placed after the names the platform reports. The
 * clock and the platform list are both replaceable functions, so the fixture installs its own and
 * counts the queries. Tests change s_Now or s_Platform and then call GetJoystickIndex, where a
 * refresh shows up in s_Queries.
 */
#include "Runtime/Input/JoystickNameRegistry.h"
#include <gtest/gtest.h>
#include "Runtime/Input/TimeSinceStartup.h"

namespace
{
double s_Now = 0.0;
double FakeClock()
{
    return s_Now;
}

std::vector<core::string> s_Platform;
int s_Queries = 0;
void PlatformNames(std::vector<core::string>& names)
{
    ++s_Queries;
    names = s_Platform;
}

class JoystickNameRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 10.0;
        s_Queries = 0;
        s_Platform = {core::string("Pad A"), core::string("Pad B")};
        SetTimeSinceStartupFunction(&FakeClock);
        SetJoystickNamesFunction(&PlatformNames);
    }
    void TearDown() override
    {
        SetJoystickNamesFunction(nullptr);
        SetTimeSinceStartupFunction(nullptr);
    }
    JoystickNameRegistry m_Registry;
};

TEST_F(JoystickNameRegistryTest, IndicesFollowThePlatformJoysticks)
{
    // A null name answers -1 before the platform is asked, so the query count is still 0.
    EXPECT_EQ(m_Registry.GetJoystickIndex(nullptr), -1);
    EXPECT_EQ(s_Queries, 0);
    // Two platform names occupy 0 and 1, so the first registered name gets 2 + 0 and the second 2
    // + 1. A repeated lookup adds no entry.
    EXPECT_EQ(m_Registry.GetJoystickIndex("Left Hand"), 2);
    EXPECT_EQ(m_Registry.GetJoystickIndex("Left Hand"), 2);
    EXPECT_EQ(m_Registry.GetJoystickIndex("Right Hand"), 3);
    EXPECT_EQ(m_Registry.GetJoystickIndex("left hand"), 4); // names compare exactly
    ASSERT_EQ(m_Registry.GetEntries().size(), 3u);
    EXPECT_TRUE(m_Registry.GetEntries()[0].connected);
}

TEST_F(JoystickNameRegistryTest, PlatformNamesRefreshAfterMoreThanOneSecond)
{
    // The index follows the cached list, not the current one: at 11.0 five names exist but the
    // index is still 2, at 11.01 the refresh gives 5 + 0, and at 11.51 the emptied list has not
    // been seen yet.
    const struct
    {
        double advance;
        size_t platformCount;
        int queries;
        int32_t index;
    } steps[] = {
        {0.0, 2, 1, 2},  // first use refreshes
        {1.0, 5, 1, 2},  // exactly one second: not yet
        {0.01, 5, 2, 5}, // past one second
        {0.5, 0, 2, 5},
    };
    for (const auto& step : steps)
    {
        s_Now += step.advance;
        s_Platform.resize(step.platformCount, core::string("Pad"));
        EXPECT_EQ(m_Registry.GetJoystickIndex("Hand"), step.index) << s_Now;
        EXPECT_EQ(s_Queries, step.queries) << s_Now;
    }
}

TEST_F(JoystickNameRegistryTest, ConnectedFlagOnlyForRegisteredNames)
{
    m_Registry.SetJoystickConnected("Never Seen", false);
    EXPECT_TRUE(m_Registry.GetEntries().empty());
    m_Registry.GetJoystickIndex("Hand");
    m_Registry.SetJoystickConnected("Hand", false);
    EXPECT_FALSE(m_Registry.GetEntries()[0].connected);
    EXPECT_EQ(m_Registry.GetJoystickIndex("Hand"), 2); // the index survives a disconnect
    EXPECT_FALSE(m_Registry.GetEntries()[0].connected);
    m_Registry.SetJoystickConnected("Hand", true);
    EXPECT_TRUE(m_Registry.GetEntries()[0].connected);
}

TEST_F(JoystickNameRegistryTest, ProcessRegistryIsReachedThroughTheFreeFunctions)
{
    // The shared registry outlives a single test, so the index is compared with the first answer
    // rather than a fixed number.
    const int32_t first = GetJoystickIndex("Process Wide Pad");
    EXPECT_EQ(GetJoystickIndex("Process Wide Pad"), first);
    SetJoystickConnected("Process Wide Pad", false);
    EXPECT_EQ(&GetJoystickNameRegistry(), &GetJoystickNameRegistry());
}
} // namespace
