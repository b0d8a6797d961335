/*
 * Turns font descriptions into stored object bytes, reads those bytes back into a runtime font and
 * checks the fields it ends up with. Most tests start from one small static font, change what they
 * are about and pass it through the same write and read step, which picks the reader by the stored
 * version. Values that are settled only after loading are checked once the font has been awoken.
 * The last test instead builds the whole set of default font resources and reads the font out of
 * it.
 */
#include <gtest/gtest.h>
#include <map>
#include "Modules/TextRendering/Public/Font.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Tools/DataTool/RegisteredClassesTest.h"
#include "Tools/DataTool/Fonts/FontWriter.h"

using TextRendering::CharacterInfo;
using TextRendering::Font;

namespace
{
class FontData : public RegisteredClassesTest
{
protected:
    Font& Make() { return RegisteredClassesTest::Make<Font>(); }
    // The readers return how far they got, and comparing that with the size of the body catches a
    // field that is missing, extra or misaligned even when the values look right. The checks are
    // non-fatal because gtest's fatal ones cannot be used in a function that returns a value.
    Font& ReadBack(const FontDescription& d)
    {
        ObjectBody body;
        std::string error;
        EXPECT_TRUE(MakeFontBody(d, body, error)) << error;
        Font& font = Make();
        // Bodies from version 5 on are read directly as the current layout; older ones are
        // converted with the help of the type tree made along with the bytes.
        if (d.version >= 5)
            EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadBinary(font));
        else
            EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadConverting(font, *body.tree));
        return font;
    }

    static FontDescription StaticFont(int version)
    {
        FontDescription d;
        d.name = "Pixel";
        d.version = version;
        d.lineSpacing = 12;
        d.fontSize = 10;
        d.ascent = 9;
        // This equals ascent minus line spacing, 9 - 12, so versions 3 and 4 derive the same
        // number that version 5 stores. Version 1, with its spacing of 13, is the case that gives
        // a different result, -4.
        d.descent = -3;
        CharacterInfo a;
        a.index = 'A';
        a.uv = Rectf{0, 0.5f, 0.25f, 0.5f};
        a.vert = Rectf{0, 0, 6, -8};
        a.advance = 7;
        d.characters = {a};
        // There is deliberately no entry for 'V' followed by 'A', so a lookup that ignored the
        // order of a pair would be noticed.
        d.kerning = {{'A', 'V', -1.5f}, {'A', 'A', 0.5f}};
        return d;
    }

};

// Each stored form reads back into the current fields: version 1 gains a line of spacing, version 4
// and older derive the descent from the ascent, and the rest reads as written.
TEST_F(FontData, EveryStoredVersionReadsBackIntoTheCurrentFields)
{
    const struct
    {
        int version;
        float lineSpacing;
        float descent;
    } cases[] = {{5, 12, -3}, {4, 12, 9 - 12}, {3, 12, 9 - 12}, {1, 13, 9 - 13}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        Font& font = ReadBack(StaticFont(c.version));
        EXPECT_STREQ("Pixel", font.GetName());
        EXPECT_EQ(10, font.m_FontSize);
        EXPECT_EQ(c.lineSpacing, font.m_LineSpacing);
        EXPECT_EQ(9.0f, font.GetImpl().m_Ascent);
        EXPECT_EQ(c.descent, font.GetImpl().m_Descent);
        EXPECT_EQ(-1.5f, font.GetKerning('A', 'V'));
        EXPECT_EQ(0.5f, font.GetKerning('A', 'A'));
        EXPECT_EQ(0.0f, font.GetKerning('V', 'A'));
        // The character's advance is asked for only after the font has awoken, as it would be
        // after a real load.
        font.AwakeFromLoad(kAwakeFromLoadDidLoad);
        int32_t errors = 0;
        EXPECT_EQ(7.0f, font.GetCharacterAdvance('A', 0, 0, errors, 1.0f));
        EXPECT_EQ(0, errors);
    }
}

TEST_F(FontData, DynamicFontStoresNoGlyphsAndKeepsItsFile)
{
    FontDescription d = StaticFont(5);
    // The description still carries the glyph for 'A', so the empty list checked below shows that
    // a dynamic font does not keep it.
    d.convertCase = Font::kDynamicFont;
    d.fontData = {'t', 'r', 'u', 'e'};
    d.fontNames = {"Arial", "Helvetica"};
    Font& font = ReadBack(d);
    EXPECT_TRUE(font.IsDynamic());
    EXPECT_TRUE(font.GetImpl().m_CharacterRects.empty());
    ASSERT_EQ(4u, font.GetImpl().m_FontData.size());
    EXPECT_EQ('e', font.GetImpl().m_FontData[3]);
    ASSERT_EQ(2u, font.GetImpl().m_FontNames.size());
    EXPECT_STREQ("Helvetica", font.GetImpl().m_FontNames[1].c_str());
}

