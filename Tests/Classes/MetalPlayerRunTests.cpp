#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Fixtures/Graphics/PngFileDecoding.h"

// The player on bundles whose graphics API list puts Metal first: the shell selects it, the engine
// renders on the Metal stand-in, and the main display's surface presents what it clears.
namespace
{
class MetalPlayerRunTest : public PlayerRunFixture
{
protected:
    // The camera-and-sprite bundle with its graphics API list replaced by the text.
    void WriteCameraSpriteBundle(const std::string& apis)
    {
        std::filesystem::copy_file(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png", m_Folder / "Box.png",
                                   std::filesystem::copy_options::overwrite_existing);
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/CameraSprite.json", "\"graphicsAPIs\": [11]", apis);
    }

    // The stand-in does not rasterise, so the frame is the camera's clear: (0.2, 0.4, 0.6) everywhere,
    // at the screen's size.
    void ExpectTheCamerasClear(const std::string& file, const PlayerRunResult& run)
    {
        ImageBuffer image;
        DecodePngFile(m_Folder / file, image);
        ASSERT_TRUE(image.IsValid()) << run.output;
        ASSERT_EQ(1125, image.GetWidth());
        ASSERT_EQ(2436, image.GetHeight());
        for (int y : {0, 1218, 2435})
            for (int x : {0, 562, 1124})
            {
                const uint8_t* p = image.GetRowPtr(y) + size_t(x) * 4;
                EXPECT_EQ((std::vector<uint8_t>{51, 102, 153, 255}), std::vector<uint8_t>(p, p + 4)) << x << ", " << y;
            }
        EXPECT_EQ(0, CountOf(run.output, "Metal validation")) << run.output;
    }
};
} // namespace

TEST_F(MetalPlayerRunTest, ScriptsSeeTheMetalDeviceWhenTheBundleListsMetalFirst)
{
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/GraphicsDeviceReport.json", "\"graphicsAPIs\": [11, 16]",
                "\"graphicsAPIs\": [16, 11]");
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 3");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "Initializing Metal device caps: Apple A11 GPU")) << run.output;
    EXPECT_EQ(std::vector<std::string>{"Apple A11 GPU"}, TextsAfter(run.output, "GraphicsDeviceReport: name ")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "Metal validation")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "Renderer: ")) << run.output;
}

TEST_F(MetalPlayerRunTest, AScreenshotOfAMetalFrameHoldsTheCamerasClearAtTheScreensSize)
{
    WriteCameraSpriteBundle("\"graphicsAPIs\": [16, 11]");
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 3 --screenshot 3 metal.png");
    ASSERT_EQ(0, run.exitCode) << run.output;
    ExpectTheCamerasClear("metal.png", run);
}

// With four samples the camera clears the multisampled target, which resolves and is copied onto the
// drawable: what the screen gets is the clear, not the black of an unresolved target.
TEST_F(MetalPlayerRunTest, AMultisampledFrameReachesTheScreenWithTheCamerasClear)
{
    WriteCameraSpriteBundle("\"graphicsAPIs\": [16, 11], \"qualitySettings\": { \"antiAliasing\": 4 }");
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 3 --presented 3 shown.png");
    ASSERT_EQ(0, run.exitCode) << run.output;
    ExpectTheCamerasClear("shown.png", run);
}
