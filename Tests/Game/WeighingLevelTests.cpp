/*
 * Plays through two puzzle levels: a balance scale won with a heavy weight against three light
 * ones, and a pot whose added values must meet a target sum on each turn. Both fixtures let the
 * base fixture build the level, fill its fields by hand and then call its Start. The tests drive
 * the level through drop events, a call by method name and its own functions, and step frames
 * where a result is expected later.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Game/BalanceScaleLevel.h"
#include "Game/DragToTarget.h"
#include "Game/EmptyComponent.h"
#include "Game/LevelMainScript.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SceneListTypes.h"
#include "Game/SumToTargetLevel.h"
#include "Game/WeightPlace.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

namespace
{
typedef std::vector<std::string> Lines;

// Static because the replaced play call is a plain function. The list outlives a test, so the
// fixture that uses it clears it in SetUp.
std::vector<ScriptingObject*> s_Played;
void RecordPlay(ScriptingObject* system, ScriptingBool)
{
    s_Played.push_back(system);
}

// Copies of the prefab of that name now in the scene; removed, as the fixture does not know them.
int TakeClones(const std::string& name)
{
    // The search fills this array before the loop destroys anything, so the walk is not disturbed.
    // A second call for the same name counts just the copies made since.
    dynamic_array<Object*> objects;
    Object::FindObjectsOfType(&TypeRecords::GameObject, objects, false);
    int count = 0;
    for (Object* object : objects)
        if (std::string(object->GetName()) == name + "(Clone)")
        {
            ++count;
            DestroyObjectChecked(object, false);
        }
    return count;
}

// Tests address weights by index: 0 is the heavy one, 1 to 3 the light ones. The heavy one shifts
// the beam's target by 0.36 and a light one by 0.12, so three light ones balance it.
const char* const kWeightNames[4] = {"WeightHeavy", "WeightLight1", "WeightLight2", "WeightLight3"};

// Four weights on the table, pan A on the left, pan B on the right; pan layout k has its slots
// 0.5 apart above the pan, the table spots lie below.
class BalanceScaleLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_BalanceScaleLevel); }
    const char* LevelScene() const override { return "Level45"; }
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        // A fatal failure in the base set-up returns from that function alone; without this check
        // the code below would go on with a level that may not be there.
        if (HasFatalFailure())
            return;
        level = reinterpret_cast<Game_BalanceScaleLevel*>(m_Level);
        level->beam = NewTransform("Beam", VuruzEngine_Vector3{0.0f, 2.0f, 0.0f});
        level->targetZ = kStartZ;
        level->winObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Win", false));
        panA = NewTransform("PanA", VuruzEngine_Vector3{-4.0f, 0.0f, 0.0f});
        panB = NewTransform("PanB", VuruzEngine_Vector3{4.0f, 0.0f, 0.0f});
        table = NewTransform("Table", VuruzEngine_Vector3{0.0f, -4.0f, 0.0f});
        level->panALayouts = Layouts(-4.0f);
        level->panBLayouts = Layouts(4.0f);
        level->onPanA = List_New<VuruzEngine_GameObject*>();
        level->onPanB = List_New<VuruzEngine_GameObject*>();
        level->onTable = List_New<VuruzEngine_GameObject*>();
        level->weights = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GameObject), sizeof(void*), 4);
        for (int i = 0; i < 4; ++i)
        {
            GameObject& weight = NewGameObject(kWeightNames[i]);
            drags[i] = AddScript<Game_DragToTarget>(weight, VO2ROD_CLASS(Game_DragToTarget));
            drags[i]->dragEnabled = true;
            auto* place = AddScript<Game_WeightPlace>(weight, VO2ROD_CLASS(Game_WeightPlace));
            // The zone is held as a name, the same one the table transform got, so the weight
            // starts out as lying there.
            place->zone = scripting_string_new("Table");
            place->tableSpot = NewTransform("Spot", VuruzEngine_Vector3{i - 2.0f, -4.0f, 0.0f});
            Transform_set_position(TransformOf(place), Transform_get_position(place->tableSpot));
            ArrayItem<VuruzEngine_GameObject*>(level->weights, i) = Wrapper<VuruzEngine_GameObject>(weight);
            // Zone and list describe the same state, so both are filled: four weights on the
            // table, none on the pans.
            List_Add(level->onTable, Wrapper<VuruzEngine_GameObject>(weight));
        }
        // The level's own start runs with the scene's next frame.
        BalanceScaleLevel_Start(level);
        Step();
        TakeRecord();
    }
    ScriptingArray* Layouts(float x)
    {
        ScriptingArray* layouts = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), 4);
        for (int k = 0; k < 4; ++k)
        {
            VuruzEngine_Transform* layout = NewTransform("Layout", VuruzEngine_Vector3{x, 0.0f, 0.0f});
            // Layout k has k + 1 slots, for k + 1 weights on the pan. The shift of 0.1 times k in
            // x shows which layout was used: on the right pan with k = 2 the slots lie at x = 4.2
            // and y = 0.5, 1 and 1.5.
            for (int i = 0; i <= k; ++i)
                Transform_SetParent(NewTransform("At", VuruzEngine_Vector3{x + 0.1f * k, 0.5f * (i + 1), 0.0f}), layout);
            ArrayItem<VuruzEngine_Transform*>(layouts, k) = layout;
        }
        return layouts;
    }
    void Move(int weight, VuruzEngine_Transform* zone)
    {
        // The drop event carries the zone but not the weight, so the weight has to be selected
        // first.
        BalanceScaleLevel_SelectWeight(level, scripting_string_new(kWeightNames[weight]));
        VuruzEvent1_Invoke(&drags[weight]->dropped->base, reinterpret_cast<ScriptingObject*>(zone));
    }
    VuruzEngine_Vector3 At(int weight) { return Transform_get_position(TransformOf(drags[weight])); }

    static constexpr float kStartZ = 10.0f;
    Game_BalanceScaleLevel* level = nullptr;
    Game_DragToTarget* drags[4] = {};
    VuruzEngine_Transform* panA = nullptr;
    VuruzEngine_Transform* panB = nullptr;
    VuruzEngine_Transform* table = nullptr;
};

TEST_F(BalanceScaleLevelTest, HeavyOnATheThreeLightOnBWinsAndTheBeamEndsAtItsStart)
{
    Move(0, panA);
    // The heavy weight on pan A moves the target from 10 to 10.36. Each light one on pan B takes
    // off 0.12: 10.24, 10.12 and, with the third, 10 again.
    EXPECT_NEAR(kStartZ + 0.36f, level->targetZ, 1e-5f);
    Move(1, panB);
    Move(2, panB);
    Step(); // the table still holds one: no win yet
    EXPECT_FALSE(ActiveInHierarchy(level->winObject));
    Move(3, panB);
    EXPECT_NEAR(kStartZ, level->targetZ, 1e-5f);
    EXPECT_EQ(3, level->countB);
    EXPECT_EQ(1, level->countA);
    EXPECT_EQ(0, level->countTable);
    // Three weights on pan B take the slots of its third layout, in the order they came.
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_FLOAT_EQ(4.2f, At(i).x) << i;
        EXPECT_FLOAT_EQ(0.5f * i, At(i).y) << i;
    }
    EXPECT_FLOAT_EQ(-4.0f, At(0).x);
    Step();
    EXPECT_TRUE(ActiveInHierarchy(level->winObject));
    EXPECT_EQ(32, FramesUntil("event level_first_clear_Level45", 60));
    // The beam's tween starts afresh every frame and closes in on the target.
    Step(60);
    EXPECT_NEAR(kStartZ, Transform_get_eulerAngles(level->beam).z, 1e-3f);
}

TEST_F(BalanceScaleLevelTest, ADropOnItsOwnZoneOnlyLaysTheWeightsOutAgain)
{
    Move(1, panB);
    // Moved off its slot on purpose: the second drop must bring it back to (4, 0.5), the single
    // slot of the first layout, while the target stays at 9.88 and the tilt sound is not repeated.
    Transform_set_position(TransformOf(drags[1]), VuruzEngine_Vector3{9.0f, 9.0f, 0.0f});
    Move(1, panB);
    EXPECT_NEAR(kStartZ - 0.12f, level->targetZ, 1e-5f);
    EXPECT_FLOAT_EQ(4.0f, At(1).x);
    EXPECT_FLOAT_EQ(0.5f, At(1).y);
    EXPECT_EQ((std::vector<std::string>{"play BalanceTilt"}), ToolkitSounds());
    // Unknown names leave the selection alone; a drop onto nothing changes nothing.
    BalanceScaleLevel_SelectWeight(level, scripting_string_new("Stone"));
    VuruzEvent1_Invoke(&drags[1]->dropped->base, nullptr);
    EXPECT_EQ(1, level->countB);
}

TEST_F(BalanceScaleLevelTest, TheHeavyWeightAloneOnBAgainstThreeLightOnAAlsoWins)
{
    // The mirrored case: 10 - 0.36 + 3 x 0.12 is 10 again.
    Move(0, panB);
    for (int i = 1; i <= 3; ++i)
        Move(i, panA);
    EXPECT_NEAR(kStartZ, level->targetZ, 1e-5f);
    Step();
    EXPECT_TRUE(level->done);
}
// Targets 9, then 4; the shelf holds one prefab per value.
class SumToTargetLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_SumToTargetLevel); }
    const char* LevelScene() const override { return "Level46"; }
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        s_Played.clear();
        level = reinterpret_cast<Game_SumToTargetLevel*>(m_Level);
        level->targets = scripting_array_new(VO2ROD_CLASS(System_Int32), sizeof(int32_t), 2);
        ArrayItem<int32_t>(level->targets, 0) = 9;
        ArrayItem<int32_t>(level->targets, 1) = 4;
        level->potSprites = scripting_array_new(VO2ROD_CLASS(VuruzEngine_SpriteRenderer), sizeof(void*), 2);
        for (int i = 0; i < 2; ++i)
            ArrayItem<VuruzEngine_SpriteRenderer*>(level->potSprites, i) = NewSprite("Pot");
        GameObject& ladle = NewGameObject("Ladle", false);
        level->ladle = AddScript<Game_DragToTarget>(ladle, VO2ROD_CLASS(Game_DragToTarget));
        level->ladle->target = NewTransform("LadleHome", VuruzEngine_Vector3{-6.0f, 1.0f, 0.0f});
        level->resultObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Result", false));
        level->resetObject = AddScript<Game_SlotRowReset>(NewGameObject("Row"), VO2ROD_CLASS(Game_SlotRowReset));
        level->resetObject->slots = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), 1);
        row = NewTransform("Slot", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        ArrayItem<VuruzEngine_Transform*>(level->resetObject->slots, 0) = row;
        // The replaced play call records these wrappers, so a test can tell which systems were
        // started without running any particles.
        level->pourOne = reinterpret_cast<VuruzEngine_ParticleSystem*>(
            NewBare(VO2ROD_CLASS(VuruzEngine_ParticleSystem), "pour one"));
        level->pourTwo = reinterpret_cast<VuruzEngine_ParticleSystem*>(
            NewBare(VO2ROD_CLASS(VuruzEngine_ParticleSystem), "pour two"));
        level->opening = reinterpret_cast<VuruzEngine_ParticleSystem*>(
            NewBare(VO2ROD_CLASS(VuruzEngine_ParticleSystem), "opening"));
        level->stateOne = Wrapper<VuruzEngine_GameObject>(NewGameObject("StateOne", false));
        level->stateTwo = Wrapper<VuruzEngine_GameObject>(NewGameObject("StateTwo", false));
        level->winObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Win", false));
        level->blocker = reinterpret_cast<VuruzEngine_Behaviour*>(
            AddScript<Game_EmptyComponent>(NewGameObject("Blocker"), VO2ROD_CLASS(Game_EmptyComponent), false));
        level->ingredientPrefabs = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GameObject), sizeof(void*), 4);
        // The names match the values 1, 3, 5 and 6. A copy is called by its prefab's name plus
        // (Clone), so TakeClones can tell which value came back and leaves the prefabs out.
        const char* names[4] = {"One", "Three", "Five", "Six"};
        for (int i = 0; i < 4; ++i)
            ArrayItem<VuruzEngine_GameObject*>(level->ingredientPrefabs, i) = Wrapper<VuruzEngine_GameObject>(NewGameObject(names[i]));
        SumToTargetLevel_Start(level);
        EXPECT_EQ(9, level->target);
    }
    void TearDown() override
    {
        // Copies go before the base fixture clears up. The last test never takes its own; where a
        // test already did, this finds nothing more for that name.
        for (const char* name : {"One", "Three", "Five", "Six"})
            TakeClones(name);
        PieceSceneFixture::TearDown();
    }
    void Add(int32_t value)
    {
        // As the slot-row piece reports its kind.
        void* arguments[] = {&value};
        // The call goes by method name, so it also checks that the level answers to PiecePlaced.
        // The array holds the address of value, which lives until the call returns.
        LevelMainScript_Call(m_Level, "PiecePlaced", arguments, 1);
    }
    Game_SumToTargetLevel* level = nullptr;
    VuruzEngine_Transform* row = nullptr;
    ScopedInternalCallSlot<Binding::ParticleSystem_Play> play{&RecordPlay};
};

TEST_F(SumToTargetLevelTest, ThreeAndSixMeetNineAndAdvanceTheTurn)
{
    Add(3);
    Add(6);
    Transform_SetParent(NewTransform("Piece", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}), row);
    // 3 + 6 meets 9, so the turn becomes 1 and the target 4. The total returns to 0, and the used
    // values come back as copies after a right sum too.
    SumToTargetLevel_Cook(level);
    EXPECT_EQ(1, level->turn);
    EXPECT_EQ(4, level->target);
    EXPECT_EQ(0, level->total);
    EXPECT_EQ(1, TakeClones("Three"));
    EXPECT_EQ(1, TakeClones("Six"));
    // The slot is checked after a frame has run, not straight after Cook, by when the piece has
    // left it.
    Step();
    EXPECT_EQ(0, Transform_get_childCount(row));
    EXPECT_TRUE(Behaviour_get_enabled(level->blocker));
}

TEST_F(SumToTargetLevelTest, FiveAndFiveBringBothFivesBackAndKeepTheTurn)
{
    Add(5);
    Add(5);
    // 10 overshoots 9, so turn and target stay while the total and the list of added values are
    // reset. A value added twice comes back as two copies.
    EXPECT_EQ(10, level->total);
    SumToTargetLevel_Cook(level);
    EXPECT_EQ(0, level->turn);
    EXPECT_EQ(9, level->target);
    EXPECT_EQ(0, level->total);
    EXPECT_EQ(2, TakeClones("Five"));
    EXPECT_EQ(0, List_get_Count(level->added));
}

TEST_F(SumToTargetLevelTest, TheLastTurnMetClearsTheLevelAndPouringPlaysBothParticleSystems)
{
    SumToTargetLevel_Open(level);
    EXPECT_EQ(std::vector<ScriptingObject*>{reinterpret_cast<ScriptingObject*>(level->opening)}, s_Played);
    Step(9);
    EXPECT_TRUE(ActiveInHierarchy(level->blockingObject));
    VuruzEngine_Transform* pot = NewTransform("Pot", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    VuruzEvent1_Invoke(&level->ladle->dropped->base, reinterpret_cast<ScriptingObject*>(pot));
    EXPECT_FALSE(ActiveInHierarchy(level->blockingObject));
    EXPECT_TRUE(ActiveInHierarchy(level->resultObject));
    // The opening recorded above is still in the list, so the two pours make three entries.
    EXPECT_EQ(3u, s_Played.size());
    EXPECT_EQ((Lines{"play PotPour", "play PotBubble"}), ToolkitSounds());

    // The order of the values does not matter for the sum. The second cook meets 4 with 1 + 3
    // because the first one reset the total; carried over, it would be 13.
    Add(6);
    Add(3);
    SumToTargetLevel_Cook(level);
    Add(1);
    Add(3);
    SumToTargetLevel_Cook(level);
    EXPECT_TRUE(ActiveInHierarchy(level->winObject));
    // The event name ends in the scene name from LevelScene, and the count starts after the cook
    // that showed the win object.
    EXPECT_EQ(40, FramesUntil("event level_first_clear_Level46", 60));
}
} // namespace
