#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Tools/DataTool/Bundle/BundleRunOnGLES.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/FontAsset.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TypesetText.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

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
    return RunBundleOnGLES(Description(), [] { return Named("Bold") != nullptr; }, print);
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

// The box of a text's quads in pixels, with one pixel of slack for the edge's filtering.
struct PixelBox
{
    int left, bottom, right, top;
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

PixelBox BoxOf(Typeset_Typeset* text)
{
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    Typeset_TYP_TextInfo* info = text->base.m_textInfo;
    for (int32_t m = 0; m < info->materialCount; ++m)
    {
        const Typeset_TYP_MeshInfo& mesh = TYP_TextInfo_Meshes(info)[m];
        const VuruzEngine_Vector3* vertices = vo2rod_collections::Elements<VuruzEngine_Vector3>(mesh.vertices);
        for (int32_t v = 0; v < mesh.vertexCount; ++v)
        {
            lo[0] = std::min(lo[0], vertices[v].x);
            lo[1] = std::min(lo[1], vertices[v].y);
            hi[0] = std::max(hi[0], vertices[v].x);
            hi[1] = std::max(hi[1], vertices[v].y);
        }
    }
    // Where the scene's camera puts the corners.
    const Camera& camera = *static_cast<Camera*>(InstanceIDToObject(GetRenderManager().GetOnscreenCameras().front()));
    const VuruzEngine_Vector3 at = Transform_get_position(Typeset_get_transform(text));
    const Vector3f low = camera.WorldToScreenPoint(Vector3f(at.x + lo[0], at.y + lo[1], at.z));
    const Vector3f high = camera.WorldToScreenPoint(Vector3f(at.x + hi[0], at.y + hi[1], at.z));
    return PixelBox{static_cast<int>(std::floor(low.x)) - 1, static_cast<int>(std::floor(low.y)) - 1,
                    static_cast<int>(std::floor(high.x)) + 1, static_cast<int>(std::floor(high.y)) + 1};
}

// "text: plain <n>, bold <n>, outside <n>": the text-coloured pixels of one frame inside each text's
// box and elsewhere.
void PrintLitPixels()
{
    Typeset_Typeset* plain = TextNamed("Plain");
    Typeset_Typeset* bold = TextNamed("Bold");
    if (plain == nullptr || bold == nullptr)
        return (void)std::printf("text: missing\n");
    GetGfxDevice().BeginFrame();
    GetRenderManager().RenderCameras(0);
    GetGfxDevice().EndFrame();
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    ImageReference image(kSize, kSize, kSize * 4, kTexFormatRGBA32, pixels.data());
    if (!GetGfxDevice().ReadbackImage(image, 0, 0, kSize, kSize, 0, 0))
        return (void)std::printf("text: no pixels\n");
    const PixelBox plainBox = BoxOf(plain);
    const PixelBox boldBox = BoxOf(bold);
    int inPlain = 0, inBold = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            if (pixels[(y * kSize + x) * 4] < 128)
                continue;
            if (plainBox.Holds(x, y))
                ++inPlain;
            else if (boldBox.Holds(x, y))
                ++inBold;
            else
                ++outside;
        }
    std::printf("text: plain %d, bold %d, outside %d\n", inPlain, inBold, outside);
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

// Real pixels: white glyphs fall inside each text's mesh and nowhere else, and the bold text lights
// more of them than the plain one.
TEST(TypesetBundleTest, WorldTextsDrawTheirGlyphsInsideTheirBoundsOnOpenGLES)
{
    const std::string output = RunBundle(&PrintLitPixels);
    const size_t at = output.find("text: plain ");
    ASSERT_NE(std::string::npos, at) << output;
    int plain = 0, bold = 0, outside = 0;
    ASSERT_EQ(3, std::sscanf(output.c_str() + at, "text: plain %d, bold %d, outside %d", &plain, &bold, &outside))
        << output;
    EXPECT_GT(plain, 0) << output;
    EXPECT_GT(bold, plain) << output;
    EXPECT_EQ(0, outside) << output;
}
} // namespace
