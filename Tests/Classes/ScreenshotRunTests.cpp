#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Fixtures/Graphics/PngFileDecoding.h"

// The player on a bundle whose level0 holds an orthographic camera clearing to (0.2, 0.4, 0.6) and a
// sprite at its centre, tinted (1, 0.2, 0.6); --screenshot writes the frames it names into the files it
// names, from the run's working folder (the test's folder).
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

    // The file of that name in the run's working folder.
    void Decode(const std::string& name, ImageBuffer& image) const
    {
        DecodePngFile(m_Folder / name, image);
    }
    static std::vector<uint8_t> PixelOf(const ImageReference& image, int x, int y)
    {
        const uint8_t* p = image.GetRowPtr(y) + size_t(x) * 4;
        return std::vector<uint8_t>(p, p + 4);
    }
    // The camera's clear colour, opaque, down both edges of the screen.
    static void ExpectClearColourAtTheEdges(const ImageReference& image)
    {
        for (int y : {0, 1218, 2435})
            for (int x : {0, 1124})
                EXPECT_EQ((std::vector<uint8_t>{51, 102, 153, 255}), PixelOf(image, x, y)) << x << ", " << y;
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
        ExpectClearColourAtTheEdges(image);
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

// The file options take paths as typed, from the run's working folder or absolute, ".." included, and
// the log says where each file went; the documents folder, which the scripting API's captures use,
// gets none of them.
TEST_F(ScreenshotRunTest, FramesGoWhereTheirPathsSayAndTheLogSaysWhere)
{
    const std::string work = m_Folder / "Work";
    ASSERT_TRUE(std::filesystem::create_directory(work));
    const std::string absolute = m_Folder / "absolute.png";
    const PlayerRunResult run = RunIn(work, "'" + Bundle() + "' -frames 3 --screenshot 2 shot.png --presented 3 "
                                            "../shown.png --presented 3 '" + absolute + "'");
    EXPECT_EQ(0, run.exitCode) << run.output;
    const struct
    {
        std::string line;
        std::string file;
    } cases[] = {
        {"--screenshot 2: wrote " + work + "/shot.png\n", work + "/shot.png"},
        {"--presented 3: wrote " + work + "/../shown.png\n", m_Folder / "shown.png"},
        {"--presented 3: wrote " + absolute + "\n", absolute},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(1, CountOf(run.output, c.line)) << run.output;
        ImageBuffer image;
        DecodePngFile(c.file, image);
        EXPECT_TRUE(image.IsValid());
    }
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "Documents/shot.png"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "Documents/shown.png"));
}

// A file that cannot be written, or whose frame never comes, is named in the log, and the run goes to
// its end but ends with status 1.
TEST_F(ScreenshotRunTest, AFrameThatWasNotWrittenEndsTheRunWithStatusOne)
{
    const std::string missing = m_Folder / "missing";
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 3 --screenshot 2 missing/shot.png --presented 3 "
                                    "missing/shown.png --screenshot 5 late.png --presented 2 written.png");
    EXPECT_EQ(1, run.exitCode) << run.output;
    for (const std::string& line :
         {"--screenshot 2: could not write " + missing + "/shot.png\n",
          "--presented 3: could not write " + missing + "/shown.png\n",
          "--screenshot 5: " + (m_Folder / "late.png") + " was not written: the run ended first\n",
          "--presented 2: wrote " + (m_Folder / "written.png") + "\n", std::string("ran 3 frames;"),
          std::string("player: exit status 1 (bundle files that failed to load: 0; files of the options not "
                      "written: 3)\n")})
        EXPECT_EQ(1, CountOf(run.output, line)) << line << "\n" << run.output;
}

// The screen is opaque, so its pictures are: a camera that clears to alpha 0 leaves the frame buffer's
// alpha at 0, yet both files show the clear colour at alpha 255, as the screen does.
TEST_F(ScreenshotRunTest, PicturesOfTheScreenAreOpaqueWhateverTheFrameBuffersAlpha)
{
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/CameraSprite.json", "[0.2, 0.4, 0.6, 1]",
                "[0.2, 0.4, 0.6, 0]");
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 3 --screenshot 3 shot.png --presented 3 shown.png");
    ASSERT_EQ(0, run.exitCode) << run.output;
    for (const char* name : {"shot.png", "shown.png"})
    {
        SCOPED_TRACE(name);
        ImageBuffer image;
        Decode(name, image);
        ASSERT_TRUE(image.IsValid()) << run.output;
        ExpectClearColourAtTheEdges(image);
        int translucent = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                translucent += PixelOf(image, x, y)[3] != 255;
        EXPECT_EQ(0, translucent);
    }
}
