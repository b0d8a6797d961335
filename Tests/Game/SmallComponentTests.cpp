/*
 * Drives several small script components through their public functions and reads the outcome from
 * transforms, skeletons, recorded sounds and heard events. A test builds its objects with the
 * fixture's helpers, fills in the fields a scene would supply, then calls the component or steps
 * frames before it checks. The skin tests share a derived fixture that puts a skeleton and its
 * switch on one object. Button events reach the tests through a small scripting class whose
 * methods append to one list. That list, the sound recording and the tween manager outlive a
 * single case, so the tests that use them clear or drain them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Game/GameImage.h"
#include "Game/GridArranger.h"
#include "Game/SkeletonColorInit.h"
#include "Game/SmoothFollow.h"
#include "Game/SoundEventButton.h"
#include "Game/SpineSkinSwitch.h"
#include "Game/TweenStarter.h"
#include "Platform/Skeletons/SkeletonsImage.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/SoundToolkit/SoundToolkitImage.h"
#include "Platform/Tweens/TweenManager.h"
#include "Platform/Tweens/TweenRunner.h"
#include "Platform/Tweens/TweensImage.h"
#include "Tests/Runtime/Mono/SteppedBehaviourFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// Shared by every receiver that Listen makes, so the order of entries is the order of the calls
// even when two events have separate receivers.
std::vector<std::string> s_Heard;
void Heard_Played(ScriptingObject*)
{
    s_Heard.push_back("played");
}
void Heard_Stopped(ScriptingObject*)
{
    s_Heard.push_back("stopped");
}
} // namespace

// An event callback needs a scripting object and a method to bind to. The object carries no data
// beyond its header, because the methods write to s_Heard and ignore their instance.
struct SmallComponentTests_Heard
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(SmallComponentTests_Heard);
// The names registered here are the ones Listen looks up, so a renamed method has to change in the
// tests' Listen calls too.
VO2ROD_CLASS_BEGIN(SmallComponentTests_Heard, VUZ_BEHAVIOUR_TEST_IMAGE, "SmallComponentTests", "Heard",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Played", Heard_Played, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Stopped", Heard_Stopped, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
// Binds a new receiver to the event on every call. The method has to be a name registered above,
// Played or Stopped, since the delegate is built from whatever the lookup by name finds.
void Listen(VuruzEngine_Events_VuruzEvent* event, const char* method)
{
    ScriptingObject* heard = scripting_object_new(VO2ROD_CLASS(SmallComponentTests_Heard));
    const ScriptingMethod* found = scripting_class_get_method_from_name(VO2ROD_CLASS(SmallComponentTests_Heard), method, -1);
    VuruzEvent_AddListener(event, reinterpret_cast<VuruzEngine_Events_EventCallback*>(ManagedDelegate::Create(
                                      VO2ROD_CLASS(VuruzEngine_Events_EventCallback), heard, found)));
}

class SmallComponentTest : public SteppedBehaviourFixture
{
protected:
    std::vector<const char*> Images() const override
    {
        return {VUZ_AUDIO_MODULE_IMAGE, VUZ_SOUND_TOOLKIT_IMAGE, VUZ_SKELETONS_IMAGE, VUZ_TWEENS_IMAGE, VUZ_GAME_IMAGE};
    }
    VuruzEngine_Transform* NewTransform(const char* name, VuruzEngine_Vector3 position)
    {
        // TransformOf starts from a component, so the new object gets a plain test behaviour just
        // to reach its transform.
        VuruzEngine_Transform* transform =
            TransformOf(Add<ScriptingObject>(NewGameObject(name), VO2ROD_CLASS(BehaviourTests_Runner)));
        Transform_set_position(transform, position);
        return transform;
    }
    // Builds a scripting array of strings in the order given; the elements are references, so each
    // slot is the size of a pointer.
    static ScriptingArray* Strings(std::initializer_list<const char*> texts)
    {
        ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_String), sizeof(ScriptingString*), texts.size());
        uintptr_t i = 0;
        for (const char* text : texts)
            *static_cast<ScriptingString**>(scripting_array_element_address(array, sizeof(ScriptingString*), i++)) =
                scripting_string_new(text);
        return array;
    }
};

// A step of the target by 10 in x: after one second the follower covers about 90 percent of it,
// never passing it, and keeps the z the scene gave it.
TEST_F(SmallComponentTest, SmoothFollowClosesAboutNinetyPercentInASecondWithoutOvershoot)
{
    GameObject& follower = NewGameObject("Follower");
    auto* follow = Add<SmoothFollow>(follower, VO2ROD_CLASS(SmoothFollow));
    EXPECT_EQ(0.5f, SmoothFollow_get_smoothTime(follow));
    VuruzEngine_Transform* own = TransformOf(follow);
    // The z of 7 differs from the target's 3, so a follower that also tracked depth would fail the
    // check in the loop.
    Transform_set_position(own, VuruzEngine_Vector3{0.0f, 0.0f, 7.0f});
    SmoothFollow_set_target(follow, NewTransform("Target", VuruzEngine_Vector3{10.0f, -5.0f, 3.0f}));
    float last = 0.0f;
    // Four frames make up the one second, so each step is 0.25 s.
    for (int frame = 0; frame < 4; ++frame)
    {
        Step();
        const VuruzEngine_Vector3 p = Transform_get_position(own);
        EXPECT_LE(p.x, 10.0f);
        // Comparing with the previous frame rules out any step backwards, while the check above it
        // rules out passing the target.
        EXPECT_GE(p.x, last);
        EXPECT_EQ(7.0f, p.z);
        // The target lies at (10, -5) from a start at (0, 0), so y stays at minus half of x as
        // long as both axes close the same fraction: at x = 9, y is -4.5.
        EXPECT_FLOAT_EQ(-0.5f * p.x, p.y);
        last = p.x;
    }
    EXPECT_NEAR(9.0f, last, 0.5f);
    Step(40);
    EXPECT_LE(Transform_get_position(own).x, 10.0f);
    EXPECT_NEAR(10.0f, Transform_get_position(own).x, 1e-3f);
}

TEST_F(SmallComponentTest, GridArrangerPlacesItemsRowByRow)
{
    auto* grid = Add<GridArranger>(NewGameObject("Grid"), VO2ROD_CLASS(GridArranger));
    grid->columns = 3;
    grid->rows = 2;
    grid->spacingX = 1.5f;
    grid->spacingY = 2.0f;
    grid->items = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(VuruzEngine_Transform*), 6);
    VuruzEngine_Transform* items[6];
    for (uintptr_t i = 0; i < 6; ++i)
    {
        // Items start away from every expected cell, so one that the grid leaves alone shows up as
        // a failure.
        items[i] = NewTransform("Item", VuruzEngine_Vector3{9.0f, 9.0f, 9.0f});
        *static_cast<VuruzEngine_Transform**>(scripting_array_element_address(grid->items, sizeof(items[i]), i)) = items[i];
    }
    Step();
    // Item i goes to column i % 3 and row i / 3, with rows growing downwards. Item 5 is column 2,
    // row 1, which gives x = 2 * 1.5 = 3 and y = -1 * 2 = -2.
    const VuruzEngine_Vector3 expected[6] = {{0, 0, 0},  {1.5f, 0, 0},  {3, 0, 0},
                                             {0, -2, 0}, {1.5f, -2, 0}, {3, -2, 0}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], Transform_get_position(items[i])) << "item " << i;
}

class SkinSwitchTest : public SmallComponentTest
{
protected:
    void SetUp() override
    {
        SmallComponentTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before objects are built on top of it.
        if (HasFatalFailure())
            return;
        GameObject& character = NewGameObject("Character");
        skeleton = Add<Skeletons_SkeletonAnimation>(character, VO2ROD_CLASS(Skeletons_SkeletonAnimation));
        // These are the only skins the skeleton data offers; a pair may name another one, which is
        // how the missing skin case is made.
        skeleton->base.skinNames = Strings({"red", "blue", "green"});
        skins = Add<SpineSkinSwitch>(character, VO2ROD_CLASS(SpineSkinSwitch));
        skins->skeletonAnimation = skeleton;
    }
    // Replaces the switch's whole table, keeping the order given and any repeated keys, since both
    // the first pair and the last duplicate matter to the tests. Call it before asking for a skin,
    // as SetUp leaves the table unfilled.
    void Pairs(std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        skins->skins = scripting_array_new(VO2ROD_CLASS(SpineSkinSwitch_SkinPair), sizeof(void*), pairs.size());
        uintptr_t i = 0;
        for (const auto& pair : pairs)
        {
            auto* made = reinterpret_cast<SpineSkinSwitch_SkinPair*>(scripting_object_new(VO2ROD_CLASS(SpineSkinSwitch_SkinPair)));
            made->key = scripting_string_new(pair.first);
            made->skin = scripting_string_new(pair.second);
            *static_cast<SpineSkinSwitch_SkinPair**>(scripting_array_element_address(skins->skins, sizeof(void*), i++)) = made;
        }
    }
    std::string Skin()
    {
        ScriptingString* skin = Skeleton_get_Skin(SkeletonComponent_get_Skeleton(&skeleton->base));
        // A skeleton with no skin set yields null, which gets a text of its own so that it can't
        // be mistaken for a named skin.
        return skin != nullptr ? scripting_string_to_utf8(skin) : "(default)";
    }
    Skeletons_SkeletonAnimation* skeleton = nullptr;
    SpineSkinSwitch* skins = nullptr;
};

TEST_F(SkinSwitchTest, TheLastPairOfAKeyWinsAndAnUnknownKeyChangesNothing)
{
    // Key a stands at positions 0 and 2, so green rather than red shows that the later pair wins.
    Pairs({{"a", "red"}, {"b", "blue"}, {"a", "green"}});
    SpineSkinSwitch_SetSkinFor(skins, scripting_string_new("a"));
    EXPECT_EQ("green", Skin());
    SpineSkinSwitch_SetSkinFor(skins, scripting_string_new("zzz"));
    EXPECT_EQ("green", Skin());
}

TEST_F(SkinSwitchTest, ApplyOnStartSetsTheFirstPairsSkin)
{
    Pairs({{"a", "blue"}, {"b", "red"}});
    // Has to be set before the first frame, in which the skin is applied.
    skins->applyOnStart = true;
    Step();
    EXPECT_EQ("blue", Skin());
}

TEST_F(SkinSwitchTest, ASkinTheDataLacksRaisesSkinNotFound)
{
    Pairs({{"a", "purple"}});
    const RaisedException raised = RaisedBy([&] { SpineSkinSwitch_SetSkinFor(skins, scripting_string_new("a")); });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_EQ("Skin not found: purple", raised.message);
    EXPECT_EQ("skinName", raised.parameter);
    // The failed call leaves the skeleton without a skin rather than with a half-applied one.
    EXPECT_EQ("(default)", Skin());
}

TEST_F(SkinSwitchTest, TheColourGoesToTheModesSkeletonAndModeTwoDoesNothing)
{
    for (int32_t mode : {0, 2})
    {
        SCOPED_TRACE(mode);
        GameObject& character = NewGameObject("Tinted");
        auto* tinted = Add<Skeletons_SkeletonAnimation>(character, VO2ROD_CLASS(Skeletons_SkeletonAnimation));
        auto* init = reinterpret_cast<SkeletonColorInit*>(Load(character, VO2ROD_CLASS(SkeletonColorInit), false)->GetInstance());
        // Mode and colour are filled in before Awake and ApplyColor are called by hand, so both
        // calls see the values of this case.
        init->mode = mode;
        init->color = VuruzEngine_Color{0.25f, 0.5f, 0.75f, 0.5f};
        SkeletonColorInit_Awake(init);
        SkeletonColorInit_ApplyColor(init);
        const VuruzEngine_Color shown = Skeleton_GetColor(SkeletonComponent_get_Skeleton(&tinted->base));
        // An untouched skeleton stays at 1 in every channel checked; the tint's 0.25 red and 0.5
        // alpha both differ from that, so a colour applied in mode 2 would be noticed.
        EXPECT_EQ(mode == 0 ? 0.25f : 1.0f, shown.r);
        EXPECT_EQ(mode == 0 ? 0.5f : 1.0f, shown.a);
    }
}

// One press and stop of a button: the id and fade it is given, then how many sound records are
// expected and the fade the stop record should carry. With 0 records expected, recordedFade is not
// looked at.
struct ButtonCase
{
    const char* audioId;
    float fadeOut;
    size_t records;
    float recordedFade;
};

TEST_F(SmallComponentTest, SoundEventButtonStopsWithItsFadeAndAnEmptyIdOnlyRaises)
{
    const ButtonCase cases[] = {{"door", 0.0f, 2, 0.0f}, {"door", 0.5f, 2, 0.5f}, {"", 0.5f, 0, 0.0f}};
    SoundRecording_SetEnabled(true);
    for (const ButtonCase& c : cases)
    {
        SCOPED_TRACE(c.audioId);
        auto* button = Add<SoundEventButton>(NewGameObject("Button"), VO2ROD_CLASS(SoundEventButton));
        button->audioId = scripting_string_new(c.audioId);
        button->fadeOut = c.fadeOut;
        Listen(button->onPlay, "Played");
        Listen(button->onStop, "Stopped");
        // The list still holds the previous case's entries, which would otherwise come first in
        // the comparison.
        s_Heard.clear();
        SoundEventButton_Play(button);
        SoundEventButton_Stop(button);
        EXPECT_EQ((std::vector<std::string>{"played", "stopped"}), s_Heard);
        // Taking the records has to empty the recording as well, or the second case would find
        // four instead of two.
        const std::vector<SoundRecord> records = SoundRecording_Take();
        // Fatal on purpose, because the lines below index the first two records.
        ASSERT_EQ(c.records, records.size());
        if (c.records == 2)
        {
            EXPECT_EQ(SoundRecord::kPlay, records[0].kind);
            EXPECT_EQ(SoundRecord::kStop, records[1].kind);
            EXPECT_EQ(c.recordedFade, records[1].fadeOut);
        }
        // Three frames last 0.75 s, longer than the longest fade of 0.5 s, before the next case
        // begins.
        Step(3);
    }
    SoundRecording_SetEnabled(false);
}
TEST_F(SmallComponentTest, TweenStarterRestartsOnlyTheTweensOfItsIdAndShrinksInAQuarterSecond)
{
    // The manager is a single shared instance, so tweens left by other tests are dropped first,
    // and this test's own are dropped at the end.
    TweenManager::Get().Clear();
    Load(NewGameObject("Runner"), VO2ROD_CLASS(Tweens_TweenRunner));
    GameObject& door = NewGameObject("Door");
    auto* slide = Add<Tweens_TweenAnimation>(door, VO2ROD_CLASS(Tweens_TweenAnimation));
    slide->endValue = VuruzEngine_Vector3{4.0f, 0.0f, 0.0f};
    slide->id = scripting_string_new(kTweenStarterIdA);
    // With autoPlay off on both tweens, whatever moves later was started by the starter.
    slide->autoPlay = false;
    auto* grow = Add<Tweens_TweenAnimation>(door, VO2ROD_CLASS(Tweens_TweenAnimation));
    grow->animationType = kTweenAnimationScale;
    grow->endValue = VuruzEngine_Vector3{2.0f, 2.0f, 2.0f};
    grow->id = scripting_string_new(kTweenStarterIdB);
    grow->autoPlay = false;
    auto* starter = Add<TweenStarter>(door, VO2ROD_CLASS(TweenStarter));
    VuruzEngine_Transform* transform = TransformOf(starter);
    Step();
    TweenStarter_PlayA(starter);
    Step(5);
    EXPECT_EQ((VuruzEngine_Vector3{4.0f, 0.0f, 0.0f}), Transform_get_position(transform));
    // The second tween sits on the same object under the other id; a scale still at 1 shows that
    // PlayA picked by id and not by object.
    EXPECT_EQ((VuruzEngine_Vector3{1.0f, 1.0f, 1.0f}), Transform_get_localScale(transform));
    TweenStarter_Shrink(starter);
    // Two frames are 0.5 s, enough for a shrink of a quarter second to reach zero.
    Step(2);
    EXPECT_EQ((VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}), Transform_get_localScale(transform));
    TweenManager::Get().Clear();
}
} // namespace
