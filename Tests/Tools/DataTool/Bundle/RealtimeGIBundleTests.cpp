#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>
#include "Runtime/Camera/LightmapSceneLoad.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeSetup.h"
#include "Runtime/GI/Enlighten/SystemAtlasTextures.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"
#include "Tests/Tools/DataTool/Bundle/ReadManagerStoppedForChild.h"

namespace
{
const char kDescription[] = R"({
  "graphicsAPIs": [11],
  "playerSettings": { "splashScreen": false },
  "scenes": [
    { "path": "Assets/Scenes/Lit.vuruz",
      "lighting": { "ambientLight": [0.5, 0.5, 0.5, 1], "realtimeGI": true },
      "gameObjects": [ { "name": "Ground" } ] }
  ]
})";

bool Solved()
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    return manager != nullptr && !manager->GetSystemsByGuid().empty() && manager->IsRuntimeDataReady();
}

// "gi: systems <n>, published <n>" then one "atlas: published <0|1>, solved <0|1>" line per atlas:
// published when the settings' first realtime lightmap is the atlas's irradiance texture (not the
// black stand-in for a missing output), solved when the kit's results have arrived and been uploaded.
void PrintRealtimeGI()
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (manager == nullptr || settings == nullptr)
    {
        std::printf("gi: none\n");
        return;
    }
    const std::vector<LightmapTextureEntry>& published = settings->GetSharedData().realtimeTextures;
    std::printf("gi: systems %zu, published %zu\n", manager->GetSystemsByGuid().size(), published.size());
    for (const auto& entry : manager->GetAtlasesByHash())
    {
        const Texture2D* irradiance = dynamic_cast<Texture2D*>(InstanceIDToObject(entry.second->textures[0]));
        const bool handed = irradiance != nullptr && !published.empty() &&
                            published[0].color == irradiance->GetTextureID() &&
                            published[0].color != GetBlackTextureID().m_ID;
        std::printf("atlas: published %d, solved %d\n", handed ? 1 : 0, manager->IsRuntimeDataReady() ? 1 : 0);
    }
}

// A data-tool scene with one realtime GI system: the player started on OpenGL ES preloads its GI
// folder, registers the system, solves it and hands its atlas textures to the scene's lightmap settings.
TEST(RealtimeGIBundleTest, TheScenesSystemIsRegisteredAndItsSolvedAtlasReachesTheLightmapSettings)
{
    LinkEnlightenRuntime();
    TemporaryFolder folder;
    ASSERT_EQ("", WriteBundleWithDataTool(folder.Path(), kDescription));
    const std::string bundle = folder / "bundle";
    std::ifstream core(bundle + "/Data/Assets/Scenes/GI/Lit/47/4748494a4b4c4d4e4f50515253545556.rsc.neo", std::ios::binary);
    EXPECT_TRUE(core.good()) << "the system's core data is in the scene's GI folder";

    const std::string console = folder / "console.txt";
    const std::string home = folder.Path();
    const ReadManagerStoppedForChild readManagerStopped;
    EXPECT_EXIT(
        {
            if (std::freopen(console.c_str(), "w", stdout) == nullptr)
                _exit(3);
            setenv("HOME", home.c_str(), 1);
            // As the player's subsystems do: loaded scenes reach the lightmap settings and the runtime.
            RegisterLightmapSceneLoadCallbacks();
            if (!StartBundleInProcessOnGLES(bundle))
                _exit(1);
            // Each frame then waits for its solve, so the uploads are done when the frame ends.
            GetEnlightenRuntimeManager()->SetSynchronousMode(true);
            // The load takes its own frames; a slow machine gets more of them.
            for (int frame = 0; frame < 600 && !Solved(); ++frame)
                PlayerLoop();
            PrintRealtimeGI();
            std::fflush(stdout);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string output = ReadTextFile(console);
    EXPECT_NE(std::string::npos, output.find("gi: systems 1, published 1\n")) << output;
    EXPECT_NE(std::string::npos, output.find("atlas: published 1, solved 1\n")) << output;
}
} // namespace
