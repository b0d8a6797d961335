#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Tools/DataTool/Bundle/BundleRunOnGLES.h"
#include "Typeset/InputField.h"
#include "Typeset/Text.h"
#include "Typeset/TypesetUI.h"
#include "Typeset/Widgets/Dropdown.h"
#include "VuruzEngine/CoreModule/GameObject.h"

namespace
{
// OpenGL ES 3 first; an overlay canvas with a canvas text, an input field over its label, and a
// dropdown with two options showing the second.
std::string Description()
{
    const std::string label = R"("m_fontSize": 12, "m_fontSizeBase": 12, "m_enableWordWrapping": false)";
    return R"({
  "graphicsAPIs": [11, 16],
  "playerSettings": { "splashScreen": false },
  "managedImages": ["VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll", "VuruzEngine.TextRenderingModule.dll", "Typeset.dll"],
  "resources": [{"path": "Fonts & Materials/DejaVu Sans SDF", "script": "Typeset.TYP_FontAsset",
                 "font": {"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "size": 48, "atlas": [512, 512],
                          "padding": 5, "renderMode": "sdf", "characters": "HeloOnTw"}}],
  "scenes": [
    { "path": "Assets/Scenes/TextWidgets.vuruz",
      "gameObjects": [
        { "name": "Camera", "position": [0, 0, -10],
          "components": [ { "camera": { "orthographic": true, "orthographicSize": 32, "clearFlags": 2,
                                        "backgroundColor": [0, 0, 0, 1] } } ] },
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

// The data tool stores the text input field's settings (none of its run-time state) and the text
// dropdown with its options; the player reads both back.
TEST(TypesetWidgetsBundleTest, AnInputFieldsSettingsAndADropdownsOptionsArriveAsWritten)
{
    const std::string output = RunBundleOnGLES(Description(), &Ready, &PrintWidgets);
    EXPECT_NE(std::string::npos, output.find("widgets: field 4 0.85 1 0 0, options 2 One Two, value 1\n")) << output;
}
} // namespace
