#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

// The player on a bundle whose one script logs Input.touchCount and each touch's phase every update,
// with touches given on the command line or in a file.
namespace
{
class TouchScriptRunTest : public PlayerRunFixture
{
protected:
    void SetUp() override
    {
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/TouchLog.json", "\"fields\": { }", "\"fields\": { }");
    }
};
} // namespace

// A tap that begins and ends on two frames: seen as began, then ended with the same finger, then gone.
TEST_F(TouchScriptRunTest, ATapReachesTheScriptAsBeganThenEndedThenNothing)
{
    const std::string file = m_Folder / "tap.txt";
    ASSERT_TRUE(WriteTestFile(file, "# a tap\n3 0 began 100 200\r\n\n4 0 ended 100 200\n"));
    const std::string arguments[] = {"--touch '3 0 began 100 200' --touch '4 0 ended 100 200'",
                                     "--touches '" + file + "'"};
    for (const std::string& touches : arguments)
    {
        SCOPED_TRACE(touches);
        const PlayerRunResult run = Run("'" + Bundle() + "' -frames 6 " + touches);
        ASSERT_EQ(0, run.exitCode) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "TouchLogger: frame 2 count 0\n")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "TouchLogger: frame 3 count 1\n")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "TouchLogger: frame 3 finger 0 phase 0\n")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "TouchLogger: frame 4 count 1\n")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "TouchLogger: frame 4 finger 0 phase 3\n")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "TouchLogger: frame 5 count 0\n")) << run.output;
        EXPECT_EQ(2, CountOf(run.output, " phase ")) << run.output;
    }
}

// A bad line stops the player before the engine starts, with the line it came from.
TEST_F(TouchScriptRunTest, ABadLineEndsWithStatusTwoBeforeTheEngineStarts)
{
    const std::string file = m_Folder / "bad.txt";
    ASSERT_TRUE(WriteTestFile(file, "3 0 began 1 2\n3 0 hover 1 2\n"));
    const struct
    {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"--touch '3 0 hover 1 2'", "--touch line 1: phase \"hover\""},
        {"--touch '3 0 began 1 2' --touch '4 0 ended 1'", "--touch line 2: expected"},
        {"--touches '" + file + "'", "--touches " + file + " line 2: phase \"hover\""},
        {"--touches '" + (m_Folder / "missing.txt") + "'", "--touches cannot read"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const PlayerRunResult run = Run("'" + Bundle() + "' -frames 2 " + c.arguments);
        EXPECT_EQ(2, run.exitCode) << run.output;
        EXPECT_EQ(1, CountOf(run.output, c.message)) << run.output;
        EXPECT_EQ(0, CountOf(run.output, "Initialize engine version")) << run.output;
    }
}

// What is not a regular file is no touch script (a folder read as an empty one, a device never ended),
// nor is a file too large for one: each ends with status 1 and the reason before the engine starts.
TEST_F(TouchScriptRunTest, AFileThatCannotBeAScriptEndsWithStatusOneBeforeTheEngineStarts)
{
    const std::string folder = m_Folder / "folder";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    const std::string pipe = m_Folder / "pipe";
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    // Comment lines only, one byte past the bound.
    const std::string large = m_Folder / "large.txt";
    const size_t bound = 16 * 1024 * 1024;
    std::string text;
    while (text.size() < bound)
        text += "# " + std::string(125, 'c') + "\n";
    text.resize(bound + 1, '\n');
    ASSERT_TRUE(WriteTestFile(large, text));
    const struct
    {
        std::string file;
        std::string message;
    } cases[] = {
        {folder, "player: --touches " + folder + " is not a regular file\n"},
        {"/dev/zero", "player: --touches /dev/zero is not a regular file\n"},
        {pipe, "player: --touches " + pipe + " is not a regular file\n"},
        {large, "player: --touches " + large + " is larger than 16 MiB\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const PlayerRunResult run = Run("'" + Bundle() + "' -frames 2 --touches '" + c.file + "'");
        EXPECT_EQ(1, run.exitCode) << run.output;
        EXPECT_EQ(c.message, run.output);
    }
    // At the bound it is a script.
    text.resize(bound);
    ASSERT_TRUE(WriteTestFile(large, text));
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 2 --touches '" + large + "'");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "ran 2 frames;")) << run.output;
}
