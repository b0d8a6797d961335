#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Fixtures/Graphics/PngFileDecoding.h"

// The player on a bundle whose level0 holds an orthographic camera at z = -10 clearing to
// (0.2, 0.4, 0.6), with its far plane at 50, and a canvas whose one renderer gets, from its script, a
// white 400 x 300 rectangle at (100, 200) of the canvas's bottom-left corner; the canvas units are
// the screen's pixels.
namespace
{
class CanvasScreenshotRunTest : public PlayerRunFixture
{
protected:
    static std::vector<uint8_t> PixelOf(const ImageReference& image, int x, int y)
    {
        const uint8_t* p = image.GetRowPtr(y) + size_t(x) * 4;
        return std::vector<uint8_t>(p, p + 4);
    }
};

const std::vector<uint8_t> kWhite = {255, 255, 255, 255};
const std::vector<uint8_t> kClear = {51, 102, 153, 255};
// Rows count from the bottom, as the canvas does: the rectangle spans columns 100 to 499 and rows 200
// to 499.
struct Probe
{
    int x;
    int y;
    bool inside;
};
const Probe kProbes[] = {
    {101, 201, true},  {498, 498, true},  {300, 350, true},   {98, 350, false},    {501, 350, false},
    {300, 198, false}, {300, 501, false}, {0, 2435, false}, {562, 1218, false}, {1124, 0, false},
};
} // namespace

// Overlays draw after the cameras over the camera's picture; a camera canvas draws among the camera's
// renderers, and not at all past its far plane, where an overlay would still show.
TEST_F(CanvasScreenshotRunTest, TheCanvasRectangleIsWhiteOverTheCamerasClearColour)
{
    const struct
    {
        const char* name;
        const char* canvas;
        bool drawn;
    } cases[] = {
        {"overlay", "\"renderMode\": 0", true},
        {"camera canvas", "\"renderMode\": 1, \"camera\": \"Main Camera\", \"planeDistance\": 5", true},
        {"camera canvas past the far plane", "\"renderMode\": 1, \"camera\": \"Main Camera\", \"planeDistance\": 60",
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/CanvasQuad.json", "\"renderMode\": 0", c.canvas);
        const PlayerRunResult run = Run("'" + Bundle() + "' -frames 2 --screenshot 2 canvas.png");
        ASSERT_EQ(0, run.exitCode) << run.output;
        ImageBuffer image;
        DecodePngFile(m_Folder / "canvas.png", image);
        ASSERT_TRUE(image.IsValid()) << run.output;
        ASSERT_EQ(1125, image.GetWidth());
        ASSERT_EQ(2436, image.GetHeight());
        for (const Probe& probe : kProbes)
            EXPECT_EQ(probe.inside && c.drawn ? kWhite : kClear, PixelOf(image, probe.x, probe.y))
                << probe.x << ", " << probe.y;
        EXPECT_EQ(0, CountOf(run.output, "CanvasQuad: no canvas renderer")) << run.output;
        EXPECT_EQ(0, CountOf(run.output, "SendWillRenderCanvases")) << run.output;
    }
}
