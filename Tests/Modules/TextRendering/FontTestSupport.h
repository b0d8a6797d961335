/*
 * Gives the font tests a private font folder, ready-made dynamic fonts and a way to measure what
 * was drawn. The fixture points the system font look-up at that folder before the graphics objects
 * are set up and resets it after they are gone. A test usually builds a font with NewDynamicFont,
 * requests glyphs with Cache, then sums texture pixels over a glyph's texture rectangle or over
 * the whole texture.
 */
#pragma once
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Modules/TextRendering/Public/Font.h"
#include "Platform/SystemFonts/SystemFonts.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Fixtures/Graphics/GraphicsObjectTest.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

// A font folder of the run holding DejaVu Sans and its bold face, which fontconfig is pointed at:
// the look-ups see nothing else of the machine.
inline const std::string& TestFontFolder()
{
    // The initialiser of a local static runs once, on the first call, so all tests of the process
    // share one folder and the copying is not repeated.
    static const std::string folder = []()
    {
        const std::string made = NewTemporaryFolder("fonts");
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        {
            std::ifstream in(std::string(VURUZ_DEJAVU_DIR) + "/" + name, std::ios::binary);
            std::ofstream out(made + "/" + name, std::ios::binary);
            out << in.rdbuf();
        }
        return made;
    }();
    return folder;
}

inline std::vector<char> ReadTestFontFile(const char* name)
{
    // Reads to the end of the file. A file that can't be opened gives an empty vector, not an
    // error.
    std::ifstream in(TestFontFolder() + "/" + name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Turns each byte into one unit without decoding UTF-8, so the text must be plain ASCII. Tests
// with other characters build their units themselves.
inline std::vector<uint16_t> Utf16(const std::string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}

class FontTest : public GraphicsObjectTest
{
protected:
    void SetUp() override
    {
        SetSystemFontFolder(TestFontFolder().c_str());
        GraphicsObjectTest::SetUp();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so the folder stays in force while the base class clears
        // up.
        GraphicsObjectTest::TearDown();
        SetSystemFontFolder(nullptr);
    }

    // A dynamic font over the file's bytes (or the given bytes), with its own empty texture.
    TextRendering::Font& NewDynamicFont(const std::vector<char>& data, int32_t fontSize = 16,
                                        const char* family = "DejaVu Sans")
    {
        TextRendering::Font& font = NewObject<TextRendering::Font>();
        font.SetName("TestFont");
        Texture2D& texture = NewObject<Texture2D>();
        font.m_Texture = &texture;
        font.m_FontSize = fontSize;
        // The font data, names and sizes are filled in before AwakeFromLoad, which works from
        // them. A message about bad font data is therefore logged during this call.
        TextRendering::FontImpl& impl = font.GetImpl();
        impl.m_ConvertCase = TextRendering::Font::kDynamicFont;
        impl.m_FontData.assign(data.data(), data.data() + data.size());
        impl.m_FontNames.push_back(core::string(family));
        font.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return font;
    }

    static Texture2D& TextureOf(TextRendering::Font& font)
    {
        // The cast is unchecked: the font must have a Texture2D, as those from NewDynamicFont do.
        return *static_cast<Texture2D*>(InstanceIDToObject(font.GetTextureInstanceID()));
    }

    static bool Cache(TextRendering::Font& font, const std::string& text, int32_t size = 0, uint32_t style = 0)
    {
        const std::vector<uint16_t> units = Utf16(text);
        return font.CacheFontForText(units.data(), int32_t(units.size()), size, style, nullptr, 1.0f);
    }

    static uint64_t CoverageIn(Texture2D& texture, const Rectf& uv)
    {
        ImageReference image;
        EXPECT_TRUE(texture.GetWritableImageReference(image, 0, 0));
        // Adding 0.5 rounds to the nearest pixel. An edge that comes out as 9.9999 after the
        // multiplication still means pixel 10, where plain truncation would give 9.
        const int x0 = int(uv.x * image.GetWidth() + 0.5f);
        const int x1 = int((uv.x + uv.width) * image.GetWidth() + 0.5f);
        const int y1 = int(uv.y * image.GetHeight() + 0.5f);
        // Glyph rectangles have a negative height, so y is the upper edge and y plus height the
        // lower one. A rectangle with positive height would give an empty loop and a sum of 0.
        const int y0 = int((uv.y + uv.height) * image.GetHeight() + 0.5f);
        uint64_t sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += image.GetRowPtr(y)[x];
        return sum;
    }

    static uint64_t TotalCoverage(Texture2D& texture)
    {
        // Uses the same downward form. At 256 x 256 it covers columns 0 to 255 and rows 0 to 255.
        return CoverageIn(texture, Rectf{0, 1, 1, -1});
    }
};
