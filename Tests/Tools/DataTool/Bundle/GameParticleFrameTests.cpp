#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
#include <string>
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Tests/Fixtures/Graphics/PngFileDecoding.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"

// The game's particle systems draw in the player: level 21's sparkles, seeded, at its bottom centre.
namespace
{
// The screen is 1125 x 2436 pixels; the camera shows ten units of height, so a unit is 243.6 pixels.
// The sparkles' emitter stands two units below the centre, their sphere and drift keep them within
// about a unit and a half of it.
const int kWidth = 1125;
const int kHeight = 2436;
const float kPixelsPerUnit = 243.6f;

struct Counts
{
    int nearEmitter = 0;
    int elsewhere = 0;
};

// The level draws its pieces white on black: greys are the sparkles' soft dots and the pieces' filtered
// edges. Rows are counted from the bottom, as the decoded image holds them.
Counts GreyPixels(const ImageBuffer& image)
{
    Counts counts;
    const float emitterX = kWidth / 2.0f;
    const float emitterY = kHeight / 2.0f - 2.0f * kPixelsPerUnit;
    const float reach = 1.8f * kPixelsPerUnit;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const uint8_t* p = image.GetRowPtr(y) + size_t(x) * 4;
            const bool grey = p[0] > 40 && p[0] < 215 && p[0] == p[1] && p[1] == p[2];
            if (!grey)
                continue;
            const float dx = x - emitterX, dy = y - emitterY;
            (dx * dx + dy * dy <= reach * reach ? counts.nearEmitter : counts.elsewhere) += 1;
        }
    return counts;
}

TEST(GameParticleFrameTest, LevelTwentyOnesSparklesDrawAroundTheirEmitter)
{
    TemporaryFolder folder;
    PlaythroughRun run(folder.Path());
    std::string errors;
    ASSERT_TRUE(run.WriteBundle("Level21", {"Level21"}, errors)) << errors;
    const std::string shown = folder / "shown.png";
    std::ofstream(folder / "none.touches");
    const PlaythroughRun::Result result = run.Play(folder / "none.touches", 240, 0, "", "--presented 240 '" + shown + "'");
    ASSERT_EQ(0, result.exitCode) << result.output;
    ImageBuffer image;
    DecodePngFile(shown, image);
    ASSERT_TRUE(image.IsValid()) << result.output;
    ASSERT_EQ(kWidth, image.GetWidth());
    ASSERT_EQ(kHeight, image.GetHeight());
    const Counts counts = GreyPixels(image);
    // Without the sparkles the pieces' edges there give about a thousand; a dozen dots give many more.
    EXPECT_GT(counts.nearEmitter, 8000) << counts.elsewhere;
    EXPECT_LT(counts.elsewhere, counts.nearEmitter / 4);
}
} // namespace
