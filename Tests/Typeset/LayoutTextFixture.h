#pragma once
#include <string>
#include <vector>
#include "Tests/Typeset/TextObjectFixture.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/LineInfo.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/Text.h"

// A concrete text for the layout pass: its sizing gives every code its glyph in the one font (a code
// the font lacks takes the space's glyph), sprite tags their sprite; its rectangle has the top left
// corner at the origin; it counts the masking and mesh-clearing calls the pass makes.
struct TypesetLayoutTests_Text
{
    Typeset_TYP_Text base;
    float rectWidth;
    float rectHeight;
    float verticalScale;
    int32_t maskingOn;
    int32_t maskingOff;
    int32_t clears;
};
VO2ROD_DECLARE_CLASS(TypesetLayoutTests_Text);

// Parses when asked, resets the auto-size search as a regeneration does, and lays the text out.
void RegenerateLayoutText(Typeset_TYP_Text* text);

class TextLayoutTest : public TextObjectTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Orthographic, size 10 in the synthetic font (scale 1), no margins, the box width x height.
    Typeset_TYP_Text* NewLayoutText(float width, float height, Typeset_TYP_FontAsset* font = nullptr);
    // The text, parsed and sized, laid out as a regeneration starts it (auto-size search reset).
    void Layout(Typeset_TYP_Text* text, const std::u16string& content);
    static TypesetLayoutTests_Text* OwnOf(Typeset_TYP_Text* text) { return reinterpret_cast<TypesetLayoutTests_Text*>(text); }
    static Typeset_TYP_CharacterInfo& Record(Typeset_TYP_Text* text, int32_t i);
    static Typeset_TYP_LineInfo& Line(Typeset_TYP_Text* text, int32_t i);
    static Typeset_TYP_MeshInfo& Mesh0(Typeset_TYP_Text* text);
    // The characters of the laid-out records, and of the visible ones.
    static std::u16string Laid(Typeset_TYP_Text* text);
    static std::u16string Shown(Typeset_TYP_Text* text);
    // The text of line n by its records.
    static std::u16string LineText(Typeset_TYP_Text* text, int32_t n);

    std::vector<int32_t> m_Objects;
    Typeset_TYP_FontAsset* m_Font = nullptr;
};
