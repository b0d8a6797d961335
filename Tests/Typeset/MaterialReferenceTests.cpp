/*
 * Checks the table that gives each material of a text its slot, and the registry that finds fonts,
 * sprite assets and materials by hash code. Table tests pass the array by address together with an
 * index lookup, and both must stay paired because the lookup's indices refer to that array.
 * Registry tests share static state, which the fixture resets before and after each test. Assets
 * made by the fixture give their material the asset's hash plus one, and the registry tests rely
 * on that offset.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Typeset/TypesetUIFixture.h"
#include "Typeset/FontAsset.h"
#include "Typeset/MaterialReference.h"
#include "Typeset/MaterialReferenceManager.h"
#include "Typeset/SpriteAsset.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"

namespace
{
typedef ManagedDictionary<int32_t, int32_t> IndexLookup;

class MaterialReferenceTest : public TypesetUITest
{
protected:
    void SetUp() override
    {
        TypesetUITest::SetUp();
        // The registry is static, so an entry from an earlier test could answer a lookup here or
        // make an add fail as a duplicate.
        MaterialReferenceManager_ResetForTests();
        // One shader serves all materials of a test, since these tests tell materials apart by
        // identity or hash and not by their properties.
        Shader& shader = MakePropertyTestShader("Text", {{"_MainTex", SerializedProperty::kTexture, 0, 0, 0, 0}});
        m_Objects.push_back(shader.GetInstanceID());
        m_Shader = reinterpret_cast<VuruzEngine_Shader*>(GetOrCreateScriptingWrapper(&shader));
    }
    void TearDown() override
    {
        MaterialReferenceManager_ResetForTests();
        TypesetUITest::TearDown();
    }
    VuruzEngine_Material* NewMaterial()
    {
        auto* material = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
        Material_ctor(material, m_Shader);
        m_Objects.push_back(IdOf(material));
        return material;
    }
    template <typename T> T* NewAsset(ScriptingClass* klass, int32_t hashCode, VuruzEngine_Material* material)
    {
        T* asset = reinterpret_cast<T*>(scripting_object_new(klass));
        // The object is allocated first and its constructor then run on the ScriptableObject part.
        // The fields are filled in afterwards, and the instance ID is read last.
        ScriptableObject_ctor(&asset->base.base);
        asset->base.hashCode = hashCode;
        asset->base.material = material;
        // Hash 100 gives material hash 101, so a font and its own material can be looked up under
        // different numbers.
        asset->base.materialHashCode = hashCode + 1;
        m_Objects.push_back(IdOf(asset));
        return asset;
    }
    Typeset_TYP_FontAsset* NewFont(int32_t hashCode = 10)
    {
        return NewAsset<Typeset_TYP_FontAsset>(VO2ROD_CLASS(Typeset_TYP_FontAsset), hashCode, NewMaterial());
    }
    Typeset_TYP_SpriteAsset* NewSprites(int32_t hashCode)
    {
        return NewAsset<Typeset_TYP_SpriteAsset>(VO2ROD_CLASS(Typeset_TYP_SpriteAsset), hashCode, NewMaterial());
    }
    static Typeset_MaterialReference* Slots(ScriptingArray* table)
    {
        // The pointer refers to the array passed in. After an add that may have grown the table,
        // fetch it again from the new array.
        return vo2rod_collections::Elements<Typeset_MaterialReference>(table);
    }

    VuruzEngine_Shader* m_Shader = nullptr;
};

TEST_F(MaterialReferenceTest, MaterialsTakeSlotsInTheOrderFirstMet)
{
    Typeset_TYP_FontAsset* font = NewFont();
    VuruzEngine_Material* a = font->base.material;
    VuruzEngine_Material* b = NewMaterial();
    VuruzEngine_Material* c = NewMaterial();
    ScriptingArray* table = vo2rod_collections::NewArray<Typeset_MaterialReference>(kMaterialReferenceTableStep);
    IndexLookup* lookup = Dictionary_New<int32_t, int32_t>();
    std::vector<int32_t> slots;
    // The repeated `a` gets its old slot 0 back and uses up no new one, so `c` lands in slot 2 and
    // the lookup ends with three entries.
    for (VuruzEngine_Material* material : {a, b, a, c})
        slots.push_back(MaterialReference_AddMaterialReference(material, font, &table, lookup));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 0, 2}), slots);
    EXPECT_EQ(3, Dictionary_get_Count(lookup));
    // Slot 0 is the default because `a` is the font's own material; `b` was passed with the same
    // font but is not its material.
    EXPECT_TRUE(Slots(table)[0].isDefaultMaterial);
    EXPECT_FALSE(Slots(table)[1].isDefaultMaterial);
    EXPECT_EQ(c, Slots(table)[2].material);
    EXPECT_EQ(2, Slots(table)[2].index);
}

// The text's table holds 32; the 33rd material grows it instead of writing past its end.
TEST_F(MaterialReferenceTest, AThirtyThirdMaterialGrowsTheTableByThirtyTwo)
{
    Typeset_TYP_FontAsset* font = NewFont();
    ScriptingArray* table = vo2rod_collections::NewArray<Typeset_MaterialReference>(kMaterialReferenceTableStep);
    // Keeps the first array at hand, since growing replaces what `table` points to.
    ScriptingArray* original = table;
    IndexLookup* lookup = Dictionary_New<int32_t, int32_t>();
    std::vector<VuruzEngine_Material*> materials;
    for (int32_t i = 0; i < 33; ++i)
    {
        materials.push_back(NewMaterial());
        EXPECT_EQ(i, MaterialReference_AddMaterialReference(materials.back(), font, &table, lookup));
    }
    // The 33rd add finds all 32 slots taken and moves to an array of 32 + 32 = 64, with the
    // earlier entries carried over at the same indices.
    EXPECT_EQ(64, scripting_array_length32(table));
    EXPECT_EQ(32, scripting_array_length32(original)) << "the old table is left as it was";
    for (int32_t i = 0; i < 33; ++i)
        EXPECT_EQ(materials[i], Slots(table)[i].material) << i;
    // The slot after the last material is still empty in the grown table.
    EXPECT_EQ(nullptr, Slots(table)[33].material);
}

TEST_F(MaterialReferenceTest, ASpriteMaterialTakesTheFontOfSlotZeroAndCountsAsDefault)
{
    Typeset_TYP_FontAsset* font = NewFont();
    Typeset_TYP_SpriteAsset* sprites = NewSprites(20);
    ScriptingArray* table = vo2rod_collections::NewArray<Typeset_MaterialReference>(kMaterialReferenceTableStep);
    // Slot 0 gets a font by hand, while the lookup stays empty. The sprite material therefore also
    // takes index 0, and the add fills in the slot without replacing its font or its padding.
    Slots(table)[0].fontAsset = font;
    Slots(table)[0].padding = 3.0f;
    IndexLookup* lookup = Dictionary_New<int32_t, int32_t>();
    EXPECT_EQ(0, MaterialReference_AddMaterialReference(sprites->base.material, sprites, &table, lookup));
    EXPECT_EQ(font, Slots(table)[0].fontAsset);
    EXPECT_EQ(sprites, Slots(table)[0].spriteAsset);
    EXPECT_TRUE(Slots(table)[0].isDefaultMaterial);
    EXPECT_EQ(3.0f, Slots(table)[0].padding) << "left for the sizing pass";
}

TEST_F(MaterialReferenceTest, ContainsStopsAtTheFirstEmptySlot)
{
    Typeset_TYP_FontAsset* f = NewFont(1);
    Typeset_TYP_FontAsset* g = NewFont(2);
    Typeset_TYP_FontAsset* h = NewFont(3);
    ScriptingArray* table = vo2rod_collections::NewArray<Typeset_MaterialReference>(4);
    Slots(table)[0].fontAsset = f;
    Slots(table)[1].fontAsset = g;
    // Slot 2 stays empty on purpose, so the search ends there and does not reach `h` in slot 3.
    Slots(table)[3].fontAsset = h;
    EXPECT_TRUE(MaterialReference_Contains(table, f));
    EXPECT_TRUE(MaterialReference_Contains(table, g));
    EXPECT_FALSE(MaterialReference_Contains(table, h));
}

TEST_F(MaterialReferenceTest, TheRegistryFindsAssetsAndMaterialsByHash)
{
    Typeset_TYP_FontAsset* font = NewFont(100);
    MaterialReferenceManager_AddFontAsset(font);
    // Adding the same font twice raises nothing. Its material hash is already taken by then, so
    // the second call must stop before it adds the material again.
    MaterialReferenceManager_AddFontAsset(font);
    Typeset_TYP_FontAsset* found = nullptr;
    EXPECT_TRUE(MaterialReferenceManager_TryGetFontAsset(100, &found));
    EXPECT_EQ(font, found);
    VuruzEngine_Material* material = nullptr;
    EXPECT_TRUE(MaterialReferenceManager_TryGetMaterial(101, &material)) << "under the material's own hash";
    EXPECT_EQ(font->base.material, material);
    // `found` still holds the font from the earlier lookup, so the null below shows that a failed
    // lookup clears the result.
    EXPECT_FALSE(MaterialReferenceManager_TryGetFontAsset(5, &found));
    EXPECT_EQ(nullptr, found);

    Typeset_TYP_SpriteAsset* sprites = NewSprites(0);
    // The asset starts with hash 0 and the add writes the given 77 into it, so the asset and its
    // registry key agree.
    MaterialReferenceManager_AddSpriteAsset(77, sprites);
    EXPECT_EQ(77, sprites->base.hashCode);
    EXPECT_TRUE(MaterialReferenceManager_Contains(sprites));
    Typeset_TYP_SpriteAsset* other = NewSprites(0);
    MaterialReferenceManager_AddSpriteAsset(77, other);
    EXPECT_EQ(0, other->base.hashCode) << "a second asset under the hash changes nothing";
    Typeset_TYP_SpriteAsset* foundSprites = nullptr;
    // The first asset keeps the hash, as the refused one neither replaces it nor has its own hash
    // code changed.
    EXPECT_TRUE(MaterialReferenceManager_TryGetSpriteAsset(77, &foundSprites));
    EXPECT_EQ(sprites, foundSprites);
}

// Kept as the registry has always behaved: the material map takes a plain add.
TEST_F(MaterialReferenceTest, AMaterialUnderAHashAlreadyTakenRaisesTheDuplicateKeyError)
{
    // Takes hash 7 with an unrelated material, so that the font's material below runs into it.
    MaterialReferenceManager_AddFontMaterial(7, NewMaterial());
    Typeset_TYP_FontAsset* font = NewFont(6); // its material hashes to 7
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { MaterialReferenceManager_AddFontAsset(font); }).klass);
    // The error comes after the font has been stored, so the registry holds the font although its
    // material was not registered.
    EXPECT_TRUE(MaterialReferenceManager_Contains(font)) << "the asset went in first";
}
} // namespace
