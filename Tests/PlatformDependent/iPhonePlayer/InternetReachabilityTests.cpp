/*
 * Checks how network flags turn into one of three answers (0 for none, 1 for carrier, 2 for local
 * network), first through the plain mapping and then through the query that reads the current
 * flags. The second test feeds that query through an override, which it clears before the last
 * read so that the real system answers.
 */
#include <gtest/gtest.h>
#include "Platform/Device/NetworkReachability.h"
#include "PlatformDependent/iPhonePlayer/InternetReachability.h"

namespace
{
TEST(InternetReachabilityTest, FlagsGiveTheWayTheInternetIsReached)
{
    struct Case
    {
        bool readable;
        uint32_t flags;
        int32_t reachability;
    };
    const uint32_t reachable = kReachabilityReachable;
    const uint32_t required = kReachabilityConnectionRequired;
    const uint32_t carrier = kReachabilityIsWWAN;
    // A required connection cancels reachability unless the carrier flag is also set; the carrier
    // flag alone, without the reachable one, still gives 0.
    const Case cases[] = {
        {false, reachable, 0},
        {true, 0, 0},
        {true, carrier, 0},
        {true, reachable | required, 0},
        {true, reachable | required | carrier, 1},
        {true, reachable | carrier, 1},
        {true, reachable, 2},
    };
    for (const Case& row : cases)
        EXPECT_EQ(row.reachability, InternetReachabilityFromFlags(row.readable, row.flags))
            << row.readable << " " << row.flags;
}

// With every interface down the system reports no reachability at all.
TEST(InternetReachabilityTest, NoInterfaceUpGivesNotReachable)
{
    SetNetworkReachabilityOverride(true, 0);
    EXPECT_EQ(kNotReachable, GetInternetReachability());
    SetNetworkReachabilityOverride(false, 0);
    EXPECT_EQ(kNotReachable, GetInternetReachability());
    SetNetworkReachabilityOverride(true, kReachabilityReachable);
    EXPECT_EQ(kReachableViaLocalAreaNetwork, GetInternetReachability());
    ClearNetworkReachabilityOverride();
    uint32_t flags = 0;
    EXPECT_TRUE(GetNetworkReachabilityFlags(flags));
}
} // namespace
