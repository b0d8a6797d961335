/*
 * Taps, flips and drags card and tile pieces and checks their look and what they tell the level.
 * The pieces hold the fixture's m_Main as their level; it records each call, and MainCalls returns
 * the calls made since the last reading and empties the record. CardTest deals a board of four
 * cards, TileTest builds tiles and palettes, and DragSwapTest adds a draggable piece to TileTest.
 * Turns and fades need frames, so tests step before they read the final look, while the calls to
 * the level can mostly be read right after a tap.
 */
#include <gtest/gtest.h>
#include "Game/ColorCycleTile.h"
#include "Game/DragSwapSprite.h"
#include "Game/FaceTile.h"
#include "Game/FlipCard.h"
#include "Game/LevelScriptWiring.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Game/MatchCardBoard.h"
#include "Game/ProximityReveal.h"
#include "Game/SpriteCycleTile.h"
#include "Game/SpriteCycler.h"
#include "Game/TapSpriteSwap.h"
#include "Game/TapSpriteSwapSoundFirst.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Mono/SteppedBehaviourFixture.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

namespace
{
class CardTest : public PieceSceneFixture
{
protected:
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        // Stops here when the base scene could not be built, because a fatal failure ends only the
        // method in which it happens.
        if (HasFatalFailure())
            return;
        board = AddScript<Game_MatchCardBoard>(NewGameObject("Board"), VO2ROD_CLASS(Game_MatchCardBoard));
        board->level = &m_Main->base;
        board->remaining = List_New<Game_MatchCard*>();
        // Pairs (1, 2) and (3, 4); each card answers its pair's other card.
        for (int32_t id = 1; id <= 4; ++id)
        {
            GameObject& cardObject = NewGameObject("Card");
            auto* card = AddScript<Game_MatchCard>(cardObject, VO2ROD_CLASS(Game_MatchCard));
            card->board = board;
            card->cardId = id;
            card->partnerId = id % 2 == 1 ? id + 1 : id - 1;
            card->face = NewSprite("Face");
            card->hint = NewSceneTween(cardObject, "hint");
            cards.push_back(card);
            // The pool is filled in order of the ids, so index 0 is card 1 and the last card is
            // card 4. The tests that work by index rely on this.
            List_Add(board->remaining, card);
        }
        // The scripts get their first frame before the deal. The deal then picks a current card,
        // so board->current is set when a test begins.
        Step();
        MatchCardBoard_StartDeal(board);
    }
    // Keeps the pool's order, so a comparison with this list also checks that the remaining cards
    // have not changed places.
    std::vector<int32_t> RemainingIds()
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < List_get_Count(board->remaining); ++i)
            ids.push_back(List_get_Item(board->remaining, i)->cardId);
        return ids;
    }
    // Ids start at 1 and the vector at 0: the partner with id 4 is cards[3].
    Game_MatchCard* PartnerOf(Game_MatchCard* card) { return cards[card->partnerId - 1]; }
    float Alpha(Game_MatchCard* card) { return SpriteRenderer_get_color(card->face).a; }

    Game_MatchCardBoard* board = nullptr;
    std::vector<Game_MatchCard*> cards;
};

// The draw's bound leaves the last card out while there are others: with two left it is always the
// first, with four never the fourth. The current card's hint plays from its start.
TEST_F(CardTest, PickNextNeverDrawsTheLastOfSeveralCards)
{
    // The draw is random, so the test repeats it. If the fourth card could be drawn as often as
    // the others, forty draws would all miss it only about once in a hundred thousand runs.
    for (int i = 0; i < 40; ++i)
    {
        MatchCardBoard_PickNext(board);
        EXPECT_NE(4, MatchCardBoard_get_CurrentId(board));
        EXPECT_EQ(board->current, List_get_Item(board->remaining, board->currentIndex));
    }
    EXPECT_TRUE(Playing(board->current->hint));
    // Two removals at index 0 take out cards 1 and 2, so card 3 is now the first of the two that
    // are left.
    List_RemoveAt(board->remaining, 0);
    List_RemoveAt(board->remaining, 0);
    for (int i = 0; i < 20; ++i)
    {
        MatchCardBoard_PickNext(board);
        EXPECT_EQ(0, board->currentIndex);
        EXPECT_EQ(3, MatchCardBoard_get_CurrentId(board));
    }
}

