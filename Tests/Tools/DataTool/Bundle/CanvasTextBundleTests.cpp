/*
 * Describes a scene with one canvas text, runs it as a bundle on OpenGL ES and checks a line
 * printed about the text. CanvasText serves both as the check that the scene has loaded and as the
 * lookup for printing. Both uses happen in the child process, where the scene lives, so the test
 * sees the result as text and not as objects.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Tools/DataTool/Bundle/BundleRunOnGLES.h"
#include "Typeset/TextInfo.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "Typeset/TypesetUI.h"
#include "VuruzEngine/CoreModule/GameObject.h"

namespace
{

// OpenGL ES 3 first; an overlay canvas over the whole 64 x 64 screen with one canvas text.
std::string Description()
{
    // The font's characters "Helo" are the distinct letters of "Hello", so the atlas covers the
    // text. The object name "Hello" is what the lookups below search for, and must change together
    // with them.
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

// Null while the scene has not loaded or the object lacks the script, which makes it usable as a
// readiness check on early frames.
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
    // Reached when the frames ran out before the text appeared; the line then tells why the test
    // failed.
    if (text == nullptr)
        return (void)std::printf("canvas text: missing\n");
    // The canvas renderer is queried on the native object, so the scripting wrapper found by name
    // is turned into the native GameObject it stands for.
    const GameObject& go = *static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(
        reinterpret_cast<ScriptingObjectPtr>(GameObject_Find(scripting_string_new("Hello")))));
    // The first value comes from the native object; the other three are read from the script's own
    // fields and its mesh.
    std::printf("canvas text: canvas renderer %d, awake %d, characters %d, vertices %d\n",
                go.QueryComponent<UI::CanvasRenderer>() != nullptr ? 1 : 0, text->base.m_isAwake ? 1 : 0,
                text->base.m_textInfo->characterCount, Mesh_get_vertexCount(text->base.m_mesh));
}

std::string RunBundle()
{
    // The lambda captures nothing, as it has to become a plain function pointer.
    return RunBundleOnGLES(Description(), [] { return CanvasText() != nullptr; }, &PrintCanvasText);
}

// The data tool stores the canvas text with its canvas renderer; the player's text finds the
// resources' font and meshes "Hello" at its canvas's pre-render stage.
TEST(CanvasTextBundleTest, ACanvasTextIsStoredWithItsCanvasRendererAndMeshedOnOpenGLES)
{
    const std::string output = RunBundle();
    // Searches within the output because the engine may print other lines too. The line break at
    // the end of the pattern keeps 24 from matching a longer number such as 240.
    EXPECT_NE(std::string::npos,
              output.find("canvas text: canvas renderer 1, awake 1, characters 5, vertices 24\n"))
        << output;
}
} // namespace
