/*
 * Checks version string comparison and the device's orientation reporting. The comparison is
 * driven by a table of pairs, each tried in both directions. The orientation test walks one shared
 * device through nested begin and end calls, counting posts to see when a change is announced.
 */
#include <ostream>
#include <string>
#include "Platform/UIKit/ApplicationNotifications.h"
#include "Tests/Platform/UIKit/UIKitTestSupport.h"

namespace
{
// The expected value is the sign of a compared with b: -1, 0 or 1.
struct VersionCase
{
    const char* a;
    const char* b;
    int expected;
};

// googletest finds this by argument type and uses it to describe a failing parameter, in place of
// a dump of the struct's bytes.
void PrintTo(const VersionCase& c, std::ostream* out)
{
    *out << (*c.a != 0 ? c.a : "(empty)") << " vs " << c.b;
}

class CompareVersionStringsTest : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(CompareVersionStringsTest, ComparesRunsOfDigitsAsNumbers)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(CompareVersionStrings(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, so each pair also covers its mirror image; an
    // expected 0 stays 0.
    EXPECT_EQ(CompareVersionStrings(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
}

// "2.10" beats "2.9" because 10 is greater than 9, although the character '1' sorts before '9'.
// When one string is a prefix of the other, the longer is greater, so "13.0" is above "13" and not
// equal to it.
INSTANTIATE_TEST_SUITE_P(Versions, CompareVersionStringsTest,
                         ::testing::Values(VersionCase{"9.1", "10.0", -1}, VersionCase{"11.0", "11.0", 0},
                                           VersionCase{"12.4.1", "12.4", 1}, VersionCase{"9", "9.1", -1},
                                           VersionCase{"2.10", "2.9", 1}, VersionCase{"13.0", "13", 1},
                                           VersionCase{"10.3", "10.3.0", -1}, VersionCase{"", "1", -1},
                                           // Longer than any integer type.
                                           VersionCase{"99999999999999999999", "100000000000000000000", -1},
                                           VersionCase{"1.a", "1.b", -1}));

class DeviceTest : public UIKitTest
{
};

TEST_F(DeviceTest, OrientationIsReportedAndPostedOnlyWhileGenerating)
{
    Device& device = Device::GetCurrent();
    EXPECT_EQ(device.GetSystemVersion(), "13.0");
    int posts = 0;
    NotificationCenter::GetDefault().AddObserver(this, kUIDeviceOrientationDidChangeNotification,
                                                 [&](const Notification& note)
                                                 {
                                                     EXPECT_EQ(note.object, &device);
                                                     ++posts;
                                                 });
    // Set while nothing is generating, the value is kept but hidden: the getter reports unknown
    // and nothing is posted. It appears once generation begins.
    device.SetOrientation(kDeviceOrientationLandscapeLeft);
    EXPECT_EQ(device.GetOrientation(), kDeviceOrientationUnknown);
    EXPECT_EQ(posts, 0);

    // Begin calls nest. Two of them need two end calls, so after the first end below the device is
    // still generating.
    device.BeginGeneratingDeviceOrientationNotifications();
    device.BeginGeneratingDeviceOrientationNotifications();
    EXPECT_EQ(device.GetOrientation(), kDeviceOrientationLandscapeLeft);
    device.SetOrientation(kDeviceOrientationPortrait);
    // Repeating the current orientation posts nothing, so the count is 1 after two calls. That
    // count also shows that beginning to generate did not post the orientation stored earlier.
    device.SetOrientation(kDeviceOrientationPortrait);
    EXPECT_EQ(posts, 1);

    device.EndGeneratingDeviceOrientationNotifications();
    EXPECT_TRUE(device.IsGeneratingDeviceOrientationNotifications());
    device.EndGeneratingDeviceOrientationNotifications();
    device.SetOrientation(kDeviceOrientationLandscapeRight);
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(device.IsGeneratingDeviceOrientationNotifications());
}
} // namespace