TEST_F(CardTest, RemovePairWithoutAMatchRemovesOnlyTheCurrentCard)
{
    // Index 1 is card 2, and no card has the id 9, so only card 2 goes. Then index 0 is card 1,
    // and with the id 4 both cards 1 and 4 go, which leaves card 3.
    board->currentIndex = 1;
    MatchCardBoard_RemovePair(board, 9);
    EXPECT_EQ((std::vector<int32_t>{1, 3, 4}), RemainingIds());
    board->currentIndex = 0;
    MatchCardBoard_RemovePair(board, 4);
    EXPECT_EQ(std::vector<int32_t>{3}, RemainingIds());
}

// The partner's tap shows it and takes both out; a wrong tap hides every card and deals afresh, so
// earlier matches are undone; the emptied pool tells the level once.
TEST_F(CardTest, MatchesEmptyThePoolAndAWrongTapUndoesThem)
{
    Game_MatchCard* first = board->current;
    MatchCard_Tap(PartnerOf(first));
    // Twelve frames, three quarters of a second, give the cards time to become fully visible.
    Step(12);
    EXPECT_EQ(1.0f, Alpha(first));
    EXPECT_EQ(1.0f, Alpha(PartnerOf(first)));
    EXPECT_EQ(2u, RemainingIds().size());

    Game_MatchCard* wrong = board->current;
    // No card here is its own partner, so the condition is false and the current card itself is
    // tapped. That is a wrong tap, since only the partner's tap makes a match.
    MatchCard_Tap(wrong->partnerId == wrong->cardId ? PartnerOf(first) : wrong);
    Step(12);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4}), RemainingIds());
    for (Game_MatchCard* card : cards)
        EXPECT_EQ(0.0f, Alpha(card));
    EXPECT_TRUE(MainCalls().empty());

    // A match picks the next current card within the tap, so the second call can ask for the new
    // card's partner without a step. After the wrong tap all four cards are back, and two matches
    // empty the pool.
    MatchCard_Tap(PartnerOf(board->current));
    MatchCard_Tap(PartnerOf(board->current));
    EXPECT_TRUE(RemainingIds().empty());
    EXPECT_EQ(std::vector<std::string>{"BoardCleared"}, MainCalls());
}

TEST_F(CardTest, ACardThatIsItsOwnPartnerMatchesItself)
{
    Game_MatchCard* current = board->current;
    // The current card and the tapped one are now the same, so the match must take out one card
    // and not a second one beside it.
    current->partnerId = current->cardId;
    const size_t before = RemainingIds().size();
    MatchCard_Tap(current);
    EXPECT_EQ(before - 1, RemainingIds().size());
}

// Every flip asks the level for its sound (the level plays it once); the card turns to y = 180,
// then back to no turn at all, and raises flipped as each turn ends.
TEST_F(CardTest, FlipsGoToHalfATurnThenBackToZero)
{
    auto* flip = AddScript<Game_FlipCard>(NewGameObject("Flip"), VO2ROD_CLASS(Game_FlipCard));
    flip->level = &m_Main->base;
    ListenTo(flip->flipped, reinterpret_cast<ScriptingObject*>(m_Main), "Flipped");
    VuruzEngine_Transform* card = TransformOf(flip);
    // Empties the calls of the setup, so the lists below hold only what the flips cause.
    MainCalls();
    FlipCard_Flip(flip);
    // The target is set at once, while the turn itself takes frames; that is why the rotation is
    // read only after the steps.
    EXPECT_EQ((VuruzEngine_Vector3{0.0f, 180.0f, 0.0f}), flip->targetEuler);
    Step(12);
    EXPECT_EQ((std::vector<std::string>{"PlayFlipSoundOnce", "Flipped"}), MainCalls());
    const VuruzEngine_Quaternion half = Quaternion_Euler(0.0f, 180.0f, 0.0f);
    const VuruzEngine_Quaternion turned = Transform_get_rotation(card);
    // A quaternion and its negative stand for the same rotation, so the absolute value of the dot
    // product is compared: for unit quaternions it is 1 exactly when both rotations agree.
    EXPECT_NEAR(1.0f, std::fabs(half.x * turned.x + half.y * turned.y + half.z * turned.z + half.w * turned.w), 1e-5f);
    FlipCard_Flip(flip);
    EXPECT_EQ((VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}), flip->targetEuler);
    Step(12);
    // No turn at all has w = 1 or w = -1, so the absolute value of w is enough here.
    EXPECT_NEAR(1.0f, std::fabs(Transform_get_rotation(card).w), 1e-5f);
    EXPECT_EQ((std::vector<std::string>{"PlayFlipSoundOnce", "Flipped"}), MainCalls());
}

