#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/PlayerRendering.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/Graphics/FixedScreen.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"
#include "Tests/Tools/DataTool/Bundle/ReadManagerStoppedForChild.h"

namespace
{
constexpr int kSize = 64;

// OpenGL ES 3 first. The camera sees x and y from -10 to 10; default emission from a sphere with
// billboards of the bundle's particle material, slow and short-lived so that the system's bounds
// stay well inside the screen. `system` and `renderer` go inside their records, `assets` into the scene.
std::string Description(const std::string& system, const std::string& renderer = "", const std::string& assets = "")
{
    return R"({
  "graphicsAPIs": [11, 16],
  "playerSettings": { "splashScreen": false },
  "scenes": [
    { "path": "Assets/Scenes/Sparks.vuruz", )" +
           assets + R"(
      "gameObjects": [
        { "name": "Camera", "position": [0, 0, -10],
          "components": [ { "camera": { "orthographic": true, "orthographicSize": 10, "clearFlags": 2,
                                        "backgroundColor": [0, 0, 0, 1] } } ] },
        { "name": "Sparks", "position": [0, 0, 0],
          "components": [ { "particleSystem": { )" +
           system + R"( "modules": { "ShapeModule": { "type": 0 },
                                   "InitialModule": { "startSpeed": 1, "startLifetime": 2 } } } },
                          { "particleSystemRenderer": { "renderMode": 0)" +
           renderer + R"( } } ] }
      ] }
  ]
})";
}

double s_Now = 1.0;
double Clock()
{
    return s_Now;
}

ParticleSystem* FindSystem()
{
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(ParticleSystem::GetStaticType(), found, true);
    return found.size() == 1 ? static_cast<ParticleSystem*>(found[0]) : nullptr;
}

ParticleSystemRenderer* FindRenderer()
{
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(ParticleSystemRenderer::GetStaticType(), found, true);
    return found.size() == 1 ? static_cast<ParticleSystemRenderer*>(found[0]) : nullptr;
}

