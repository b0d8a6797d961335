/*
 * Tests the boot configuration, a store of case-insensitive keys that each hold a list of values,
 * together with the typed parameters that read from it. The parser tests fill local objects from
 * config text or arguments; the fixture tests write a real file and go through LoadBootConfig into
 * the process-wide configuration. A missing key and a key without values are different states, and
 * many cases turn on that: for a key without values an integer parameter gives its default, a
 * boolean one gives true and a text one gives null.
 */
#include "Runtime/Misc/BootConfig.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/Misc/BootConfigBoolParameter.h"
#include "Runtime/Misc/BootConfigIntParameter.h"
#include "Runtime/Misc/BootConfigTextParameter.h"

namespace
{
// Relies on GetValue returning null just past the last value. A missing key and a key without
// values both give an empty list, so tests that must tell them apart also ask HasKey.
std::vector<std::string> ValuesOf(const BootConfig& config, const char* key)
{
    std::vector<std::string> out;
    for (size_t i = 0; const char* value = config.GetValue(key, i); ++i)
        out.emplace_back(value);
    return out;
}

void ParseArguments(BootConfig& config, std::vector<const char*> arguments)
{
    config.ParseCommandLine(arguments.data(), static_cast<int>(arguments.size()));
}

// An application folder with a "Data" folder under a fresh temporary folder.
class BootConfigFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bootcfg-XXXXXX";
        // mkdtemp replaces the X characters in place, which is why the pattern is a writable
        // string.
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        m_AppFolder = pattern;
        ASSERT_EQ(0, mkdir((m_AppFolder + "/Data").c_str(), 0700));
        m_Path = m_AppFolder + "/Data/boot.config";
    }

    void TearDown() override
    {
        // Goes from the inside out, because rmdir removes only empty directories. Results are
        // ignored, since some tests never write the file.
        std::remove(m_Path.c_str());
        rmdir((m_AppFolder + "/Data").c_str());
        rmdir(m_AppFolder.c_str());
        // This configuration is shared by the whole process, so entries left in it would leak into
        // later tests.
        GetBootConfig().Clear();
    }

    void WriteFile(const std::string& bytes)
    {
        FILE* file = std::fopen(m_Path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        ASSERT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), file));
        // Closing flushes the stream, so the bytes are in the file by the time Load opens it.
        std::fclose(file);
    }

    bool Load(std::vector<const char*> arguments)
    {
        // The path is passed as a printf-style format and its parts, which join to the same place
        // as m_Path.
        return LoadBootConfig(arguments.data(), static_cast<int>(arguments.size()), "%s/%s/%s", m_AppFolder.c_str(),
                              "Data", "boot.config");
    }

    std::string m_AppFolder;
    std::string m_Path;
};

TEST(BootConfig, SetAppendAndLookUpIgnoreKeyCase)
{
    BootConfig config;
    EXPECT_FALSE(config.HasKey("a"));
    EXPECT_EQ(nullptr, config.GetValue("a", 0));
    config.Append("Alpha", "1");
    config.Append("ALPHA", "2");
    // A null value creates the key without any value: HasKey is true while index 0 gives null.
    config.Append("beta", nullptr);
    EXPECT_TRUE(config.HasKey("alpha"));
    // Neither a shorter nor a longer text may match, so the comparison has to cover the whole key.
    EXPECT_FALSE(config.HasKey("alph"));
    EXPECT_FALSE(config.HasKey("alphabet"));
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), ValuesOf(config, "alpha"));
    EXPECT_TRUE(config.HasKey("beta"));
    EXPECT_EQ(nullptr, config.GetValue("beta", 0));

    // Set replaces both values, where Append would have added a third. With null it empties the
    // list but keeps the key.
    config.Set("alpha", "3");
    EXPECT_EQ((std::vector<std::string>{"3"}), ValuesOf(config, "alpha"));
    config.Set("alpha", nullptr);
    EXPECT_TRUE(config.HasKey("alpha"));
    EXPECT_TRUE(ValuesOf(config, "alpha").empty());

    config.Clear();
    EXPECT_FALSE(config.HasKey("alpha"));
    EXPECT_FALSE(config.HasKey("beta"));
}

