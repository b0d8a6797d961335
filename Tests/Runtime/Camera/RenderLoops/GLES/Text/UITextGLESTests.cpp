// A black "Hello" over a white image on an overlay canvas, drawn on the OpenGL ES device with the
// built-in "UI/Default" shader and the font's glyph texture, and read back.
#include <gtest/gtest.h>
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/Text/DejaVuFontObject.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/Masks/BuiltinResourceObjects.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/Masks/UISceneGLESTest.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "UI/Text/Text.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/RectMask2D.h"

namespace
{
class UITextGLESTest : public UISceneGLESTest
{
protected:
    // DejaVu Sans as a dynamic font whose material samples its glyph texture.
    VuruzEngine_Font* NewDejaVu()
    {
        TextRendering::Font* made = NewFontObject(16, true, m_Objects);
        EXPECT_NE(nullptr, made) << "DejaVu Sans is missing";
        if (made == nullptr)
            return nullptr;
        TextRendering::Font& font = *made;
        Texture2D& atlas = *static_cast<Texture2D*>(static_cast<Texture*>(font.m_Texture));
        auto* shader = static_cast<Shader*>(InstanceIDToObject(BuiltinResourceInstanceID(kBuiltinUIDefaultShaderLocalID)));
        EXPECT_NE(nullptr, shader);
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        material->SetTexture(FastPropertyName("_MainTex"), &atlas);
        font.m_DefaultMaterial = material;
        return ManagedFontOf(font);
    }
    // An overlay canvas with a white image over it, drawn before what follows.
    GameObject& WhiteCanvas()
    {
        GameObject& canvas = NewUIObject("Canvas", nullptr, 0, 1);
        GameObject& white = NewUIObject("White", &canvas, 0.0f, 1.0f);
        Add<VuruzEngine_UI_Image>(white, VO2ROD_CLASS(VuruzEngine_UI_Image));
        return canvas;
    }
    // A black centred "Hello" over the fraction (xMin, xMax) of the parent's width.
    void Hello(GameObject& parent, float xMin, float xMax)
    {
        GameObject& hello = NewUIObject("Hello", &parent, xMin, xMax);
        auto* text = Add<VuruzEngine_UI_Text>(hello, VO2ROD_CLASS(VuruzEngine_UI_Text));
        Text_set_font(text, NewDejaVu());
        Text_set_fontSize(text, 20);
        Text_set_alignment(text, 4);
        Graphic_set_color(&text->base.base, VuruzEngine_Color{0.0f, 0.0f, 0.0f, 1.0f});
        Text_set_text(text, scripting_string_new("Hello"));
    }
    // Dark pixels in the columns [x0, x1).
    int DarkPixels(int x0, int x1)
    {
        int dark = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = x0; x < x1; ++x)
                dark += Pixel(x, y)[0] < 128 ? 1 : 0;
        return dark;
    }
};
} // namespace

TEST_F(UITextGLESTest, BlackHelloDarkensPixelsInsideItsRectangleOnly)
{
    Hello(WhiteCanvas(), 0.25f, 0.75f);
    DrawFrame();
    EXPECT_GT(DarkPixels(32, 64), 20) << "the left half of the text";
    EXPECT_GT(DarkPixels(64, 96), 20) << "the right half of the text";
    EXPECT_EQ(0, DarkPixels(0, 32) + DarkPixels(96, kWidth)) << "outside the text's rectangle";
    ExpectNear({255, 255, 255}, Pixel(4, 4), "the white image");
}

TEST_F(UITextGLESTest, ARectMaskOverTheLeftHalfLeavesNoTextPixelsThere)
{
    GameObject& mask = NewUIObject("Mask", &WhiteCanvas(), 0.5f, 1.0f);
    Add<VuruzEngine_UI_RectMask2D>(mask, VO2ROD_CLASS(VuruzEngine_UI_RectMask2D));
    // The text spans the whole canvas from inside the mask over its right half.
    Hello(mask, -1.0f, 1.0f);
    DrawFrame();
    EXPECT_EQ(0, DarkPixels(0, 64));
    EXPECT_GT(DarkPixels(64, kWidth), 20);
}
