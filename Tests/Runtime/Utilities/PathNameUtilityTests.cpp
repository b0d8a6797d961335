/*
 * Checks the path helpers mostly through tables of input and expected text, covering empty
 * strings, repeated slashes and paths that end in a slash. Results of type core::string pass
 * through S() so that they compare and print as std::string. The helpers work on text alone, and
 * the paths in the tables need not exist.
 */
#include "Runtime/Utilities/PathNameUtility.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace
{
std::string S(const core::string& text)
{
    // Passing the size keeps the full length in the comparison, so a stray zero byte inside the
    // result would show up.
    return std::string(text.c_str(), text.size());
}

struct TwoArgCase
{
    const char* a;
    const char* b;
    const char* expected;
};

TEST(PathNameUtilityTest, AppendPathNameJoinsWithExactlyOneSlash)
{
    // A slash is added only between two non-empty parts that have none at the joint. When both
    // sides have one, a single one is dropped, so "a//" and "/b" give "a//b", not "a/b".
    const TwoArgCase cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"", "b", "b"},     {"a", "", "a"},   {"a/", "b", "a/b"},
        {"a", "/b", "a/b"},  {"/", "/", "/"},   {"a//", "/b", "a//b"}, {"", "", ""},
    };
    for (const TwoArgCase& c : cases)
    {
        EXPECT_EQ(c.expected, S(AppendPathName(c.a, c.b))) << c.a << " + " << c.b;
        // Old content in the output string must be replaced, not extended.
        core::string into("stale");
        AppendPathNameInto(c.a, c.b, into);
        EXPECT_EQ(c.expected, S(into)) << c.a << " + " << c.b;
    }
}

TEST(PathNameUtilityTest, AppendPathNameExtension)
{
    EXPECT_EQ("file.txt", S(AppendPathNameExtension("file", "txt")));
    // With an empty extension no dot is added either.
    EXPECT_EQ("file", S(AppendPathNameExtension("file", "")));
}

struct PathCase
{
    const char* path;
    const char* expected;
};

TEST(PathNameUtilityTest, ExtensionsLookOnlyAtTheLastComponent)
{
    // The search stops at the last slash, so the dot in "dir.d/file" does not count. A leading dot
    // does, which makes "hidden" the extension of ".hidden".
    const PathCase extensions[] = {
        {"dir/file.tar.gz", "gz"}, {"dir.d/file", ""}, {"file.", ""}, {"file", ""}, {".hidden", "hidden"}, {"", ""},
    };
    for (const PathCase& c : extensions)
        EXPECT_EQ(c.expected, S(GetPathNameExtension(c.path))) << c.path;

    // Just the last extension goes, together with its dot, and a path without one comes back
    // unchanged.
    const PathCase deleted[] = {
        {"dir/file.tar.gz", "dir/file.tar"}, {"dir.d/file", "dir.d/file"}, {"file.txt", "file"},
        {"a.b/c.d", "a.b/c"},                {"noext", "noext"},           {"", ""},
    };
    for (const PathCase& c : deleted)
        EXPECT_EQ(c.expected, S(DeletePathNameExtension(c.path))) << c.path;
}

TEST(PathNameUtilityTest, LastComponent)
{
    // A trailing slash means the last component is empty.
    const PathCase cases[] = {{"a/b/c", "c"}, {"a/b/", ""}, {"c", "c"}, {"/c", "c"}, {"", ""}};
    for (const PathCase& c : cases)
        EXPECT_EQ(c.expected, S(GetLastPathNameComponent(c.path))) << c.path;
}

