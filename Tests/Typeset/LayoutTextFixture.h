#pragma once
#include <string>
#include <vector>
#include "Tests/Fixtures/Typeset/LayoutText.h"
#include "Tests/Typeset/TextObjectFixture.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/LineInfo.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/Text.h"

// The layout pass's own text on a canvas object, in the synthetic font.
class TextLayoutTest : public TextObjectTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Orthographic, size 10 in the synthetic font (scale 1), no margins, the box width x height.
    Typeset_TYP_Text* NewLayoutText(float width, float height, Typeset_TYP_FontAsset* font = nullptr);
    // The text, parsed and sized, laid out as a regeneration starts it (auto-size search reset).
    void Layout(Typeset_TYP_Text* text, const std::u16string& content);
    static TypesetFixtures_LayoutText* OwnOf(Typeset_TYP_Text* text) { return reinterpret_cast<TypesetFixtures_LayoutText*>(text); }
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