class TileTest : public PieceSceneFixture
{
protected:
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
    }
    Game_ColorCycleTile* NewTile(int32_t startIndex)
    {
        GameObject& tileObject = NewGameObject("Tile");
        // The test never assigns the tile's view, yet reads it after the first frame, so the
        // renderer has to be on the object before that.
        AddComponent(tileObject, &TypeRecords::SpriteRenderer, nullptr, nullptr);
        auto* tile = AddScript<Game_ColorCycleTile>(tileObject, VO2ROD_CLASS(Game_ColorCycleTile));
        tile->level = &m_Main->base;
        tile->startIndex = startIndex;
        // A tile without links gets an empty array, so a tap has nothing to step but the tile
        // itself.
        tile->linked = scripting_array_new(VO2ROD_CLASS(Game_ColorCycleTile), sizeof(void*), 0);
        return tile;
    }
    // Replaces the level's whole palette. Call it before the step in which a new tile first shows
    // its colour, since the start index refers to this palette.
    void Palette(std::initializer_list<VuruzEngine_Color> colors)
    {
        m_Main->colors = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Color), sizeof(VuruzEngine_Color), colors.size());
        uintptr_t i = 0;
        for (VuruzEngine_Color color : colors)
            *static_cast<VuruzEngine_Color*>(scripting_array_element_address(m_Main->colors, sizeof(color), i++)) = color;
    }
};

// A tap steps the linked tiles in order and then the tile itself, each step checked by the level;
// the index wraps at the palette's end, and a palette of one colour stays on index 0.
TEST_F(TileTest, ATapStepsTheLinkedTilesAndTheLevelChecksEveryStep)
{
    const VuruzEngine_Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    Palette({red, green, blue});
    Game_ColorCycleTile* tile = NewTile(2);
    Game_ColorCycleTile* a = NewTile(0);
    Game_ColorCycleTile* b = NewTile(1);
    tile->linked = scripting_array_new(VO2ROD_CLASS(Game_ColorCycleTile), sizeof(void*), 2);
    vo2rod_collections::Elements<Game_ColorCycleTile*>(tile->linked)[0] = a;
    vo2rod_collections::Elements<Game_ColorCycleTile*>(tile->linked)[1] = b;
    Step();
    EXPECT_EQ(blue.b, SpriteRenderer_get_color(tile->view).b);
    // With three colours the tile goes from 2 to 0, a from 0 to 1 and b from 1 to 2. Each of these
    // steps asks the level for a check, hence three calls.
    ColorCycleTile_Tap(tile);
    EXPECT_EQ(0, ColorCycleTile_get_ColorIndex(tile));
    EXPECT_EQ(1, ColorCycleTile_get_ColorIndex(a));
    EXPECT_EQ(2, ColorCycleTile_get_ColorIndex(b));
    EXPECT_EQ(red.r, SpriteRenderer_get_color(tile->view).r);
    EXPECT_EQ(std::vector<std::string>(3, "CheckColors"), MainCalls());

    // Only the new tile is tapped from here on. Its index has nowhere to go, but each of the two
    // taps still asks for a check.
    Palette({green});
    Game_ColorCycleTile* single = NewTile(0);
    Step();
    ColorCycleTile_Tap(single);
    ColorCycleTile_Tap(single);
    EXPECT_EQ(0, ColorCycleTile_get_ColorIndex(single));
    EXPECT_EQ(std::vector<std::string>(2, "CheckColors"), MainCalls());
}

