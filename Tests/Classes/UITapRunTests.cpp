#include <gtest/gtest.h>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a bundle whose level0 holds an overlay canvas with a graphic raycaster, a 200 x 200
// graphic at the screen's bottom-left corner whose script logs its clicks, and an event system with a
// touch input module; everything of the UI is script components the data tool wrote with their fields.
namespace
{
class UITapRunTest : public PlayerRunFixture
{
protected:
    void SetUp() override
    {
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/UITap.json", "\"m_BlockingObjects\": 0",
                    "\"m_BlockingObjects\": 0");
    }
};
} // namespace

// A tap that begins and ends in frame 3 presses the graphic in frame 3 and clicks it in frame 4, the
// frame the engine reports the end of a touch that began in the same frame; beside the graphic
// nothing. Touches are given in points, three pixels each on this screen: the graphic spans points 0
// to 66.
TEST_F(UITapRunTest, ATapPressesTheGraphicInItsFrameClicksItInTheNextAndBesideItDoesNothing)
{
    const struct
    {
        const char* where;
        int clicks;
    } cases[] = {{"30 30", 1}, {"100 30", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        const std::string at = c.where;
        const PlayerRunResult run =
            Run("'" + Bundle() + "' -frames 6 --touch '3 0 began " + at + "' --touch '3 0 ended " + at + "'");
        ASSERT_EQ(0, run.exitCode) << run.output;
        EXPECT_EQ(c.clicks, CountOf(run.output, "ClickGraphic: down in frame 3\n")) << run.output;
        EXPECT_EQ(c.clicks, CountOf(run.output, "ClickGraphic: click in frame 4\n")) << run.output;
        EXPECT_EQ(2 * c.clicks, CountOf(run.output, "ClickGraphic: ")) << run.output;
    }
}
