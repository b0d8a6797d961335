#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/Tools/DataTool/Bundle/BundleRunOnGLES.h"
#include "Typeset/InputField.h"
#include "Typeset/Text.h"
#include "Typeset/TypesetUI.h"
#include "Typeset/Widgets/Dropdown.h"
#include "VuruzEngine/CoreModule/GameObject.h"

namespace
{
constexpr int kSize = 64;

// OpenGL ES 3 first, with the built-in shaders the canvas's default material draws with; an event
// system, whose selection a field needs to edit; an overlay canvas over the whole 64 x 64 screen: a
// canvas text above, an input field over its label below, and off the screen a dropdown with two
// options showing the second.
std::string Description()
{
    const std::string label = R"("m_fontSize": 12, "m_fontSizeBase": 12, "m_enableWordWrapping": false)";
    return R"({
  "graphicsAPIs": [11, 16],
  "playerSettings": { "splashScreen": false },
  "builtinResources": { "shaderProgramType": 4 },
  "managedImages": ["VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll", "VuruzEngine.TextRenderingModule.dll", "Typeset.dll"],
  "resources": [{"path": "Fonts & Materials/DejaVu Sans SDF", "script": "Typeset.TYP_FontAsset",
                 "font": {"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "size": 48, "atlas": [512, 512],
                          "padding": 5, "renderMode": "sdf", "characters": "HeloiOnTw"}}],
  "scenes": [
    { "path": "Assets/Scenes/TextWidgets.vuruz",
      "gameObjects": [
        { "name": "Camera", "position": [0, 0, -10],
          "components": [ { "camera": { "orthographic": true, "orthographicSize": 32, "clearFlags": 2,
                                        "backgroundColor": [0, 0, 0, 1] } } ] },
        { "name": "EventSystem", "components": [ { "script": "VuruzEngine.EventSystems.EventSystem" } ] },
        { "name": "Canvas", "rectTransform": {},
          "components": [ { "canvas": { "renderMode": 0 } } ],
          "children": [
            { "name": "Hello", "rectTransform": { "anchoredPosition": [0, 14], "sizeDelta": [60, 20] },
              "components": [ { "script": "Typeset.TypesetUI", "fields": { "m_text": "Hello", )" + label + R"( } } ] },
            { "name": "Field", "rectTransform": { "anchoredPosition": [0, -14], "sizeDelta": [60, 20] },
              "components": [ { "script": "Typeset.TYP_InputField",
                                "fields": { "m_TextComponent": "Canvas/Field/Label", "m_TextViewport": "Canvas/Field",
                                            "m_CharacterLimit": 4, "m_ContentType": 0, "m_CaretWidth": 1,
                                            "m_CaretBlinkRate": 0.85, "m_Text": "" } } ],
              "children": [
                { "name": "Label", "rectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                  "components": [ { "script": "Typeset.TypesetUI", "fields": { "m_text": "", )" + label + R"( } } ] } ] },
            { "name": "Choice", "rectTransform": { "anchoredPosition": [400, 0], "sizeDelta": [60, 20] },
              "components": [ { "script": "Typeset.TYP_Dropdown",
                                "fields": { "m_Value": 1, "m_CaptionText": "Canvas/Choice/Caption",
                                            "m_Options": { "m_Options": [ { "m_Text": "One" }, { "m_Text": "Two" } ] } } } ],
              "children": [
                { "name": "Caption", "rectTransform": {},
                  "components": [ { "script": "Typeset.TypesetUI", "fields": { )" + label + R"( } } ] } ] } ] }
      ] }
  ]
})";
}

template <typename T>
T* ComponentNamed(const char* name, ScriptingClass* klass)
{
    auto* go = reinterpret_cast<VuruzEngine_GameObject*>(GameObject_Find(scripting_string_new(name)));
    if (go == nullptr)
        return nullptr;
    return reinterpret_cast<T*>(GameObject_GetComponent(go, scripting_class_get_type_object(klass)));
}

Typeset_TYP_InputField* Field()
{
    return ComponentNamed<Typeset_TYP_InputField>("Field", VO2ROD_CLASS(Typeset_TYP_InputField));
}

bool Ready()
{
    return Field() != nullptr && ComponentNamed<Typeset_TypesetUI>("Hello", VO2ROD_CLASS(Typeset_TypesetUI)) != nullptr;
}

// "widgets: field <limit> <blink> <label 0|1> <activating 0|1> <editing 0|1>, options <n> <text> <text>, value <n>".
void PrintWidgets()
{
    Typeset_TYP_InputField* field = Field();
    auto* dropdown = ComponentNamed<Typeset_TYP_Dropdown>("Choice", VO2ROD_CLASS(Typeset_TYP_Dropdown));
    auto* label = ComponentNamed<Typeset_TypesetUI>("Label", VO2ROD_CLASS(Typeset_TypesetUI));
    if (field == nullptr || dropdown == nullptr || label == nullptr)
        return (void)std::printf("widgets: missing\n");
    TYP_DropdownOptions* options = TYP_Dropdown_get_options(dropdown);
    const int32_t count = List_get_Count(options);
    auto optionText = [&](int32_t i) {
        ScriptingString* text = i < count ? List_get_Item(options, i)->m_Text : nullptr;
        return text != nullptr ? scripting_string_to_utf8(text) : std::string("-");
    };
    std::printf("widgets: field %d %g %d %d %d, options %d %s %s, value %d\n", field->m_CharacterLimit,
                field->m_CaretBlinkRate, field->m_TextComponent == &label->base ? 1 : 0,
                field->m_ShouldActivateNextUpdate ? 1 : 0, TYP_InputField_get_isFocused(field) ? 1 : 0, count,
                optionText(0).c_str(), optionText(1).c_str(), TYP_Dropdown_get_value(dropdown));
}

// The screen after a frame of the player's loop, which draws the cameras and then the overlays.
std::vector<uint8_t> DrawFrame()
{
    PlayerLoop();
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    ImageReference image(kSize, kSize, kSize * 4, kTexFormatRGBA32, pixels.data());
    if (!GetGfxDevice().ReadbackImage(image, 0, 0, kSize, kSize, 0, 0))
        pixels.clear();
    return pixels;
}

// Screen rectangles of the canvas's children, rows from the bottom, a pixel of slack around each.
struct Box
{
    int left, bottom, right, top;
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};
const Box kHello{1, 35, 62, 56};
const Box kField{1, 7, 62, 28};

bool Lit(const std::vector<uint8_t>& pixels, int x, int y)
{
    return pixels[(y * kSize + x) * 4] >= 128;
}

// "pixels: hello <n>, field <n>, outside <n>, typed <n>, text <s>": the lit pixels of a frame inside the
// canvas text's and the field's rectangles and elsewhere, then the field's pixels that change the frame
// after "Hi" is typed into it.
void PrintPixels()
{
    Typeset_TYP_InputField* field = Field();
    if (field == nullptr)
        return (void)std::printf("pixels: missing\n");
    const std::vector<uint8_t> before = DrawFrame();
    if (before.empty())
        return (void)std::printf("pixels: none read\n");
    int hello = 0, inField = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (Lit(before, x, y))
                ++(kHello.Holds(x, y) ? hello : kField.Holds(x, y) ? inField : outside);

    // The player's platform edits through the on-screen keyboard: the field opens the test keyboard
    // the frame after its activation, and reads the keyboard's text in the next one.
    TYP_InputField_ActivateInputField(field);
    DrawFrame();
    KeyboardDelegate::Instance().SetText("Hi");
    const std::vector<uint8_t> after = DrawFrame();
    int typed = 0;
    for (int y = 0; y < kSize && !after.empty(); ++y)
        for (int x = 0; x < kSize; ++x)
            typed += kField.Holds(x, y) && Lit(before, x, y) != Lit(after, x, y) ? 1 : 0;
    ScriptingString* text = TYP_InputField_get_text(field);
    std::printf("pixels: hello %d, field %d, outside %d, typed %d, text %s\n", hello, inField, outside, typed,
                text != nullptr && scripting_string_length(text) > 0 ? scripting_string_to_utf8(text).c_str() : "-");
}

// The data tool stores the text input field's settings (none of its run-time state) and the text
// dropdown with its options; the player reads both back.
TEST(TypesetWidgetsBundleTest, AnInputFieldsSettingsAndADropdownsOptionsArriveAsWritten)
{
    const std::string output = RunBundleOnGLES(Description(), &Ready, &PrintWidgets);
    EXPECT_NE(std::string::npos, output.find("widgets: field 4 0.85 1 0 0, options 2 One Two, value 1\n")) << output;
}

// Real pixels through the data tool's bundle: the canvas text lights pixels inside its rectangle only,
// and the stored field draws "Hi" the frame after it is typed on the test keyboard.
TEST(TypesetWidgetsBundleTest, CanvasTextAndATypedFieldDrawOnAnOverlayCanvasOnOpenGLES)
{
    const std::string output = RunBundleOnGLES(Description(), &Ready, &PrintPixels);
    const size_t at = output.find("pixels: hello ");
    ASSERT_NE(std::string::npos, at) << output;
    int hello = 0, inField = 0, outside = 0, typed = 0;
    char text[16] = {};
    ASSERT_EQ(5, std::sscanf(output.c_str() + at, "pixels: hello %d, field %d, outside %d, typed %d, text %15s", &hello,
                             &inField, &outside, &typed, text))
        << output;
    EXPECT_GT(hello, 0) << output;
    EXPECT_EQ(0, inField) << output;
    EXPECT_EQ(0, outside) << output;
    EXPECT_GT(typed, 0) << output;
    EXPECT_STREQ("Hi", text) << output;
}
} // namespace