// Its start already steps once, so the tile shows the sprite after its scene index; the cycler
// wraps after its last sprite.
TEST_F(TileTest, SpriteTilesStartOneStepOnAndWrap)
{
    VuruzEngine_Sprite* sprites[3] = {NewSpriteAsset(), NewSpriteAsset(), NewSpriteAsset()};
    m_Main->sprites = SpriteArray({sprites[0], sprites[1], sprites[2]});
    GameObject& tileObject = NewGameObject("Tile");
    AddComponent(tileObject, &TypeRecords::Animator, nullptr, nullptr);
    auto* tile = AddScript<Game_SpriteCycleTile>(tileObject, VO2ROD_CLASS(Game_SpriteCycleTile));
    tile->level = &m_Main->base;
    tile->view = NewSprite("View");
    // The first frame moves index 1 to 2, so sprites[2] shows, and the tap wraps from 2 to 0. The
    // start and the tap each ask for a check, which makes two calls.
    tile->index = 1;
    Step();
    EXPECT_EQ(sprites[2], Shown(tile->view));
    SpriteCycleTile_Tap(tile);
    EXPECT_EQ(0, tile->index);
    EXPECT_EQ(sprites[0], Shown(tile->view));
    EXPECT_EQ(std::vector<std::string>(2, "CheckTiles"), MainCalls());

    auto* cycler = AddScript<Game_SpriteCycler>(NewGameObject("Cycler"), VO2ROD_CLASS(Game_SpriteCycler));
    cycler->view = NewSprite("Cycled");
    cycler->sprites = SpriteArray({sprites[0], sprites[1]});
    SpriteCycler_Next(cycler);
    EXPECT_EQ(sprites[1], Shown(cycler->view));
    SpriteCycler_Next(cycler);
    EXPECT_EQ(sprites[0], Shown(cycler->view));
    // Setting the index changes nothing on the screen by itself; Apply shows the sprite of the
    // current index without moving on.
    cycler->index = 1;
    SpriteCycler_Apply(cycler);
    EXPECT_EQ(sprites[1], Shown(cycler->view));
}

// Both swaps show the pressed sprite and share the sound; the first tells the level before the
// sound, the second after it.
TEST_F(TileTest, TheTwoTapSwapsDifferOnlyInOrder)
{
    VuruzEngine_Sprite* pressed = NewSpriteAsset();
    VuruzEngine_Sprite* normal = NewSpriteAsset();
    auto* levelFirst = AddScript<Game_TapSpriteSwap>(NewGameObject("A"), VO2ROD_CLASS(Game_TapSpriteSwap));
    auto* soundFirst = AddScript<Game_TapSpriteSwapSoundFirst>(NewGameObject("B"), VO2ROD_CLASS(Game_TapSpriteSwapSoundFirst));
    // The sound-first script holds the plain one as its base, so both are filled in, and later
    // restored, through the same type.
    for (Game_TapSpriteSwap* swap : {levelFirst, &soundFirst->base})
    {
        swap->level = &m_Main->base;
        swap->view = NewSprite("View");
        swap->pressedSprite = pressed;
        swap->normalSprite = normal;
    }
    TapSpriteSwap_Tap(levelFirst);
    EXPECT_EQ(pressed, Shown(levelFirst->view));
    EXPECT_EQ(std::vector<std::string>{"Step after 0 sounds"}, MainCalls());
    // Reading the sounds also empties them, so the count in the second swap's call starts from
    // zero again: 1 means that its own sound came first.
    EXPECT_EQ(std::vector<std::string>{"play tapSwap"}, ToolkitSounds());
    TapSpriteSwapSoundFirst_Tap(soundFirst);
    EXPECT_EQ(pressed, Shown(soundFirst->base.view));
    EXPECT_EQ(std::vector<std::string>{"Step after 1 sounds"}, MainCalls());
    TapSpriteSwap_Restore(&soundFirst->base);
    EXPECT_EQ(normal, Shown(soundFirst->base.view));

    auto* face = AddScript<Game_FaceTile>(NewGameObject("Face"), VO2ROD_CLASS(Game_FaceTile));
    face->level = &m_Main->base;
    face->view = NewSprite("FaceView");
    // The slot differs from the face's number, so the expected call shows the order of the two:
    // the face first, then the slot.
    face->slot = 2;
    FaceTile_SetFace(face, pressed, 1);
    FaceTile_Tap(face);
    EXPECT_EQ(pressed, Shown(face->view));
    EXPECT_EQ(std::vector<std::string>{"FaceChosen 1 2"}, MainCalls());
}

