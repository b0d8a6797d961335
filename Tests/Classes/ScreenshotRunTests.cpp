#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Fixtures/Graphics/PngFileDecoding.h"

// The player on a bundle whose level0 holds an orthographic camera clearing to (0.2, 0.4, 0.6) and a
// sprite at its centre, tinted (1, 0.2, 0.6); --screenshot writes the frames it names into the documents
// folder.
namespace
{
class ScreenshotRunTest : public PlayerRunFixture
{
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png", m_Folder / "Box.png",
                                   std::filesystem::copy_options::overwrite_existing);
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/CameraSprite.json", "\"depth\": -1", "\"depth\": -1");
    }

    // The file of that name in the documents folder.
    void Decode(const std::string& name, ImageBuffer& image) const
    {
        DecodePngFile((m_Folder / "Documents") + "/" + name, image);
    }
    static std::vector<uint8_t> PixelOf(const ImageReference& image, int x, int y)
    {
        const uint8_t* p = image.GetRowPtr(y) + size_t(x) * 4;
        return std::vector<uint8_t>(p, p + 4);
    }
    // The screen's centre is the sprite's: filtering takes the mean of the image's four middle texels,
    // times the tint, opaque.
    static std::vector<int> SpriteCentre()
    {
        ImageBuffer box;
        DecodePngFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png", box);
        EXPECT_TRUE(box.IsValid());
        if (!box.IsValid())
            return {};
        const float tint[3] = {1.0f, 0.2f, 0.6f};
        const int x = box.GetWidth() / 2, y = box.GetHeight() / 2;
        std::vector<int> expected;
        for (int c = 0; c < 3; ++c)
        {
            const float sum = float(PixelOf(box, x - 1, y - 1)[c] + PixelOf(box, x, y - 1)[c] +
                                    PixelOf(box, x - 1, y)[c] + PixelOf(box, x, y)[c]);
            expected.push_back(int(sum / 4.0f * tint[c] + 0.5f));
        }
        expected.push_back(255);
        return expected;
    }
};
} // namespace

// The splash is off in the bundle's settings, so every frame shows the scene: the camera's clear
// colour around the sprite. Each repeat of the option writes its own file at the screen's size.
TEST_F(ScreenshotRunTest, EachNamedFrameIsWrittenAtTheScreensSizeWithTheScene)
{
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 3 --screenshot 2 two.png --screenshot 3 three.png");
    ASSERT_EQ(0, run.exitCode) << run.output;
    for (const char* name : {"two.png", "three.png"})
    {
        SCOPED_TRACE(name);
        ImageBuffer image;
        Decode(name, image);
        ASSERT_TRUE(image.IsValid()) << run.output;
        EXPECT_EQ(1125, image.GetWidth());
        EXPECT_EQ(2436, image.GetHeight());
        for (int y : {0, 1218, 2435})
            for (int x : {0, 1124})
                EXPECT_EQ((std::vector<uint8_t>{51, 102, 153, 255}), PixelOf(image, x, y)) << x << ", " << y;
        for (int y : {0, 2435})
            EXPECT_EQ((std::vector<uint8_t>{51, 102, 153, 255}), PixelOf(image, 562, y)) << y;
        // The sprite draws with the default sprite material: never the error shader's magenta.
        const std::vector<int> sprite = SpriteCentre();
        ASSERT_EQ(4u, sprite.size());
        const std::vector<uint8_t> centre = PixelOf(image, 562, 1218);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(sprite[c], centre[c], 2) << "channel " << c;
    }
    EXPECT_EQ(0, CountOf(run.output, "Failed to")) << run.output;
}

// What the main display hands the screen is the frame the capture reads: the whole image, pixel for
// pixel (whether the sprite's texture has arrived by then is the loader's business, so either way).
TEST_F(ScreenshotRunTest, ThePresentedFrameIsTheCapturedFrame)
{
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 3 --screenshot 3 shot.png --presented 3 shown.png");
    ASSERT_EQ(0, run.exitCode) << run.output;
    ImageBuffer shot, shown;
    Decode("shot.png", shot);
    Decode("shown.png", shown);
    ASSERT_TRUE(shot.IsValid()) << run.output;
    ASSERT_TRUE(shown.IsValid()) << run.output;
    ASSERT_EQ(1125, shown.GetWidth());
    ASSERT_EQ(2436, shown.GetHeight());
    ASSERT_EQ(shot.GetWidth(), shown.GetWidth());
    ASSERT_EQ(shot.GetHeight(), shown.GetHeight());
    int differing = 0;
    for (int y = 0; y < shown.GetHeight(); ++y)
        for (int x = 0; x < shown.GetWidth(); ++x)
            differing += PixelOf(shot, x, y) != PixelOf(shown, x, y);
    EXPECT_EQ(0, differing);
    EXPECT_EQ((std::vector<uint8_t>{51, 102, 153, 255}), PixelOf(shown, 0, 0));
    EXPECT_EQ(0, CountOf(run.output, "Failed to")) << run.output;
}