TEST(BootConfig, ConfigTextLines)
{
    struct Case
    {
        const char* text;
        const char* key;
        std::vector<std::string> values;
    };
    // Blanks around keys and values are trimmed, inner ones stay, and only the first equals sign
    // splits a line. \r, \v and \f end a line as \n does, so the text with a and b is four lines,
    // and a collects 1, 3 and 4 because repeated keys append. An equals sign with nothing after it
    // gives one empty value. The last text stops at its embedded zero byte.
    const Case cases[] = {
        {"max-num-loops-no-job-before-going-idle   = 4", "max-num-loops-no-job-before-going-idle", {"4"}},
        {"\n\n  \t key\t=\tvalue with = and spaces \t \r\n", "key", {"value with = and spaces"}},
        {"a=1\rb=2\va=3\fa=4", "a", {"1", "3", "4"}},
        {"a=1\rb=2\va=3\fa=4", "b", {"2"}},
        {"key=", "key", {""}},
        {"key =   \t", "key", {""}},
        {"key with space = v", "key with space", {"v"}},
        {"= orphan", "", {"orphan"}},
        {"cut=before\0after=1", "cut", {"before"}},
    };
    for (const Case& c : cases)
    {
        BootConfig config;
        config.ParseConfigText(c.text);
        EXPECT_TRUE(config.HasKey(c.key)) << c.text;
        EXPECT_EQ(c.values, ValuesOf(config, c.key)) << c.text;
    }
}

// A key alone on a line gets one empty value, and the following line is read on its own.
TEST(BootConfig, LineWithoutEqualsAddsEmptyValueAndNextLineStaysIntact)
{
    BootConfig config;
    config.ParseConfigText("wait-for-native-debugger  \nmax-num-loops-no-job-before-going-idle=7\nlone");
    EXPECT_EQ((std::vector<std::string>{""}), ValuesOf(config, "wait-for-native-debugger"));
    EXPECT_EQ((std::vector<std::string>{"7"}), ValuesOf(config, "max-num-loops-no-job-before-going-idle"));
    // This key would appear if the parser swallowed the first character after a line without an
    // equals sign.
    EXPECT_FALSE(config.HasKey("ax-num-loops-no-job-before-going-idle"));
    EXPECT_EQ((std::vector<std::string>{""}), ValuesOf(config, "lone"));
    // An empty value turns a boolean parameter on, so a bare key in the file works as a switch.
    EXPECT_TRUE(BootConfigBoolParameter(config, "wait-for-native-debugger", false).Get());
}

TEST(BootConfig, EmptyOrBlankTextAddsNothing)
{
    for (const char* text : {"", " \t\r\n\v\f "})
    {
        BootConfig config;
        config.ParseConfigText(text);
        // Blank text must not pass for a key with an empty name, which a line such as "= orphan"
        // does create.
        EXPECT_FALSE(config.HasKey(""));
    }
}

TEST(BootConfig, CommandLineKeysAndValues)
{
    BootConfig config;
    // One leading dash marks a key and is stripped, so "--double" becomes "-double". A dash before
    // a digit or on its own is a value, which lets "-5" and "-" follow gfx-jobs-sync. Values ahead
    // of the first key go under the empty key. A byte outside ASCII after the dash starts a key
    // too.
    ParseArguments(config, {"early", "-gfx-jobs-sync", "T", "-5", "-", "--double", "x", "-\xC3\xA9", "y"});
    EXPECT_EQ((std::vector<std::string>{"early"}), ValuesOf(config, ""));
    EXPECT_EQ((std::vector<std::string>{"T", "-5", "-"}), ValuesOf(config, "gfx-jobs-sync"));
    EXPECT_EQ((std::vector<std::string>{"x"}), ValuesOf(config, "-double"));
    EXPECT_EQ((std::vector<std::string>{"y"}), ValuesOf(config, "\xC3\xA9"));
}

TEST(BootConfig, CommandLineWithoutLeadingValuesCreatesNoEmptyKey)
{
    BootConfig config;
    ParseArguments(config, {"-a"});
    EXPECT_FALSE(config.HasKey(""));
    // A null array is ignored whatever the count says, and an empty list adds nothing and removes
    // nothing, so a survives both calls.
    config.ParseCommandLine(nullptr, 3);
    ParseArguments(config, {});
    EXPECT_TRUE(config.HasKey("a"));
}