class DragSwapTest : public TileTest
{
protected:
    void SetUp() override
    {
        TileTest::SetUp();
        if (HasFatalFailure())
            return;
        restSprite = NewSpriteAsset();
        dragSprite = NewSpriteAsset();
        pieceObject = &NewGameObject("Piece");
        auto* swap = AddScript<Game_DragSwapSprite>(*pieceObject, VO2ROD_CLASS(Game_DragSwapSprite));
        swap->level = &m_Main->base;
        swap->view = NewSprite("View");
        swap->restSprite = restSprite;
        swap->dragSprite = dragSprite;
        // A test behaviour serves as the collider, since the tests only ask whether it is enabled.
        swap->collider = AddScript<VuruzEngine_Behaviour>(*pieceObject, VO2ROD_CLASS(BehaviourTests_Runner));
        swap->dragger = AddScript<Game_DragToTarget>(*pieceObject, VO2ROD_CLASS(Game_DragToTarget));
        // Both events have to exist before the step below; DragOnto raises them later in place of
        // a real drag.
        swap->dragger->pressed = VuruzEvent_New();
        swap->dragger->released = VuruzEvent_New();
        // 4 is the piece's order at rest. The press must raise it to 20, and a failed drop must
        // bring back this very value, so it differs from both 0 and 20.
        Renderer_set_sortingOrder(&swap->view->base, 4);
        piece = swap;
        Step();
        MainCalls();
    }
    // The drag's own events, as its press and a release over the object would raise them.
    void DragOnto(const char* name)
    {
        VuruzEvent_Invoke(piece->dragger->pressed);
        EXPECT_EQ(dragSprite, Shown(piece->view));
        EXPECT_EQ(20, Renderer_get_sortingOrder(&piece->view->base));
        // The drop goes out before the release, so what the tests read afterwards is the result of
        // both events together.
        VuruzEvent1_Invoke<ScriptingObject*>(&piece->dragger->dropped->base,
                                             reinterpret_cast<ScriptingObject*>(NewTransform(name, {0, 0, 0})));
        VuruzEvent_Invoke(piece->dragger->released);
    }
    VuruzEngine_Sprite* restSprite = nullptr;
    VuruzEngine_Sprite* dragSprite = nullptr;
    GameObject* pieceObject = nullptr;
    Game_DragSwapSprite* piece = nullptr;
};

TEST_F(DragSwapTest, ADropOnAnotherNameTakesBackTheRestLook)
{
    DragOnto("Elsewhere");
    EXPECT_EQ(restSprite, Shown(piece->view));
    EXPECT_EQ(4, Renderer_get_sortingOrder(&piece->view->base));
    // After a failed drop the dragger stays enabled, so the piece can be picked up again.
    EXPECT_TRUE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(piece->dragger)));
    EXPECT_TRUE(MainCalls().empty());
}

TEST_F(DragSwapTest, ADropOnTheTargetPlacesThePieceWhichFadesAndGoes)
{
    // The ID is taken while the object exists. After the fade the object is gone and its pointer
    // must not be used, so the test looks for the ID in the map instead.
    const int32_t id = pieceObject->GetInstanceID();
    DragOnto(kDragSwapTargetName);
    EXPECT_FALSE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(piece->dragger)));
    EXPECT_FALSE(Behaviour_get_enabled(piece->collider));
    EXPECT_EQ(std::vector<std::string>{"PiecePlaced"}, MainCalls());
    // Sixteen frames are one second, enough for the piece to fade and be removed.
    Step(16);
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(id));
}

// Within the level's reveal distance the outline shows, the level checks and the piece goes; farther
// away nothing happens.
TEST_F(TileTest, APieceNearItsOutlineRevealsItAndGoes)
{
    m_Main->revealDistance = 1.0f;
    VuruzEngine_SpriteRenderer* outline = NewSprite("Outline");
    Renderer_set_enabled(&outline->base, false);
    GameObject& pieceObject = NewGameObject("Piece");
    const int32_t id = pieceObject.GetInstanceID();
    auto* reveal = AddScript<Game_ProximityReveal>(pieceObject, VO2ROD_CLASS(Game_ProximityReveal));
    reveal->level = &m_Main->base;
    reveal->outline = reinterpret_cast<VuruzEngine_Component*>(outline);
    // Measured from the origin in x and y, (0.8, 0.8) is 1.13 away and lies outside the distance
    // of 1, although each axis alone would be inside. (0.6, 0.6) is 0.85 away and counts as near.
    // The depth of 5 plays no part.
    Transform_set_position(TransformOf(reveal), VuruzEngine_Vector3{0.8f, 0.8f, 5.0f});
    ProximityReveal_Check(reveal);
    EXPECT_FALSE(Renderer_get_enabled(&outline->base));
    EXPECT_TRUE(MainCalls().empty());
    Transform_set_position(TransformOf(reveal), VuruzEngine_Vector3{0.6f, 0.6f, 5.0f});
    ProximityReveal_Check(reveal);
    EXPECT_TRUE(Renderer_get_enabled(&outline->base));
    EXPECT_EQ(std::vector<std::string>{"CheckOutlines"}, MainCalls());
    EXPECT_EQ(std::vector<std::string>{"play reveal"}, ToolkitSounds());
    // The piece's removal is looked for after a full frame, and by ID because the object itself
    // may no longer be touched.
    Step();
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(id));
}
} // namespace
