/*
 * Checks how a command line is parsed into options, values and run-mode flags, and how two of its
 * options change the log's stack-trace settings. A test hands an argument list to the fixture,
 * which parses it, then asks the global query functions what they found. The parsed command line
 * and the log settings are shared by the whole process, so the fixture saves the settings before a
 * test and restores them afterwards. The argument array has to stay alive as long as the parser
 * may hand out pointers into it.
 */
#include "Runtime/Utilities/CommandLine.h"
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Keeps the argument vector alive while the command line points into it, and puts the log's
// stack-trace settings back afterwards.
class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int type = 0; type < kLogTypeCount; ++type)
        {
            // Both levels are saved because the effective type alone does not tell whether it
            // comes from a default or from an override.
            m_SavedEffective[type] = GetStackTraceLogType(type);
            m_SavedOverride[type] = GetStackTraceLogTypeOverride(type);
        }
    }

    void TearDown() override
    {
        // Parsing an empty command line drops the pointers into m_Arguments before the fixture is
        // destroyed.
        ParseCommandLine(0, nullptr);
        for (int type = 0; type < kLogTypeCount; ++type)
        {
            // The override is cleared first, so the default is put back with none in place. A
            // saved -1 means there was no override, so nothing is set again in that case.
            SetStackTraceLogTypeOverride(type, -1);
            ApplyDefaultStackTraceLogTypeFor(type, m_SavedEffective[type]);
            if (m_SavedOverride[type] != -1)
                SetStackTraceLogTypeOverride(type, m_SavedOverride[type]);
        }
    }

    void Parse(std::initializer_list<const char*> arguments)
    {
        // Only the array of pointers needs an owner, since the tests pass string literals. A
        // second call in one test overwrites the array the previous parse used, so parsing has to
        // follow at once.
        m_Arguments.assign(arguments.begin(), arguments.end());
        ParseCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }

    // Copies the values so they compare with and print as standard strings. The result is empty
    // both for an absent option and for one without values.
    static std::vector<std::string> Values(const char* name)
    {
        std::vector<std::string> out;
        for (const core::string& value : GetValuesForCommandLineArgument(name))
            out.emplace_back(value.c_str());
        return out;
    }

    std::vector<const char*> m_Arguments;
    int32_t m_SavedEffective[kLogTypeCount];
    int32_t m_SavedOverride[kLogTypeCount];
};

TEST_F(CommandLineTest, OptionNamesIgnoreCaseButMustMatchTheWholeElement)
{
    // One leading dash is taken off before comparing, so "--headless" is the option "-headless"
    // and does not switch headless mode on. "-nographicsx" shows that a matching prefix is not
    // enough.
    Parse({"/app/player", "-BATCHMODE", "--headless", "-nographicsx", "-Automated"});
    EXPECT_TRUE(HasCommandLineArgument("batchmode"));
    EXPECT_TRUE(IsBatchMode());
    EXPECT_FALSE(HasCommandLineArgument("headless"));
    EXPECT_TRUE(HasCommandLineArgument("-headless"));
    EXPECT_FALSE(IsHeadlessMode());
    EXPECT_FALSE(IsNoGraphicsMode());
    EXPECT_TRUE(IsAutomated());
    EXPECT_FALSE(HasCommandLineArgument("player"));
}

TEST_F(CommandLineTest, ProgramPathTakesPartInMatching)
{
    // Element 0, normally the program path, is an option here and must be found like the others.
    Parse({"-headless", "-nographics"});
    EXPECT_TRUE(IsHeadlessMode());
    EXPECT_TRUE(IsNoGraphicsMode());
}

TEST_F(CommandLineTest, ValuesRunUntilTheFirstElementThatIsNoValue)
{
    // A lone dash and a dash before a digit still count as values, while "-x" ends the list. The
    // second "-foo" adds nothing: the first occurrence decides, so "later" does not appear.
    Parse({"player", "-foo", "-5", "-", "bar", "-x", "baz", "-foo", "later"});
    EXPECT_EQ((std::vector<std::string>{"-5", "-", "bar"}), Values("foo"));
    EXPECT_EQ("-5", std::string(GetFirstValueForCommandLineArgument("FOO").c_str()));
    EXPECT_EQ((std::vector<std::string>{"baz"}), Values("x"));
}

TEST_F(CommandLineTest, EmptyElementAndHighBytesEndTheValues)
{
    // "two" belongs to no option because the empty element already ended the values of "-a". A
    // dash followed by a byte above 0x7F starts an option, which leaves "-b" without values.
    Parse({"player", "-a", "one", "", "two", "-b", "-\xC3\xA9t\xC3\xA9"});
    EXPECT_EQ((std::vector<std::string>{"one"}), Values("a"));
    EXPECT_TRUE(Values("b").empty());
    EXPECT_TRUE(HasCommandLineArgument("\xC3\xA9t\xC3\xA9"));
}

TEST_F(CommandLineTest, AbsentOptionHasNoValues)
{
    Parse({"player", "-a"});
    EXPECT_TRUE(Values("missing").empty());
    EXPECT_TRUE(GetFirstValueForCommandLineArgument("missing").empty());
    // "-a" is present but last, so an empty first value does not prove that an option is absent.
    EXPECT_TRUE(GetFirstValueForCommandLineArgument("a").empty());
}

