/*
 * Runs whole animators frame by frame and checks what reaches scripts: clip events, clip records,
 * state messages and parameter-driven transitions. The fixture builds a one-second looping clip
 * and a controller around it, puts an animator on a small hierarchy, and steps the director
 * manually with a fixed clock. Native functions registered as methods of two test script classes
 * write what they receive to file-level vectors, which the tests compare with expected lists.
 * Those vectors outlive a single test, so they are cleared before use.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Animation/AnimationEventManaged.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tools/DataTool/Animation/AnimationClipWriter.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_AnimatorClipInfo, "VuruzEngine.AnimatorClipInfo", VuruzEngine_AnimatorClipInfo);

namespace
{
std::vector<float> s_Hits;
// An animator whose events the next hit turns on.
Animator* s_TurnOnAtHit = nullptr;

// Stands in for the script method that the clip's event calls by name. The parameter is recorded
// first; then, if an animator is waiting, its events are switched on from inside the event call
// itself.
void OnHit(ScriptingObject*, float value)
{
    s_Hits.push_back(value);
    if (s_TurnOnAtHit != nullptr)
        s_TurnOnAtHit->SetFireEvents(true);
    // Cleared after each hit, so a waiting animator is turned on by one hit only.
    s_TurnOnAtHit = nullptr;
}

// "<behaviour id> <message> <normalized time>" per state message heard.
std::vector<std::pair<int32_t, std::string>> s_Heard;
// Identifies the listener by the native behaviour's instance ID, which tells an original from its
// copies. The time is formatted by std::to_string, as in the expected entries, so 0.25 reads
// "0.250000" on both sides and the strings can be compared exactly.
void Hear(ScriptingObject* self, const char* message, const void* info)
{
    const AnimatorStateInfo& state = *static_cast<const AnimatorStateInfo*>(info);
    s_Heard.push_back({GetCachedPtrFromScriptingWrapper(self)->GetInstanceID(),
                       std::string(message) + " " + std::to_string(state.normalizedTime)});
}
// The state info is declared by value in the registered signature but arrives here as a pointer to
// the struct, hence the void pointer that Hear casts.
void OnStateEnter(ScriptingObject* self, ScriptingObject*, void* info, int32_t)
{
    Hear(self, "OnStateEnter", info);
}
void OnStateUpdate(ScriptingObject* self, ScriptingObject*, void* info, int32_t)
{
    Hear(self, "OnStateUpdate", info);
}
} // namespace

struct AnimatorEventTests_Hitter
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(AnimatorEventTests_Hitter);
// The method name registered here has to equal the functionName of the clip's event, since the
// event finds its receiver by that name.
VO2ROD_CLASS_BEGIN(AnimatorEventTests_Hitter, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Hitter",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnHit", OnHit, "System.Void", "System.Single", kMethodAttrPublic);
VO2ROD_CLASS_END()

struct AnimatorEventTests_StateProbe
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(AnimatorEventTests_StateProbe);
// Has the two state messages that the behaviour test expects to hear; the parameter lists must
// match the native functions above.
VO2ROD_CLASS_BEGIN(AnimatorEventTests_StateProbe, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "StateProbe",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_METHOD("OnStateEnter", OnStateEnter, "System.Void", "System.Object,VuruzEngine.AnimatorStateInfo,System.Int32",
              kMethodAttrPublic);
VO2ROD_METHOD("OnStateUpdate", OnStateUpdate, "System.Void", "System.Object,VuruzEngine.AnimatorStateInfo,System.Int32",
              kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
// Makes every director frame last exactly a quarter second, independent of real time. 0.25 has an
// exact binary form, so sums such as 2 x 0.25 = 0.5 land on the event time without rounding. With
// no audio reported, the DSP values are just zeros.
class QuarterSecondClock : public DirectorClock
{
public:
    float GetTimeScale() override { return 1.0f; }
    float GetDeltaTime() override { return 0.25f; }
    float GetUnscaledDeltaTime() override { return 0.25f; }
    float GetFixedDeltaTime() override { return 0.02f; }
    bool HasAudio() override { return false; }
    uint64_t GetDSPClock() override { return 0; }
    uint32_t GetSampleRate() override { return 0; }
    uint32_t GetDSPBufferSize() override { return 0; }
};

class AnimatorEventTest : public BehaviourFixture
{
protected:
    // The base sets up first, because its mono manager is then replaced by one that also knows the
    // animation module's image.
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // The animation module's image gives the behaviours' state-message parameter classes.
        DestroyTestMonoManager();
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                                  VUZ_BEHAVIOUR_TEST_IMAGE, VUZ_ANIMATION_MODULE_IMAGE},
                                                 {0, 2, 0, 0}));
        // A new director manager starts without graphs or time left by another test. It keeps a
        // pointer to m_Clock, so it has to be gone before the fixture is; TearDown sees to that.
        DestroyDirectorManager();
        GetDirectorManager().SetClock(&m_Clock);
        CreateGenericAnimationBindingCache();
        SetWorldPlayingThisFrame(true);
        s_Hits.clear();
        s_TurnOnAtHit = nullptr;
    }
    void TearDown() override
    {
        BehaviourFixture::TearDown();
        // Assets are looked up by ID rather than held by pointer, so one that has already been
        // destroyed is skipped instead of being destroyed twice.
        for (int32_t id : m_Assets)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        DestroyDirectorManager();
        DestroyGenericAnimationBindingCache();
        SetWorldPlayingThisFrame(false);
    }

    // One looping second with "Box" at x = 1 and OnHit(2.5) at 0.5 s.
    AnimatorController& HitController()
    {
        // The clip is not part of any GameObject; recording its ID in m_Assets is what gets it
        // destroyed in TearDown. It is recorded before the controller, so m_Assets[0] is the first
        // clip made in a test.
        Object* clipObject = Produce(AnimationClip::GetStaticType(), AnimationClip::GetStaticType(), 0,
                                     kMemAnimation, kCreateObjectDefault);
        clipObject->ResetFields();
        AnimationClip& clip = static_cast<AnimationClip&>(*clipObject);
        m_Assets.push_back(clip.GetInstanceID());
        AnimationClipDescription d;
        // Both keys hold x = 1, so whatever time is sampled, a written Box stands at 1 and an
        // untouched one at its initial 0.
        d.positionCurves = {{"Box", {{0, Vector3f(1, 0, 0)}, {1, Vector3f(1, 0, 0)}}}};
        d.loopTime = true;
        d.bakeMuscleClip = true;
        AnimationClipDescription::Event hit;
        hit.time = 0.5f;
        hit.functionName = "OnHit";
        hit.floatParameter = 2.5f;
        d.events = {hit};
        std::string error;
        EXPECT_TRUE(FillAnimationClip(d, clip, error)) << error;

        Object* object = Produce(AnimatorController::GetStaticType(), AnimatorController::GetStaticType(), 0,
                                 kMemAnimation, kCreateObjectDefault);
        object->ResetFields();
        AnimatorController& controller = static_cast<AnimatorController&>(*object);
        m_Assets.push_back(controller.GetInstanceID());
        controller.SetName("Hits");
        AnimatorControllerDescription description;
        AnimatorControllerDescription::Layer layer;
        AnimatorControllerDescription::State a;
        a.name = "A";
        // An index into the clip list set further down, where entry 0 is the clip just built.
        a.clip = 0;
        a.loop = true;
        layer.states = {a};
        description.layers = {layer};
        EXPECT_TRUE(FillAnimatorController(description, controller, error)) << error;
        dynamic_array<PPtr<AnimationClip>> list;
        list.push_back(PPtr<AnimationClip>(&clip));
        // The list has to be in place before AwakeFromLoad, so that the controller wakes up with
        // the clip its state refers to.
        controller.SetClipList(list);
        controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return controller;
    }
    // Builds "Hero" with a child "Box", the path that the clip's curve names, and a Hitter to
    // receive the event. Child and script are there before the controller is assigned, so the
    // animator finds its targets when it binds. m_Box refers to the Box of the latest call only.
    Animator& NewAnimator(AnimatorController& controller)
    {
        GameObject& root = NewGameObject("Hero");
        GameObject& box = CreateGameObject("Box", "Transform", nullptr);
        m_Box = box.QueryComponent<Transform>();
        m_Box->SetParent(root.QueryComponent<Transform>(), false);
        Load(root, VO2ROD_CLASS(AnimatorEventTests_Hitter));
        Animator& animator = *static_cast<Animator*>(AddComponent(root, Animator::GetStaticType(), nullptr, nullptr));
        animator.SetRuntimeAnimatorController(&controller);
        return animator;
    }
    // Plays the part of the player loop: each frame samples the clock once, then runs the
    // director's phases 2, 3 and 4 in rising order. Each frame moves time on by 0.25 s, so four
    // frames make one loop of the clip.
    void DirectorFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            DirectorManager& director = GetDirectorManager();
            director.SampleTime();
            director.ExecutePhase(2);
            director.ExecutePhase(3);
            director.ExecutePhase(4);
        }
    }

    // Has to outlive the director manager, which holds its address.
    QuarterSecondClock m_Clock;
    std::vector<int32_t> m_Assets;
    Transform* m_Box = nullptr;
};
} // namespace

// Nine frames reach 2.25 s: the event fires in frame 2 at 0.5 s and in frame 6 at 1.5 s, while the
// third at 2.5 s is still ahead. The same hits are expected when the animator is culled, although
// its transform is then not written.
TEST_F(AnimatorEventTest, AnEventOfALoopingClipFiresOncePerLoop)
{
    const struct
    {
        bool invisible;
        float expectedX;
    } cases[] = {{false, 1.0f}, {true, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.invisible ? "culled transform writes" : "visible");
        s_Hits.clear();
        Animator& animator = NewAnimator(HitController());
        if (c.invisible)
        {
            // With this mode and no visibility, Box stays at x = 0, yet the state's time must go
            // on and events must fire.
            animator.SetCullingMode(1);
            animator.SetVisible(false);
        }
        DirectorFrames(9);
        EXPECT_EQ((std::vector<float>{2.5f, 2.5f}), s_Hits) << "2.25 s cross 0.5 s and 1.5 s";
        EXPECT_EQ(c.expectedX, m_Box->GetLocalPosition().x);
        // Removes this case's hierarchy so that its animator adds no hits to the next case.
        DestroyObjectChecked(animator.GetGameObjectPtr(), false);
    }
}

TEST_F(AnimatorEventTest, AnAnimatorWhoseEventsAnEarlierEventTurnsOnFiresInThatFrame)
{
    AnimatorController& controller = HitController();
    Animator& first = NewAnimator(controller);
    Animator& second = NewAnimator(controller);
    // The second animator enters the frame with events off; only the first one's hit turns them
    // on. Two recorded values therefore show that the flag is read when each animator's turn to
    // fire comes, not once for all at the start of the frame. The order in which the two were
    // created matters here.
    second.SetFireEvents(false);
    s_TurnOnAtHit = &second;
    DirectorFrames(2);
    EXPECT_EQ((std::vector<float>{2.5f, 2.5f}), s_Hits) << "both cross 0.5 s in the second frame";
    DestroyObjectChecked(first.GetGameObjectPtr(), false);
    DestroyObjectChecked(second.GetGameObjectPtr(), false);
}

// Checks how the native side fills a managed list in place: the items array is reused when long
// enough and replaced when too short, and the version goes up by one per fill in the reused list.
TEST_F(AnimatorEventTest, ClipRecordsFillAManagedListKeepingALongEnoughArray)
{
    using ClipList = ManagedList<VuruzEngine_AnimatorClipInfo>;
    Animator& animator = NewAnimator(HitController());
    const int32_t clipID = m_Assets[0];
    // One frame has to run before the animator has a playing clip to report.
    DirectorFrames(1);
    ScriptingObjectPtr self = GetOrCreateScriptingWrapper(&animator);
    // Reads the array directly, without regard to the list's size, so that elements past the end
    // can be inspected too.
    auto element = [](ClipList* list, int i) {
        return *static_cast<VuruzEngine_AnimatorClipInfo*>(
            scripting_array_element_address(list->_items, sizeof(VuruzEngine_AnimatorClipInfo), i));
    };
    auto fill = [&](ClipList* list, int32_t layer) {
        InternalCalls::Animator_GetAnimatorClipInfoInternal(self, layer, 1, reinterpret_cast<ScriptingObjectPtr>(list));
    };

    ClipList* roomy = List_New<VuruzEngine_AnimatorClipInfo>(4);
    ScriptingArray* items = roomy->_items;
    const int32_t version = roomy->_version;
    fill(roomy, 0);
    // One record fits in a capacity of 4, so the same array must still be there.
    EXPECT_EQ(items, roomy->_items);
    ASSERT_EQ(1, roomy->_size);
    EXPECT_EQ(version + 1, roomy->_version);
    EXPECT_EQ(clipID, element(roomy, 0).m_ClipInstanceID);
    EXPECT_EQ(1.0f, element(roomy, 0).m_Weight);

    // An invalid layer empties the list; the array and its old elements stay.
    fill(roomy, 5);
    // The controller has layer 0 only. The version rises even though nothing is written, and slot
    // 0 still holds the clip's ID from the first fill.
    EXPECT_EQ(items, roomy->_items);
    EXPECT_EQ(0, roomy->_size);
    EXPECT_EQ(version + 2, roomy->_version);
    EXPECT_EQ(clipID, element(roomy, 0).m_ClipInstanceID);

    // With capacity 0 there is no room for the single record, which forces a new array.
    ClipList* tight = List_New<VuruzEngine_AnimatorClipInfo>(0);
    fill(tight, 0);
    ASSERT_NE(nullptr, tight->_items);
    EXPECT_EQ(1, scripting_array_length(tight->_items)) << "a new array exactly as long as the records";
    EXPECT_EQ(1, tight->_size);
    EXPECT_EQ(clipID, element(tight, 0).m_ClipInstanceID);
}

// Without sharing, each animator must own a separate copy of the controller's behaviour; with
// sharing, both must call the original. Both cases are checked by ID, by the messages heard and by
// what survives when the animators are destroyed.
TEST_F(AnimatorEventTest, EachAnimatorCallsItsOwnCopiesOfTheControllersBehaviours)
{
    for (bool shared : {false, true})
    {
        SCOPED_TRACE(shared ? "shared between animators" : "copied");
        s_Heard.clear();
        AnimatorController& controller = HitController();
        core::string error;
        auto* original = static_cast<MonoBehaviour*>(CreateComponentOfType(&TypeRecords::MonoBehaviour, &error));
        ASSERT_NE(nullptr, original) << error.c_str();
        m_Assets.push_back(original->GetInstanceID());
        original->SetEnabled(true);
        ASSERT_TRUE(SetScriptFromClass(original->GetManagedReference(), *original,
                                       VO2ROD_CLASS(AnimatorEventTests_StateProbe), nullptr));
        // The shared flag sits on the script's cache, not on the behaviour, so it would carry over
        // to other users of the class; it is put back at the end of the loop.
        MonoScriptCache* cache = original->GetManagedBehaviourRef().GetScriptCache();
        ASSERT_NE(nullptr, cache);
        cache->SetSharedBetweenAnimators(shared);
        // The behaviour sits on state A of layer 0.
        controller.GetStateMachineBehaviours()->m_Behaviours.push_back(PPtr<MonoBehaviour>(original));
        // The controller gives out this description as const only. It has to be filled before the
        // first NewAnimator, as the animator's behaviour list is read right after that call.
        auto& ranges = const_cast<StateMachineBehaviourVectorDescription&>(
            *controller.GetStateMachineBehaviourVectorDescription());
        StateMachineBehaviourVectorDescription::Range range;
        // The key is the state's full path, layer name included, together with the layer index.
        range.first.m_StateID = static_cast<uint32_t>(AnimatorStringToHash("Base Layer.A"));
        range.first.m_LayerIndex = 0;
        // The range covers one entry from position 0 of the index list; that entry, 0, in turn
        // picks the first behaviour in m_Behaviours.
        range.second.m_StartIndex = 0;
        range.second.m_Count = 1;
        ranges.m_StateMachineBehaviourRanges.push_back(range);
        ranges.m_StateMachineBehaviourIndices.push_back(0);

        // The second animator starts a frame later, so the two states run at different times.
        Animator* animators[2] = {&NewAnimator(controller), nullptr};
        std::vector<std::pair<int32_t, std::string>> expected;
        std::vector<float> times;
        int32_t ids[2];
        // Builds an expected entry from the animator's own state info, so it has to be called
        // after the frame has run and before the next one moves the time on.
        auto heard = [&](int k, const char* message)
        {
            AnimatorStateInfo info;
            ASSERT_TRUE(animators[k]->GetAnimatorStateInfo(0, 0, info));
            expected.push_back({ids[k], std::string(message) + " " + std::to_string(info.normalizedTime)});
            times.push_back(info.normalizedTime);
        };
        for (int k = 0; k < 2; ++k)
        {
            if (k == 1)
                animators[1] = &NewAnimator(controller);
            // The list holds instance IDs, and is expected to be ready as soon as the controller
            // is assigned, before any frame runs.
            const dynamic_array<int32_t>* list = animators[k]->GetStateMachineBehaviourList();
            ASSERT_NE(nullptr, list);
            ASSERT_EQ(1u, list->size());
            ids[k] = (*list)[0];
            Object* behaviour = InstanceIDToObjectMap::find(ids[k]);
            ASSERT_NE(nullptr, behaviour);
            ASSERT_TRUE(behaviour->Is<MonoBehaviour>());
            EXPECT_EQ(VO2ROD_CLASS(AnimatorEventTests_StateProbe), static_cast<MonoBehaviour*>(behaviour)->GetClass());
            if (shared)
                EXPECT_EQ(original->GetInstanceID(), ids[k]);
            else
            {
                EXPECT_NE(original->GetInstanceID(), ids[k]);
                EXPECT_EQ(61, behaviour->GetHideFlags());
            }
            DirectorFrames(1);
            // In the second frame the first animator is already in its state and updates, while
            // the new one enters. The expected order is thus: 0 enters, 0 updates, 1 enters.
            if (k == 1)
                heard(0, "OnStateUpdate");
            heard(k, "OnStateEnter");
        }
        if (!shared)
        {
            EXPECT_NE(ids[0], ids[1]);
        }
        EXPECT_EQ(expected, s_Heard);
        // Entries 1 and 2 come from the same frame, but the first animator has run one frame
        // longer. Equal times would mean that one state's info went to both listeners.
        EXPECT_NE(times[1], times[2]) << "each heard its own state's time";

        // An animator's copies go with it; a shared behaviour stays.
        DestroyObjectChecked(animators[0]->GetGameObjectPtr(), false);
        // In the shared case ids[0] is the original, which the controller still uses; otherwise it
        // is the first animator's copy and must be gone. The second animator's behaviour has to
        // survive either way.
        EXPECT_EQ(shared, InstanceIDToObjectMap::find(ids[0]) != nullptr);
        EXPECT_NE(nullptr, InstanceIDToObjectMap::find(ids[1]));
        EXPECT_NE(nullptr, InstanceIDToObjectMap::find(original->GetInstanceID()));
        DestroyObjectChecked(animators[1]->GetGameObjectPtr(), false);
        EXPECT_EQ(shared, InstanceIDToObjectMap::find(ids[1]) != nullptr);
        cache->SetSharedBetweenAnimators(false);
    }
}

// The meter level's order: a state played by name, then, in a later frame, the value its transition
// reads, set by name through the scripts' setter.
TEST_F(AnimatorEventTest, TransitionsOnParametersSetByScriptsFireFromAStatePlayedByName)
{
    // Each row pairs a parameter with the setter for its type. All take the same float, so one
    // body serves the three: 40 and 60 go in as floats, as the integers 40 and 60, or as false and
    // true through the comparison with 50.
    const struct
    {
        const char* parameter;
        uint32_t type;
        uint32_t mode;
        std::function<void(ScriptingObjectPtr, float)> set;
    } cases[] = {
        {"Meter", 1, 3, [](ScriptingObjectPtr self, float v)
         { InternalCalls::Animator_SetFloatString(self, scripting_string_new("Meter"), v); }},
        {"Count", 3, 3, [](ScriptingObjectPtr self, float v)
         { InternalCalls::Animator_SetIntegerString(self, scripting_string_new("Count"), static_cast<int32_t>(v)); }},
        {"Open", 4, 1, [](ScriptingObjectPtr self, float v)
         { InternalCalls::Animator_SetBoolString(self, scripting_string_new("Open"), v > 50.0f); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.parameter);
        // Takes the fixture's controller for its clip and fills it anew with three states, then
        // wakes it again before an animator uses it.
        AnimatorController& controller = HitController();
        AnimatorControllerDescription description;
        description.parameters = {{c.parameter, c.type}};
        AnimatorControllerDescription::Layer layer;
        AnimatorControllerDescription::State idle, raise, full;
        idle.name = "Idle";
        raise.name = "Raise";
        full.name = "Full";
        for (AnimatorControllerDescription::State* state : {&idle, &raise, &full})
        {
            state->clip = 0;
            state->loop = true;
        }
        AnimatorControllerDescription::Transition fill;
        // The only way from "Raise" to "Full"; "Idle" has no transitions, so reaching "Raise"
        // takes the explicit Play below.
        fill.destination = "Full";
        fill.conditions = {{c.parameter, c.mode, 50.0f}};
        raise.transitions = {fill};
        layer.states = {idle, raise, full};
        description.layers = {layer};
        std::string error;
        ASSERT_TRUE(FillAnimatorController(description, controller, error)) << error;
        controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
        Animator& animator = NewAnimator(controller);
        ScriptingObjectPtr self = GetOrCreateScriptingWrapper(&animator);
        auto current = [&]
        {
            AnimatorStateInfo info;
            EXPECT_TRUE(animator.GetAnimatorStateInfo(0, 0, info));
            return static_cast<uint32_t>(info.fullPathHash);
        };
        DirectorFrames(1);
        // Play is given the hash of the bare state name, whereas current() returns the hash of the
        // full path, "Base Layer.Raise".
        InternalCalls::Animator_Play(self, InternalCalls::Animator_StringToHash(scripting_string_new("Raise")), -1,
                                     0.0f);
        // Lets the played state settle for two frames with the parameter still unset, so the value
        // arrives in a later frame than the Play.
        DirectorFrames(2);
        c.set(self, 40.0f);
        // Two frames at 40 give a wrongly firing transition time to show.
        DirectorFrames(2);
        EXPECT_EQ(AnimatorControllerNameHash("Base Layer.Raise"), current()) << "40 is not past 50";
        c.set(self, 60.0f);
        // One frame is enough: the new value must be read, and "Full" be the current state, by the
        // end of it.
        DirectorFrames(1);
        EXPECT_EQ(AnimatorControllerNameHash("Base Layer.Full"), current());
        DestroyObjectChecked(animator.GetGameObjectPtr(), false);
    }
}
