#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "PlatformDependent/iPhonePlayer/PlayerRendering.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Fixtures/Graphics/FixedScreen.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"
#include "Typeset/TextInfo.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "Typeset/TypesetUI.h"
#include "VuruzEngine/CoreModule/GameObject.h"

namespace
{
constexpr int kSize = 64;

// OpenGL ES 3 first; an overlay canvas over the whole 64 x 64 screen with one canvas text.
std::string Description()
{
    return R"({
  "graphicsAPIs": [11, 16],
  "playerSettings": { "splashScreen": false },
  "managedImages": ["VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll", "VuruzEngine.TextRenderingModule.dll", "Typeset.dll"],
  "resources": [{"path": "Fonts & Materials/DejaVu Sans SDF", "script": "Typeset.TYP_FontAsset",
                 "font": {"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "size": 48, "atlas": [512, 512],
                          "padding": 5, "renderMode": "sdf", "characters": "Helo"}}],
  "scenes": [
    { "path": "Assets/Scenes/CanvasText.vuruz",
      "gameObjects": [
        { "name": "Camera", "position": [0, 0, -10],
          "components": [ { "camera": { "orthographic": true, "orthographicSize": 32, "clearFlags": 2,
                                        "backgroundColor": [0, 0, 0, 1] } } ] },
        { "name": "Canvas", "rectTransform": {},
          "components": [ { "canvas": { "renderMode": 0 } } ],
          "children": [
            { "name": "Hello", "rectTransform": { "anchoredPosition": [0, 14], "sizeDelta": [60, 20] },
              "components": [ { "script": "Typeset.TypesetUI", "fields": { "m_text": "Hello", "m_fontSize": 12,
                                "m_fontSizeBase": 12, "m_enableWordWrapping": false } } ] } ] }
      ] }
  ]
})";
}

Typeset_TypesetUI* CanvasText()
{
    auto* go = reinterpret_cast<VuruzEngine_GameObject*>(GameObject_Find(scripting_string_new("Hello")));
    if (go == nullptr)
        return nullptr;
    return reinterpret_cast<Typeset_TypesetUI*>(
        GameObject_GetComponent(go, scripting_class_get_type_object(VO2ROD_CLASS(Typeset_TypesetUI))));
}

// "canvas text: canvas renderer <0|1>, awake <0|1>, characters <n>, vertices <n>".
void PrintCanvasText()
{
    Typeset_TypesetUI* text = CanvasText();
    if (text == nullptr)
        return (void)std::printf("canvas text: missing\n");
    const GameObject& go = *static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(
        reinterpret_cast<ScriptingObjectPtr>(GameObject_Find(scripting_string_new("Hello")))));
    std::printf("canvas text: canvas renderer %d, awake %d, characters %d, vertices %d\n",
                go.QueryComponent<UI::CanvasRenderer>() != nullptr ? 1 : 0, text->base.m_isAwake ? 1 : 0,
                text->base.m_textInfo->characterCount, Mesh_get_vertexCount(text->base.m_mesh));
}

std::string RunBundle()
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
            InitScreenManager(new FixedScreen(kSize, kSize));
            PrepareGameModulesAsThePlayerDoes();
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
            int loaded = 0;
            for (int frame = 0; frame < 600 && loaded < 2; ++frame)
            {
                PlayerLoop();
                loaded += CanvasText() != nullptr ? 1 : 0;
            }
            PrintCanvasText();
            std::fflush(stdout);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    return ReadTextFile(console);
}

// The data tool stores the canvas text with its canvas renderer; the player's text finds the
// resources' font and meshes "Hello" at its canvas's pre-render stage.
TEST(CanvasTextBundleTest, ACanvasTextIsStoredWithItsCanvasRendererAndMeshedOnOpenGLES)
{
    const std::string output = RunBundle();
    EXPECT_NE(std::string::npos,
              output.find("canvas text: canvas renderer 1, awake 1, characters 5, vertices 24\n"))
        << output;
}
} // namespace
