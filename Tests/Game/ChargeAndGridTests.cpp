/*
 * Exercises a button that charges while held, tiles that move between numbered slots, and a script
 * that subscribes to the scene loader. Frames last 1/16 s, so times are checked by counting steps:
 * 48 frames are 3 s. Scene calls go to one record and sounds to another, and reading either
 * empties it, which is why tests drain them before the part they check. The hold tests put their
 * own sprite and float recorders in place of the engine calls.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Game/GridSlot.h"
#include "Game/GridTile.h"
#include "Game/HoldToCharge.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/ListenerArguments.h"
#include "VuruzEngine/CoreModule/PersistentListener.h"
#include "VuruzEngine/CoreModule/PersistentListenerGroup.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"
#include "VuruzEngine/CoreModule/Transform.h"

// A script that listens to the kept scene loader, as level scripts may.
struct PieceTests_LoadProbe
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(PieceTests_LoadProbe);

namespace
{
void Probe_Start(PieceTests_LoadProbe* self)
{
    // The chain of bases ends in the object header the call takes. The handler is given by name,
    // so the string must match the method name registered below.
    ListenToSceneLoaded(&self->base.base.base.base.header, "Loaded");
}
void Probe_OnDestroy(PieceTests_LoadProbe* self)
{
    // Uses the same object and name as the subscription; without this call the loader would keep
    // an entry for a destroyed script.
    StopListeningToSceneLoaded(&self->base.base.base.base.header, "Loaded");
}
void Probe_Loaded(PieceTests_LoadProbe*)
{
    LevelFlowFixture::Note("probe loaded");
}
} // namespace

// Start and OnDestroy are reached by their registered names, so the probe subscribes on its first
// frame and unsubscribes when its object is destroyed.
VO2ROD_CLASS_BEGIN(PieceTests_LoadProbe, VUZ_BEHAVIOUR_TEST_IMAGE, "PieceTests", "LoadProbe",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("Start", Probe_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDestroy", Probe_OnDestroy, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Loaded", Probe_Loaded, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
typedef std::vector<std::string> Lines;

// Set by SetUp before the first press; SetSprite tells the two sprites apart by comparing with
// this pointer.
ScriptingObject* s_PressedSprite = nullptr;

// Any sprite other than the pressed one, null included, is noted as released.
void SetSprite(ScriptingObjectPtr, ScriptingObjectPtr sprite)
{
    LevelFlowFixture::Note(sprite == s_PressedSprite ? "sprite pressed" : "sprite released");
}

void SetFloat(ScriptingObjectPtr, ScriptingStringPtr name, float value)
{
    char text[32];
    // %g drops trailing zeros, so 3.0f is noted as " 3" and the expected lines can use whole
    // numbers.
    std::snprintf(text, sizeof(text), " %g", value);
    LevelFlowFixture::Note("float " + scripting_string_to_utf8(name) + text);
}

// The alias gives tests that need no extra setup a suite name of their own.
typedef PieceSceneFixture PieceSceneTest;

class HoldToChargeTest : public PieceSceneFixture
{
protected:
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only; without this check
        // the code below would go on with a half-built scene.
        if (HasFatalFailure())
            return;
        s_PressedSprite = scripting_object_new(VO2ROD_CLASS(VuruzEngine_Sprite));
        GameObject& button = NewGameObject("Charge");
        charge = AddScript<Game_HoldToCharge>(button, VO2ROD_CLASS(Game_HoldToCharge));
        charge->main = m_Level;
        charge->spriteRenderer =
            reinterpret_cast<VuruzEngine_SpriteRenderer*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_SpriteRenderer)));
        charge->pressedSprite = reinterpret_cast<VuruzEngine_Sprite*>(s_PressedSprite);
        charge->releasedSprite = reinterpret_cast<VuruzEngine_Sprite*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Sprite)));
        charge->animator = reinterpret_cast<VuruzEngine_Animator*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Animator)));
        // The object starts inactive and the behaviour below starts disabled, so a reveal shows as
        // a change in both.
        GameObject& reveal = NewGameObject("Reveal", false);
        revealObject = &reveal;
        charge->revealObject = reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&reveal));
        revealBehaviour = Load(NewGameObject("Glow"), VO2ROD_CLASS(BehaviourTests_Runner), false);
        charge->revealBehaviour = reinterpret_cast<VuruzEngine_Behaviour*>(GetOrCreateScriptingWrapper(revealBehaviour));
        Step();
        TakeRecord();
    }
    // Presses, holds for the frames of 1/16 s and releases; the record of the whole hold.
    Lines Hold(int frames)
    {
        // Press and release fall between frames, so the time held is exactly the frames stepped.
        // The record isn't drained first: a caller that wants the hold alone must empty it
        // beforehand.
        HoldToCharge_Press(charge);
        Step(frames);
        HoldToCharge_Release(charge);
        return TakeRecord();
    }
    ScopedInternalCallSlot<Binding::SpriteRenderer_set_sprite> sprite{&SetSprite};
    ScopedInternalCallSlot<Binding::Animator_SetFloatString> setFloat{&SetFloat};
    Game_HoldToCharge* charge = nullptr;
    GameObject* revealObject = nullptr;
    MonoBehaviour* revealBehaviour = nullptr;
};
} // namespace

TEST_F(HoldToChargeTest, BeforeArmingAPressOnlySwapsTheSprite)
{
    EXPECT_EQ((Lines{"sprite pressed", "sprite released"}), Hold(48));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(0.0f, charge->heldTime);
}

TEST_F(HoldToChargeTest, ArmingRevealsHalfASecondLater)
{
    HoldToCharge_Arm(charge);
    EXPECT_EQ((Lines{"trigger Arm"}), TakeRecord());
    // 7 frames are 0.4375 s, just short; the eighth reaches 0.5 s.
    Step(7);
    EXPECT_FALSE(revealObject->IsActive());
    EXPECT_FALSE(revealBehaviour->GetEnabled());
    Step();
    EXPECT_TRUE(revealObject->IsActive());
    EXPECT_TRUE(revealBehaviour->GetEnabled());
}

// The charge adds up over holds: two holds of 3 s complete it on the second release, and the level
// clears 2 s after that.
TEST_F(HoldToChargeTest, TwoHoldsOfThreeSecondsCompleteTheChargeAndClearTheLevelTwoSecondsLater)
{
    HoldToCharge_Arm(charge);
    // Lets the half-second reveal pass, so that the record drained next takes the arming trigger
    // with it.
    Step(8);
    TakeRecord();
    // 3 s is short of the full 5 s, so this release reports the charge but no finish.
    EXPECT_EQ((Lines{"main DestroyDoomed", "bool Hold on", "sprite pressed", "float Charge 3", "bool Hold off",
                     "sprite released"}),
              Hold(48));
    EXPECT_EQ((Lines{"play charge_hold", "stop charge_hold"}), Sounds());
    // The total is now 3 + 3 = 6 s, and the finish comes after the hold is switched off and before
    // the sprite goes back.
    EXPECT_EQ((Lines{"main DestroyDoomed", "bool Hold on", "sprite pressed", "float Charge 6", "bool Hold off",
                     "main Finish", "sprite released"}),
              Hold(48));
    // 32 frames are 2 s; the limit of 40 leaves room for a late clear to show up as a wrong count.
    EXPECT_EQ(32, FramesUntil("event level_first_clear_Level32", 40));
}

// The charge is full at 5 s of holding in all; a release that finds it short reports nothing.
TEST_F(HoldToChargeTest, TheChargeIsFullAtFiveSecondsInAll)
{
    // 79 frames give 4.9375 s and 80 give 5 s. Sixteenths are exact in binary, so the sum meets
    // the limit without rounding.
    for (const int frames : {79, 80})
    {
        SCOPED_TRACE(frames);
        // Both passes share one button. Left alone, the 4.9375 s of the first would carry over,
        // and the second would finish whatever the limit was.
        charge->heldTime = 0.0f;
        HoldToCharge_Arm(charge);
        Step(8);
        TakeRecord();
        const Lines record = Hold(frames);
        int finished = 0;
        for (const std::string& line : record)
            finished += line == "main Finish" ? 1 : 0;
        EXPECT_EQ(frames == 80 ? 1 : 0, finished);
    }
}

namespace
{
class GridTest : public PieceSceneFixture
{
protected:
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int32_t i = 1; i <= 12; ++i)
        {
            GameObject& slotObject = NewGameObject("Slot");
            Game_GridSlot* slot = AddScript<Game_GridSlot>(slotObject, VO2ROD_CLASS(Game_GridSlot));
            slot->main = m_Level;
            slot->index = i;
            // Slots stand in one line while neighbours are 1 or 4 apart in number: from 6, slot 10
            // is reachable and the nearer slot 8 is not. Adjacency must therefore come from the
            // index, not the position.
            Transform_set_position(TransformOf(slot), VuruzEngine_Vector3{float(i), 0.0f, 0.0f});
            slots.push_back(slot);
        }
    }
    Game_GridTile* TileIn(int32_t number)
    {
        GameObject& tileObject = NewGameObject("Tile");
        Game_GridTile* tile = AddScript<Game_GridTile>(tileObject, VO2ROD_CLASS(Game_GridTile));
        VuruzEngine_Transform* transform = TransformOf(tile);
        // The tile is placed under its slot before its first frame, and the zero local position
        // puts it exactly on that slot.
        Transform_SetParent(transform, TransformOf(Slot(number)), false);
        Transform_set_localPosition(transform, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        Step();
        return tile;
    }
    // Slot numbers run from 1 to 12 and the vector from 0, so slot 6 is element 5.
    Game_GridSlot* Slot(int32_t number) { return slots[size_t(number - 1)]; }
    std::vector<Game_GridSlot*> slots;
};
} // namespace

TEST_F(GridTest, ATapOnAnEmptyNeighbourMovesTheSelectedTileIn)
{
    // Slot 6 has all four neighbours on the grid: 2, 5, 7 and 10.
    for (const int32_t step : {-4, -1, 1, 4})
    {
        SCOPED_TRACE(step);
        Game_GridTile* tile = TileIn(6);
        EXPECT_EQ(6, GridTile_get_Index(tile));
        GridTile_Select(tile);
        // Discards any sound from selecting, so the check below hears the move alone.
        Sounds();
        GridSlot_Tap(Slot(6 + step));
        EXPECT_EQ(6 + step, GridTile_get_Index(tile));
        VuruzEngine_Transform* moved = TransformOf(tile);
        EXPECT_EQ(TransformOf(Slot(6 + step)), Transform_get_parent(moved));
        const VuruzEngine_Vector3 local = Transform_get_localPosition(moved);
        EXPECT_EQ(0.0f, local.x);
        EXPECT_EQ(0.0f, local.y);
        EXPECT_EQ(0.0f, local.z);
        EXPECT_EQ((Lines{"play tile_move"}), Sounds());
        // Removes the moved tile and steps a frame, so the next round starts with no tile,
        // selected or not, on the grid.
        EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(tile)));
        Step();
    }
}

TEST_F(GridTest, OccupiedFarOrUnselectedSlotsMoveNothing)
{
    Game_GridTile* tile = TileIn(6);
    Game_GridTile* neighbour = TileIn(7);
    GridTile_Select(tile);
    Sounds();
    // Slot 7 is next to 6 by number, so only the tile in it can stop this move.
    GridSlot_Tap(Slot(7));
    // These slots are empty but 2, 3 or 5 away from 6.
    for (const int32_t far : {1, 3, 4, 8, 9, 11})
        GridSlot_Tap(Slot(far));
    GridTile_Deselect(tile);
    // Slot 5 is an empty neighbour, so only the missing selection can stop this move.
    GridSlot_Tap(Slot(5));
    EXPECT_EQ(6, GridTile_get_Index(tile));
    EXPECT_EQ(TransformOf(Slot(6)), Transform_get_parent(TransformOf(tile)));
    EXPECT_EQ(TransformOf(Slot(7)), Transform_get_parent(TransformOf(neighbour)));
    EXPECT_TRUE(Sounds().empty());
}

// The scene loader outlives the level: a script that listened to it is taken off when destroyed, so
// the next load calls nothing dead.
TEST_F(PieceSceneTest, AScriptListeningToTheKeptLoaderIsRemovedWhenDestroyed)
{
    GameObject& probeObject = NewGameObject("Probe");
    Load(probeObject, VO2ROD_CLASS(PieceTests_LoadProbe));
    Step();
    InvokeSubscribersOrRaise(m_Loader->sceneLoaded, nullptr);
    EXPECT_EQ((Lines{"probe loaded"}), TakeRecord());
    DestroyObjectChecked(&probeObject, false);
    // The probe was the sole subscriber, so taking it off leaves null, which the second invocation
    // must accept quietly.
    EXPECT_EQ(nullptr, m_Loader->sceneLoaded);
    InvokeSubscribersOrRaise(m_Loader->sceneLoaded, nullptr);
    EXPECT_TRUE(TakeRecord().empty());
}

// The scene's wiring reaches the button by operation name; a reference the scene left unset fails
// that one call with the managed null reference, which the event logs, and later frames still run.
TEST_F(HoldToChargeTest, AWiredPressWithAnUnsetAnimatorLogsOneNullReferenceAndTheFrameGoesOn)
{
    HoldToCharge_Arm(charge);
    Step(8);
    TakeRecord();
    charge->animator = nullptr;
    VuruzEngine_Events_VuruzEvent* pressed = VuruzEvent_New();
    VuruzEngine_Events_PersistentListener* listener = PersistentListener_New();
    listener->m_Target = reinterpret_cast<VuruzEngine_Object*>(charge);
    listener->m_MethodName = scripting_string_new("Press");
    // The void mode calls Press without an argument, as the direct calls in the other tests do.
    listener->m_Mode = kListenerModeVoid;
    List_Add(pressed->base.m_PersistentCalls->m_Listeners, listener);
    std::vector<TestLogRecorder::Entry> logged;
    {
        TestLogRecorder log;
        VuruzEvent_Invoke(pressed);
        // Copies the entries out before the recorder goes out of scope, which also limits the log
        // to this one invocation.
        logged = log.Entries();
    }
    ASSERT_EQ(1u, logged.size());
    EXPECT_NE(std::string::npos, logged[0].message.find("NullReferenceException")) << logged[0].message;
    // The press got as far as the main script and failed at the animator, so neither the hold flag
    // nor the sprite change was recorded.
    EXPECT_EQ((Lines{"main DestroyDoomed"}), TakeRecord());
    Step(16);
    // 16 frames are 1 s: the button still counts as held although its press was cut short.
    EXPECT_EQ(1.0f, charge->heldTime);
}