TEST(BootConfig, RepeatedCommandLineKeyKeepsOnlyTheLastValue)
{
    BootConfig config;
    // Each appearance of a key on the command line starts its values afresh, unlike the config
    // text, where they add up.
    ParseArguments(config, {"-gfx-jobs-sync", "first", "-GFX-JOBS-SYNC", "second"});
    EXPECT_EQ((std::vector<std::string>{"second"}), ValuesOf(config, "gfx-jobs-sync"));
}

TEST(BootConfigParameter, IntegerValues)
{
    struct Case
    {
        const char* value; // null: key given without a value
        int32_t expected;
    };
    // Leading blanks, a sign and digits are read and the rest is ignored: "  -12abc" gives -12 and
    // "0x20" stops after the 0. Without a digit the default 10 applies, and numbers too large for
    // 32 bits are clamped to the nearest limit.
    const Case cases[] = {{"4", 4},
                          {"  -12abc", -12},
                          {"+7", 7},
                          {"abc", 10},
                          {"", 10},
                          {nullptr, 10},
                          {"0x20", 0},
                          {"2147483647", 2147483647},
                          {"99999999999", 2147483647},
                          {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases)
    {
        BootConfig config;
        config.Set("n", c.value);
        EXPECT_EQ(c.expected, BootConfigIntParameter(config, "n", 10).Get()) << (c.value ? c.value : "(none)");
    }
    BootConfig empty;
    EXPECT_EQ(10, BootConfigIntParameter(empty, "n", 10).Get());
}

TEST(BootConfigParameter, BooleanValues)
{
    struct Case
    {
        const char* value; // null: key given without a value
        bool defaultValue;
        bool expected;
    };
    // Null and empty text mean true, since naming the flag is enough. The known words match in any
    // case; anything else, including "2" and " on" with its leading space, gives the default.
    const Case cases[] = {
        {nullptr, false, true}, {"", false, true},     {"true", false, true},   {"YES", false, true},
        {"1", false, true},     {"On", false, true},   {"false", true, false},  {"No", true, false},
        {"0", true, false},     {"OFF", true, false},  {"maybe", false, false}, {"maybe", true, true},
        {"2", true, true},      {" on", false, false},
    };
    for (const Case& c : cases)
    {
        BootConfig config;
        config.Set("flag", c.value);
        EXPECT_EQ(c.expected, BootConfigBoolParameter(config, "flag", c.defaultValue).Get())
            << (c.value ? c.value : "(none)") << " default " << c.defaultValue;
    }
    BootConfig empty;
    EXPECT_TRUE(BootConfigBoolParameter(empty, "flag", true).Get());
    EXPECT_FALSE(BootConfigBoolParameter(empty, "flag", false).Get());
}

TEST(BootConfigParameter, ForceGfxStFromTheCommandLine)
{
    struct Case
    {
        std::vector<const char*> arguments;
        bool expected;
    };
    // An unknown word falls back to the default, false, even though the bare key alone would mean
    // true.
    const Case cases[] = {
        {{"-force-gfx-st"}, true},
        {{"-force-gfx-st", "off"}, false},
        {{"-force-gfx-st", "sometimes"}, false},
        {{"-other"}, false},
    };
    for (const Case& c : cases)
    {
        BootConfig config;
        ParseArguments(config, c.arguments);
        EXPECT_EQ(c.expected, BootConfigBoolParameter(config, "force-gfx-st", false).Get()) << c.arguments.size();
    }
}

TEST(BootConfigParameter, TextValues)
{
    BootConfig config;
    // Both parameters are built before the arguments are parsed and still see them, so the key is
    // looked up at Get and not at construction.
    const BootConfigTextParameter sync(config, "gfx-jobs-sync", nullptr);
    const BootConfigTextParameter prefix(config, "http-filesystem-prefix", "");
    EXPECT_EQ(nullptr, sync.Get());
    EXPECT_STREQ("", prefix.Get());
    ParseArguments(config, {"-gfx-jobs-sync", "a", "b", "-http-filesystem-prefix"});
    EXPECT_STREQ("a", sync.Get());
    EXPECT_STREQ("b", sync.Get(1));
    EXPECT_EQ(nullptr, sync.Get(2));
    EXPECT_EQ(nullptr, prefix.Get()) << "a key without a value has no text, not the default";
}

TEST_F(BootConfigFileTest, FileValueThenCommandLineKeyWithoutValue)
{
    WriteFile("max-num-loops-no-job-before-going-idle   = 4\n");
    const BootConfigIntParameter loops(GetBootConfig(), "max-num-loops-no-job-before-going-idle", 10);
    ASSERT_TRUE(Load({}));
    EXPECT_EQ(4, loops.Get());

    // The bare argument replaces the file's value 4 with an empty list, so the result is the
    // default 10 and not the 4 from the file.
    ASSERT_TRUE(Load({"-max-num-loops-no-job-before-going-idle"}));
    EXPECT_TRUE(GetBootConfig().HasKey("max-num-loops-no-job-before-going-idle"));
    EXPECT_EQ(nullptr, GetBootConfig().GetValue("max-num-loops-no-job-before-going-idle", 0));
    EXPECT_EQ(10, loops.Get());
}

TEST_F(BootConfigFileTest, KeyCaseIsIgnoredInTheFile)
{
    WriteFile("HTTP-FILESYSTEM-ENABLE=1\r\n");
    ASSERT_TRUE(Load({}));
    EXPECT_TRUE(BootConfigBoolParameter(GetBootConfig(), "http-filesystem-enable", false).Get());
}

TEST_F(BootConfigFileTest, LoadReplacesEarlierContentsAndArgumentsWin)
{
    GetBootConfig().Set("stale", "1");
    WriteFile("gfx-jobs-sync=file\nforce-gfx-mt=yes\n");
    // The old contents go first, then the file is read, then the arguments: "line" replaces
    // "file", while force-gfx-mt, which no argument names, keeps the file's value.
    ASSERT_TRUE(Load({"-gfx-jobs-sync", "line"}));
    EXPECT_FALSE(GetBootConfig().HasKey("stale"));
    EXPECT_EQ((std::vector<std::string>{"line"}), ValuesOf(GetBootConfig(), "gfx-jobs-sync"));
    EXPECT_TRUE(BootConfigBoolParameter(GetBootConfig(), "force-gfx-mt", false).Get());
}

TEST_F(BootConfigFileTest, LargeFileIsReadWhole)
{
    std::string text;
    // Builds nearly 36,000 bytes, too much for a small fixed buffer. The closing "last=end" has no
    // line break, so losing even the final bytes would show.
    for (int i = 0; i < 2000; ++i)
        text += "filler-" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    text += "last=end";
    WriteFile(text);
    ASSERT_TRUE(Load({}));
    EXPECT_EQ(1999, BootConfigIntParameter(GetBootConfig(), "filler-1999", 0).Get());
    EXPECT_STREQ("end", GetBootConfig().GetValue("last", 0));
}

TEST_F(BootConfigFileTest, MissingFileReturnsFalseAndLeavesTheConfiguration)
{
    GetBootConfig().Set("kept", "1");
    // The load fails before anything is cleared and before the arguments are read, so the old
    // entry stays and the new one never appears.
    EXPECT_FALSE(Load({"-ignored"}));
    EXPECT_TRUE(GetBootConfig().HasKey("kept"));
    EXPECT_FALSE(GetBootConfig().HasKey("ignored"));
}

TEST_F(BootConfigFileTest, DirectoryInPlaceOfTheFileReturnsFalse)
{
    // On Linux a directory can be opened for reading and fails only at the read itself, so a
    // successful open is not enough to accept the file.
    ASSERT_EQ(0, mkdir(m_Path.c_str(), 0700));
    EXPECT_FALSE(Load({}));
    rmdir(m_Path.c_str());
}

TEST_F(BootConfigFileTest, EmptyFileClearsAndReadsTheArguments)
{
    GetBootConfig().Set("stale", "1");
    // Unlike a missing file, an empty one is a successful load: the old entry goes and the
    // arguments count.
    WriteFile("");
    ASSERT_TRUE(Load({"-force-gfx-direct"}));
    EXPECT_FALSE(GetBootConfig().HasKey("stale"));
    EXPECT_TRUE(BootConfigBoolParameter(GetBootConfig(), "force-gfx-direct", false).Get());
}
} // namespace
