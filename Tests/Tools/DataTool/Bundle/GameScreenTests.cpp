#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Tests/Fixtures/Graphics/PngFileDecoding.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"
#include "Tests/Tools/DataTool/Bundle/SolutionScripts.h"

// The game's screens as a player sees them, from the player's shots: 1125 x 2436 pixels, three a view
// point, pixel rows from the top.
namespace
{
const int kWidth = 1125, kHeight = 2436;
// The menus' opaque panels and the clear panel.
const uint8_t kPanel[] = {250, 242, 224};
const uint8_t kPlayButton[] = {242, 230, 204};

struct Shot
{
    ImageBuffer image;
    bool Read(const std::string& path) { return DecodePngFile(path, image) && image.GetWidth() == kWidth; }
    // Red, green and blue at (x, y) from the top left.
    std::vector<int> At(int x, int y) const
    {
        const uint8_t* p = image.GetRowPtr(kHeight - 1 - y) + size_t(x) * 4;
        return {p[0], p[1], p[2]};
    }
    int CountIn(int left, int top, int right, int bottom, bool (*test)(const std::vector<int>&)) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += test(At(x, y)) ? 1 : 0;
        return count;
    }
};

bool Dark(const std::vector<int>& rgb)
{
    return rgb[0] < 80 && rgb[1] < 80 && rgb[2] < 80;
}

// Not the white of a chapter card: the padlock's grey.
bool Marked(const std::vector<int>& rgb)
{
    return rgb[0] < 200 || rgb[1] < 200 || rgb[2] < 200;
}

bool Near(const std::vector<int>& rgb, const uint8_t (&colour)[3])
{
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(rgb[i] - colour[i]) > 3)
            return false;
    return true;
}

class GameScreenTest : public ::testing::Test
{
protected:
    std::string WriteTouches(const std::string& name, const std::string& text)
    {
        const std::string path = m_Folder / name;
        std::ofstream(path) << text;
        return path;
    }

    TemporaryFolder m_Folder;
};
} // namespace

// Level 1 played from a boot into it: its pieces lie inside the screen, a tap on it makes its piece
// answer, and at the clear the clear panel shows the level's clear text on its own opaque panel.
TEST_F(GameScreenTest, LevelOneFitsTheScreenAnswersTapsAndShowsItsClearText)
{
    PlaythroughRun run(m_Folder.Path());
    std::string errors;
    ASSERT_TRUE(run.WriteBundle("Level1", {"Level1"}, errors)) << errors;
    const std::string solution = ReadText(SolutionPath(1, ".touches"));
    const int64_t frames = LastTouchFrame(solution) + kFramesAfterLastTouch;
    // Before the first tap (frame 120), just after it, and two frames into the clear (frame 379).
    const struct
    {
        int64_t frame;
        const char* name;
    } kShots[] = {{100, "still.png"}, {123, "tapped.png"}, {381, "clear.png"}};
    std::vector<Shot> shots(3);
    for (size_t i = 0; i < 3; ++i)
    {
        const PlaythroughRun::Result result =
            run.Play(SolutionPath(1, ".touches"), i + 1 < 3 ? kShots[i].frame + 1 : frames, kShots[i].frame,
                     kShots[i].name);
        ASSERT_EQ(0, result.exitCode) << result.output;
        EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output));
        ASSERT_TRUE(shots[i].Read(run.Shot(kShots[i].name))) << kShots[i].name;
    }
    const Shot& still = shots[0];
    // Nothing but the background down the left and right edges.
    const std::vector<int> background = still.At(0, 0);
    for (int y = 0; y < kHeight; y += 3)
        for (int x : {0, 1, 2, kWidth - 3, kWidth - 2, kWidth - 1})
            ASSERT_EQ(background, still.At(x, y)) << x << ", " << y;
    // The tap changed what the screen shows.
    int changed = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2)
            changed += still.At(x, y) != shots[1].At(x, y) ? 1 : 0;
    EXPECT_GT(changed, 100);
    // The clear panel (600 x 300 pixels at the centre) is opaque and holds the clear text's dark strokes.
    const Shot& clear = shots[2];
    EXPECT_TRUE(Near(clear.At(kWidth / 2 - 280, kHeight / 2 - 130), kPanel));
    EXPECT_TRUE(Near(clear.At(kWidth / 2 + 280, kHeight / 2 + 130), kPanel));
    EXPECT_GT(clear.CountIn(kWidth / 2 - 300, kHeight / 2 - 50, kWidth / 2 + 300, kHeight / 2 + 50, &Dark), 500);
    EXPECT_EQ(0, still.CountIn(kWidth / 2 - 300, kHeight / 2 + 100, kWidth / 2 + 300, kHeight / 2 + 150,
                               [](const std::vector<int>& rgb) { return Near(rgb, kPanel); }));
}

// The chapter menu of a player who has seen the intro, its chapter panel open: the panel hides the
// menu's buttons between its cards, chapter 1 is open (no padlock) and chapter 2 locked.
TEST_F(GameScreenTest, TheChapterPanelHidesTheMenuAndOnlyLockedChaptersHaveAPadlock)
{
    PlaythroughRun run(m_Folder.Path());
    std::string errors;
    ASSERT_TRUE(run.WriteBundle("ChapterMenu", {"ChapterMenu"}, errors)) << errors;
    ASSERT_EQ(0, run.Play(WriteTouches("none.touches", ""), 60).exitCode);
    {
        FileDefaultsStore prefs(run.PreferencesFile().c_str());
        prefs.SetInt("FirstRun", 0);
        ASSERT_TRUE(prefs.Sync());
    }
    // The menu's buttons wait for its opening to end (the intro's solution taps play at 240 too).
    const PlaythroughRun::Result result =
        run.Play(WriteTouches("play.touches", "240 0 began 187 406\n241 0 ended 187 406\n"), 340, 330, "menu.png");
    ASSERT_EQ(0, result.exitCode) << result.output;
    EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output));
    Shot menu;
    ASSERT_TRUE(menu.Read(run.Shot("menu.png")));
    // Between chapters 2 and 3 (cards 200 pixels wide, 20 apart, about the centre), over the play button.
    const std::vector<int> gap = menu.At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(gap, kPanel)) << gap[0] << " " << gap[1] << " " << gap[2];
    EXPECT_FALSE(Near(gap, kPlayButton));
    // The padlocks sit 70 pixels below their cards' centres, cards at -330 and -110 from the centre.
    const int lockY = kHeight / 2 + 70;
    EXPECT_EQ(0, menu.CountIn(kWidth / 2 - 330 - 32, lockY - 32, kWidth / 2 - 330 + 32, lockY + 32, &Marked));
    EXPECT_GT(menu.CountIn(kWidth / 2 - 110 - 32, lockY - 32, kWidth / 2 - 110 + 32, lockY + 32, &Marked), 1000);
}
