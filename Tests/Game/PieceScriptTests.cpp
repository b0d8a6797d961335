/*
 * Runs the piece scripts for shaking, falling, queueing, holding, dwelling and tapping in a level
 * scene and checks their fields, their objects and the lines they leave in the scene record. The
 * tests call a script's functions directly or set its fields, then let Step run frames of 1/16 s,
 * so durations are frame counts: half a second is 8 frames. A Step comes between adding a script
 * and using it, to let it start. Take empties the record, so a check sees only the lines written
 * since the one before.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "Game/DwellZone.h"
#include "Game/FallingCatchItem.h"
#include "Game/GameImage.h"
#include "Game/HoldChargeButton.h"
#include "Game/NamedMarker.h"
#include "Game/PointerRotator.h"
#include "Game/QueueWalker.h"
#include "Game/ShakeDropper.h"
#include "Game/ShakenOffItem.h"
#include "Game/SmoothFollow.h"
#include "Game/TapCatcher.h"
#include "Game/WanderingTarget.h"
#include "Game/SwipeDetector.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"


namespace
{
// Five seconds are 80 frames; the delayed destroy is due within the last frames before it.
const int kAliveFrames = 76;
// One frame past the 80: the tests step 76 frames, find the object alive, and step the other 5 to
// find it gone.
const int kGoneFrames = 81;

// Puts the swipe straight into the static field, so no finger has to be fed in. The value stays
// over the Steps that follow, which makes the repeated frames one and the same stroke.
void SetMove(int32_t move)
{
    VO2ROD_STATICS(Game_SwipeDetector)->s_CurrentMove = move;
}

// Matches whole lines, not parts of them. Order and other lines stay unchecked, unlike in the
// comparisons with a full record.
int32_t Count(const std::vector<std::string>& record, const std::string& line)
{
    return static_cast<int32_t>(std::count(record.begin(), record.end(), line));
}

class PieceScriptTest : public PieceSceneFixture
{
protected:
    // The body starts unsimulated, like fruit still hanging; the drop is what turns simulation on,
    // and tests check that it did.
    GameObject& NewFruit(const char* name)
    {
        GameObject& fruit = NewGameObject(name);
        AddComponent(fruit, &TypeRecords::Rigidbody2D, nullptr, nullptr);
        fruit.QueryComponent<Rigidbody2D>()->SetSimulated(false, false);
        return fruit;
    }
    // Looks the object up by ID, since a pointer or reference to it is no longer valid once it is
    // destroyed. Take the ID while the object still exists.
    static bool Alive(int32_t instanceID) { return InstanceIDToObjectMap::find(instanceID) != nullptr; }
};

// A tree with four fruit that has run its first frame. The dropper's own list shrinks as fruit
// fall, so originals keeps all four from the start.
class ShakeDropperTest : public PieceScriptTest
{
protected:
    void SetUp() override
    {
        PieceScriptTest::SetUp();
        if (HasFatalFailure())
            return;
        GameObject& tree = NewGameObject("Tree");
        dropper = AddScript<Game_ShakeDropper>(tree, VO2ROD_CLASS(Game_ShakeDropper));
        dropper->level = NewLevel();
        dropper->animator = NewAnimator("tree");
        // Still: the test sets its turn.
        shake = reinterpret_cast<PointerRotator*>(GetOrCreateScriptingWrapper(Load(tree, VO2ROD_CLASS(PointerRotator), false)));
        dropper->shakeSource = shake;
        dropper->minDrop = 2;
        dropper->maxDrop = 2;
        dropper->speedThreshold = 1.0f;
        // The tree itself is the parent, so a fruit without a parent is one that has fallen;
        // Fallen rests on this.
        dropper->itemParent = TransformOf(dropper);
        dropper->itemPrefabs = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GameObject), sizeof(void*), 4);
        for (uintptr_t i = 0; i < 4; ++i)
        {
            GameObject& fruit = NewFruit("Fruit");
            AddScript<Game_ShakenOffItem>(fruit, VO2ROD_CLASS(Game_ShakenOffItem));
            *static_cast<ScriptingObject**>(scripting_array_element_address(dropper->itemPrefabs, sizeof(void*), i)) =
                Managed(&fruit);
        }
        Step();
        ASSERT_EQ(4, List_get_Count(dropper->items));
        for (int32_t i = 0; i < 4; ++i)
            originals.push_back(List_get_Item(dropper->items, i));
        Take();
    }
    // The items that have left the tree, by their game objects' instance IDs.
    std::vector<int32_t> Fallen() const
    {
        // Call this before the delayed destroy is due: it asks all four fruit for their
        // transforms, and a destroyed one no longer has any.
        std::vector<int32_t> fallen;
        for (Game_ShakenOffItem* item : originals)
            if (Transform_get_parent(TransformOf(item)) == nullptr)
                fallen.push_back(EngineObject_GetInstanceID(
                    reinterpret_cast<VuruzEngine_Object*>(Component_get_gameObject(&item->base.base.base))));
        return fallen;
    }

    Game_ShakeDropper* dropper = nullptr;
    PointerRotator* shake = nullptr;
    std::vector<Game_ShakenOffItem*> originals;
};

// Random.Range(2, 2) is 2: exactly two fruit leave the tree, simulated, and are gone five seconds on.
TEST_F(ShakeDropperTest, DropSomeWithEqualBoundsDropsThatManyAndTheyGoFiveSecondsLater)
{
    ShakeDropper_DropSome(dropper);
    EXPECT_EQ(2, List_get_Count(dropper->items));
    const std::vector<int32_t> fallen = Fallen();
    ASSERT_EQ(2u, fallen.size());
    for (int32_t id : fallen)
        EXPECT_TRUE(static_cast<GameObject*>(InstanceIDToObjectMap::find(id))->QueryComponent<Rigidbody2D>()->GetSimulated());
    Step(kAliveFrames);
    for (int32_t id : fallen)
        EXPECT_TRUE(Alive(id));
    Step(kGoneFrames - kAliveFrames);
    for (int32_t id : fallen)
        EXPECT_FALSE(Alive(id));
}

// A fast stroke drops; the same stroke again drops nothing; the other way drops again. Empty, the
// tree reports once and stops listening.
TEST_F(ShakeDropperTest, OnlyAFastStrokeThatChangesDirectionDrops)
{
    // A speed of 5 against a threshold of 1; the minus sign shows that only the size counts. The
    // stroke to the right takes the items from 4 to 2, three more frames of the same move leave
    // them at 2, and the stroke to the left takes them to 0.
    shake->delta = -5.0f;
    SetMove(kSwipeRight);
    Step();
    EXPECT_EQ(2, List_get_Count(dropper->items));
    const std::vector<std::string> first = Take();
    EXPECT_EQ(1, Count(first, "sound tree_shake"));
    EXPECT_EQ(1, Count(first, "tree bool Right on"));
    Step(3);
    EXPECT_EQ(2, List_get_Count(dropper->items));
    SetMove(kSwipeLeft);
    Step();
    EXPECT_EQ(0, List_get_Count(dropper->items));
    shake->delta = 0.5f;
    SetMove(kSwipeRight);
    Step();
    Take();
    ShakeDropper_CheckEmpty(dropper);
    EXPECT_EQ(std::vector<std::string>{"level AllDropped"}, Take());
    SetMove(kSwipeLeft);
    Step(2);
    EXPECT_TRUE(Take().empty());
}

// Up and down strokes sound but keep the pose; a speed at the threshold is not fast enough.
TEST_F(ShakeDropperTest, UpAndDownStrokesSoundButKeepThePose)
{
    // Equal to the threshold of 1, not above it. The whole record is compared, so a pose line
    // beside the sound would fail the test.
    shake->delta = 1.0f;
    SetMove(kSwipeUp);
    Step();
    EXPECT_EQ(std::vector<std::string>{"sound tree_shake"}, Take());
    EXPECT_EQ(4, List_get_Count(dropper->items));
}

// The empty record at the end matters as much as the destroy: a fruit that meets nothing makes no
// sound and reports nothing to the level.
TEST_F(PieceScriptTest, AFruitTouchingNothingIsGoneFiveSecondsAfterItsDrop)
{
    GameObject& fruit = NewFruit("Fruit");
    auto* item = AddScript<Game_FallingCatchItem>(fruit, VO2ROD_CLASS(Game_FallingCatchItem));
    Step();
    FallingCatchItem_Drop(item);
    EXPECT_TRUE(fruit.QueryComponent<Rigidbody2D>()->GetSimulated());
    const int32_t id = fruit.GetInstanceID();
    Step(kAliveFrames);
    EXPECT_TRUE(Alive(id));
    Step(kGoneFrames - kAliveFrames);
    EXPECT_FALSE(Alive(id));
    EXPECT_TRUE(Take().empty());
}

// The five seconds count from the drop, however long the level ran before it: 80 frames of 1/16 s.
TEST_F(PieceScriptTest, AFruitDroppedLateIsGoneFiveSecondsAfterItsDropNotBefore)
{
    GameObject& fruit = NewFruit("Fruit");
    auto* item = AddScript<Game_FallingCatchItem>(fruit, VO2ROD_CLASS(Game_FallingCatchItem));
    // 3 s pass before the drop. Counted from here, the five seconds would end 32 frames after the
    // drop; counted from the drop, frame 79 (4.9375 s) still finds the fruit and frame 80 does
    // not.
    Step(48);
    FallingCatchItem_Drop(item);
    const int32_t id = fruit.GetInstanceID();
    Step(79);
    EXPECT_TRUE(Alive(id));
    Step();
    EXPECT_FALSE(Alive(id));
}

// A walker at x 3, y 1 whose walking form is shown and whose seated form is hidden. Each form has
// its own labelled animator, so the record tells which one a trigger went to.
class QueueWalkerTest : public PieceScriptTest
{
protected:
    void SetUp() override
    {
        PieceScriptTest::SetUp();
        if (HasFatalFailure())
            return;
        level = NewLevel();
        GameObject& character = NewGameObject("Walker");
        walker = AddScript<Game_QueueWalker>(character, VO2ROD_CLASS(Game_QueueWalker));
        walker->walkAnimator = NewAnimator("walk");
        walker->seatAnimator = NewAnimator("seat");
        walking = &NewGameObject("Walking");
        seated = &NewGameObject("Seated", false);
        walker->walkingForm = reinterpret_cast<VuruzEngine_GameObject*>(Managed(walking));
        walker->seatedForm = reinterpret_cast<VuruzEngine_GameObject*>(Managed(seated));
        Transform_set_position(TransformOf(walker), VuruzEngine_Vector3{3.0f, 1.0f, 0.0f});
        Step();
        // Nothing in this SetUp assigns the walker's level: the walker has to find the level
        // script by itself in its first frame.
        ASSERT_EQ(&level->base, &walker->level->base);
        Take();
    }
    Game_LevelSceneController* level = nullptr;
    Game_QueueWalker* walker = nullptr;
    GameObject* walking = nullptr;
    GameObject* seated = nullptr;
};

TEST_F(QueueWalkerTest, MoveToTheCurrentXReportsArrivalAtOnceWithoutAHop)
{
    // The walker is already at x 3, so the report comes within the call, before another frame. The
    // 24 frames after it (1.5 s) would show a late hop or a second report.
    QueueWalker_MoveTo(walker, 2, 3.0f);
    EXPECT_EQ(std::vector<std::string>{"level Arrived"}, Take());
    EXPECT_EQ(2, walker->queueIndex);
    Step(24);
    EXPECT_TRUE(Take().empty());
    const VuruzEngine_Vector3 p = Transform_get_position(TransformOf(walker));
    EXPECT_EQ(3.0f, p.x);
    EXPECT_EQ(1.0f, p.y);
}

// Elsewhere it walks, hops down and back on the way, and reports once on arriving.
TEST_F(QueueWalkerTest, MoveToAnotherXWalksHopsAndArrivesOnce)
{
    QueueWalker_MoveTo(walker, 1, 5.0f);
    EXPECT_EQ(std::vector<std::string>{"walk bool Walking on"}, Take());
    // The hop ends at the height where it began, so the final position cannot show it. The lowest
    // y is gathered over 20 frames (1.25 s) and must get from 1 to below 0.
    float lowest = 1.0f;
    for (int frame = 0; frame < 20; ++frame)
    {
        Step();
        lowest = std::min(lowest, Transform_get_position(TransformOf(walker)).y);
    }
    EXPECT_LT(lowest, 0.0f);
    EXPECT_EQ((std::vector<std::string>{"walk bool Walking off", "level Arrived"}), Take());
    const VuruzEngine_Vector3 p = Transform_get_position(TransformOf(walker));
    EXPECT_FLOAT_EQ(5.0f, p.x);
    EXPECT_FLOAT_EQ(1.0f, p.y);
}

TEST_F(QueueWalkerTest, SetStateStoresAnyValueAndTriggersOnlyTheShownForm)
{
    QueueWalker_SetState(walker, 3);
    EXPECT_EQ(3, walker->state);
    EXPECT_TRUE(Take().empty());
    QueueWalker_SetState(walker, 1);
    EXPECT_EQ((std::vector<std::string>{std::string("walk trigger ") + kQueueWalkerStateTriggers[1]}), Take());
    // With both forms hidden the state changes without a trigger; once the seated form is shown,
    // the trigger goes to its animator instead.
    walking->SetActive(false);
    QueueWalker_SetState(walker, 0);
    EXPECT_TRUE(Take().empty());
    seated->SetActive(true);
    QueueWalker_SetState(walker, 2);
    EXPECT_EQ((std::vector<std::string>{std::string("seat trigger ") + kQueueWalkerStateTriggers[2]}), Take());
}

// A zone whose level is unset: the settle that would report raises a null reference, which the
// frame's message dispatch logs once; what it did before the report stays done and the frames go on.
TEST_F(PieceScriptTest, AnUnsetReferenceLogsOneNullReferenceAndTheNextFrameRuns)
{
    TestLogRecorder log;
    GameObject& zoneObject = NewGameObject("Zone");
    auto* zone = AddScript<Game_DwellZone>(zoneObject, VO2ROD_CLASS(Game_DwellZone));
    zone->dwellTime = 0.5f;
    GameObject& shownA = NewGameObject("A", false);
    GameObject& shownB = NewGameObject("B", false);
    zone->objectA = reinterpret_cast<VuruzEngine_GameObject*>(Managed(&shownA));
    zone->objectB = reinterpret_cast<VuruzEngine_GameObject*>(Managed(&shownB));
    GameObject& button = NewGameObject("Button");
    auto* hold = AddScript<Game_HoldChargeButton>(button, VO2ROD_CLASS(Game_HoldChargeButton));
    // Set by hand, without Arm or Press. The button is here as a witness: its held time shows
    // whether frames still run after the exception.
    hold->holding = true;
    Step();
    // One settled visitor does not bring the report, so it is the second visit that reaches the
    // unset level. Both objects must be shown by then, because showing comes before the report.
    for (const char* visitor : {kDwellSecondVisitor, kDwellFirstVisitor})
    {
        GameObject& body = NewBox(visitor, Vector3f(0.0f, 0.0f, 0.0f));
        DwellZone_OnTriggerEnter2D(zone, reinterpret_cast<VuruzEngine_Collider2D*>(
                                             Managed(body.QueryComponent<BoxCollider2D>())));
        Step(8);
    }
    EXPECT_TRUE(shownA.IsActive());
    EXPECT_TRUE(shownB.IsActive());
    const float held = hold->heldTime;
    // Four more frames must add 0.25 s to the hold and must not log a second exception: the zone
    // does not try its report again each frame.
    Step(4);
    EXPECT_FLOAT_EQ(held + 4 * kFrameSeconds, hold->heldTime);
    int32_t nullReferences = 0;
    for (const std::string& message : log.Messages())
        nullReferences += message.find("NullReferenceException") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1, nullReferences);
}

// The held time adds up over holds and is never reset; the release that brings it to six seconds
// clears, and so does every long-enough release after it. Before Arm a press only swaps the sprite.
TEST_F(PieceScriptTest, HoldChargeButtonClearsOnTheReleaseThatReachesSixSeconds)
{
    struct Case
    {
        int firstFrames;
        int secondFrames;
        bool clears;
    };
    // 48 + 48 and 16 + 80 frames both make 96, which is 6 s, though no single hold is that long;
    // 48 + 47 make 5.9375 s, one frame short.
    for (const Case& c : {Case{48, 48, true}, Case{48, 47, false}, Case{16, 80, true}})
    {
        SCOPED_TRACE(c.firstFrames + c.secondFrames);
        GameObject& object = NewGameObject("Button");
        auto* button = AddScript<Game_HoldChargeButton>(object, VO2ROD_CLASS(Game_HoldChargeButton));
        button->level = NewLevel();
        button->animator = NewAnimator("button");
        button->chargeBehaviour = AddScript<VuruzEngine_Behaviour>(object, VO2ROD_CLASS(Game_NamedMarker));
        GameObject& reveal = NewGameObject("Reveal", false);
        GameObject& success = NewGameObject("Success", false);
        button->revealObject = reinterpret_cast<VuruzEngine_GameObject*>(Managed(&reveal));
        button->successObject = reinterpret_cast<VuruzEngine_GameObject*>(Managed(&success));
        button->view = reinterpret_cast<VuruzEngine_SpriteRenderer*>(NewBare(VO2ROD_CLASS(VuruzEngine_SpriteRenderer), "view"));
        button->pressedSprite = reinterpret_cast<VuruzEngine_Sprite*>(NewBare(VO2ROD_CLASS(VuruzEngine_Sprite), "pressed"));
        button->releasedSprite = reinterpret_cast<VuruzEngine_Sprite*>(NewBare(VO2ROD_CLASS(VuruzEngine_Sprite), "released"));
        Step();
        Take();
        HoldChargeButton_Press(button);
        EXPECT_EQ(std::vector<std::string>{"view sprite pressed"}, Take());
        EXPECT_FALSE(button->holding);
        HoldChargeButton_Arm(button);
        for (int frames : {c.firstFrames, c.secondFrames})
        {
            HoldChargeButton_Press(button);
            Step(frames);
            HoldChargeButton_Release(button);
        }
        const std::vector<std::string> record = Take();
        // Each of the two holds asks for ClearPieces once, whether or not the time suffices. The
        // level clear and the success object depend on the 6 s, while the reveal object is shown
        // in all three cases.
        EXPECT_EQ(2, Count(record, "level ClearPieces"));
        EXPECT_EQ(c.clears ? 1 : 0, Count(record, "level ClearAfter 2"));
        EXPECT_FLOAT_EQ((c.firstFrames + c.secondFrames) * kFrameSeconds, button->heldTime);
        EXPECT_TRUE(reveal.IsActive());
        EXPECT_EQ(c.clears, success.IsActive());
    }
}

class DwellZoneTest : public PieceScriptTest
{
protected:
    void SetUp() override
    {
        PieceScriptTest::SetUp();
        if (HasFatalFailure())
            return;
        zone = AddScript<Game_DwellZone>(NewGameObject("Zone"), VO2ROD_CLASS(Game_DwellZone));
        zone->level = NewLevel();
        zone->dwellTime = 0.5f;
        zone->objectA = reinterpret_cast<VuruzEngine_GameObject*>(Managed(&NewGameObject("A", false)));
        zone->objectB = reinterpret_cast<VuruzEngine_GameObject*>(Managed(&NewGameObject("B", false)));
        Step();
    }
    // The visitor enters and stays for the frames.
    void Visit(const char* visitor, int frames)
    {
        // A visit brings a new body and hands its collider to the zone directly. The end of the
        // frames is not a departure: that takes a call of DwellZone_OnTriggerExit2D.
        GameObject& body = NewBox(visitor, Vector3f(0.0f, 0.0f, 0.0f));
        auto* collider = reinterpret_cast<VuruzEngine_Collider2D*>(Managed(body.QueryComponent<BoxCollider2D>()));
        DwellZone_OnTriggerEnter2D(zone, collider);
        Step(frames);
    }
    Game_DwellZone* zone = nullptr;
};

// Leaving starts the clock over; an unexpected visitor settles with the sound and sets nothing.
TEST_F(DwellZoneTest, EachExpectedVisitorNeedsOneFullDwell)
{
    Visit("Stranger", 8);
    EXPECT_EQ(std::vector<std::string>{"sound dwell_settle"}, Take());
    // 7 + 7 frames would pass the 8 needed if the time were kept, but the exit starts it over, so
    // the flag waits for the 8th frame of the second stay. The second visitor belongs to aDone,
    // not bDone.
    Visit(kDwellSecondVisitor, 7);
    DwellZone_OnTriggerExit2D(zone, nullptr);
    Visit(kDwellSecondVisitor, 7);
    EXPECT_FALSE(zone->aDone);
    Step();
    EXPECT_TRUE(zone->aDone);
    EXPECT_FALSE(zone->bDone);
    EXPECT_EQ(std::vector<std::string>{"sound dwell_settle"}, Take());
}

// Muted, the zone keeps its report for the unmute; the loop stops with its fade.
TEST_F(DwellZoneTest, BothDoneReportsUnlessMutedAndAgainOnUnmute)
{
    DwellZone_Mute(zone);
    Visit(kDwellSecondVisitor, 8);
    Visit(kDwellFirstVisitor, 8);
    EXPECT_EQ((std::vector<std::string>{"sound dwell_settle", "sound dwell_settle"}), Take());
    DwellZone_Unmute(zone);
    EXPECT_EQ((std::vector<std::string>{"level ZoneDone", "stop dwell_loop"}), Take());
    // The report is not used up: both visitors still count as done, so another unmute reports and
    // stops the loop again.
    DwellZone_Unmute(zone);
    EXPECT_EQ((std::vector<std::string>{"level ZoneDone", "stop dwell_loop"}), Take());
}

// Inside, a tap catches; outside it frees the caught only when there are some.
TEST_F(PieceScriptTest, TapCatcherCatchesInsideAndResetsOnAMissOnlyWithCatches)
{
    Game_LevelSceneController* level = NewLevel();
    GameObject& creature = NewGameObject("Creature");
    auto* target = AddScript<Game_WanderingTarget>(creature, VO2ROD_CLASS(Game_WanderingTarget));
    AddScript<SmoothFollow>(creature, VO2ROD_CLASS(SmoothFollow));
    target->mode = 1;
    target->home = VuruzEngine_Vector2{-4.0f, 1.0f};
    GameObject& zoneObject = NewBox("Catcher", Vector3f(0.0f, 0.0f, 0.0f));
    auto* catcher = AddScript<Game_TapCatcher>(zoneObject, VO2ROD_CLASS(Game_TapCatcher));
    catcher->target = target;
    catcher->level = level;
    GameObject& caught = NewGameObject("Caught", false);
    catcher->caughtObject = reinterpret_cast<VuruzEngine_GameObject*>(Managed(&caught));
    Step();
    catcher->animator = NewAnimator("catcher");
    Take();
    // The target is outside in both rounds: with 0 catches the tap leaves just its trigger, with 1
    // it also resets.
    for (int32_t count : {0, 1})
    {
        CatchCount() = count;
        TapCatcher_Tap(catcher);
        std::vector<std::string> expected{"catcher trigger Tap"};
        if (count != 0)
            expected.push_back("level ResetCatches");
        EXPECT_EQ(expected, Take());
    }
    // The catch count is still 1 here, yet a tap inside must not reset: the record holds the catch
    // alone.
    target->inside = true;
    TapCatcher_Tap(catcher);
    EXPECT_EQ((std::vector<std::string>{"catcher trigger Tap", "catcher bool Caught on", "level Caught"}), Take());
    EXPECT_FALSE(creature.IsActive());
    EXPECT_FALSE(target->inside);
    EXPECT_TRUE(caught.IsActive());
    // The box is switched off with the catch, so the catcher no longer offers a collider to be
    // touched.
    EXPECT_FALSE(zoneObject.QueryComponent<BoxCollider2D>()->GetEnabled());
    EXPECT_EQ(-4.0f, Transform_get_position(TransformOf(target)).x);
}
} // namespace
