/*
 * Checks the touch script parser on text held in memory, then the same line format given through
 * command-line options. Good text must yield one record per touch line, in the order written; bad
 * text must fail with a message naming the line, the field and the accepted range or form. No
 * player is started, so these cases cover the grammar alone.
 */
#include "Classes/TouchScript.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/LinuxPlayerOptions.h"

namespace
{
TEST(TouchScript, GoodLinesGiveTheirFields)
{
    // Mixes what the parser must tolerate: a comment, CRLF, a blank line, tabs, outer spaces,
    // signs, bare decimal points and no final newline. Frame 8 after frame 10000000 shows that
    // frames needn't ascend.
    const std::string text = "# fingers\r\n3 0 began 100 200\n\n  4\t1 moved -1.5 +2.25  \n7 127 stationary 0 .5\n"
                             "10000000 2 ended 3. 4\n8 0 cancelled 1 1";
    std::vector<ScriptedTouch> touches;
    std::string error;
    ASSERT_TRUE(ParseTouchScript(text, touches, error)) << error;
    // Phases are numbered in the order the error message lists them, from began as 0 to cancelled
    // as 4.
    const ScriptedTouch expected[] = {{3, 0, 0, 100.0, 200.0},  {4, 1, 1, -1.5, 2.25},  {7, 127, 2, 0.0, 0.5},
                                      {10000000, 2, 3, 3.0, 4.0}, {8, 0, 4, 1.0, 1.0}};
    ASSERT_EQ(5u, touches.size());
    for (size_t i = 0; i < touches.size(); ++i)
    {
        EXPECT_EQ(expected[i].frame, touches[i].frame) << i;
        EXPECT_EQ(expected[i].finger, touches[i].finger) << i;
        EXPECT_EQ(expected[i].phase, touches[i].phase) << i;
        EXPECT_EQ(expected[i].x, touches[i].x) << i;
        EXPECT_EQ(expected[i].y, touches[i].y) << i;
    }
}

TEST(TouchScript, ABadLineIsNamedWithItsReason)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"3 0 hover 1 2", "line 1: phase \"hover\" is not one of began, moved, stationary, ended, cancelled"},
        {"3 0 began 1 2\n\n# x\n3 0 began 1", "line 4: expected \"FRAME FINGER PHASE X Y\", found 4 fields"},
        {"3 0 began 1 2 3", "line 1: more than five fields"},
        {"0 0 began 1 2", "line 1: frame \"0\" is not a whole number from 1 to 10000000"},
        {"10000001 0 began 1 2", "line 1: frame \"10000001\" is not a whole number from 1 to 10000000"},
        {"-3 0 began 1 2", "line 1: frame \"-3\" is not a whole number from 1 to 10000000"},
        {"3 128 began 1 2", "line 1: finger \"128\" is not a whole number from 0 to 127"},
        {"3 x began 1 2", "line 1: finger \"x\" is not a whole number from 0 to 127"},
        {"3 0 Began 1 2", "line 1: phase \"Began\" is not one of began, moved, stationary, ended, cancelled"},
        {"3 0 began 1e3 2", "line 1: position \"1e3 2\" is not two decimal numbers"},
        {"3 0 began . 2", "line 1: position \". 2\" is not two decimal numbers"},
        {"3 0 began 1 nan", "line 1: position \"1 nan\" is not two decimal numbers"},
        {"3 0 began 1 99999999999", "line 1: position \"1 99999999999\" is not two decimal numbers"},
        {"3 0 began 1 2\x01", "line 1: position \"1 2?\" is not two decimal numbers"},
    };
    for (const auto& c : cases)
    {
        std::vector<ScriptedTouch> touches;
        std::string error;
        EXPECT_FALSE(ParseTouchScript(c.text, touches, error)) << c.text;
        // Compares the whole message, so a change of wording or limits in the parser must be
        // repeated in the table.
        EXPECT_EQ(c.error, error) << c.text;
    }
}

TEST(TouchScript, TheCommandLineAddsLinesAfterTheFileInOrder)
{
    const char* argv[] = {"player", "--touch", "5 1 began 1 2", "--touch", "6 1 ended 1 2"};
    LinuxPlayerOptions options;
    ASSERT_TRUE(ParseLinuxPlayerOptions(5, argv, options)) << options.error;
    ASSERT_EQ(2u, options.touches.size());
    EXPECT_EQ(5, options.touches[0].frame);
    // Ended is 3, which shows that the second option was kept after the first.
    EXPECT_EQ(3, options.touches[1].phase);
}
} // namespace
