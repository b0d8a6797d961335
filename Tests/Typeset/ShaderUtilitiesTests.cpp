/*
 * Checks the table of shader property ids and keyword names, and the padding and masking answers
 * worked out from a material. The tests build small materials with chosen properties, switch
 * keywords on through SetKeywords and compare the result with values worked out by hand. Padding
 * is more than a query: for distance-field materials it also writes scale ratios into the
 * material, which Ratio reads back. Keywords stay on a material until they are set again, so the
 * order of calls within a test matters.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Tests/Fixtures/Typeset/TypesetTestFixture.h"
#include "Typeset/ShaderUtilities.h"
#include "VuruzEngine/CoreModule/Shader.h"

namespace
{
class ShaderUtilitiesTest : public TypesetTest
{
protected:
    // Takes positions in the name table rather than strings. The list replaces the material's
    // earlier keywords, so a keyword left out is switched off.
    void SetKeywords(VuruzEngine_Material* material, const std::vector<int32_t>& names)
    {
        ScriptingArray* keywords = scripting_array_new(VO2ROD_CLASS(System_String), sizeof(ScriptingString*), names.size());
        for (size_t i = 0; i < names.size(); ++i)
            *static_cast<ScriptingString**>(scripting_array_element_address(keywords, sizeof(ScriptingString*), i)) =
                scripting_string_new(TYP_ShaderUtilities_Name(names[i]));
        Material_set_shaderKeywords(material, keywords);
    }
    static float Ratio(VuruzEngine_Material* material, int32_t position)
    {
        return Material_GetFloat(material, TYP_ShaderUtilities_ID(position));
    }
};

TEST_F(ShaderUtilitiesTest, EveryPositionResolvesItsOwnPropertyOnce)
{
    // Has to come before the ids are set up, as the next call changes the answer.
    EXPECT_FALSE(TYP_ShaderUtilities_IsInitialized());
    TYP_ShaderUtilities_InitPropertyIDs();
    std::set<int32_t> ids;
    std::set<std::string> names;
    for (int32_t position = 0; position < kTYPShaderPropertyCount; ++position)
    {
        const char* name = TYP_ShaderUtilities_PropertyName(position);
        // The cached id must equal what the engine gives for the same name, or values would be set
        // on another property.
        EXPECT_EQ(Shader_PropertyToID(scripting_string_new(name)), TYP_ShaderUtilities_ID(position)) << name;
        ids.insert(TYP_ShaderUtilities_ID(position));
        names.insert(name);
    }
    // Sets drop repeats, so 48 entries in both mean that no two names and no two ids coincide.
    EXPECT_EQ(48u, ids.size());
    EXPECT_EQ(48u, names.size());
    // The stencil rows are the managed UI's own names, which its masks write.
    EXPECT_EQ(std::string("_Stencil"), TYP_ShaderUtilities_PropertyName(kTYPShaderID_StencilID));
    EXPECT_EQ(std::string("_StencilComp"), TYP_ShaderUtilities_PropertyName(kTYPShaderID_StencilComp));
    std::set<std::string> keywords;
    for (int32_t position = 0; position < kTYPShaderNameCount; ++position)
        keywords.insert(TYP_ShaderUtilities_Name(position));
    EXPECT_EQ(10u, keywords.size());
}

struct BitmapCase
{
    bool extra;
    float expected;
};

TEST_F(ShaderUtilitiesTest, BitmapPaddingIsTruncatedAndExtraPaddingAddsFour)
{
    // With only a padding property present, 2.7 is cut to 2 before the extra 4 is added, which
    // gives 2 or 6 and not 6.7.
    VuruzEngine_Material* bitmap = MakeTypesetTestMaterial(
        "Bitmap", {{TYP_ShaderUtilities_PropertyName(kTYPShaderID_Padding), SerializedProperty::kFloat, 2.7f, 0, 0, 0}},
        m_Made);
    for (const BitmapCase& row : {BitmapCase{false, 2.0f}, BitmapCase{true, 6.0f}})
        EXPECT_EQ(row.expected, TYP_ShaderUtilities_GetPadding(bitmap, row.extra, false)) << row.extra;
    VuruzEngine_Material* plain = MakeTypesetTestMaterial("Plain", {}, m_Made);
    // A material without the property gives 0, and so does a null one even when extra padding is
    // asked for.
    EXPECT_EQ(0.0f, TYP_ShaderUtilities_GetPadding(plain, false, true));
    EXPECT_EQ(0.0f, TYP_ShaderUtilities_GetPadding(static_cast<VuruzEngine_Material*>(nullptr), true, false));
}

TEST_F(ShaderUtilitiesTest, DistanceFieldPaddingFollowsTheScaleRatiosItWritesIntoTheMaterial)
{
    DistanceFieldValues values;
    values.faceDilate = 0.5f;
    values.outlineWidth = 0.25f;
    VuruzEngine_Material* material = MakeDistanceFieldTestMaterial(values, m_Made);
    // The numbers fit a gradient scale of 5: dilate and outline make 0.75, times the ratio 0.8 is
    // 0.6, and 0.6 x 5 + 0.5 = 3.5. With extra padding the capped side gives 1 x 5 + 0.5 = 5.5.
    EXPECT_FLOAT_EQ(3.5f, TYP_ShaderUtilities_GetPadding(material, false, false));
    EXPECT_FLOAT_EQ(0.8f, Ratio(material, kTYPShaderID_ScaleRatioA));
    // The bold flag does not change the result; extra padding reaches the cap of 1 on every side.
    EXPECT_FLOAT_EQ(3.5f, TYP_ShaderUtilities_GetPadding(material, false, true));
    EXPECT_FLOAT_EQ(5.5f, TYP_ShaderUtilities_GetPadding(material, true, false));

    // This keyword holds the ratio at 1, so the 0.75 counts in full: 0.75 x 5 + 0.5 = 4.25. The
    // ratio of 0.8 stored by the earlier calls is overwritten.
    SetKeywords(material, {kTYPShaderName_KeywordRatios});
    EXPECT_FLOAT_EQ(4.25f, TYP_ShaderUtilities_GetPadding(material, false, false));
    EXPECT_EQ(1.0f, Ratio(material, kTYPShaderID_ScaleRatioA));
}

TEST_F(ShaderUtilitiesTest, AnUnderlayWidensOnlyTheSideItIsOffsetTowards)
{
    DistanceFieldValues values;
    values.gradientScale = 10.0f;
    values.withUnderlay = true;
    VuruzEngine_Material* material = MakeDistanceFieldTestMaterial(values, m_Made);
    Material_SetFloat(material, TYP_ShaderUtilities_ID(kTYPShaderID_OutlineWidth), 0.1f);
    Material_SetFloat(material, TYP_ShaderUtilities_ID(kTYPShaderID_UnderlayOffsetX), 0.5f);
    // Keeping the ratios at 1 lets the outline and the offset enter the sum unscaled.
    SetKeywords(material, {kTYPShaderName_KeywordRatios, kTYPShaderName_KeywordUnderlay});
    // U = 0.1; the right side reaches 0.5, the left stays U: the widest is 0.5 x 10 + 0.5.
    EXPECT_FLOAT_EQ(5.5f, TYP_ShaderUtilities_GetPadding(material, false, false));
    // Without the underlay keyword the offset is ignored.
    SetKeywords(material, {kTYPShaderName_KeywordRatios});
    // Only the outline is left: 0.1 x 10 + 0.5 = 1.5.
    EXPECT_FLOAT_EQ(1.5f, TYP_ShaderUtilities_GetPadding(material, false, false));
}

TEST_F(ShaderUtilitiesTest, MaskingNeedsTheClipRectangleAsWellAsAMaskKeyword)
{
    // Has the keyword but no clip rectangle property, which is not enough.
    VuruzEngine_Material* noClip = MakeTypesetTestMaterial("No Clip", {}, m_Made);
    SetKeywords(noClip, {kTYPShaderName_KeywordMaskSoft});
    EXPECT_FALSE(TYP_ShaderUtilities_IsMaskingEnabled(noClip));
    // The rectangle is all zeros, so it is the presence of the property that counts and not its
    // value.
    VuruzEngine_Material* clip = MakeTypesetTestMaterial(
        "Clip", {{TYP_ShaderUtilities_PropertyName(kTYPShaderID_ClipRect), SerializedProperty::kVector, 0, 0, 0, 0}},
        m_Made);
    EXPECT_FALSE(TYP_ShaderUtilities_IsMaskingEnabled(clip));
    // Any one of the three keywords is enough, and since setting one drops the last, each is tried
    // alone.
    for (int32_t keyword : {kTYPShaderName_KeywordMaskSoft, kTYPShaderName_KeywordMaskHard, kTYPShaderName_KeywordMaskTex})
    {
        SetKeywords(clip, {keyword});
        EXPECT_TRUE(TYP_ShaderUtilities_IsMaskingEnabled(clip)) << keyword;
    }
}
} // namespace
