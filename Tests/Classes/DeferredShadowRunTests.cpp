#include <gtest/gtest.h>
#include <string>
#include "Tests/Classes/DeferredFrameRunFixture.h"

// The player on a bundle whose deferred camera looks straight down at a white floor, under a sun that
// falls at 60 degrees past a white plate floating 3 units up. The floor's pixels in the plate's shadow
// and beside it, read back from the presented frame, with the sun's shadows on and off.
namespace
{
class DeferredShadowRunTest : public DeferredFrameRunFixture
{
protected:
    // RGBA of the presented frame in the shadow's place and beside it.
    struct Pixels
    {
        int shadowed[4];
        int beside[4];
    };

    void RenderWithShadows(int shadows, Pixels& pixels)
    {
        const std::string shaders = std::string(VURUZ_SOURCE_DIR) + "/Content/Shaders/";
        const std::string quad = R"({"position": [[-1, 0, -1], [1, 0, -1], [1, 0, 1], [-1, 0, 1]],
                                     "normal": [[0, 1, 0], [0, 1, 0], [0, 1, 0], [0, 1, 0]]})";
        const std::string floor = R"({"position": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]],
                                      "normal": [[0, 1, 0], [0, 1, 0], [0, 1, 0], [0, 1, 0]]})";
        const std::string description = R"({
  "graphicsAPIs": [11], "playerSettings": {"splashScreen": false}, "builtinResources": {"shaderProgramType": 4},
  "graphicsSettings": {"deferredShader": "Hidden/Internal-DeferredShading",
                       "screenSpaceShadowsShader": "Hidden/Internal-ScreenSpaceShadows"},
  "scenes": [{"path": "Assets/Scenes/Shadowed.vuruz",
    "shaders": [{"name": "Vuruz/Deferred Diffuse", "shader": ")" + shaders + R"(DeferredDiffuse.json"},
                {"name": "Hidden/Internal-DeferredShading", "shader": ")" + shaders + R"(DeferredShading.json"},
                {"name": "Hidden/Internal-ScreenSpaceShadows", "shader": ")" + shaders + R"(ScreenSpaceShadows.json"}],
    "materials": [{"name": "Matte", "shader": "Vuruz/Deferred Diffuse", "colors": {"_Color": [1, 1, 1, 1]}}],
    "meshes": [{"name": "Floor", "vertices": )" + floor + R"(, "indices": [0, 1, 2, 0, 2, 3]},
               {"name": "Plate", "vertices": )" + quad + R"(, "indices": [0, 1, 2, 0, 2, 3]}],
    "gameObjects": [
      {"name": "Main Camera", "tag": 5, "position": [0, 12, 0], "rotation": [90, 0, 0],
       "components": [{"camera": {"orthographic": false, "renderingPath": 3, "clearFlags": 2,
                                  "backgroundColor": [0.2, 0.4, 0.6, 1]}}]},
      {"name": "Sun", "rotation": [60, 0, 0],
       "components": [{"light": {"type": 1, "color": [1, 1, 1, 1], "intensity": 1, "shadows": 1, "shadowStrength": 1}}]},
      {"name": "Floor", "components": [{"meshFilter": {"mesh": "Floor"}}, {"meshRenderer": {"material": "Matte"}}]},
      {"name": "Plate", "position": [0, 3, 0],
       "components": [{"meshFilter": {"mesh": "Plate"}}, {"meshRenderer": {"material": "Matte"}}]}
    ]}]
})";
        ImageBuffer image;
        RenderFrame(description, "\"shadows\": 1", "\"shadows\": " + std::to_string(shadows), image);
        if (HasFatalFailure())
            return;
        // The shadow lands 0.7 to 2.7 units past the plate along the sun's way, which the camera shows
        // above the plate, around row 850 from the top; x 100 is well outside it. Rows are stored
        // bottom first.
        const uint8_t* row = image.GetRowPtr(image.GetHeight() - 1 - 850);
        const uint8_t* shadowed = row + 562 * 4;
        const uint8_t* beside = row + 100 * 4;
        for (int c = 0; c < 4; ++c)
        {
            pixels.shadowed[c] = shadowed[c];
            pixels.beside[c] = beside[c];
        }
    }
};
} // namespace

// The sun lights the floor (not the camera's clear colour, nor the error shader's magenta) and the
// plate's shadow takes its light away; ambient is black, so the shadow is dark.
TEST_F(DeferredShadowRunTest, TheFloorUnderTheCasterIsDarkerThanBesideIt)
{
    Pixels pixels = {};
    RenderWithShadows(1, pixels);
    if (HasFatalFailure())
        return;
    // Lambert at 60 degrees of elevation: sin 60 of white.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(221, pixels.beside[c], 3) << "channel " << c;
    for (int c = 0; c < 3; ++c)
        EXPECT_LT(pixels.shadowed[c], pixels.beside[c] - 150) << "channel " << c;
    EXPECT_EQ(255, pixels.shadowed[3]);
}

TEST_F(DeferredShadowRunTest, WithoutShadowsTheFloorIsLitAlike)
{
    Pixels pixels = {};
    RenderWithShadows(0, pixels);
    if (HasFatalFailure())
        return;
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(pixels.beside[c], pixels.shadowed[c]) << "channel " << c;
    EXPECT_NEAR(221, pixels.beside[0], 3);
}