TEST(PathNameUtilityTest, DeleteLastComponentIgnoresTrailingAndRepeatedSlashes)
{
    // Trailing slashes go first, then the component, then the slashes before it: "a/b//c//"
    // becomes "a/b//c", then "a/b//", then "a/b". A root slash survives if a component followed
    // it, so "/a" gives "/" but "/" gives an empty string.
    const PathCase cases[] = {
        {"a/b/c", "a/b"}, {"a/b/", "a"}, {"a//b", "a"}, {"/a", "/"}, {"a", ""},       {"/", ""},
        {"", ""},         {"//a", "/"},  {"///", ""},   {"/a/b", "/a"}, {"a/b//c//", "a/b"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(c.expected, S(DeleteLastPathNameComponent(c.path))) << c.path;
}

TEST(PathNameUtilityTest, SkipFirstComponentAndRemoveLeadingSlash)
{
    // The first component ends at the first slash, so "/abc" has an empty one and gives "abc".
    // Without any slash nothing is left.
    const PathCase skip[] = {{"a/b/c", "b/c"}, {"abc", ""}, {"/abc", "abc"}, {"", ""}};
    for (const PathCase& c : skip)
        EXPECT_EQ(c.expected, S(SkipFirstPathComponent(c.path))) << c.path;

    // A lone slash and a double leading slash are kept as they are.
    const PathCase leading[] = {{"/a", "a"}, {"/", "/"}, {"//a", "//a"}, {"a", "a"}, {"", ""}, {"/a/b", "a/b"}};
    for (const PathCase& c : leading)
        EXPECT_EQ(c.expected, S(RemoveLeadingSlash(c.path))) << c.path;
}

TEST(PathNameUtilityTest, ConvertBackslashesInPlace)
{
    // An array is needed because the conversion writes into the text, which a string literal does
    // not allow.
    char text[] = "C:\\dir\\file/x";
    ConvertBackslashesToSlashes(text);
    EXPECT_STREQ("C:/dir/file/x", text);
}

TEST(PathNameUtilityTest, SkipPathPrefix)
{
    struct Case
    {
        const char* text;
        const char* prefix;
        bool atStart;
        const char* expected;
    };
    // After a match all following slashes go too, so "/root//sub/file" gives "sub/file". Without
    // atStart the prefix may occur later, and the text before it is dropped as well.
    const Case cases[] = {
        {"/root//sub/file", "/root", true, "sub/file"},
        {"/other/sub", "/root", true, "/other/sub"}, // no match at start: not even the slash goes
        {"x/root/sub", "/root", false, "sub"},
        {"//sub", "/root", false, "sub"}, // no occurrence: only the slashes go
        {"/root", "/root", true, ""},
        {"abc", "", true, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, SkipPathPrefix(c.text, c.prefix, std::strlen(c.prefix), c.atStart)) << c.text;

    // Only prefixLength characters of the prefix count.
    EXPECT_STREQ("xyz", SkipPathPrefix("ab/xyz", "abQQQ", 2, true));
}

TEST(PathNameUtilityTest, ReplacePathPrefix)
{
    EXPECT_EQ("/new/sub/file", S(ReplacePathPrefix("/old/sub/file", "/old", "/new")));
    // Backslashes are converted in all three arguments, and the slash ending the new prefix does
    // not double the one that follows.
    EXPECT_EQ("/new/sub/file", S(ReplacePathPrefix("\\old\\sub\\file", "\\old", "\\new\\")));
    // When the path is the prefix itself, no slash is added at the end.
    EXPECT_EQ("/new", S(ReplacePathPrefix("/old", "/old", "/new")));
}

TEST(PathNameUtilityTest, SeparatorsAndPlatformPath)
{
    EXPECT_TRUE(IsPathSeparator('/'));
    EXPECT_FALSE(IsPathSeparator('\\'));
    EXPECT_EQ("/project/folder", S(ToPlatformPath("/project/folder")));
}

TEST(PathNameUtilityTest, IsURLWithScheme)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {
        {"http://host", true}, {"file:///x", true}, {"jar:file://x", false}, {"c:/dir", false},
        {"://x", false},       {"h2://x", false},   {"http:/x", false},      {"http:", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, IsURLWithScheme(c.text)) << c.text;
}
} // namespace
