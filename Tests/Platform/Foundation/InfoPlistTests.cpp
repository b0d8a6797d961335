/*
 * Checks how the text of a property list becomes typed values, and which list answers for the main
 * bundle. The parsing tests hand InfoPlist::Parse a buffer with its exact length and look at the
 * result through the typed getters; the refusal tests also require that the object ends up empty.
 * The last test goes through the installed shell folders instead and follows the main bundle's
 * list as it is read, kept, pinned and forgotten. That list and the shell path functions outlive a
 * test, so it resets both at its start and again at its end.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "Platform/Foundation/InfoPlist.h"
#include "Platform/Foundation/ShellFolders.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Platform/Foundation/InfoPlistTestSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

namespace
{
// Gives "(none)" when GetString fails, so a key that is missing or of another kind can be told
// from one that holds an empty string.
std::string Value(const InfoPlist& values, const char* key)
{
    core::string value;
    return values.GetString(key, value) ? std::string(value.c_str()) : std::string("(none)");
}

TEST(InfoPlistTest, TopLevelStringsAreReadAndOtherValuesPassedOver)
{
    InfoPlist values;
    // The array's size counts its closing zero byte, which is not part of the list; without the -
    // 1 the parser would see it as content after the list.
    ASSERT_TRUE(values.Parse(kInfoPlist, sizeof(kInfoPlist) - 1));
    EXPECT_EQ("en", Value(values, "CFBundleDevelopmentRegion"));
    // A repeated key: the later value wins.
    EXPECT_EQ("43", Value(values, "CFBundleVersion"));
    // Keys inside arrays and nested dictionaries are not the top level's.
    EXPECT_EQ("1.2.3", Value(values, "CFBundleShortVersionString"));
    // This key occurs only inside the UIApplicationSceneManifest dictionary, so a parser that
    // flattened nested dictionaries would find "nested" here.
    EXPECT_EQ("(none)", Value(values, "UILaunchStoryboardName"));
    EXPECT_EQ("(none)", Value(values, "LSRequiresIPhoneOS"));
    EXPECT_EQ("(none)", Value(values, "UIStatusBarHidden"));
    EXPECT_EQ("(none)", Value(values, "UIRequiredDeviceCapabilities"));
    // Character references come out as UTF-8: decimal 233 is U+00E9, bytes C3 A9, and hexadecimal
    // 263A is U+263A, bytes E2 98 BA.
    EXPECT_EQ("a <b> & \"c\" \xC3\xA9\xE2\x98\xBA", Value(values, "Escaped"));
    // Inside CDATA the angle brackets and the bare ampersand are plain text, neither tags nor the
    // start of an entity.
    EXPECT_EQ("<raw> & text", Value(values, "Section"));
    // A self-closed string is a value of its own: the key is there with no text, not "(none)".
    EXPECT_EQ("", Value(values, "Empty"));
}

TEST(InfoPlistTest, NumbersBooleansAndStringArraysAreReadByKind)
{
    const char text[] = R"(<plist><dict>
        <key>Hidden</key><false/>
        <key>Style</key><integer> -2 </integer>
        <key>Hex</key><integer>0x1f</integer>
        <key>Ratio</key><real>2.75</real>
        <key>Bad</key><integer>12ab</integer>
        <key>Orientations</key><array><string>A</string><dict><key>x</key><string>n</string></dict><string/><integer>3</integer></array>
        <key>Replaced</key><true/>
        <key>Replaced</key><string>now text</string>
    </dict></plist>)";
    InfoPlist values;
    ASSERT_TRUE(values.Parse(text, sizeof(text) - 1));
    bool flag = true;
    ASSERT_TRUE(values.GetBool("Hidden", flag));
    EXPECT_FALSE(flag);
    int64_t number = 0;
    ASSERT_TRUE(values.GetInteger("Style", number));
    // The blanks around the number in " -2 " do not count.
    EXPECT_EQ(-2, number);
    ASSERT_TRUE(values.GetInteger("Hex", number));
    EXPECT_EQ(31, number);
    ASSERT_TRUE(values.GetInteger("Ratio", number));
    // A real read as an integer loses its fraction: 2.75 gives 2.
    EXPECT_EQ(2, number);
    ASSERT_TRUE(values.GetBool("Style", flag));
    // A number also answers as a boolean, and anything but zero is true, here -2.
    EXPECT_TRUE(flag);
    // A number with letters after it fails only when it is asked for; the list around it still
    // parsed, and "12ab" is not cut down to 12.
    EXPECT_FALSE(values.GetInteger("Bad", number));
    EXPECT_EQ("(none)", Value(values, "Hidden"));
    std::vector<core::string> items;
    ASSERT_TRUE(values.GetStringArray("Orientations", items));
    // Of the four elements only the strings are kept, in their order: "A", then the empty one. The
    // dictionary and the integer are dropped without failing the array.
    ASSERT_EQ(2u, items.size());
    EXPECT_STREQ("A", items[0].c_str());
    EXPECT_STREQ("", items[1].c_str());
    // The later value replaces the earlier one together with its kind, so no boolean is left
    // behind under the key.
    EXPECT_FALSE(values.GetBool("Replaced", flag));
    EXPECT_EQ("now text", Value(values, "Replaced"));

    // The same object is parsed again on purpose: the values of the first list must not survive,
    // which the failing read of "Style" below shows.
    ASSERT_TRUE(values.Parse(kInfoPlist, sizeof(kInfoPlist) - 1));
    ASSERT_TRUE(values.GetBool("UIStatusBarHidden", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(values.GetInteger("Style", number));
    const char unclosed[] = "<plist><dict><key>A</key><array><string>x</string></dict></plist>";
    EXPECT_FALSE(values.Parse(unclosed, sizeof(unclosed) - 1));
    EXPECT_TRUE(values.IsEmpty());
}

// No cut of a whole list is itself whole: every one must give no values and read nothing past its
// end (the parser sees exactly the cut bytes, so a sanitizer run catches an over-read).
TEST(InfoPlistTest, EveryTruncationHasNoValues)
{
    const std::string whole(kInfoPlist);
    // The longest cut tried has closing + 7 bytes, the whole list but for the last '>' of the
    // 8-character closing tag. Longer cuts would lose only the newline after it and still be whole
    // lists.
    const size_t closing = whole.rfind("</plist>");
    for (size_t length = 0; length < closing + 8; ++length)
    {
        const std::string cut = whole.substr(0, length);
        InfoPlist values;
        // Planted so that an empty object afterwards proves the failed parse cleared it, rather
        // than that nothing was ever stored.
        values.SetString("stale", "value");
        EXPECT_FALSE(values.Parse(cut.data(), cut.size())) << length;
        EXPECT_TRUE(values.IsEmpty()) << length;
    }
}

TEST(InfoPlistTest, MalformedListsHaveNoValues)
{
    struct Case
    {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"no dict", "<plist version=\"1.0\"><array><string>a</string></array></plist>"},
        {"dict without plist", "<dict><key>a</key><string>b</string></dict>"},
        {"unterminated string", "<plist><dict><key>a</key><string>b</dict></plist>"},
        {"string never closed", "<plist><dict><key>a</key><string>b"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>b</string></dict></plist>"},
        {"text between entries", "<plist><dict>x<key>a</key><string>b</string></dict></plist>"},
        {"unknown entity", "<plist><dict><key>a</key><string>&nbsp;</string></dict></plist>"},
        {"entity without end", "<plist><dict><key>a</key><string>&amp</string></dict></plist>"},
        {"zero character", "<plist><dict><key>a</key><string>&#0;</string></dict></plist>"},
        {"mismatched nesting", "<plist><dict><key>a</key><array><string>b</array></string></dict></plist>"},
        {"unterminated comment", "<plist><dict><!-- <key>a</key><string>b</string></dict></plist>"},
        {"unquoted attribute", "<plist version=1.0><dict><key>a</key><string>b</string></dict></plist>"},
        {"content after the list", "<plist><dict><key>a</key><string>b</string></dict></plist><plist/>"},
        {"binary form", "bplist00\xD1\x01\x02Qa"},
    };
    // Several cases carry a complete key and string before or around the fault, so emptiness also
    // shows that entries read before the error are thrown away.
    for (const Case& c : cases)
    {
        InfoPlist values;
        EXPECT_FALSE(values.Parse(c.text, std::string(c.text).size())) << c.name;
        EXPECT_TRUE(values.IsEmpty()) << c.name;
    }

    // Skipped values nested deeper than any bundle's are refused rather than followed.
    std::string deep = "<plist><dict><key>a</key>";
    for (int i = 0; i < 100; ++i)
        deep += "<array>";
    // The arrays are closed evenly and a good entry follows, so the depth of 100 is the only
    // ground for refusal.
    for (int i = 0; i < 100; ++i)
        deep += "</array>";
    deep += "<key>b</key><string>c</string></dict></plist>";
    InfoPlist values;
    EXPECT_FALSE(values.Parse(deep.data(), deep.size()));
    EXPECT_TRUE(values.IsEmpty());
}

TEST(InfoPlistTest, TheMainBundlesListIsReadFromTheBundleFolderOnceThereIsOne)
{
    TemporaryFolder bundle;
    ASSERT_TRUE(WriteTestFile(bundle / "Info.plist", kInfoPlist));
    // Drops any list kept from earlier, and the next line puts the default path functions in
    // place, so the first lookup starts with no bundle folder to read from.
    InfoPlist::SetMainBundleForTests(nullptr);
    const ShellPathFunctions before = SetShellPathFunctions(GetDefaultShellPathFunctions());
    core::string value;
    // This failure must not be remembered: the same lookup has to succeed once the folders are
    // installed.
    EXPECT_FALSE(InfoPlist::GetMainBundleString("CFBundleVersion", value));

    ShellFolderSettings settings;
    settings.bundlePath = bundle.Path().c_str();
    settings.libraryPath = (bundle / "Library").c_str();
    settings.cachesPath = (bundle / "Caches").c_str();
    settings.documentsPath = (bundle / "Documents").c_str();
    InstallShellFolders(settings);
    ASSERT_TRUE(InfoPlist::GetMainBundleString("CFBundleVersion", value));
    // The file repeats this key with 42 and then 43, and the later one counts.
    EXPECT_STREQ("43", value.c_str());
    // Kept as read, as the system keeps its bundle's dictionary.
    ASSERT_TRUE(WriteTestFile(bundle / "Info.plist", "<plist><dict/></plist>"));
    EXPECT_TRUE(InfoPlist::GetMainBundleString("CFBundleVersion", value));

    InfoPlist pinned;
    pinned.SetString("CFBundleVersion", "7");
    InfoPlist::SetMainBundleForTests(&pinned);
    // A pinned list goes before the one already kept from the file.
    ASSERT_TRUE(InfoPlist::GetMainBundleString("CFBundleVersion", value));
    EXPECT_STREQ("7", value.c_str());

    // Forgotten: the file is read again, and now holds no values.
    InfoPlist::SetMainBundleForTests(nullptr);
    EXPECT_FALSE(InfoPlist::GetMainBundleString("CFBundleVersion", value));
    InfoPlist missing;
    EXPECT_FALSE(missing.ReadFromBundle((bundle / "Missing").c_str()));

    // The list is forgotten last, after the folders are gone and the old functions are back, so no
    // later lookup meets values from this temporary bundle.
    UninstallShellFolders();
    SetShellPathFunctions(before);
    InfoPlist::SetMainBundleForTests(nullptr);
}
} // namespace