// Writes the bundle, starts it on OpenGL ES in a child on a clock that stands still until the scene
// is in, then calls run; the child's output.
std::string RunBundle(const std::string& description, void (*run)())
{
    TemporaryFolder folder;
    EXPECT_EQ("", WriteBundleWithDataTool(folder.Path(), description));
    const std::string bundle = folder / "bundle";
    const std::string console = folder / "console.txt";
    const std::string home = folder.Path();
    const ReadManagerStoppedForChild readManagerStopped;
    EXPECT_EXIT(
        {
            if (std::freopen(console.c_str(), "w", stdout) == nullptr)
                _exit(3);
            setenv("HOME", home.c_str(), 1);
            SetTimeSinceStartupFunction(&Clock);
            InitScreenManager(new FixedScreen(kSize, kSize));
            PrepareGameModulesAsThePlayerDoes();
            InstallParticleSystemModuleCallbacks();
            if (!StartBundleInProcessOnGLES(bundle))
                _exit(1);
            InstallCameraRendering();
            InstallPlayerRendering();
            InitializePassApplication();
            CameraServices services = GetCameraServices();
            services.getScreenSize = [](int32_t& width, int32_t& height) {
                width = height = kSize;
                return true;
            };
            SetCameraServices(services);
            for (int frame = 0; frame < 600 && FindRenderer() == nullptr; ++frame)
                PlayerLoop();
            run();
            std::fflush(stdout);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    return ReadTextFile(console);
}

// "renderer: mode <m>, sort <s>, pivot <x y z>, flip <x y z>, order <n>, slots <n>, material <name> over <shader>,
// system <0|1>".
void PrintRenderer()
{
    ParticleSystemRenderer* renderer = FindRenderer();
    if (renderer == nullptr)
        return (void)std::printf("renderer: missing\n");
    const ParticleRendererFields& f = renderer->GetFields();
    const Material* material = renderer->GetMaterialSlot(0);
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    std::printf("renderer: mode %d, sort %d, pivot %g %g %g, flip %g %g %g, order %d, slots %d, material %s over %s, "
                "system %d\n",
                f.renderMode, f.sortMode, f.pivot.x, f.pivot.y, f.pivot.z, f.flip.x, f.flip.y, f.flip.z,
                renderer->GetSortingOrder(), renderer->GetMaterialCount(),
                material != nullptr ? material->GetName() : "none", shader != nullptr ? shader->GetName() : "none",
                renderer->GetParticleSystem() == FindSystem() && FindSystem() != nullptr ? 1 : 0);
}

struct Frame
{
    std::vector<uint8_t> pixels;
    // The rectangle the system's world bounds cover on the screen, one pixel of slack around it.
    int left = 0, bottom = 0, right = -1, top = -1;
};

Frame DrawFrame()
{
    Frame frame;
    GetGfxDevice().BeginFrame();
    GetRenderManager().RenderCameras(0);
    GetGfxDevice().EndFrame();
    frame.pixels.assign(kSize * kSize * 4, 0);
    ImageReference image(kSize, kSize, kSize * 4, kTexFormatRGBA32, frame.pixels.data());
    if (!GetGfxDevice().ReadbackImage(image, 0, 0, kSize, kSize, 0, 0))
        frame.pixels.clear();
    ParticleSystemRenderer* renderer = FindRenderer();
    const Camera& camera = *static_cast<Camera*>(InstanceIDToObject(GetRenderManager().GetOnscreenCameras().front()));
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    const Vector3f low = camera.WorldToScreenPoint(bounds.center - bounds.extent);
    const Vector3f high = camera.WorldToScreenPoint(bounds.center + bounds.extent);
    frame.left = static_cast<int>(std::floor(low.x)) - 1;
    frame.bottom = static_cast<int>(std::floor(low.y)) - 1;
    frame.right = static_cast<int>(std::floor(high.x)) + 1;
    frame.top = static_cast<int>(std::floor(high.y)) + 1;
    return frame;
}

// "pixels: lit inside <n>, lit outside <n>, other <n>": particle-coloured (white) pixels inside and
// outside the bounds' rectangle, and pixels neither white nor the black clear colour outside it.
void PrintPixels(const char* label, const Frame& frame)
{
    if (frame.pixels.empty())
        return (void)std::printf("%s: no pixels\n", label);
    int inside = 0, outside = 0, other = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* p = &frame.pixels[(y * kSize + x) * 4];
            const bool lit = p[0] >= 200 && p[1] >= 200 && p[2] >= 200;
            const bool clear = p[0] == 0 && p[1] == 0 && p[2] == 0;
            const bool in = x >= frame.left && x <= frame.right && y >= frame.bottom && y <= frame.top;
            inside += lit && in ? 1 : 0;
            outside += lit && !in ? 1 : 0;
            other += !lit && !clear && !in ? 1 : 0;
        }
    std::printf("%s: lit inside %d, lit outside %d, other %d\n", label, inside, outside, other);
}

// "box texels <n> of <m>": of the pixels that are not the clear colour, those whose colour is one of
// the box image's (blue 200, red and green apart).
void PrintBoxTexels(const Frame& frame)
{
    int box = 0, drawn = 0;
    for (size_t i = 0; i + 3 < frame.pixels.size(); i += 4)
    {
        const uint8_t* p = &frame.pixels[i];
        if (p[0] == 0 && p[1] == 0 && p[2] == 0)
            continue;
        ++drawn;
        box += std::abs(p[2] - 200) <= 2 && p[0] != p[1] ? 1 : 0;
    }
    std::printf("box texels %d of %d\n", box, drawn);
}

uint32_t Fnv(const void* data, size_t size, uint32_t hash = 2166136261u)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// The first frame, then 30 frames of 1/30 s each; "frame 0: ..." and "frame 30: ...", then
// "hashes: pixels <h>, particles <n> <h>" of the last frame and of the particles' positions.
void RunThirtyFrames()
{
    PrintPixels("frame 0", DrawFrame());
    for (int i = 0; i < 30; ++i)
    {
        s_Now += 1.0 / 30.0;
        PlayerLoop();
    }
    const Frame last = DrawFrame();
    PrintPixels("frame 30", last);
    std::printf("bounds: %d %d %d %d\n", last.left, last.bottom, last.right, last.top);
    const ParticleStorage& particles = FindSystem()->GetParticles();
    uint32_t positions = 2166136261u;
    for (int axis = 0; axis < 3; ++axis)
        positions = Fnv(particles.position[axis].data(), particles.count() * sizeof(float), positions);
    std::printf("hashes: pixels %08x, particles %zu %08x\n", Fnv(last.pixels.data(), last.pixels.size()),
                particles.count(), positions);
}

int Read(const std::string& output, const char* format, int* values, int count)
{
    const size_t at = output.find(std::string(format).substr(0, std::string(format).find('%')));
    if (at == std::string::npos)
        return 0;
    return std::sscanf(output.c_str() + at, format, &values[0], &values[1], &values[2], &values[3]) == count ? count : 0;
}

std::string HashLine(const std::string& output)
{
    const size_t at = output.find("hashes: ");
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}
} // namespace