TEST_F(FontData, GridFontCellsTileTheTextureFromTheTopRowDown)
{
    FontDescription d = StaticFont(3);
    d.characters.clear();
    d.asciiStartOffset = 32;
    d.gridFont = true;
    d.gridColumns = 4;
    d.gridRows = 2;
    // The entries are keyed by character code, and the cell is the code less the start offset: 37
    // - 32 is cell 5. Both entries name that cell, and cells without an entry keep an advance of
    // 1.
    d.perCharacterKerning = {{32 + 5, 0.75f}, {32 + 5, 0.5f}};
    Font& font = ReadBack(d);
    const TextRendering::FontImpl& impl = font.GetImpl();
    // Four columns leave a scale of -4 after reading, which is replaced when the font awakes.
    EXPECT_EQ(-4.0f, impl.m_PixelScale);
    ASSERT_EQ(8u, impl.m_CharacterRects.size());
    for (uint32_t i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const CharacterInfo& info = impl.m_CharacterRects[i];
        // The index counts cells from 0 and does not include the start offset.
        EXPECT_EQ(i, info.index);
        // Cell 5 is column 1 of the second row, so its corner is at x = 0.25 and y = 0. Cells 0 to
        // 3 form the top row and start at y = 0.5.
        EXPECT_FLOAT_EQ(float(i % 4) / 4, info.uv.x);
        EXPECT_FLOAT_EQ(i < 4 ? 0.5f : 0.0f, info.uv.y);
        EXPECT_FLOAT_EQ(0.25f, info.uv.width);
        EXPECT_FLOAT_EQ(0.5f, info.uv.height);
        // The last entry for the cell wins.
        EXPECT_EQ(i == 5 ? 0.5f : 1.0f, info.advance);
    }
    // Without a texture the scale becomes 1 when the font awakes.
    font.AwakeFromLoad(kAwakeFromLoadDidLoad);
    // The reference taken before awaking still leads to the same font data, so it shows the new
    // scale.
    EXPECT_EQ(1.0f, impl.m_PixelScale);
}

TEST_F(FontData, GridFontWithoutCellsOrWithAbsurdlyManyIsRefusedWithAWarning)
{
    const struct
    {
        // Two negative counts have a positive product, 9, so the sign of the product is not enough
        // to refuse them. 100000 by 100000 is 10^10 cells, which does not fit in 32 bits and would
        // wrap to 1410065408. The last case has valid counts but 1048576 cells.
        int32_t columns, rows;
    } cases[] = {{0, 2}, {4, 0}, {-3, -3}, {100000, 100000}, {1 << 20, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        FontDescription d = StaticFont(3);
        d.characters.clear();
        d.gridFont = true;
        d.gridColumns = c.columns;
        d.gridRows = c.rows;
        // The recorder has to exist before the font is read, because the warning is logged on the
        // way.
        TestLogRecorder log;
        Font& font = ReadBack(d);
        EXPECT_TRUE(font.GetImpl().m_CharacterRects.empty());
        // A refused grid does not fail the read: all bytes are still consumed, and the scale is
        // 0.1 instead of the negated column count.
        EXPECT_EQ(0.1f, font.GetImpl().m_PixelScale);
        // Exactly one message is expected, and the assertion also protects the access to the first
        // entry.
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_NE(std::string::npos, log.Entries()[0].message.find("Grid font"));
    }
}
} // namespace

namespace
{
// The built-in default font is dynamic over the given file, with its texture, its material and the
// text shader beside it under the table's local IDs.
TEST_F(FontData, DefaultFontResourcesAreADynamicFontAndItsTexture)
{
    SerializedFileWriter writer;
    const std::vector<char> file = {'f', 'o', 'n', 't'};
    std::string error;
    ASSERT_TRUE(AddDefaultFontResources(writer, file, &error)) << error;
    std::map<int64_t, int32_t> classes;
    const SerializedObjectEntry* font = nullptr;
    for (const SerializedObjectEntry& entry : writer.objects)
    {
        // Objects refer to their type by position in the writer's type list, so the class ID is
        // looked up there.
        classes[entry.localID] = writer.types[entry.typeIndex].classID;
        if (entry.localID == 10102)
            font = &entry;
    }
    // Comparing the whole map of local IDs to class IDs also fails on an object too many, not just
    // on a missing one.
    EXPECT_EQ((std::map<int64_t, int32_t>{{10100, 21}, {10101, 48}, {10102, 128}, {10103, 28}}), classes);
    ASSERT_NE(nullptr, font);
    Font& read = Make();
    // The default font is read directly without a type tree, so its bytes must be in the current
    // layout.
    EXPECT_EQ(font->bytes.size(), StoredBytes(font->bytes).ReadBinary(read));
    EXPECT_TRUE(read.IsDynamic());
    EXPECT_EQ(4u, read.GetImpl().m_FontData.size());
    EXPECT_EQ(16, read.m_FontSize);
}
} // namespace