TEST_F(CommandLineTest, FindCommandLineArgumentGivesTheFirstValueInPlace)
{
    // Parsing plugs the look-up into the memory manager, which asks for "debugallocator" through it.
    Parse({"player", "-debugallocator", "1", "-systemallocator"});
    const MemoryManagerHooks& hooks = GetMemoryManager().GetHooks();
    // Fatal on mismatch, because the hook is called through this pointer next.
    ASSERT_EQ(&FindCommandLineArgument, hooks.findCommandLineOption);
    const char* value = "untouched";
    EXPECT_TRUE(hooks.findCommandLineOption("DebugAllocator", &value));
    // Compares addresses, not text: the value must point at the caller's own argument "1".
    EXPECT_EQ(m_Arguments[2], value);
    // Found but without a value: the result is true and the old pointer is replaced by null, so
    // callers must check both.
    EXPECT_TRUE(FindCommandLineArgument("systemallocator", &value));
    EXPECT_EQ(nullptr, value);
    EXPECT_FALSE(FindCommandLineArgument("deepprofiling", &value));
    EXPECT_EQ(nullptr, value);
}

TEST_F(CommandLineTest, RunModeFlagsAndInteractivity)
{
    struct Case
    {
        const char* option;
        bool interactive;
    };
    // "-none" is the control case. Headless and no-graphics runs still count as interactive;
    // batch, automated and test runs do not.
    const Case cases[] = {{"-none", true},      {"-batchmode", false},      {"-automated", false},
                          {"-runTests", false}, {"-runeditortests", false}, {"-headless", true},
                          {"-nographics", true}};
    for (const Case& c : cases)
    {
        Parse({"player", c.option});
        EXPECT_EQ(c.interactive, IsRunningInteractively()) << c.option;
    }
    Parse({"player", "-runEditorTests"});
    EXPECT_TRUE(IsRunningTests());
}

TEST_F(CommandLineTest, BatchModeCanBeClearedAfterParsing)
{
    Parse({"player", "-batchmode"});
    // Interactivity follows the current batch flag, not the presence of "-batchmode" among the
    // arguments.
    SetBatchMode(false);
    EXPECT_FALSE(IsBatchMode());
    EXPECT_TRUE(IsRunningInteractively());
}

TEST_F(CommandLineTest, StackTraceLogTypeValuesAreCaseSensitive)
{
    struct Case
    {
        const char* value;
        // -1 marks a value that must be rejected and leave the settings as they were.
        int32_t expected;
    };
    const Case cases[] = {{"None", kStackTraceLogNone},
                          {"ScriptOnly", kStackTraceLogScriptOnly},
                          {"Full", kStackTraceLogFull},
                          {"full", -1},
                          {"Bogus", -1}};
    for (const Case& c : cases)
    {
        // Gives Log a different type from the rest, so a rejected value that touched any checked
        // type would show. The call for all types comes first, or it would overwrite the one for
        // Log.
        ApplyDefaultStackTraceLogType(kStackTraceLogScriptOnly);
        ApplyDefaultStackTraceLogTypeFor(kLogTypeLog, kStackTraceLogNone);
        Parse({"player", "-stackTraceLogType", c.value});
        if (c.expected < 0)
        {
            EXPECT_EQ(kStackTraceLogScriptOnly, GetStackTraceLogType(kLogTypeError)) << c.value;
            EXPECT_EQ(kStackTraceLogNone, GetStackTraceLogType(kLogTypeLog)) << c.value;
        }
        else
        {
            for (int type = 0; type < kLogTypeCount; ++type)
                EXPECT_EQ(c.expected, GetStackTraceLogType(type)) << c.value;
        }
    }
}

TEST_F(CommandLineTest, StackTraceLogTypeAsLastArgumentChangesNothing)
{
    ApplyDefaultStackTraceLogType(kStackTraceLogScriptOnly);
    Parse({"player", "-stackTraceLogType"});
    EXPECT_EQ(kStackTraceLogScriptOnly, GetStackTraceLogType(kLogTypeWarning));
}

TEST_F(CommandLineTest, ForceFullStacktraceOverridesNamedTypesAndStopsAtTheNextOption)
{
    // Names are case-sensitive, and an unknown one is skipped without ending the list: "log" is
    // ignored, yet the "Log" after it counts. "Warning" follows "-batchmode" and so is no longer
    // part of the list.
    Parse({"player", "-forceFullStacktrace", "Error", "log", "Log", "Nope", "-batchmode", "Warning"});
    EXPECT_EQ(kStackTraceLogFull, GetStackTraceLogTypeOverride(kLogTypeError));
    EXPECT_EQ(kStackTraceLogFull, GetStackTraceLogTypeOverride(kLogTypeLog));
    EXPECT_EQ(kStackTraceLogFull, GetStackTraceLogType(kLogTypeLog));
    for (int type : {kLogTypeAssert, kLogTypeWarning, kLogTypeException, kLogTypeDebug})
        EXPECT_EQ(-1, GetStackTraceLogTypeOverride(type)) << type;
    EXPECT_TRUE(IsBatchMode());
}

TEST_F(CommandLineTest, NothingParsedMeansNothingPresent)
{
    // A null vector is valid with a count of zero, and it clears whatever an earlier parse had
    // set.
    ParseCommandLine(0, nullptr);
    EXPECT_FALSE(HasCommandLineArgument(""));
    EXPECT_FALSE(IsBatchMode());
    EXPECT_TRUE(IsRunningInteractively());
    EXPECT_FALSE(GetPlatformRendererSetupFlag());
    EXPECT_FALSE(GetPlatformAudioOutputFlag());
}
} // namespace