// The described settings, the two slots and the bundle's particle material over its own shader come
// back in the player, on the system's own renderer.
TEST(ParticleBundleTest, TheRendererLoadsWithItsSettingsAndTheParticleMaterial)
{
    const std::string output = RunBundle(
        Description("", R"(, "sortMode": 2, "pivot": [0.5, 1, 0], "flip": [1, 0, 0.5], "sortingOrder": 3)"),
        &PrintRenderer);
    EXPECT_NE(std::string::npos, output.find("renderer: mode 0, sort 2, pivot 0.5 1 0, flip 1 0 0.5, order 3, slots 2, "
                                             "material Particles Unlit over Vuruz/Particles Unlit, system 1\n"))
        << output;
}

TEST(ParticleBundleTest, ARendererWithoutMaterialKeepsBothSlotsEmpty)
{
    const std::string output = RunBundle(Description("", R"(, "material": "")"), &PrintRenderer);
    EXPECT_NE(std::string::npos, output.find("slots 2, material none over none, system 1\n")) << output;
}

TEST(ParticleBundleTest, BadRendererDescriptionsNameTheJsonPath)
{
    const std::string at = "error: $.scenes[0].gameObjects[1].components[1].particleSystemRenderer.";
    const struct
    {
        const char* renderer;
        std::string message;
    } cases[] = {
        {R"(, "sortMode": 4)", at + "sortMode: expected an integer from 0 to 3\n"},
        {R"(, "material": "Glow")", at + "material: no material 'Glow' in the bundle\n"},
        {R"(, "pivot": [1, 2])", at + "pivot: expected an array of 3 numbers\n"},
        {R"(, "meshes": ["Cube"])", at + "meshes: unknown key\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        TemporaryFolder folder;
        EXPECT_EQ(c.message, WriteBundleWithDataTool(folder.Path(), Description("", c.renderer)));
    }
}

// Real pixels: nothing before the first update; after a second of default emission the particles'
// colour lies inside the screen rectangle of the system's world bounds and only the clear colour
// outside it.
TEST(ParticleBundleTest, ParticlesDrawInsideTheirBoundsOnOpenGLES)
{
    const std::string output = RunBundle(Description(R"("autoRandomSeed": false, "randomSeed": 7,)"), &RunThirtyFrames);
    // Nothing the frames' jobs took from the temporary job memory outlives its frames.
    EXPECT_EQ(output.find("frames old"), std::string::npos) << output;
    int first[3] = {}, last[3] = {};
    ASSERT_EQ(3, Read(output, "frame 0: lit inside %d, lit outside %d, other %d", first, 3)) << output;
    ASSERT_EQ(3, Read(output, "frame 30: lit inside %d, lit outside %d, other %d", last, 3)) << output;
    // The rectangle leaves screen outside it, so the outside counts say something.
    int box[4] = {};
    ASSERT_EQ(4, Read(output, "bounds: %d %d %d %d", box, 4)) << output;
    EXPECT_GT(box[0], 0) << output;
    EXPECT_GT(box[1], 0) << output;
    EXPECT_LT(box[2], kSize - 1) << output;
    EXPECT_LT(box[3], kSize - 1) << output;
    EXPECT_EQ(0, first[0] + first[1] + first[2]) << output;
    EXPECT_GT(last[0], 0) << output;
    EXPECT_EQ(0, last[1]) << output;
    EXPECT_EQ(0, last[2]) << output;
}

// The particle material samples the scene's "Default-Particle" texture: the drawn pixels take the
// box image's colours, not the particles' white.
TEST(ParticleBundleTest, TheSceneDefaultParticleTextureShowsInThePixels)
{
    const std::string assets =
        R"("textures": [ { "name": "Default-Particle", "image": ")" + std::string(VURUZ_FIXTURES_DIR) +
        R"(/Bundles/Box.png" } ],)";
    const std::string output = RunBundle(Description(R"("autoRandomSeed": false, "randomSeed": 7,)", "", assets), [] {
        for (int i = 0; i < 30; ++i)
        {
            s_Now += 1.0 / 30.0;
            PlayerLoop();
        }
        PrintBoxTexels(DrawFrame());
    });
    int counts[2] = {};
    ASSERT_EQ(2, Read(output, "box texels %d of %d", counts, 2)) << output;
    EXPECT_GT(counts[1], 0) << output;
    EXPECT_EQ(counts[1], counts[0]) << output;
}

