#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Fixtures/Graphics/FixedScreen.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"
#include "Typeset/FontAsset.h"
#include "Typeset/TypesetText.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Renderer.h"

namespace
{
constexpr int kSize = 64;

// OpenGL ES 3 first; the baked distance-field font is the texts' default. One unit a pixel: the
// camera sees x and y from -32 to 32, and the two texts sit on their own rows.
std::string Description()
{
    const std::string text = R"("m_fontSize": 12, "m_fontSizeBase": 12, "m_isOrthographic": true, "m_enableWordWrapping": false)";
    return R"({
  "graphicsAPIs": [11, 16],
  "playerSettings": { "splashScreen": false },
  "managedImages": ["VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll", "VuruzEngine.TextRenderingModule.dll", "Typeset.dll"],
  "resources": [{"path": "Fonts & Materials/DejaVu Sans SDF", "script": "Typeset.TYP_FontAsset",
                 "font": {"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "size": 48, "atlas": [512, 512],
                          "padding": 5, "renderMode": "sdf", "characters": "Helo"}}],
  "scenes": [
    { "path": "Assets/Scenes/Text.vuruz",
      "gameObjects": [
        { "name": "Camera", "position": [0, 0, -10],
          "components": [ { "camera": { "orthographic": true, "orthographicSize": 32, "clearFlags": 2,
                                        "backgroundColor": [0, 0, 0, 1] } } ] },
        { "name": "Plain", "position": [0, 16, 0], "rectTransform": { "sizeDelta": [60, 20] },
          "components": [ { "script": "Typeset.Typeset", "fields": { "m_text": "Hello", )" + text + R"( } } ] },
        { "name": "Bold", "position": [0, -16, 0], "rectTransform": { "sizeDelta": [60, 20] },
          "components": [ { "script": "Typeset.Typeset", "fields": { "m_text": "<b>Hello</b>", )" + text + R"( } } ] }
      ] }
  ]
})";
}

VuruzEngine_GameObject* Named(const char* name)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(GameObject_Find(scripting_string_new(name)));
}

Typeset_Typeset* TextNamed(const char* name)
{
    VuruzEngine_GameObject* go = Named(name);
    if (go == nullptr)
        return nullptr;
    return reinterpret_cast<Typeset_Typeset*>(
        GameObject_GetComponent(go, scripting_class_get_type_object(VO2ROD_CLASS(Typeset_Typeset))));
}

// Writes the bundle, starts it on OpenGL ES in a child and runs frames until the scene has run
// twice, then prints what print finds; the child's output.
std::string RunBundle(void (*print)())
{
    TemporaryFolder folder;
    EXPECT_EQ("", WriteBundleWithDataTool(folder.Path(), Description()));
    const std::string bundle = folder / "bundle";
    const std::string console = folder / "console.txt";
    const std::string home = folder.Path();
    EXPECT_EXIT(
        {
            if (std::freopen(console.c_str(), "w", stdout) == nullptr)
                _exit(3);
            setenv("HOME", home.c_str(), 1);
            // The shell's screen and the cameras' view of it: the back buffer's size.
            InitScreenManager(new FixedScreen(kSize, kSize));
            PrepareGameModulesAsThePlayerDoes();
            if (!StartBundleInProcessOnGLES(bundle))
                _exit(1);
            CameraServices services = GetCameraServices();
            services.getScreenSize = [](int32_t& width, int32_t& height) {
                width = height = kSize;
                return true;
            };
            SetCameraServices(services);
            int loaded = 0;
            for (int frame = 0; frame < 600 && loaded < 2; ++frame)
            {
                PlayerLoop();
                loaded += Named("Bold") != nullptr ? 1 : 0;
            }
            print();
            std::fflush(stdout);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    return ReadTextFile(console);
}

// "world text: renderer <0|1>, filter <0|1>, hidden canvas renderer <0|1>, awake <0|1>, font material <0|1>".
void PrintWorldText()
{
    VuruzEngine_GameObject* managed = Named("Plain");
    Typeset_Typeset* text = TextNamed("Plain");
    if (managed == nullptr || text == nullptr)
        return (void)std::printf("world text: missing\n");
    const GameObject& go =
        *static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(managed)));
    const UI::CanvasRenderer* canvas = go.QueryComponent<UI::CanvasRenderer>();
    const bool fontMaterial = text->base.m_font != nullptr &&
                              Renderer_get_sharedMaterial(Typeset_get_renderer(text)) == text->base.m_font->base.material;
    std::printf("world text: renderer %d, filter %d, hidden canvas renderer %d, awake %d, font material %d\n",
                go.QueryComponent<MeshRenderer>() != nullptr ? 1 : 0, go.QueryComponent<MeshFilter>() != nullptr ? 1 : 0,
                canvas != nullptr && canvas->GetHideFlags() == 2 ? 1 : 0, text->base.m_isAwake ? 1 : 0,
                fontMaterial ? 1 : 0);
}

// The data tool stores a world text with the renderer, filter and hidden canvas renderer it draws
// through; the player's text finds the resources' font and puts its material on that renderer.
TEST(TypesetBundleTest, AWorldTextIsStoredWithItsRendererAndDrawsWithTheDefaultFont)
{
    const std::string output = RunBundle(&PrintWorldText);
    EXPECT_NE(std::string::npos,
              output.find("world text: renderer 1, filter 1, hidden canvas renderer 1, awake 1, font material 1\n"))
        << output;
}

} // namespace
