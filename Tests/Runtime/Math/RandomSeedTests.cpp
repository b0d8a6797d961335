/*
 * Checks GUID generation from a random device and from the fallback without one, the start-up
 * seeding of the scripting generator, and the seeding and stepping of Rand4. The GUIDTest fixture
 * runs the static initializers before a test body, and the tests then redirect the device paths
 * and the vendor function, which are shared state. TearDown resets both, so one test's settings do
 * not reach the next.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include "Runtime/Math/GUIDGenerator.h"
#include "Runtime/Math/Rand4.h"
#include "Runtime/Math/ScriptingRandom.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/Utilities/SystemRandom.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
const char kMissing[] = "/nonexistent/vuruz-random-device";

class GUIDTest : public ::testing::Test
{
protected:
    void SetUp() override { RunStaticInitializers(); }
    void TearDown() override
    {
        SetRandomDevicePathsForTesting(nullptr, nullptr);
        SetVendorIdentifierFunction(nullptr);
    }
};

std::string Bytes(const uint8_t* guid)
{
    // The explicit length keeps zero bytes, which a GUID may contain, from ending the string
    // early.
    return std::string(reinterpret_cast<const char*>(guid), 16);
}

const char* TestVendor()
{
    return "6F9619FF-8B86-D011-B42D-00C04FC964FF";
}
} // namespace

TEST_F(GUIDTest, RandomDeviceBytesAreTheGUID)
{
    std::string name = TemporaryRoot() + "/vuruz-guid-XXXXXX";
    // mkstemp replaces the X characters in place, so it needs a writable buffer, and name holds
    // the real path afterwards.
    const int fd = mkstemp(&name[0]);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(16, write(fd, "ABCDEFGHIJKLMNOP", 16));
    close(fd);
    SetRandomDevicePathsForTesting(name.c_str(), kMissing);
    uint8_t guid[16];
    GenerateGUID(guid);
    unlink(name.c_str());
    // The 16 device bytes must come through unchanged and in file order, with no version or
    // variant bits forced into them.
    EXPECT_EQ("ABCDEFGHIJKLMNOP", Bytes(guid));
}

TEST_F(GUIDTest, HashedFallbackDiffersOnEveryCall)
{
    SetRandomDevicePathsForTesting(kMissing, kMissing);
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        uint8_t guid[16];
        GenerateGUID(guid);
        seen.insert(Bytes(guid));
    }
    // The second thousand adds a vendor identifier but goes into the same set, so GUIDs made with
    // and without it must not collide either.
    SetVendorIdentifierFunction(&TestVendor);
    for (int i = 0; i < 1000; ++i)
    {
        uint8_t guid[16];
        GenerateGUID(guid);
        seen.insert(Bytes(guid));
    }
    EXPECT_EQ(2000u, seen.size());
}

TEST_F(GUIDTest, SystemGUIDsDiffer)
{
    uint8_t a[16];
    uint8_t b[16];
    GenerateGUID(a);
    GenerateGUID(b);
    EXPECT_NE(Bytes(a), Bytes(b));
}

TEST_F(GUIDTest, ScriptingRandomIsSeededAtStartUp)
{
    const Rand* state = GetScriptingRandom();
    // Repeated calls must return one shared state object. The all-zero state checked for below
    // would trap an xorshift generator, which then yields zeros forever.
    ASSERT_EQ(state, GetScriptingRandom());
    // A GUID of all zero words is possible but will not happen.
    EXPECT_NE(0u, state->x | state->y | state->z | state->w);
}

TEST(Rand4Test, SeedsEachGeneratorAsDocumented)
{
    Rand4 r;
    r.SetSeed(0);
    // Each word is 1812433253 times the previous one plus 1. From seed 0 that gives y = 1 and z =
    // 1812433254.
    EXPECT_EQ(0u, r.x[0]);
    EXPECT_EQ(1u, r.y[0]);
    EXPECT_EQ(1812433254u, r.z[0]);
    EXPECT_EQ(1900727103u, r.w[0]);

    // The closed forms agree with the recurrence for every lane.
    for (uint32_t s : {0u, 1u, 12345u, 0xFFFFFFFFu})
    {
        // Lane i is seeded with s + 367 * i, modulo 2^32. For s = 0xFFFFFFFF, lane 1 wraps round
        // to 366.
        r.SetSeed(s);
        for (uint32_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(s + 367u * i, r.x[i]);
            EXPECT_EQ(1812433253u * s + 1u - 556927029u * i, r.y[i]);
            EXPECT_EQ(88293849u * s + 1812433254u - 1955895785u * i, r.z[i]);
            EXPECT_EQ(1790253981u * s + 1900727103u - 106785261u * i, r.w[i]);
        }
    }
}

TEST(Rand4Test, StepsEveryLaneAsXorshift128)
{
    Rand4 r(42);
    uint32_t lanes[4][4];
    for (int i = 0; i < 4; ++i)
    {
        // Rand4 keeps the same word of all four generators together, while lanes[i] gathers the
        // four words of one generator.
        lanes[i][0] = r.x[i];
        lanes[i][1] = r.y[i];
        lanes[i][2] = r.z[i];
        lanes[i][3] = r.w[i];
    }
    for (int step = 0; step < 100; ++step)
    {
        r.Next();
        for (int i = 0; i < 4; ++i)
        {
            uint32_t* s = lanes[i];
            // t needs the old s[0], so it is taken before the words shift down. In the last
            // assignment s[3] still holds the old w.
            const uint32_t t = s[0] ^ (s[0] << 11);
            s[0] = s[1];
            s[1] = s[2];
            s[2] = s[3];
            s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
            ASSERT_EQ(s[3], r.w[i]);
            // Checking x and w is enough, since y and z move down into x over the next steps.
            ASSERT_EQ(s[0], r.x[i]);
        }
    }
}
