/*
 * Sets up and tears down a text object for layout tests, runs the layout on given content and
 * reads the results back. NewLayoutText must come before Layout, and the readers look at the
 * records that the last layout left in the text's m_textInfo.
 */
#include "Tests/Typeset/LayoutTextFixture.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Typeset/FontAsset.h"
#include "Typeset/TextInfo.h"

void TextLayoutTest::SetUp()
{
    TextObjectTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the font would be built on a half-made fixture.
    if (HasFatalFailure())
        return;
    m_Font = MakeSyntheticFont("Body", m_Objects);
}

void TextLayoutTest::TearDown()
{
    // The tracked objects go first, while the base fixture is still standing.
    DestroyTestObjects(m_Objects);
    TextObjectTest::TearDown();
}

Typeset_TYP_Text* TextLayoutTest::NewLayoutText(float width, float height, Typeset_TYP_FontAsset* font)
{
    GameObject& go = NewUIObject("Layout", "CanvasRenderer", &m_Canvas->GetGameObject());
    Typeset_TYP_Text* text = &Add<TypesetFixtures_LayoutText>(go, VO2ROD_CLASS(TypesetFixtures_LayoutText))->base;
    PrepareLayoutText(text, font != nullptr ? font : m_Font, width, height);
    // The text's mesh is tracked by itself, so TearDown destroys it along with the font.
    TrackTestObject(text->m_mesh, m_Objects);
    // Cleared after the preparation, so a test starts with no markings left from it.
    Markings().clear();
    return text;
}

void TextLayoutTest::Layout(Typeset_TYP_Text* text, const std::u16string& content)
{
    LayOutText(text, content.data(), static_cast<int32_t>(content.size()));
}

Typeset_TYP_CharacterInfo& TextLayoutTest::Record(Typeset_TYP_Text* text, int32_t i)
{
    // The index is not checked here, so the caller keeps it within the laid-out count.
    return TYP_TextInfo_Characters(text->m_textInfo)[i];
}

Typeset_TYP_LineInfo& TextLayoutTest::Line(Typeset_TYP_Text* text, int32_t i)
{
    return TYP_TextInfo_Lines(text->m_textInfo)[i];
}

Typeset_TYP_MeshInfo& TextLayoutTest::Mesh0(Typeset_TYP_Text* text)
{
    return TYP_TextInfo_Meshes(text->m_textInfo)[0];
}

std::u16string TextLayoutTest::Laid(Typeset_TYP_Text* text)
{
    std::u16string s;
    // The bound is characterCount and not the array length, as the array may be longer. The cast
    // keeps the low 16 bits, so a character above U+FFFF would not come back whole.
    for (int32_t i = 0; i < text->m_textInfo->characterCount; ++i)
        s += static_cast<char16_t>(Record(text, i).character);
    return s;
}

std::u16string TextLayoutTest::Shown(Typeset_TYP_Text* text)
{
    std::u16string s;
    for (int32_t i = 0; i < text->m_textInfo->characterCount; ++i)
        if (Record(text, i).isVisible)
            s += static_cast<char16_t>(Record(text, i).character);
    return s;
}

std::u16string TextLayoutTest::LineText(Typeset_TYP_Text* text, int32_t n)
{
    const Typeset_TYP_LineInfo& line = Line(text, n);
    std::u16string s;
    // The last index is inclusive: a line from 3 to 5 gives three characters, and one whose last
    // index is below its first gives an empty string.
    for (int32_t i = line.firstCharacterIndex; i <= line.lastCharacterIndex; ++i)
        s += static_cast<char16_t>(Record(text, i).character);
    return s;
}
