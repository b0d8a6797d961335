#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include "Tests/Classes/DeferredFrameRunFixture.h"

// The player on a bundle whose deferred camera, 12 units up, looks straight down at a white floor lit by
// one point or spot light alone: no sun, black ambient. The light pass draws such a light as a volume
// mesh of the built-in resources; the content's light shader puts each pixel back where the depth says and
// lights it by its distance (falling to nothing at the range) and, for a spot, through its cone.
namespace
{
struct LightVolumeCase
{
    const char* name;
    // The light's game object: position, rotation and light component.
    const char* light;
    // Rows of the presented frame (from the top) at the light's foot, farther inside its reach and outside
    // it, at the centre column; the floor's z is 6.93 x (1218 - row) / 1218.
    int litRow;
    int fartherRow;
    int darkRow;
};

const LightVolumeCase kCases[] = {
    // Short on screen (under a quarter of its height): the coarse sphere.
    {"SmallPointLight",
     R"("position": [0, 0.5, 0], "rotation": [90, 0, 0],
        "components": [{"light": {"type": 2, "color": [1, 1, 1, 1], "intensity": 2, "range": 1.2}}])",
     1218, 1218 + 90, 1218 - 400},
    // Over a quarter of the screen's height: the finer sphere.
    {"LargePointLight",
     R"("position": [0, 2, 0], "rotation": [90, 0, 0],
        "components": [{"light": {"type": 2, "color": [1, 1, 1, 1], "intensity": 2, "range": 3}}])",
     1218, 1218 + 300, 150},
    // The cone reaches the floor 1.73 units around its foot.
    {"SpotLight",
     R"("position": [0, 3, 0], "rotation": [90, 0, 0],
        "components": [{"light": {"type": 0, "color": [1, 1, 1, 1], "intensity": 2, "range": 5,
                                  "spotAngle": 60}}])",
     1218, 1218 - 200, 1218 - 500},
    // The camera inside the sphere: its far side is drawn where the floor lies in front of it.
    {"PointLightAroundTheCamera",
     R"("position": [0, 9, 0], "rotation": [90, 0, 0],
        "components": [{"light": {"type": 2, "color": [1, 1, 1, 1], "intensity": 4, "range": 10}}])",
     1218, 1218 + 600, 100},
};

void PrintTo(const LightVolumeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeferredLightVolumeRunTest : public DeferredFrameRunFixture, public ::testing::WithParamInterface<LightVolumeCase>
{
};

// The lit floor's scene; `sceneTextures` is put among the scene's keys as it stands.
std::string LitFloorDescription(const std::string& sceneTextures)
{
    const std::string shaders = std::string(VURUZ_SOURCE_DIR) + "/Content/Shaders/";
    const std::string floor = R"({"position": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]],
                                  "normal": [[0, 1, 0], [0, 1, 0], [0, 1, 0], [0, 1, 0]]})";
    const std::string description = R"({
  "graphicsAPIs": [11], "playerSettings": {"splashScreen": false}, "builtinResources": {"shaderProgramType": 4},
  "graphicsSettings": {"deferredShader": "Hidden/Internal-DeferredShading"},
  "scenes": [{"path": "Assets/Scenes/Lit.vuruz", "lighting": {"ambientLight": [0, 0, 0, 1]}, )" + sceneTextures + R"(
    "shaders": [{"name": "Vuruz/Deferred Diffuse", "shader": ")" + shaders + R"(DeferredDiffuse.json"},
                {"name": "Hidden/Internal-DeferredShading", "shader": ")" + shaders + R"(DeferredShading.json"}],
    "materials": [{"name": "Matte", "shader": "Vuruz/Deferred Diffuse", "colors": {"_Color": [1, 1, 1, 1]}}],
    "meshes": [{"name": "Floor", "vertices": )" + floor + R"(, "indices": [0, 1, 2, 0, 2, 3]}],
    "gameObjects": [
      {"name": "Main Camera", "tag": 5, "position": [0, 12, 0], "rotation": [90, 0, 0],
       "components": [{"camera": {"orthographic": false, "renderingPath": 3, "clearFlags": 2,
                                  "backgroundColor": [0.2, 0.4, 0.6, 1]}}]},
      {"name": "Lamp"},
      {"name": "Floor", "components": [{"meshFilter": {"mesh": "Floor"}}, {"meshRenderer": {"material": "Matte"}}]}
    ]}]
})";
    return description;
}

TEST_P(DeferredLightVolumeRunTest, TheFloorIsLitUnderTheLightAndDarkBeyondIt)
{
    const LightVolumeCase& c = GetParam();
    const std::string description = LitFloorDescription("");
    ImageBuffer image;
    RenderFrame(description, "\"name\": \"Lamp\"", "\"name\": \"Lamp\", " + std::string(c.light), image);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(0, CountOf(m_Run.output, "could not be loaded from the resource file")) << m_Run.output;
    // Rows are stored bottom first.
    const uint8_t* lit = image.GetRowPtr(image.GetHeight() - 1 - c.litRow) + 562 * 4;
    const uint8_t* farther = image.GetRowPtr(image.GetHeight() - 1 - c.fartherRow) + 562 * 4;
    const uint8_t* dark = image.GetRowPtr(image.GetHeight() - 1 - c.darkRow) + 562 * 4;
    // Brightest at the foot, dimmer away from it, nothing past the range or outside the cone.
    for (int channel = 0; channel < 3; ++channel)
    {
        EXPECT_GT(lit[channel], farther[channel] + 16) << "channel " << channel;
        EXPECT_GT(farther[channel], 16) << "channel " << channel;
        EXPECT_LT(dark[channel], 4) << "channel " << channel;
    }
    EXPECT_EQ(255, lit[3]);
}

INSTANTIATE_TEST_SUITE_P(Lights, DeferredLightVolumeRunTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LightVolumeCase>& info) { return info.param.name; });

class DeferredLightCookieRunTest : public DeferredFrameRunFixture
{
};

// A directional light straight down through a cookie whose left half is clear (alpha 0), tiled every 16
// units over the light's plane: the floor left of the light's axis stays dark, the right is lit.
TEST_F(DeferredLightCookieRunTest, ADirectionalLightsCookieShadesTheFloorWhereItsAlphaIsZero)
{
    const std::string textures = R"("textures": [{"name": "HalfCookie", "image": ")" + std::string(VURUZ_FIXTURES_DIR) +
                                 R"(/Bundles/HalfCookie.png"}],)";
    ImageBuffer image;
    RenderFrame(LitFloorDescription(textures), "\"name\": \"Lamp\"",
                R"("name": "Lamp", "position": [0, 5, 0], "rotation": [90, 0, 0],
                   "components": [{"light": {"type": 1, "color": [1, 1, 1, 1], "intensity": 1,
                                             "cookie": "HalfCookie", "cookieSize": 16}}])",
                image);
    if (HasFatalFailure())
        return;
    // Two units either side of the axis: the screen is 6.4 units wide at the floor.
    const uint8_t* left = image.GetRowPtr(1218) + (562 - 351) * 4;
    const uint8_t* right = image.GetRowPtr(1218) + (562 + 351) * 4;
    for (int channel = 0; channel < 3; ++channel)
    {
        EXPECT_LT(left[channel], 4) << "channel " << channel;
        EXPECT_GT(right[channel], 64) << "channel " << channel;
    }
}
} // namespace
