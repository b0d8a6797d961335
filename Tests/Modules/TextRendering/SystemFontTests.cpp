/*
 * Checks how fonts installed on the system are found, against a test folder whose only faces are a
 * plain and a bold DejaVu Sans. The first tests ask the name search and the enumeration directly.
 * The later ones go through the registry, the language fallback names and finally a Font, which
 * has to reach the same folder when its own data or name gives it no face.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstring>
#include "Modules/TextRendering/Public/SystemFontRegistry.h"
#include "Tests/Modules/TextRendering/FontTestSupport.h"

using TextRendering::Font;

namespace
{
TEST_F(FontTest, FamilyLookUpFindsTheFolderFileOrNothing)
{
    struct Case
    {
        const char* family;
        bool bold;
        // Null marks a family that must not be found: the loop then expects an empty path and an
        // empty name, and skips the other comparisons.
        const char* file;
    };
    const Case cases[] = {
        {"DejaVu Sans", true, "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans", false, "DejaVuSans.ttf"},
        {"Not An Installed Family", false, nullptr},
        {"Not An Installed Family", true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : ""));
        const SystemFontInfo info = FindSystemFontByName(core::string(c.family), c.bold, 0);
        if (c.file == nullptr)
        {
            EXPECT_TRUE(info.filePath.empty());
            EXPECT_TRUE(info.familyName.empty());
            continue;
        }
        EXPECT_EQ(TestFontFolder() + "/" + c.file, info.filePath.c_str());
        EXPECT_STREQ(c.family, info.familyName.c_str());
        EXPECT_EQ(c.bold, info.bold);
        EXPECT_FALSE(info.italic);
    }
}

TEST_F(FontTest, EnumerationListsEveryFaceOfTheFolder)
{
    const std::vector<SystemFontInfo> fonts = EnumerateSystemFonts();
    ASSERT_EQ(2u, fonts.size());
    int bold = 0;
    for (const SystemFontInfo& info : fonts)
    {
        EXPECT_STREQ("DejaVu Sans", info.familyName.c_str());
        EXPECT_EQ(0u, info.filePath.find(TestFontFolder().c_str()));
        // Adds 0 or 1 for each face, so the final 1 means exactly one of the two faces is bold.
        bold += info.bold;
    }
    EXPECT_EQ(1, bold);
}

TEST_F(FontTest, RegistryOpensTheStyledFaceAndRemembersAbsentFamilies)
{
    FT_Face face = nullptr;
    ASSERT_TRUE(TextRendering::FindSystemFontFace(core::string("DejaVu Sans"), TextRendering::kStyleBold, face));
    ASSERT_NE(nullptr, face);
    EXPECT_NE(0, face->style_flags & FT_STYLE_FLAG_BOLD);
    FT_Done_Face(face);
    // The face variable still holds the released pointer here, so the null check after this call
    // proves that a failed lookup overwrites its output.
    EXPECT_FALSE(TextRendering::FindSystemFontFace(core::string("Not An Installed Family"), 0, face));
    EXPECT_EQ(nullptr, face);
    // The folder has no italic face: the key is known absent, the plain face answers for it.
    EXPECT_FALSE(TextRendering::FindSystemFontFace(core::string("DejaVu Sans"), TextRendering::kStyleItalic, face));
}

TEST_F(FontTest, LanguageListsEndWithANullAndNameInstalledFamilies)
{
    for (const char* language : {"en", "ja", "zh-Hant", "ko_KR"})
    {
        SCOPED_TRACE(language);
        const char* const* names = GetFallbackFontNames(language);
        ASSERT_NE(nullptr, names);
        ASSERT_NE(nullptr, names[0]);
        EXPECT_STREQ("DejaVu Sans", names[0]);
        // The terminator sits directly after the first name, so each of these languages names
        // exactly one installed family.
        EXPECT_EQ(nullptr, names[1]);
        // Kept: the same list is answered again.
        EXPECT_EQ(names, GetFallbackFontNames(language));
    }
    const dynamic_array<core::string>& list = TextRendering::GetFontFallbackList();
    // Three entries are the least for which the first, last but one and last are different
    // entries.
    ASSERT_GE(list.size(), 3u);
    EXPECT_STREQ("Arial", list[0].c_str());
    EXPECT_STREQ("LastResort", list[list.size() - 1].c_str());
    EXPECT_STREQ("DejaVu Sans", list[list.size() - 2].c_str());
}

TEST_F(FontTest, MissingFamilyFallsBackThroughTheLanguageList)
{
    // No data and a family nobody has: the glyph comes from the list's installed family.
    Font& font = NewDynamicFont(std::vector<char>(), 16, "Not An Installed Family");
    EXPECT_GT(font.GetImpl().m_Ascent, 0.0f);
    Font::RenderedGlyph glyph;
    ASSERT_TRUE(font.RenderGlyph('W', 16, 0, 1.0f, glyph));
    EXPECT_NE(nullptr, glyph.pixels);
    EXPECT_GT(glyph.advance, 0.0f);
    ASSERT_TRUE(Cache(font, "W"));
    int32_t errors = 0;
    EXPECT_GT(font.GetCharacterAdvance('W', 0, 0, errors, 1.0f), 0.0f);
}

TEST_F(FontTest, BoldAndItalicWordsInANameRetryTheBareFamily)
{
    Font& font = NewDynamicFont(std::vector<char>(), 16, "DejaVu Sans Bold Italic");
    // The style argument is 0, so bold and italic can come only from the words in the family name.
    FT_Face face = font.FindFaceForCharacter(font.GetImpl().m_FontNames, 0, 'A');
    ASSERT_NE(nullptr, face);
    EXPECT_STREQ("DejaVu Sans", face->family_name);
    // The folder has no bold italic face: {family, 3} falls to the plain face, opened once.
    EXPECT_EQ(1u, font.GetImpl().m_FaceCache.count(TextRendering::FontImpl::FaceKey("DejaVu Sans", 0)));
    // The full name must leave no entry of its own: the face is kept under the bare family that
    // was really opened.
    EXPECT_EQ(0u, font.GetImpl().m_FaceCache.count(TextRendering::FontImpl::FaceKey("DejaVu Sans Bold Italic", 0)));
}
} // namespace
