/*
 * Checks the text formats of the two cache info files by parsing literal text and formatting known
 * values. An entry file holds a marker, a time, a name count and then the names, one to a line.
 * The root file holds an expiration, a number that says whether the third line counts, and the
 * least recent time.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheInfoFile.h"

namespace
{
// The time is expected even from most invalid texts, whereas names is 0 whenever valid is false.
struct EntryInfoCase
{
    const char* text;
    bool valid;
    int64_t time;
    size_t names;
};

TEST(BundleCacheInfoFile, EntryInfoIsValidOnlyWithNegativeMarkerAndMatchingCount)
{
    // A count of 2 with one name, a count of 0 with one name and a missing count line all fail; a
    // count of 0 with no names passes. The last name needs no newline.
    const EntryInfoCase cases[] = {
        {"-1\n1700000000\n1\n__data\n", true, 1700000000, 1},
        {"0\n1700000000\n1\n__data\n", false, 1700000000, 0},
        {"3\n1700000000\n1\n__data\n", false, 1700000000, 0},
        {"-1\n1700000000\n2\n__data\n", false, 1700000000, 0},
        {"-1\n1700000000\n0\n__data\n", false, 1700000000, 0},
        {"-1\n1700000000\n", false, 1700000000, 0},
        {"-1\n1700000000\n0\n", true, 1700000000, 0},
        // Past 2^31: read as 64 bits, not wrapped to a negative time.
        {"-1\n4102444800\n1\n__data\n", true, 4102444800LL, 1},
        {"-1\n1\n2\na\nb", true, 1, 2},
        {"", false, 0, 0},
    };
    for (const EntryInfoCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const BundleCacheEntryInfo info = ParseBundleCacheEntryInfo(c.text);
        EXPECT_EQ(c.valid, info.valid);
        EXPECT_EQ(c.time, info.time);
        EXPECT_EQ(c.names, info.fileNames.size());
    }
}

TEST(BundleCacheInfoFile, EntryInfoRoundTrips)
{
    const std::vector<core::string> names = {"__data", "extra"};
    const core::string text = FormatBundleCacheEntryInfo(4102444800LL, names);
    EXPECT_STREQ("-1\n4102444800\n2\n__data\nextra\n", text.c_str());
    const BundleCacheEntryInfo info = ParseBundleCacheEntryInfo(text);
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(4102444800LL, info.time);
    ASSERT_EQ(2u, info.fileNames.size());
    EXPECT_STREQ("extra", info.fileNames[1].c_str());
}

TEST(BundleCacheInfoFile, RootInfoTakesThirdLineOnlyAfterPositiveSecond)
{
    EXPECT_STREQ("5000000000\n1\n77\n", FormatBundleCacheRootInfo(5000000000ULL, 77).c_str());
    BundleCacheRootInfo info = ParseBundleCacheRootInfo("5000000000\n1\n77\n");
    EXPECT_TRUE(info.hasExpiration);
    EXPECT_EQ(5000000000ULL, info.expiration);
    EXPECT_TRUE(info.hasLeastRecentTime);
    EXPECT_EQ(77u, info.leastRecentTime);

    // The 0 on the second line makes the parser ignore the 77, but the expiration is still taken.
    info = ParseBundleCacheRootInfo("10\n0\n77\n");
    EXPECT_EQ(10u, info.expiration);
    EXPECT_FALSE(info.hasLeastRecentTime);
    EXPECT_FALSE(ParseBundleCacheRootInfo("").hasExpiration);
}
} // namespace
