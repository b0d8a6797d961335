/*
 * Gives a world text characters, fonts and sprites, runs the sizing pass through the fixture's
 * Size, then reads back the character records, material references and child objects it left.
 * Reference 0 is the text's own material, and a glyph that needs another one gets a higher index,
 * which is also the index of the child that draws it. Fonts and sprite assets therefore have to be
 * in place before Size runs. The last test leaves sizing out and checks how a starting text takes
 * over children that already exist.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Typeset/WorldTextFixture.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/SubMesh.h"
#include "Typeset/TextInfo.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/MeshFilter.h"
#include "VuruzEngine/CoreModule/MeshRenderer.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
class WorldTextSizingTest : public WorldTextTest
{
protected:
    static Typeset_TYP_CharacterInfo& Record(Typeset_Typeset* text, int32_t i)
    {
        // Plain pointer indexing with no range check, so the tests assert the element count first.
        // The array is looked up again on each call, so the result follows the text's current
        // records.
        return TYP_TextInfo_Characters(text->base.m_textInfo)[i];
    }
    static Typeset_MaterialReference& Reference(Typeset_Typeset* text, int32_t i)
    {
        return vo2rod_collections::Elements<Typeset_MaterialReference>(text->base.m_materialReferences)[i];
    }
    static int32_t Code(Typeset_Typeset* text, int32_t i)
    {
        return vo2rod_collections::Elements<int32_t>(text->base.m_charBuffer)[i];
    }
    static int32_t Id(const void* object)
    {
        // Compares engine objects by instance ID instead of by wrapper address. Taking const void*
        // lets materials of different wrapper types through without a cast in the tests.
        return EngineObject_GetInstanceID(static_cast<VuruzEngine_Object*>(const_cast<void*>(object)));
    }
    void AddFallback(Typeset_TYP_FontAsset* font, Typeset_TYP_FontAsset* fallback)
    {
        // The list is made on first use, so a second call appends to it and the fonts keep the
        // order in which they were added.
        if (font->fallbackFontAssets == nullptr)
            font->fallbackFontAssets = List_New<Typeset_TYP_FontAsset*>();
        List_Add(font->fallbackFontAssets, fallback);
    }
};

TEST_F(WorldTextSizingTest, AnEmptyTextHasNoElementsOneMaterialAndNoChild)
{
    Typeset_Typeset* text = NewWorldText("");
    EXPECT_EQ(0, Size(text));
    // The text's own material keeps its place even when no character uses it, so the count is 1
    // and not 0.
    EXPECT_EQ(1, text->base.m_textInfo->materialCount);
    EXPECT_EQ(nullptr, Typeset_SubMeshAt(text, 1));
}

TEST_F(WorldTextSizingTest, ASpriteTagIsOneElementCountedAgainstTheSpriteMaterial)
{
    Typeset_TYP_SpriteAsset* sprites = TYP_SpriteAsset_New();
    TrackTestObject(sprites, m_Made);
    sprites->base.material = MakeTypesetTestMaterial("Sprites", {}, m_Made);
    sprites->spriteInfoList = List_New<Typeset_TYP_Sprite*>();
    for (int32_t i = 0; i < 3; ++i)
        List_Add(sprites->spriteInfoList, TYP_Sprite_New());
    Typeset_Typeset* text = NewWorldText("a<sprite=2>b");
    text->base.m_spriteAsset = sprites;
    // The ten characters of the tag collapse into one element: a, sprite, b.
    ASSERT_EQ(3, Size(text));
    // A sprite is recorded as 0xE000 plus its index, so sprite 2 reads 0xE002.
    EXPECT_EQ(0xE002, Record(text, 1).character);
    EXPECT_EQ(1, Record(text, 1).elementType);
    EXPECT_EQ(1, Record(text, 1).materialReferenceIndex);
    EXPECT_EQ(1, Reference(text, 1).referenceCount);
    // The element after the tag is back on the text's own material.
    EXPECT_EQ(0, Record(text, 2).materialReferenceIndex);
    EXPECT_EQ(1, text->base.m_textInfo->spriteCount);
    EXPECT_EQ(2, text->base.m_textInfo->materialCount);
}

TEST_F(WorldTextSizingTest, AMissingCharacterBecomesTheSquareOrASpaceWithAWarningNamingItsCode)
{
    struct Case
    {
        bool fontHasSquare;
        int32_t drawn;
        size_t warnings;
    };
    for (const Case& c : {Case{true, 9633, 0}, Case{false, 32, 1}})
    {
        SCOPED_TRACE(c.fontHasSquare);
        std::u16string characters = kSyntheticCharacters;
        if (c.fontHasSquare)
            characters += u'\u25A1';
        // The two bytes are UTF-8 for U+0436, decimal 1078, which is the number looked for in the
        // warning.
        Typeset_Typeset* text = NewWorldText("a\xD0\xB6");
        TYP_Text_set_font(&text->base, MakeSyntheticFont("Square", characters, m_Made));
        // Recording starts after the font is set, so only messages from sizing are counted.
        TestLogRecorder log;
        ASSERT_EQ(2, Size(text));
        // The substitute is written back to the character buffer as well as to the record, so both
        // must agree.
        EXPECT_EQ(c.drawn, Code(text, 1));
        EXPECT_EQ(c.drawn, Record(text, 1).character);
        // Fatal, because the first entry is read below.
        ASSERT_EQ(c.warnings, log.Entries().size());
        if (c.warnings != 0)
        {
            EXPECT_NE(std::string::npos, log.Entries()[0].message.find("1078"));
        }
    }
}

TEST_F(WorldTextSizingTest, AFallbackGlyphGoesToChildOneAndTheNextReturnsToTheTextsMaterial)
{
    Typeset_TYP_FontAsset* fallback = MakeSyntheticFallbackFont(m_Made);
    AddFallback(m_Font, fallback);
    // The literal is split because a hex escape takes in following hex digits, and the b would
    // otherwise become part of it.
    Typeset_Typeset* text = NewWorldText("a\xCE\xB1" "b");
    ASSERT_EQ(3, Size(text));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 0}), (std::vector<int32_t>{Record(text, 0).materialReferenceIndex,
                                                                      Record(text, 1).materialReferenceIndex,
                                                                      Record(text, 2).materialReferenceIndex}));
    EXPECT_EQ(fallback, Record(text, 1).fontAsset);
    EXPECT_TRUE(Reference(text, 1).isFallbackMaterial);
    Typeset_TYP_SubMesh* child = Typeset_SubMeshAt(text, 1);
    ASSERT_NE(nullptr, child);
    // The child shares the fallback font's material itself, not a copy of it.
    EXPECT_EQ(Id(fallback->base.material), Id(child->m_sharedMaterial));
    EXPECT_EQ(text, child->m_TextComponent);
}

TEST_F(WorldTextSizingTest, TooManyGlyphsForOneMaterialSplitOntoACopyAndASecondChild)
{
    // One glyph more than a reference takes: indices 0 to 16382 stay on reference 0 and glyph
    // 16383 starts reference 1. At four vertices a quad, the full one stands for 65532 vertices.
    Typeset_Typeset* text = NewWorldText(std::string(16384, 'a').c_str());
    ASSERT_EQ(16384, Size(text));
    ASSERT_EQ(2, text->base.m_textInfo->materialCount);
    EXPECT_EQ(16383, Reference(text, 0).referenceCount);
    EXPECT_EQ(1, Reference(text, 1).referenceCount);
    EXPECT_NE(Id(text->base.m_fontSharedMaterial), Id(Reference(text, 1).material));
    EXPECT_EQ(1, Record(text, 16383).materialReferenceIndex);
    // The record names the material that was copied.
    EXPECT_EQ(Id(text->base.m_fontSharedMaterial), Id(Record(text, 16383).material));
    ASSERT_NE(nullptr, Typeset_SubMeshAt(text, 1));
    EXPECT_EQ(Id(Reference(text, 1).material), Id(Typeset_SubMeshAt(text, 1)->m_sharedMaterial));
}

TEST_F(WorldTextSizingTest, AfterShrinkingToOneMaterialTheUnusedChildrenStayWithZeroedVertices)
{
    // One fallback holds the second character and the other the third, so the text needs three
    // materials and children 1 and 2.
    AddFallback(m_Font, MakeSyntheticFallbackFont(m_Made));
    AddFallback(m_Font, MakeSyntheticFont("Cyrillic", u"\u0436", m_Made));
    Typeset_Typeset* text = NewWorldText("a\xCE\xB1\xD0\xB6");
    ASSERT_EQ(3, Size(text));
    ASSERT_EQ(3, text->base.m_textInfo->materialCount);
    for (int32_t k = 1; k <= 2; ++k)
    {
        Typeset_TYP_MeshInfo& info = TYP_TextInfo_Meshes(text->base.m_textInfo)[k];
        // A non-zero vertex is planted and uploaded first. Without it the zero read at the end
        // would prove nothing about clearing.
        vo2rod_collections::Elements<VuruzEngine_Vector3>(info.vertices)[0] = VuruzEngine_Vector3{1.0f, 2.0f, 0.0f};
        Mesh_set_vertices(TYP_SubMesh_get_mesh(Typeset_SubMeshAt(text, k)), info.vertices);
    }
    TYP_Text_set_text(&text->base, scripting_string_new("a"));
    ASSERT_EQ(1, Size(text));
    EXPECT_EQ(1, text->base.m_textInfo->materialCount);
    for (int32_t k = 1; k <= 2; ++k)
    {
        SCOPED_TRACE(k);
        Typeset_TYP_SubMesh* child = Typeset_SubMeshAt(text, k);
        ASSERT_NE(nullptr, child);
        ScriptingArray* uploaded = Mesh_get_vertices(TYP_SubMesh_get_mesh(child));
        // The vertices are zeroed, not removed, so the uploaded array must still have elements.
        ASSERT_NE(0u, uploaded->length);
        EXPECT_EQ(0.0f, vo2rod_collections::Elements<VuruzEngine_Vector3>(uploaded)[0].x);
    }
}

TEST_F(WorldTextSizingTest, MoreThanSevenChildrenFoundAtStartUpAllKeepASlot)
{
    GameObject* root = nullptr;
    Typeset_Typeset* probe = NewWorldText("", nullptr, &root);
    VuruzEngine_GameObject* parent = ManagedGameObjectOf(probe);
    // The probe only served to get the object and its managed wrapper. It goes at once, so that
    // the text added later starts up with the children already there.
    EngineObject_DestroyImmediate(reinterpret_cast<VuruzEngine_Object*>(probe));
    std::vector<Typeset_TYP_SubMesh*> children;
    for (int32_t i = 0; i < 9; ++i)
    {
        VuruzEngine_GameObject* child = NewManagedObject(
            "Child", {VO2ROD_CLASS(VuruzEngine_MeshRenderer), VO2ROD_CLASS(VuruzEngine_MeshFilter),
                      VO2ROD_CLASS(Typeset_TYP_SubMesh)}, parent);
        children.push_back(reinterpret_cast<Typeset_TYP_SubMesh*>(
            GameObject_GetComponent(child, scripting_class_get_type_object(VO2ROD_CLASS(Typeset_TYP_SubMesh)))));
    }
    auto* text = reinterpret_cast<Typeset_Typeset*>(AddScript(*root, VO2ROD_CLASS(Typeset_Typeset)));
    // Children start at slot 1, so nine of them need at least ten slots.
    ASSERT_GE(text->m_subMeshObjects->length, 10u);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(children[i], Typeset_SubMeshAt(text, i + 1)) << i;
}
} // namespace
