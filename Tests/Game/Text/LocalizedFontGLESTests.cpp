// Localised labels drawn on the OpenGL ES device (Mesa, surfaceless) with the fonts their language
// needs, found among the installed fonts by family, and read back.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/GameImage.h"
#include "Game/LanguageSettingsPanel.h"
#include "Game/LocalizedFont.h"
#include "Game/TranslationTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/Text/DejaVuFontObject.h"
#include "Tests/Game/GameDataFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/Masks/BuiltinResourceObjects.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/Masks/UISceneGLESTest.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "UI/Text/Text.h"
#include "UI/Widgets/Image.h"

namespace
{
// The families the game's two font resources name: the Japanese forms, and one font whose glyphs
// cover both Chinese scripts, Korean, Cyrillic and Latin.
const char kJapaneseFamily[] = "Noto Sans CJK JP";
const char kDefaultFamily[] = "Noto Sans CJK SC";

class LocalizedFontGLESTest : public UISceneGLESTest
{
protected:
    LocalizedFontGLESTest() { m_ExtraImages = {VUZ_GAME_IMAGE}; }
    void SetUp() override
    {
        UISceneGLESTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Data.Begin();
        m_Data.SetResource(kTranslationTableResourcePath, "[]");
        m_Japanese = NewInstalledFont(kJapaneseFamily);
        m_Default = NewInstalledFont(kDefaultFamily);
        ASSERT_NE(nullptr, m_Japanese);
        ASSERT_NE(nullptr, m_Default);
        m_Data.SetResourceObject(kJapaneseFontResourcePath, m_Japanese->GetInstanceID());
        m_Data.SetResourceObject(kDefaultFontResourcePath, m_Default->GetInstanceID());
    }
    void TearDown() override
    {
        m_Data.End();
        UISceneGLESTest::TearDown();
    }
    // A font of the installed family whose material samples its glyph texture.
    TextRendering::Font* NewInstalledFont(const char* family)
    {
        TextRendering::Font& font = NewInstalledFamilyFontObject(32, family, m_Objects);
        auto* shader = static_cast<Shader*>(InstanceIDToObject(BuiltinResourceInstanceID(kBuiltinUIDefaultShaderLocalID)));
        if (shader == nullptr)
            return nullptr;
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        material->SetTexture(FastPropertyName("_MainTex"), static_cast<Texture2D*>(static_cast<Texture*>(font.m_Texture)));
        font.m_DefaultMaterial = material;
        return &font;
    }
    // A black centred label over a white image, its font left to its LocalizedFont.
    LocalizedFont* NewLabel()
    {
        GameObject& canvas = NewUIObject("Canvas", nullptr, 0, 1);
        Add<VuruzEngine_UI_Image>(NewUIObject("White", &canvas, 0.0f, 1.0f), VO2ROD_CLASS(VuruzEngine_UI_Image));
        GameObject& labelObject = NewUIObject("Label", &canvas, 0.0f, 1.0f);
        auto* text = Add<VuruzEngine_UI_Text>(labelObject, VO2ROD_CLASS(VuruzEngine_UI_Text));
        Text_set_fontSize(text, 32);
        Text_set_alignment(text, 4);
        Graphic_set_color(&text->base.base, VuruzEngine_Color{0.0f, 0.0f, 0.0f, 1.0f});
        auto* localized = Add<LocalizedFont>(labelObject, VO2ROD_CLASS(LocalizedFont));
        localized->label = text;
        return localized;
    }
    // The dark pixels of the frame, one flag per pixel.
    std::vector<bool> DrawDark(LocalizedFont* label, const char* text)
    {
        Text_set_text(label->label, scripting_string_new(text));
        DrawFrame();
        std::vector<bool> dark;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                dark.push_back(Pixel(x, y)[0] < 128);
        return dark;
    }
    static int Count(const std::vector<bool>& dark)
    {
        int count = 0;
        for (bool d : dark)
            count += d ? 1 : 0;
        return count;
    }
    static int Differing(const std::vector<bool>& a, const std::vector<bool>& b)
    {
        int count = 0;
        for (size_t i = 0; i < a.size(); ++i)
            count += a[i] != b[i] ? 1 : 0;
        return count;
    }
    static void SwitchLanguage(int32_t column)
    {
        TranslationTable_SetLanguage(TranslationTable_get_Instance(), column);
        LanguageSettingsPanel_RaiseLanguageChanged();
    }

    GameData m_Data;
    TextRendering::Font* m_Japanese = nullptr;
    TextRendering::Font* m_Default = nullptr;
};

// Two characters and the same two swapped: the empty boxes of a font without them would draw one
// picture twice, real glyphs draw two.
TEST_F(LocalizedFontGLESTest, EachLanguagesLabelDrawsItsOwnGlyphsInTheFontItsLanguageNeeds)
{
    struct Case
    {
        int32_t column;
        const char* text;
        const char* swapped;
        bool japaneseFont;
    };
    const Case cases[] = {
        {5, "日本", "本日", true},   {0, "繁體", "體繁", false}, {1, "简体", "体简", false},
        {6, "한국", "국한", false}, {7, "Жд", "дЖ", false},      {2, "Ab", "bA", false},
    };
    LocalizedFont* label = NewLabel();
    for (const Case& c : cases)
    {
        SwitchLanguage(c.column);
        EXPECT_EQ(ManagedFontOf(c.japaneseFont ? *m_Japanese : *m_Default), Text_get_font(label->label)) << c.text;
        const std::vector<bool> drawn = DrawDark(label, c.text);
        const std::vector<bool> swapped = DrawDark(label, c.swapped);
        EXPECT_GT(Count(drawn), 150) << c.text;
        EXPECT_GT(Differing(drawn, swapped), 100) << c.text;
    }
}

// Japanese and Chinese write the first pair in other forms and the second alike, so only the first
// reads back other pixels once the label follows the language into the Japanese font: it is that
// font, not a fallback face with metrics of its own.
TEST_F(LocalizedFontGLESTest, JapaneseDrawsTheJapaneseFormsOfCharactersChineseWritesOtherwise)
{
    LocalizedFont* label = NewLabel();
    struct Drawn
    {
        std::vector<bool> other;
        std::vector<bool> alike;
    };
    Drawn drawn[2];
    const int32_t columns[2] = {1, 5};
    for (int i = 0; i < 2; ++i)
    {
        SwitchLanguage(columns[i]);
        drawn[i].other = DrawDark(label, "直骨");
        drawn[i].alike = DrawDark(label, "日本");
    }
    // Hinting leaves a few dozen pixels apart even where the forms agree.
    EXPECT_GT(Differing(drawn[0].other, drawn[1].other), 150);
    EXPECT_LT(Differing(drawn[0].alike, drawn[1].alike), 110);
}
} // namespace
