/*
 * Checks how sprites are found in a sprite asset by name, hash and Unicode value, and how a search
 * moves on to other assets. Sheets are built in memory from a plain sprite list and linked through
 * their fallback lists. Direct lookups go through tables that are filled from the list, so sprites
 * added later need an explicit update. Searches return the asset that holds the sprite and write
 * its index through a pointer, with null and -1 for a miss.
 */
#include <gtest/gtest.h>
#include "Tests/Fixtures/Typeset/TypesetTestFixture.h"
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Typeset/ResourcePaths.h"
#include "Typeset/Settings.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/TextUtilities.h"

namespace
{
class SpriteAssetTest : public TypesetTest
{
protected:
    Typeset_TYP_SpriteAsset* Sheet(const char* name)
    {
        Typeset_TYP_SpriteAsset* asset = TYP_SpriteAsset_New();
        TrackTestObject(asset, m_Made);
        asset->spriteInfoList = List_New<Typeset_TYP_Sprite*>();
        (void)name;
        return asset;
    }
    // Fills in the hash itself, since lookups by name compare hashes and not the strings. Only the
    // list is changed, so sprites should be added before the first lookup or be followed by a
    // table update.
    static void AddSprite(Typeset_TYP_SpriteAsset* asset, const char* name, int32_t unicode)
    {
        Typeset_TYP_Sprite* sprite = TYP_Sprite_New();
        sprite->name = scripting_string_new(name);
        sprite->hashCode = TYP_TextUtilities_ComputeHashCode(name);
        sprite->unicode = unicode;
        List_Add(asset->spriteInfoList, sprite);
    }
    // Creates the list on first use, so a sheet that never passes through here as the source keeps
    // whatever its constructor gave it. The order of calls is the order of the search.
    static void Fall(Typeset_TYP_SpriteAsset* from, Typeset_TYP_SpriteAsset* to)
    {
        if (from->fallbackSpriteAssets == nullptr)
            from->fallbackSpriteAssets = List_New<Typeset_TYP_SpriteAsset*>();
        List_Add(from->fallbackSpriteAssets, to);
    }
    Typeset_TYP_SpriteAsset* ByCode(Typeset_TYP_SpriteAsset* asset, int32_t code, bool fallbacks, int32_t* index)
    {
        return TYP_SpriteAsset_SearchForSpriteByUnicode(asset, code, fallbacks, index);
    }
};

TEST_F(SpriteAssetTest, TheFirstSpriteOfAHashOrCodeWinsAndTablesWaitForARebuild)
{
    Typeset_TYP_SpriteAsset* asset = Sheet("Icons");
    AddSprite(asset, "heart", 0x2665);
    // The second heart shares its name with sprite 0 but has its own code, and the spade shares
    // its code with sprite 0 but has its own name. Each stays reachable through the key that is
    // not taken: 0x2666 gives 1 and the hash of "spade" gives 2.
    AddSprite(asset, "heart", 0x2666);
    AddSprite(asset, "spade", 0x2665);
    EXPECT_EQ(0, TYP_SpriteAsset_GetSpriteIndexFromName(asset, scripting_string_new("heart")));
    EXPECT_EQ(0, TYP_SpriteAsset_GetSpriteIndexFromUnicode(asset, 0x2665));
    EXPECT_EQ(1, TYP_SpriteAsset_GetSpriteIndexFromUnicode(asset, 0x2666));
    EXPECT_EQ(2, TYP_SpriteAsset_GetSpriteIndexFromHashcode(asset, TYP_TextUtilities_ComputeHashCode("spade")));
    EXPECT_EQ(-1, TYP_SpriteAsset_GetSpriteIndexFromName(asset, scripting_string_new("club")));
    // The lookups above have already built the tables, so this sprite is in the list at index 3
    // but cannot be found until the update below.
    AddSprite(asset, "club", 0x2663);
    EXPECT_EQ(-1, TYP_SpriteAsset_GetSpriteIndexFromUnicode(asset, 0x2663));
    TYP_SpriteAsset_UpdateLookupTables(asset);
    EXPECT_EQ(3, TYP_SpriteAsset_GetSpriteIndexFromUnicode(asset, 0x2663));
    // The stored hash is the key, whatever the stored name says.
    List_get_Item(asset->spriteInfoList, 3)->name = scripting_string_new("other");
    EXPECT_EQ(3, TYP_SpriteAsset_GetSpriteIndexFromName(asset, scripting_string_new("club")));
}

TEST_F(SpriteAssetTest, SearchesGoDepthFirstThroughTheFallbacksInListOrder)
{
    Typeset_TYP_SpriteAsset* top = Sheet("Top");
    Typeset_TYP_SpriteAsset* first = Sheet("First");
    Typeset_TYP_SpriteAsset* deep = Sheet("Deep");
    Typeset_TYP_SpriteAsset* second = Sheet("Second");
    AddSprite(deep, "star", 0x2605);
    AddSprite(second, "star", 0x2605);
    AddSprite(second, "moon", 0x263E);
    Fall(top, first);
    // A null entry between two real fallbacks must be passed over without ending the search,
    // otherwise the moon in the last sheet would not be found.
    List_Add(top->fallbackSpriteAssets, static_cast<Typeset_TYP_SpriteAsset*>(nullptr));
    Fall(top, second);
    Fall(first, deep);
    // Starts at a value that no lookup here returns, which proves that the search writes the
    // index.
    int32_t index = 7;
    // Both the deep and the second sheet hold the star. The deep one wins because everything under
    // the first fallback is searched before the next entry in the list.
    EXPECT_EQ(deep, ByCode(top, 0x2605, true, &index));
    EXPECT_EQ(0, index);
    EXPECT_EQ(second, TYP_SpriteAsset_SearchForSpriteByHashCode(top, TYP_TextUtilities_ComputeHashCode("moon"), true, &index));
    EXPECT_EQ(1, index);
    // With fallbacks off only the top sheet counts, and it holds no sprites.
    EXPECT_EQ(nullptr, ByCode(top, 0x2605, false, &index));
    EXPECT_EQ(-1, index);
    EXPECT_EQ(nullptr, ByCode(nullptr, 0x2605, true, &index));
    EXPECT_EQ(-1, index);
}

TEST_F(SpriteAssetTest, SelfAndMutualFallbacksEndWithNullAndMinusOne)
{
    Typeset_TYP_SpriteAsset* self = Sheet("Self");
    // A sheet that lists itself would be searched without end unless the search remembers where it
    // has been. The pair below makes the same loop in two steps.
    Fall(self, self);
    int32_t index = 5;
    EXPECT_EQ(nullptr, ByCode(self, 'x', true, &index));
    EXPECT_EQ(-1, index);
    Typeset_TYP_SpriteAsset* a = Sheet("A");
    Typeset_TYP_SpriteAsset* b = Sheet("B");
    Fall(a, b);
    Fall(b, a);
    index = 5;
    EXPECT_EQ(nullptr, ByCode(a, 'x', true, &index));
    EXPECT_EQ(-1, index);
}

TEST_F(SpriteAssetTest, TheSettingsSheetIsTriedOnlyWhenTheAssetHasNoFallbacks)
{
    Typeset_TYP_SpriteAsset* fallbackDefault = Sheet("Default");
    AddSprite(fallbackDefault, "smile", 0x263A);
    // The settings are found through their resource path, so they have to be registered before the
    // first search that falls through to the default sheet.
    Typeset_TYP_Settings* settings = TYP_Settings_New();
    settings->defaultSpriteAsset = fallbackDefault;
    AddResource(kTYPSettingsResourcePath, settings);
    Typeset_TYP_SpriteAsset* alone = Sheet("Alone");
    int32_t index = -1;
    EXPECT_EQ(fallbackDefault, ByCode(alone, 0x263A, true, &index));
    EXPECT_EQ(0, index);
    // A list that exists but is empty counts the same as having no list.
    alone->fallbackSpriteAssets = List_New<Typeset_TYP_SpriteAsset*>();
    EXPECT_EQ(fallbackDefault, ByCode(alone, 0x263A, true, &index));
    Typeset_TYP_SpriteAsset* withFallback = Sheet("With Fallback");
    // One fallback is enough to shut out the settings sheet, even though that fallback has no
    // sprites to offer.
    Fall(withFallback, Sheet("Empty"));
    EXPECT_EQ(nullptr, ByCode(withFallback, 0x263A, true, &index));
    EXPECT_EQ(-1, index);
}

TEST_F(SpriteAssetTest, TheResourcesSheetIsLoadedOnceFromItsPath)
{
    Typeset_TYP_SpriteAsset* asset = Sheet("Resources");
    AddResource(kTYPDefaultSpriteResourcePath, asset);
    EXPECT_EQ(asset, TYP_SpriteAsset_get_resourcesSpriteAsset());
    // The second request must be served from what the first one kept, which the load count of 1
    // confirms.
    EXPECT_EQ(asset, TYP_SpriteAsset_get_resourcesSpriteAsset());
    EXPECT_EQ(1, LoadsOf(kTYPDefaultSpriteResourcePath));
}
} // namespace
