/*
 * Checks how a bundle's URL, name and hash become a folder path inside a cache, in the present
 * form and in the legacy SHA-1 form, and which relative paths are refused.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheNaming.h"

namespace
{
const uint8_t kZeroHash[kBundleHashSize] = {};
// Each byte gives two lower-case digits in order, leading zeros included, so 16 bytes make the 32
// characters of kDigits.
const uint8_t kHash[kBundleHashSize] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                        0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
const std::string kZeroDigits(32, '0');
const std::string kDigits = "00112233445566778899aabbccddeeff";

TEST(BundleCacheNaming, RelativePathFromNameOrURL)
{
    struct Case
    {
        const char* url;
        const char* name;
        const uint8_t (*hash)[kBundleHashSize];
        std::string expected;
    };
    // A given name wins over the URL. In the first case the query has to go before the extension,
    // or the dot in "x=.y" would be taken for the extension's. Backslashes separate components
    // too.
    const Case cases[] = {
        {"https://cdn.example.com/bundles/level1.bundle?v=3&x=.y", "", &kZeroHash, "level1/" + kZeroDigits},
        {"https://cdn.example.com/bundles/level1.bundle", "levels/one", &kHash, "levels/one/" + kDigits},
        {"C:\\data\\menu.vuruz3d", "", &kHash, "menu/" + kDigits},
        {"https://cdn.example.com/noext", "", &kHash, "noext/" + kDigits},
        // A name that is a URL keeps only its last component.
        {"", "https://cdn.example.com/a/b", &kHash, "b/" + kDigits},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(c.expected, MakeBundleRelativePath(c.url, c.name, *c.hash).c_str());
    }
}

TEST(BundleCacheNaming, LegacyFolderNameHashesLastComponentAndDigits)
{
    EXPECT_STREQ("a9993e364706816aba3e25717850c26c9cd0d89d", SHA1HexDigest("abc", 3).c_str());
    const std::string url = "https://cdn.example.com/bundles/level1.bundle?v=3";
    // With kZeroHash only the last component without its query is hashed, here the 13 characters
    // of "level1.bundle". With kHash the 32 digits are appended first.
    EXPECT_STREQ(SHA1HexDigest("level1.bundle", 13).c_str(), MakeLegacyBundleFolderName(url.c_str(), kZeroHash).c_str());
    const std::string withDigits = "level1.bundle" + kDigits;
    EXPECT_STREQ(SHA1HexDigest(withDigits.data(), withDigits.size()).c_str(),
                 MakeLegacyBundleFolderName(url.c_str(), kHash).c_str());
}

TEST(BundleCacheNaming, UnsafeRelativePathsAreRefused)
{
    // An empty, "." or ".." component is refused wherever it stands, as is a leading slash or the
    // backslash form; an "@" is allowed.
    const struct
    {
        const char* path;
        bool safe;
    } cases[] = {
        {"bundle/00ff", true}, {"a/b/c", true},  {"name@2/00", true}, {"../outside", false},
        {"a/../b", false},     {"a/..", false},  {"/abs/x", false},   {"", false},
        {"a//b", false},       {"./a", false},   {"a\\..\\b", false}, {"..", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.safe, IsSafeBundleRelativePath(c.path));
    }
}
} // namespace