// A fixed seed draws the same frame twice to the bit; another seed moves the particles elsewhere.
TEST(ParticleBundleTest, AFixedSeedRepeatsPixelsAndParticlesAndAnotherSeedDiffers)
{
    const auto run = [](int seed) {
        return HashLine(RunBundle(
            Description(R"("autoRandomSeed": false, "randomSeed": )" + std::to_string(seed) + ","), &RunThirtyFrames));
    };
    const std::string seven = run(7);
    ASSERT_NE("", seven);
    EXPECT_EQ(seven, run(7));
    const std::string eight = run(8);
    ASSERT_NE("", eight);
    const std::string pixelsOf7 = seven.substr(0, seven.find(','));
    const std::string pixelsOf8 = eight.substr(0, eight.find(','));
    EXPECT_NE(pixelsOf7, pixelsOf8) << seven << " / " << eight;
    EXPECT_NE(seven.substr(seven.find(',')), eight.substr(eight.find(','))) << seven << " / " << eight;
}

// "start size <s> at 0.5" once the game clock, in steps of 0.02 s, reaches half a second.
void PrintAnimatedStartSize()
{
    for (int frame = 0; frame < 100 && GetTimeManager().GetCurTime() < 0.5 - 1e-6; ++frame)
    {
        s_Now += 0.02;
        PlayerLoop();
    }
    std::printf("start size %.4f at %.2f\n", FindSystem()->GetModules().initial.startSize.GetScalar(),
                GetTimeManager().GetCurTime());
}

// An animator's clip drives the start size through the system's property binding, by the text's hash.
TEST(ParticleBundleTest, AClipAnimatesAModuleSettingByItsName)
{
    const std::string assets = R"(
      "animationClips": [
        { "name": "Grow", "loopTime": false, "bakeMuscleClip": true,
          "floatCurves": [ { "path": "", "attribute": "InitialModule.startSize.scalar", "classID": 198,
                             "keys": [[0, 1], [1, 3]] } ] } ],
      "animatorControllers": [
        { "name": "Sparkle", "clips": ["Grow"],
          "layers": [ { "name": "Base Layer", "default": "A", "states": [ { "name": "A", "clip": 0 } ] } ] } ],)";
    const std::string console =
        RunBundle(Description("", R"( } }, { "animator": { "controller": "Sparkle")", assets), &PrintAnimatedStartSize);
    EXPECT_NE(std::string::npos, console.find("start size 2.0000 at 0.5")) << console;
}
