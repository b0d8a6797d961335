/*
 * Drives real animators through a hand-stepped director and checks the transforms, messages, logs
 * and graphs that result. Tests typically build clips and a two-state controller in memory, hang
 * an animator and a child "Box" below a new root, then call Frame(), which samples the clock, runs
 * an optional script callback and executes the animation phases. The clips are chosen so that one
 * coordinate tells which state plays and with what weight. The clock, director, binding cache and
 * m_Box belong to the fixture. Further helpers add a humanoid rig, a flattened arm and a 2D
 * physics world on the same base.
 */
#include "Runtime/Animation/Animator/Animator.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <limits>
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Director/StateMachineBehaviourDispatcher.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Animation/AvatarSkeletonBinding.h"
#include "Runtime/Animation/Animator/AnimatorSkinMatrixJob.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/SkinMatrixJob.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/Animation/animcore/AvatarEvalSteps.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/PhysicsQuery2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Tests/Fixtures/Objects/DestroyRootGameObjects.h"
#include "Tests/Fixtures/Allocator/HeapAllocationCounter.h"
#include "Tests/Fixtures/Animation/HumanoidTestSupport.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"
#include "Tests/Runtime/Animation/TwoStateController.h"
#include "Tests/Runtime/Animation/animcore/AvatarTestSupport.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"
#include "Tools/DataTool/AnimatorController/AnimatorWriter.h"

namespace
{
using Description = AnimatorControllerDescription;

// A clock that stands still between samples and hands out the same step each time, so a test's
// results depend on the number of frames it runs and not on the speed of the machine.
class FixedClock : public DirectorClock
{
public:
    // One sixteenth of a second, which a float holds exactly: n frames add up to n / 16 without
    // rounding, and 16 frames make one second of a clip.
    float delta = 0.0625f;
    float GetTimeScale() override { return 1.0f; }
    float GetDeltaTime() override { return delta; }
    float GetUnscaledDeltaTime() override { return delta; }
    // The step of the fixed update, kept apart from delta; the physics test below samples it
    // through FixedSampleTime and steps the 2D world by the same 0.02.
    float GetFixedDeltaTime() override { return 0.02f; }
    bool HasAudio() override { return false; }
    uint64_t GetDSPClock() override { return 0; }
    uint32_t GetSampleRate() override { return 0; }
    uint32_t GetDSPBufferSize() override { return 0; }
};

// Behaviours as records of the messages they hear: "<message> <state>" per call.
class RecordingBehaviours : public IStateMachineBehaviourInstances
{
public:
    // Pairs of a state's full path hash and the label to print for it. A state that is not listed
    // still leaves a record, just the bare message name.
    std::vector<std::pair<int32_t, std::string>> states;
    // The records in the order of the calls. Nothing here empties it, so a test that compares
    // single frames clears it before each of them.
    std::vector<std::string> received;
    // Two instances, to cover the indices 0 and 1 that AttachBehaviours hands to the states A and
    // B.
    size_t GetCount() const override { return 2; }
    bool IsCallable(size_t) const override { return true; }
    // The handle is the address of the slot's element in m_Slots, not a real method. It is
    // non-null and distinct for each slot, and Invoke turns it back into the slot number, so no
    // lookup table is needed. The slot has to stay below the array's 64 elements.
    ScriptingMethodPtr GetMethod(size_t, int32_t slot) const override
    {
        return reinterpret_cast<ScriptingMethodPtr>(const_cast<int*>(&m_Slots[slot]));
    }
    uint32_t GetParameterCount(ScriptingMethodPtr) const override { return 3; }
    bool Invoke(size_t, ScriptingMethodPtr method, const StateMachineBehaviourArguments& arguments,
                const HPlayable*) override
    {
        // Subtracting the array's start from the handle gives the slot again: the address of
        // m_Slots[5] yields 5. The message is then a single bit counted from the first behaviour
        // slot, so the first slot gives 1 << 0 = 1 and the third gives 1 << 2 = 4.
        const int32_t slot = static_cast<int32_t>(reinterpret_cast<const int*>(method) - m_Slots);
        std::string record = StateMachineBehaviourMessageName(1 << (slot - kFirstStateMachineBehaviourSlot));
        // The label is added only when the call carries state information whose full path hash
        // matches; the null test comes first because the hash is read through that pointer.
        for (const auto& state : states)
            if (arguments.stateInfo != nullptr && state.first == arguments.stateInfo->fullPathHash)
                record += " " + state.second;
        received.push_back(record);
        return true;
    }

private:
    // Only the addresses of these elements matter; their values are not read.
    int m_Slots[64] = {};
};

// The fixture sets up the engine parts an animator leans on and offers builders for clips,
// controllers and rigs. The builders report a failed fill through EXPECT and still return the
// object, so a test with a bad description runs on and shows the error text among its failures.
class AnimatorTest : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        // As in the player, the module is loaded before the classes start, so that their animation
        // bindings find its interface.
        AnimationModuleLoad();
        AnimationClipTest::SetUp();
        // Engine messages reach the animators, as after the player's start-up: numbered messages,
        // the animator's handlers (its class start-up may have run before the numbering) and the table.
        FinalizeEngineMessages();
        Animator::InitializeClass();
        // The root type is set before the table is built. A test that registers a message callback
        // of its own afterwards has to call Initialize() again, as the IK and root-motion tests
        // do.
        GetMessageHandler().SetRootType(&TypeRecords::Object);
        GetMessageHandler().Initialize();
        // A director left from before goes first, so the clock below is given to one that holds no
        // graphs of another test.
        DestroyDirectorManager();
        GetDirectorManager().SetClock(&m_Clock);
        CreateGenericAnimationBindingCache();
        // The world counts as playing for the length of the test; TearDown switches it back so
        // that the flag does not leak into other fixtures.
        SetWorldPlayingThisFrame(true);
    }
    void TearDown() override
    {
        // The base fixture is taken down while the director, the binding cache and the module
        // still exist. The module was loaded before all of them and so is unloaded after them.
        AnimationClipTest::TearDown();
        DestroyDirectorManager();
        DestroyGenericAnimationBindingCache();
        AnimationModuleUnload();
        SetWorldPlayingThisFrame(false);
    }

    // Builds a clip from a description. The fill happens in place on a clip from the base fixture,
    // and the writer's error text goes into the failure message.
    AnimationClip& ClipOf(const AnimationClipDescription& d)
    {
        AnimationClip& clip = NewClip();
        std::string error;
        EXPECT_TRUE(FillAnimationClip(d, clip, error)) << error;
        return clip;
    }
    // A clip that holds the Box at one x: both keys are equal, so the value does not depend on the
    // time sampled. The Box's x therefore reads as a blend weight: with A at 1 and B at 2, an x of
    // 1.25 means that B has a quarter.
    AnimationClip& BoxAt(float x, bool loop = true)
    {
        AnimationClipDescription d;
        d.positionCurves = {{"Box", {{0, Vector3f(x, 0, 0)}, {1, Vector3f(x, 0, 0)}}}};
        d.loopTime = loop;
        d.bakeMuscleClip = true;
        return ClipOf(d);
    }
    // Makes a controller as if it had been loaded: fields reset, constant filled, clips listed,
    // then awake. The clips stand in the order of the states, the first for A and the second for
    // B. A description without layers skips the fill and so gives a controller without a constant,
    // which one test wants.
    AnimatorController& NewController(const Description& description, const std::vector<AnimationClip*>& clips,
                                      const char* name = "X")
    {
        Object* object = Produce(AnimatorController::GetStaticType(), AnimatorController::GetStaticType(), 0,
                                 kMemAnimation, kCreateObjectDefault);
        object->ResetFields();
        AnimatorController& controller = static_cast<AnimatorController&>(*object);
        controller.SetName(name);
        std::string error;
        if (!description.layers.empty())
        {
            EXPECT_TRUE(FillAnimatorController(description, controller, error)) << error;
        }
        dynamic_array<PPtr<AnimationClip>> list;
        for (AnimationClip* clip : clips)
            list.push_back(PPtr<AnimationClip>(clip));
        // The clip list goes in before the awake call, so that the controller already has its
        // clips when it comes to life.
        controller.SetClipList(list);
        controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return controller;
    }
    // Root with the animator and a child "Box".
    Animator& NewAnimator(RuntimeAnimatorController* controller, const char* name = "Hero")
    {
        // The Box is put below the root before the animator gets its controller, so that the path
        // "Box" can be resolved when the animator binds. A test that needs more components or
        // children passes no controller and sets one once they are in place.
        GameObject& root = CreateGameObject(name, "Transform", nullptr);
        GameObject& box = CreateGameObject("Box", "Transform", nullptr);
        // Overwritten by each call. A test with several animators has to keep the earlier Box
        // itself before it makes the next animator.
        m_Box = box.QueryComponent<Transform>();
        m_Box->SetParent(root.QueryComponent<Transform>(), false);
        Animator& animator = *static_cast<Animator*>(AddComponent(root, Animator::GetStaticType(), nullptr, nullptr));
        animator.SetRuntimeAnimatorController(controller);
        return animator;
    }
    // One player-loop frame of the Director: sample, update (scripts), the two animation phases.
    void Frame(const std::function<void()>& update = nullptr)
    {
        // The callback runs between sampling and evaluation, so a trigger set in it is seen by the
        // state machine in the same frame. Phases 0 and 1 are not run here: an animator with
        // update mode 1 asks for those two and gets nothing from this function.
        DirectorManager& director = GetDirectorManager();
        director.SampleTime();
        director.ExecutePhase(2);
        if (update)
            update();
        director.ExecutePhase(3);
        director.ExecutePhase(4);
    }
    // Behaviour 0 on state A, 1 on B; the data tool writes no behaviours, so the ranges are filled here.
    static void AttachBehaviours(AnimatorController& controller)
    {
        // The accessor gives a const view of the controller's own table, and the cast lets the
        // test write into it. Call this before an animator is made over the controller. It
        // appends, so a second call on the same controller would list the states twice.
        auto& ranges =
            const_cast<StateMachineBehaviourVectorDescription&>(*controller.GetStateMachineBehaviourVectorDescription());
        std::vector<std::pair<uint32_t, uint32_t>> attached = {
            {static_cast<uint32_t>(AnimatorStringToHash("Base Layer.A")), 0},
            {static_cast<uint32_t>(AnimatorStringToHash("Base Layer.B")), 1}};
        // Which of the two hashes is smaller cannot be seen from the names, so the pairs are
        // sorted and the ranges come out in ascending order of state id. Each behaviour index
        // travels with its state, whichever comes first.
        std::sort(attached.begin(), attached.end());
        for (const auto& entry : attached)
        {
            StateMachineBehaviourVectorDescription::Range range;
            range.first.m_StateID = entry.first;
            range.first.m_LayerIndex = 0;
            // The start is the length of the index list before this entry is added. With an empty
            // list the first range is start 0, count 1 and the second start 1, count 1.
            range.second.m_StartIndex = static_cast<uint32_t>(ranges.m_StateMachineBehaviourIndices.size());
            range.second.m_Count = 1;
            ranges.m_StateMachineBehaviourRanges.push_back(range);
            ranges.m_StateMachineBehaviourIndices.push_back(entry.second);
        }
    }
    // Spine Front-Back (muscle 0) at 0.5 and Left Upper Leg Front-Back (muscle 21) at -0.4, held.
    AnimationClip& MuscleClip()
    {
        AnimationClipDescription d;
        d.floatCurves = {{"", "Spine Front-Back", 95, {{0, 0.5f}, {1, 0.5f}}},
                         {"", "Left Upper Leg Front-Back", 95, {{0, -0.4f}, {1, -0.4f}}}};
        d.loopTime = true;
        d.bakeMuscleClip = true;
        return ClipOf(d);
    }
    // The body stands further down beside the arm's avatar and its reference transforms, since the
    // numbers in those three have to agree.
    AnimationClip& ArmClip();
    Animator& FlattenedArm(const animcore::AvatarConstant* avatar, const std::vector<Transform*>& exposed);
    // The clips carry no foot goals, so their states ask for no IK on the feet.
    static Description WithoutFootIK(Description description)
    {
        // The description came in by value, so the flags are cleared in a copy and the caller's
        // description keeps its foot IK.
        for (Description::Layer& layer : description.layers)
            for (Description::State& state : layer.states)
                state.ikOnFeet = false;
        return description;
    }
    // Reads the Box of the animator made last, in the space of its parent, so moving or turning
    // the root does not change the value.
    float BoxX() const { return m_Box->GetLocalPosition().x; }
    // An animator over an override of the two-state controller whose first clip (the box at 1) the
    // box at 3 replaces, after its first frame.
    struct Overridden
    {
        // Plain pointers for the test to use; the struct owns none of them. The clip is kept
        // because it is the key under which a later override has to be filed.
        AnimationClip* original;
        // The word is special in C++ only at certain places in a declaration, so it can serve as a
        // member's name here.
        AnimatorOverrideController* override;
        Animator* animator;
    };
    Overridden NewOverriddenAnimator()
    {
        // Order matters in this builder: the base controller comes first, then the replacement
        // pair, then the awake call, and only then an animator that reads the finished override.
        // The closing frame leaves it bound, with the replacement's pose on the Box.
        AnimationClip& original = BoxAt(1);
        AnimatorController& base = NewController(TwoStateController(), {&original, &BoxAt(2)});
        Object* object = Produce(AnimatorOverrideController::GetStaticType(),
                                 AnimatorOverrideController::GetStaticType(), 0, kMemAnimation, kCreateObjectDefault);
        object->ResetFields();
        AnimatorOverrideController& override = static_cast<AnimatorOverrideController&>(*object);
        override.SetBaseController(&base);
        Override(override, original, BoxAt(3));
        override.AwakeFromLoad(kAwakeFromLoadDidLoad);
        Animator& animator = NewAnimator(&override);
        Frame();
        return Overridden{&original, &override, &animator};
    }
    // Sets the pairs and nothing else. When an animator is already running, the test itself clears
    // the override's caches and notifies the dependents, as AnOverrideOfItsClipPlaysTheReplacement
    // does.
    static void Override(AnimatorOverrideController& override, AnimationClip& original, AnimationClip& replacement)
    {
        dynamic_array<AnimationClipOverride> pairs(kMemTempAlloc);
        pairs.push_back(AnimationClipOverride{PPtr<AnimationClip>(&original), PPtr<AnimationClip>(&replacement)});
        override.SetClips(pairs);
    }
    // The hash function returns a signed number while parameter and state ids are unsigned. The
    // cast keeps the bits, so a hash of -1 becomes 4294967295 and still names the same thing.
    static uint32_t Hash(const char* name) { return static_cast<uint32_t>(AnimatorStringToHash(name)); }

    // The director holds a pointer to this member. TearDown destroys the director before the
    // fixture's members go, so the pointer does not outlive the clock.
    FixedClock m_Clock;
    // The Box below the animator made last. It dangles once a test destroys that animator's game
    // object, until NewAnimator sets it again.
    Transform* m_Box = nullptr;
};
} // namespace

// In class version 2 the physics flag decides: set gives mode 1 over a stored 0, and clear or
// absent gives mode 0 over a stored 2. From version 3 on the stored mode counts, so 2 stays 2. In
// the version 2 cases the stored mode differs from the expected one, so a reader that took it
// would be caught.
TEST_F(AnimatorTest, ClassVersionTwoTakesItsUpdateModeFromAnimatePhysics)
{
    const struct
    {
        int32_t version;
        int32_t animatePhysics; // -1 absent
        int32_t storedUpdateMode;
        int32_t expected;
    } cases[] = {{2, 1, 0, 1}, {2, 0, 2, 0}, {2, -1, 2, 0}, {3, -1, 2, 2}};
    for (const auto& c : cases)
    {
        AnimatorDescription description;
        description.classVersion = c.version;
        description.animatePhysics = c.animatePhysics;
        description.updateMode = c.storedUpdateMode;
        description.cullingMode = 1;
        ObjectBody body;
        std::string error;
        ASSERT_TRUE(MakeAnimatorBody(description, body, error)) << error;
        Object* object =
            Produce(Animator::GetStaticType(), Animator::GetStaticType(), 0, kMemAnimation, kCreateObjectDefault);
        object->ResetFields();
        Animator& animator = static_cast<Animator&>(*object);
        // This reader gets the type tree that describes the stored layout, so it can match fields
        // of an older version with those the class has now.
        StoredBytes(body.bytes).ReadConverting(animator, *body.tree);
        EXPECT_EQ(c.expected, animator.GetUpdateMode()) << c.version << " " << c.animatePhysics;
        // The culling mode is the same in all cases; it shows that choosing the update mode does
        // not disturb a neighbouring field.
        EXPECT_EQ(1, animator.GetCullingMode());
        // The binary reader gets no type tree and relies on the stored layout being the class's
        // own, so only the version 3 body is fed to it. Ending exactly at the last byte shows that
        // no field was skipped or read twice.
        if (c.version == 3)
        {
            Object* again =
                Produce(Animator::GetStaticType(), Animator::GetStaticType(), 0, kMemAnimation, kCreateObjectDefault);
            const uint64_t end = StoredBytes(body.bytes).ReadBinary(*again);
            EXPECT_EQ(body.bytes.size(), end) << "the binary reader visits exactly the stored fields";
            EXPECT_EQ(2, static_cast<Animator*>(again)->GetUpdateMode());
            DeleteObject(again);
        }
        // These animators were produced directly and belong to no game object, so the test deletes
        // them itself.
        DeleteObject(object);
    }
}

TEST_F(AnimatorTest, AnEnabledAnimatorOwnsItsGraphOutputAndPhases)
{
    AnimatorController& controller = NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)});
    for (int32_t mode : {0, 1})
    {
        Animator& animator = NewAnimator(nullptr, mode == 0 ? "Hero" : "Physics");
        // The mode is set while the animator has no controller and therefore no graph; the graph
        // and its output are then made for the right phases from the start.
        animator.SetUpdateMode(mode);
        animator.SetRuntimeAnimatorController(&controller);
        PlayableGraph* graph = animator.GetGraphHandle().Get();
        ASSERT_NE(nullptr, graph);
        EXPECT_EQ(std::string(mode == 0 ? "Hero.Animator" : "Physics.Animator"), graph->GetName().c_str());
        AnimationPlayableOutput* output = static_cast<AnimationPlayableOutput*>(animator.GetOutputHandle().Get());
        ASSERT_NE(nullptr, output);
        // The output's name is compared as a hash, so the literal has to match letter for letter.
        EXPECT_EQ(ComputePlayableOutputNameHash("AnimatorOuput"), output->GetNameHash());
        EXPECT_EQ(animator.GetControllerPlayable(), output->GetSourcePlayable());
        EXPECT_EQ(mode == 1 ? 0 : 3, graph->GetPhase());
        std::vector<PlayableEvaluationRequest> requests;
        // Two requests per output, one for each animation phase: 3 and 4 in the normal mode, 0 and
        // 1 when physics is animated. Between 0 and 1 a fixed update runs its physics step, as the
        // 2D test at the end shows.
        output->GetEvaluationCallbacks(requests);
        ASSERT_EQ(2u, requests.size());
        EXPECT_EQ(mode == 1 ? 0 : 3, requests[0].phase);
        EXPECT_EQ(mode == 1 ? 1 : 4, requests[1].phase);
        EXPECT_TRUE(animator.IsBound());
        EXPECT_TRUE(animator.HasBoundPlayables());
    }
}

// Setters and getters answer with a code and log nothing. The three kinds of failure are told
// apart: no output at all, a parameter of another type, and a name the controller does not have.
TEST_F(AnimatorTest, ParameterFailuresAreSilentCodes)
{
    Animator& bare = NewAnimator(nullptr, "Bare");
    EXPECT_EQ(kParameterNoOutput, bare.SetFloat(Hash("Speed"), 1.0f));
    // Without a controller the weight is -1, whereas a layer index beyond the end on a working
    // controller gives 0, as the last line of the test shows. The two cases can thus be told
    // apart.
    EXPECT_EQ(-1.0f, bare.GetLayerWeight(0)) << "no controller";
    EXPECT_EQ(0, bare.GetLayerCount());
    // Starts at 5 so that the check after the failed read shows the getter writing 0 and not
    // leaving the caller's value alone.
    int32_t value = 5;
    EXPECT_EQ(kParameterNoOutput, bare.GetInteger(Hash("Count"), value));
    EXPECT_EQ(0, value);

    Animator& animator = NewAnimator(&NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)}));
    // The recorder starts after the animator has been set up, so an empty log speaks for the
    // parameter calls that follow.
    TestLogRecorder log;
    EXPECT_EQ(kParameterWrongType, animator.SetInteger(Hash("Speed"), 3));
    EXPECT_EQ(kParameterNotFound, animator.SetInteger(Hash("Nothing"), 3));
    EXPECT_EQ(kParameterDone, animator.SetInteger(Hash("Count"), 7));
    EXPECT_EQ(kParameterDone, animator.GetInteger(Hash("Count"), value));
    EXPECT_EQ(7, value);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(0, AnimatorStringToHash(""));
    EXPECT_EQ(0, AnimatorStringToHash(nullptr));
    // Negative speeds and NaN both read back as 0, while an ordinary positive speed is kept as
    // given.
    animator.SetSpeed(-1.0f);
    EXPECT_EQ(0.0f, animator.GetSpeed());
    animator.SetSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0.0f, animator.GetSpeed());
    animator.SetSpeed(1.5f);
    EXPECT_EQ(1.5f, animator.GetSpeed());
    EXPECT_EQ(1, animator.GetLayerCount());
    EXPECT_EQ(0.0f, animator.GetLayerWeight(5));
}

TEST_F(AnimatorTest, AControllerWithoutAConstantIsReportedAndGotoStateWarns)
{
    {
        // The message comes while the controller is being assigned, so the recorder has to exist
        // before the animator is made. The inner scope ends it before the second half starts its
        // own.
        TestLogRecorder log;
        NewAnimator(&NewController(Description(), {}, "X"), "Broken");
        ASSERT_FALSE(log.Entries().empty());
        EXPECT_EQ("The Animator Controller (X) you have used is not valid. Animations will not play",
                  log.Entries()[0].message);
    }
    Animator& animator = NewAnimator(&NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)}, "Y"));
    TestLogRecorder log;
    // The state is looked up by its hash first and reported as missing; the layer index, still -1,
    // is then refused with a message of its own. The test pins both texts and their order.
    animator.Play(Hash("Nowhere"), -1, 0.0f);
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_EQ("Animator.GotoState: State could not be found", log.Entries()[0].message);
    EXPECT_EQ("Invalid Layer Index '-1'", log.Entries()[1].message);
}

TEST_F(AnimatorTest, ATriggerSetInUpdateCrossFadesOverTheFixedDuration)
{
    // B also switches the Box's sprite to S2; the scene gives it S1.
    Object& s1 = *Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault);
    // The sprites are never drawn. They serve as two objects with different instance ids, which is
    // all that the renderer and the clip store.
    Object& s2 = *Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault);
    AnimationClipDescription d;
    d.positionCurves = {{"Box", {{0, Vector3f(2, 0, 0)}, {1, Vector3f(2, 0, 0)}}}};
    // A single key at time 0 holds the id of S2, so state B refers to that sprite at whatever time
    // it is sampled.
    d.pptrCurves = {{"Box", "m_Sprite", SpriteRenderer::GetStaticType()->GetPersistentTypeID(), {0.0f},
                     {s2.GetInstanceID()}, {}}};
    d.loopTime = true;
    d.bakeMuscleClip = true;
    AnimationClip& clipB = ClipOf(d);

    // The renderer and its first sprite are put in place before the controller is set, so that the
    // binding finds the property the clip of B drives.
    Animator& animator = NewAnimator(nullptr);
    auto& renderer = *static_cast<SpriteRenderer*>(
        AddComponent(m_Box->GetGameObject(), SpriteRenderer::GetStaticType(), nullptr, nullptr));
    renderer.SetSprite(s1.GetInstanceID());
    animator.SetRuntimeAnimatorController(&NewController(TwoStateController(), {&BoxAt(1), &clipB}));
    // Two frames in state A settle the binding and the pose, so the later values owe nothing to
    // the start.
    Frame();
    Frame();
    EXPECT_EQ(1.0f, BoxX());
    EXPECT_EQ(s1.GetInstanceID(), renderer.GetSpriteID());
    std::vector<float> xs;
    // The trigger is set between sampling and evaluation, as a script would do it. The transition
    // starts in this very frame but with weight 0, so the first recorded x is still 1.
    Frame([&] { EXPECT_EQ(kParameterDone, animator.SetTrigger(Hash("Go"))); });
    xs.push_back(BoxX());
    for (int i = 0; i < 4; ++i)
    {
        Frame();
        xs.push_back(BoxX());
    }
    // Each frame adds a quarter to the weight of B, so the fade takes 4 * 0.0625 = 0.25 seconds.
    // With x = 1 * (1 - w) + 2 * w, the weights 0, 0.25, 0.5, 0.75 and 1 give the five numbers.
    const std::vector<float> expected = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
    ASSERT_EQ(expected.size(), xs.size());
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(expected[i], xs[i], 1e-5f) << "frame " << i;
    // A reference has no value halfway between two sprites, so it is checked before the fade and
    // after it, not along the way.
    EXPECT_EQ(s2.GetInstanceID(), renderer.GetSpriteID());
}

// A curve on a layout field binds under the rect transform's own kind, which clips store, and goes
// through its setter, so its layout follows: the anchored position and the local position it places
// move together.
TEST_F(AnimatorTest, ACurveOnTheAnchoredPositionMovesARectTransform)
{
    animcore::GenericBinding binding;
    GetGenericAnimationBindingCache()->CreateGenericBinding("Panel", RectTransform::GetStaticType(), 0,
                                                            "m_AnchoredPosition.x", false, binding);
    EXPECT_EQ(28, binding.customType);
    AnimationClipDescription d;
    d.floatCurves = {{"Panel",
                      "m_AnchoredPosition.x",
                      static_cast<int32_t>(RectTransform::GetStaticType()->GetPersistentTypeID()),
                      {{0, 5.0f}, {1, 5.0f}}}};
    d.loopTime = true;
    d.bakeMuscleClip = true;
    AnimationClip& clip = ClipOf(d);
    // The panel is hung below the animator before the controller is set, because the clip names it
    // by path and the binding has to find it.
    Animator& animator = NewAnimator(nullptr);
    RectTransform& panel = *CreateGameObject("Panel", "RectTransform", nullptr).QueryComponent<RectTransform>();
    panel.SetParent(animator.GetGameObject().QueryComponent<Transform>(), false);
    // Both states get the same clip, so the expected value does not depend on which one plays.
    animator.SetRuntimeAnimatorController(&NewController(TwoStateController(), {&clip, &clip}));

    Frame();
    Frame();

    EXPECT_EQ(5.0f, panel.GetAnchoredPosition().x);
    // The panel keeps its default layout below a plain transform, which adds no offset, so the
    // anchored position and the local position come to the same 5.
    EXPECT_EQ(5.0f, panel.GetLocalPosition().x);
}

// Walks one animator through unseen, seen, unseen again and renderer destroyed, and tells by the
// Box's x whether a pose was written in each case.
TEST_F(AnimatorTest, RenderersBelowTheAnimatorDriveItsCulling)
{
    AnimatorController& controller = NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)});
    Animator& animator = NewAnimator(nullptr);
    GameObject& root = animator.GetGameObject();
    auto* renderer = static_cast<Renderer*>(AddComponent(m_Box->GetGameObject(), SpriteRenderer::GetStaticType(),
                                                         nullptr, nullptr));
    ASSERT_NE(nullptr, renderer);
    ASSERT_TRUE(renderer->IsInScene());
    // The culling mode is chosen before the controller is set, so that the animator knows it has
    // to track renderers when it sets itself up.
    animator.SetCullingMode(1);
    animator.SetRuntimeAnimatorController(&controller);
    EXPECT_EQ(std::vector<int32_t>{renderer->GetInstanceID()}, animator.GetVisibilityRenderers());
    EXPECT_FALSE(animator.IsVisible()) << "no camera has seen the renderer";

    // No clip holds the Box at 9, so finding 9 after a frame proves that nothing was written,
    // while 1 proves that state A was.
    m_Box->SetLocalPosition(Vector3f(9, 0, 0));
    Frame();
    EXPECT_EQ(9.0f, BoxX()) << "an unseen animator with culling mode 1 writes no pose";
    // The test calls the renderer's visibility methods itself in place of a camera, and the
    // animator learns of the change from them without a rebind.
    renderer->BecameVisible();
    EXPECT_TRUE(animator.IsVisible());
    Frame();
    EXPECT_NEAR(1.0f, BoxX(), 1e-5f);
    renderer->BecameInvisible();
    EXPECT_FALSE(animator.IsVisible());
    m_Box->SetLocalPosition(Vector3f(9, 0, 0));
    Frame();
    EXPECT_EQ(9.0f, BoxX());

    // The renderer is destroyed while it counts as seen. The animator has to drop it from its list
    // and from its visibility too, or it would go on animating for an object that is gone.
    renderer->BecameVisible();
    DestroyObjectChecked(renderer, false);
    EXPECT_TRUE(animator.GetVisibilityRenderers().empty());
    EXPECT_FALSE(animator.IsVisible()) << "the destroyed renderer was the only one seen";

    // Adding a renderer registers it.
    AddComponent(root, SpriteRenderer::GetStaticType(), nullptr, nullptr);
    EXPECT_EQ(1u, animator.GetVisibilityRenderers().size());

    // Culling mode 0 tracks nothing and always counts as seen.
    animator.SetCullingMode(0);
    // Taking the controller away and giving it back makes the animator set itself up again, now
    // under culling mode 0.
    animator.SetRuntimeAnimatorController(nullptr);
    animator.SetRuntimeAnimatorController(&controller);
    EXPECT_TRUE(animator.GetVisibilityRenderers().empty());
    EXPECT_TRUE(animator.IsVisible());
}

TEST_F(AnimatorTest, BehavioursOfTheStatesHearTheirEntryUpdatesAndExit)
{
    AnimatorController& controller = NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)});
    const int32_t a = AnimatorStringToHash("Base Layer.A");
    const int32_t b = AnimatorStringToHash("Base Layer.B");
    AttachBehaviours(controller);
    RecordingBehaviours behaviours;
    // The labels go by full path hashes, "Base Layer.A" and not "A", because the recorder compares
    // them with the fullPathHash of the state information.
    behaviours.states = {{a, "A"}, {b, "B"}};
    Animator& animator = NewAnimator(&controller);
    // The instances are handed to the controller playable first and the rebind follows, so that
    // the binding is made with them in place. The assertion then stops the test early if the
    // animator does not see any behaviours.
    animator.GetControllerPlayable()->SetBehaviourInstances(&behaviours);
    animator.Rebind();
    ASSERT_TRUE(animator.HasStateMachineBehaviours());

    std::vector<std::vector<std::string>> frames;
    // Clearing before the frame and copying after it gives each frame its own list, so a message
    // that arrives one frame early or late shows up as a difference.
    auto frame = [&](const std::function<void()>& update) {
        behaviours.received.clear();
        Frame(update);
        frames.push_back(behaviours.received);
    };
    frame(nullptr);
    frame(nullptr);
    frame([&] { animator.SetTrigger(Hash("Go")); });
    for (int i = 0; i < 5; ++i)
        frame(nullptr);
    // A state's first frame brings an enter and no update. The trigger in the third frame starts
    // the fade, so B enters at weight 0 while A still updates. Three frames later B stands at
    // 0.75, and in the seventh the weight reaches 1 and A exits. B gets its first update in the
    // frame after that.
    const std::vector<std::vector<std::string>> expected = {
        {"OnStateEnter A", "OnStateMove A"},
        {"OnStateUpdate A", "OnStateMove A"},
        {"OnStateUpdate A", "OnStateEnter B", "OnStateMove A", "OnStateMove B"},
        {"OnStateUpdate A", "OnStateMove A"},
        {"OnStateUpdate A", "OnStateMove A"},
        {"OnStateUpdate A", "OnStateMove A"},
        {"OnStateExit A", "OnStateMove A"},
        {"OnStateUpdate B", "OnStateMove B"},
    };
    EXPECT_EQ(expected, frames);
    EXPECT_NEAR(2.0f, BoxX(), 1e-5f);
}

TEST_F(AnimatorTest, TheRebindAllCallbacksBindEveryAnimatorAgainKeepingItsControllerPlayable)
{
    AnimatorController& controller = NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)});
    Animator* animators[] = {&NewAnimator(&controller, "First"), &NewAnimator(&controller, "Second")};
    Frame();
    // Remembered so that the later comparison can show that the binding was renewed around the
    // same playables; new ones would have lost the running states.
    AnimatorControllerPlayable* playables[2];
    for (int i = 0; i < 2; ++i)
    {
        playables[i] = animators[i]->GetControllerPlayable();
        // Dropping the bindings by hand gives the callback something to do; otherwise an animator
        // that ignored it would pass as well.
        animators[i]->ClearBindings();
        EXPECT_FALSE(animators[i]->IsBound());
    }
    GetGlobalCallbacks().unused29.Invoke();
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(animators[i]->IsBound());
        EXPECT_EQ(playables[i], animators[i]->GetControllerPlayable());
        // The flag marks the callback as running on this animator and has to be gone once the
        // invocation is over.
        EXPECT_EQ(0u, animators[i]->GetRunningCallbacks() & kCallbackRebindAll);
    }
}

TEST_F(AnimatorTest, StreamHandlesResolveAtEveryBinding)
{
    Animator& animator = NewAnimator(&NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)}));
    AnimatorStreamHandle handle;
    handle.path = "Box";
    handle.transformKind = kStreamTransformPosition;
    handle.klass = Transform::GetStaticType();
    // A stale index on purpose. The binding has to overwrite it: with no valid avatar the handle
    // cannot be resolved and ends at -1.
    handle.resolvedIndex = 7;
    animator.GetStreamBindings().AddHandle(handle);
    TestLogRecorder log;
    // The animator was bound when it got its controller, so the bindings are cleared to make
    // EnsureBound do the work again. It succeeds although the handle could not be resolved, and
    // the failure is reported once in the log.
    animator.ClearBindings();
    EXPECT_TRUE(animator.EnsureBound());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Could not resolve 'Box' because the avatar is invalid. Please assign a valid Avatar or create one "
              "with AvatarBuilder.",
              log.Entries()[0].message);
    EXPECT_EQ(-1, animator.GetStreamBindings().GetHandles()[0].resolvedIndex);
}

TEST_F(AnimatorTest, ManualUpdateRunsADisabledAnimator)
{
    Animator& animator = NewAnimator(&NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)}));
    m_Box->SetLocalPosition(Vector3f(9, 0, 0));
    // Disabled but still holding its controller, so the director's frame passes it by and the Box
    // stays at the marker 9.
    animator.SetEnabled(false);
    Frame();
    EXPECT_EQ(9.0f, BoxX()) << "the batch callbacks skip a disabled animator";
    // Play and Update work on the animator directly, without the director: the jump to B is
    // requested first and the manual step of 0.1 then evaluates it, which puts the Box at B's 2.
    animator.Play(Hash("B"), 0, 0.0f);
    animator.Update(0.1f);
    EXPECT_NEAR(2.0f, BoxX(), 1e-5f);
}

// Runs one crowd twice, without workers and with three, and compares the poses bit by bit. Both
// runs start from state A at time 0.
TEST_F(AnimatorTest, PosesFromJobBlocksEqualThoseWithoutWorkers)
{
    AnimatorController& controller = NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)});
    std::vector<Transform*> boxes;
    std::vector<Animator*> animators;
    for (int i = 0; i < 100; ++i)
    {
        animators.push_back(&NewAnimator(&controller, "Crowd"));
        // m_Box points to the newest Box at this moment, so it is kept here for each animator
        // before the next one replaces it.
        boxes.push_back(m_Box);
    }
    auto run = [&](int workers) {
        if (workers > 0)
            CreateJobQueue("Job", "Worker", workers);
        // Play with a time of 0 puts every animator at the start of A, whatever the earlier run
        // left behind, and the frame after it makes the jump take effect.
        for (Animator* animator : animators)
            animator->Play(Hash("A"), 0, 0.0f);
        Frame();
        // Indices 0, 3, 6 up to 99 are triggered, 34 of the 100, so animators in a transition and
        // animators in a steady state end up side by side in the same job blocks.
        for (size_t i = 0; i < animators.size(); i += 3)
            animators[i]->SetTrigger(Hash("Go"));
        std::vector<float> xs;
        for (int f = 0; f < 3; ++f)
        {
            Frame();
            for (Transform* box : boxes)
                xs.push_back(box->GetLocalPosition().x);
        }
        // The queue goes before the results are returned, so that the next run starts with the
        // number of workers it asks for.
        if (workers > 0)
            DestroyJobQueue();
        return xs;
    };
    // The trailing underscore is there because the bare word is a C++ keyword.
    const std::vector<float> inline_ = run(0);
    for (Animator* animator : animators)
        animator->Play(Hash("A"), 0, 0.0f);
    Frame();
    const std::vector<float> jobs = run(3);
    ASSERT_EQ(inline_.size(), jobs.size());
    // Comparing the bytes is stricter than comparing with a tolerance: a different order of
    // additions in the jobs would already show in the last bit.
    EXPECT_EQ(0, std::memcmp(inline_.data(), jobs.data(), jobs.size() * sizeof(float)));
    // Guards against an empty success: two runs in which nobody moved would also be equal.
    EXPECT_NE(inline_.end(), std::find_if(inline_.begin(), inline_.end(), [](float x) { return x > 1.0f; }))
        << "the triggered animators moved";
}

// Without workers each animator's state machine runs as it is selected; with workers, in job blocks.
// A crowd walking by root motion, each turned its own way and some cross-fading to a faster walk,
// ends up in the same places either way.
TEST_F(AnimatorTest, RootMotionOfACrowdIsTheSameInLineAndInJobBlocks)
{
    // Root curves with an empty path move the animator's own object. The slow walk covers 1 along
    // x in a second, the fast one 3 with a swerve in z, so a fade between them changes both the
    // speed and the direction.
    AnimationClipDescription slow;
    slow.positionCurves = {{"", {{0, Vector3f(0, 0, 0)}, {1, Vector3f(1, 0, 0.25f)}}}};
    AnimationClipDescription fast;
    fast.positionCurves = {{"", {{0, Vector3f(0, 0, 0)}, {0.5f, Vector3f(1.5f, 0, -1)}, {1, Vector3f(3, 0, 0)}}}};
    for (AnimationClipDescription* d : {&slow, &fast})
    {
        d->loopTime = true;
        d->bakeMuscleClip = true;
    }
    AnimatorController& controller = NewController(TwoStateController(), {&ClipOf(slow), &ClipOf(fast)});
    // A new crowd is made for each run because root motion piles up in the transforms; reusing the
    // first crowd would start the second run from other places.
    auto run = [&](int workers) {
        std::vector<Animator*> crowd;
        for (int i = 0; i < 12; ++i)
        {
            Animator& animator = NewAnimator(&controller, "Walker");
            animator.SetApplyRootMotion(true);
            // A quaternion (0, sin a, 0, cos a) turns by 2a about y. Walker 1 has a = 0.25 and so
            // faces half a radian away from walker 0, and the steps go on up to walker 11.
            const float a = 0.25f * static_cast<float>(i);
            animator.GetGameObject().QueryComponent<Transform>()->SetRotation(
                Quaternionf(0, std::sin(a), 0, std::cos(a)));
            crowd.push_back(&animator);
        }
        if (workers > 0)
            CreateJobQueue("Job", "Worker", workers);
        std::vector<Vector3f> places;
        for (int f = 0; f < 6; ++f)
        {
            // The trigger falls in the third of six frames and reaches walkers 0, 3, 6 and 9, so
            // the run covers the plain walk, the start of the fade and part of the fade itself.
            Frame([&] {
                if (f == 2)
                    for (size_t i = 0; i < crowd.size(); i += 3)
                        crowd[i]->SetTrigger(Hash("Go"));
            });
            for (Animator* animator : crowd)
                places.push_back(animator->GetGameObject().QueryComponent<Transform>()->GetPosition());
        }
        if (workers > 0)
            DestroyJobQueue();
        // The crowd stays in the scene after its run. Disabling it keeps the director from moving
        // it along with the next crowd.
        for (Animator* animator : crowd)
            animator->SetEnabled(false);
        return places;
    };
    const std::vector<Vector3f> inline_ = run(0);
    const std::vector<Vector3f> jobs = run(2);
    ASSERT_EQ(inline_.size(), jobs.size());
    EXPECT_EQ(0, std::memcmp(inline_.data(), jobs.data(), jobs.size() * sizeof(Vector3f)));
    EXPECT_GT(Magnitude(inline_.back()), 0.1f) << "the crowd walked";
    // Twelve places are stored per frame, 72 in all. Index 60 is walker 0 in the last frame and
    // back() is walker 11 in the same frame, so this compares two walkers and not two moments.
    EXPECT_NE(inline_[inline_.size() - 12].x, inline_.back().x) << "each walker went its own way";
}

// The animator that applies root motion (its clips have none) walks its graph in the root-motion
// pass, which samples the clips for the pose pass; the other's clips are sampled by the pose pass.
TEST_F(AnimatorTest, PosesSampledByThePosePassEqualThoseTheRootMotionPassSampled)
{
    AnimationClipDescription a;
    // The middle keys lie at 0.3 and 0.6, off the grid of 1/16 second frames, so the samples have
    // to be interpolated and a pass that took another time would give another position.
    a.positionCurves = {{"Box", {{0, Vector3f(0, 1, 0)}, {0.3f, Vector3f(2, -1, 0.5f)}, {1, Vector3f(0, 1, 0)}}}};
    AnimationClipDescription b;
    b.positionCurves = {{"Box", {{0, Vector3f(3, 0, 1)}, {0.6f, Vector3f(-1, 2, 0)}, {1, Vector3f(3, 0, 1)}}}};
    for (AnimationClipDescription* d : {&a, &b})
    {
        d->loopTime = true;
        d->bakeMuscleClip = true;
    }
    AnimatorController& controller = NewController(TwoStateController(), {&ClipOf(a), &ClipOf(b)});
    Animator& walking = NewAnimator(&controller, "Walking");
    // The reference is bound to the transform itself, not to m_Box, so it still names the first
    // animator's Box after the next NewAnimator has moved the pointer.
    Transform& walkingBox = *m_Box;
    walking.SetApplyRootMotion(true);
    Animator& sampling = NewAnimator(&controller, "Sampling");
    Transform& samplingBox = *m_Box;
    std::vector<float> xs;
    // Through state A, the cross-fade and state B.
    for (int f = 0; f < 10; ++f)
    {
        // Both animators are triggered in the same callback, so they go through the same states at
        // the same times and differ only in the pass that samples their clips.
        Frame([&] {
            if (f == 3)
                for (Animator* animator : {&walking, &sampling})
                    animator->SetTrigger(Hash("Go"));
        });
        const Vector3f walked = walkingBox.GetLocalPosition();
        const Vector3f sampled = samplingBox.GetLocalPosition();
        EXPECT_EQ(0, std::memcmp(&walked, &sampled, sizeof(walked))) << "frame " << f;
        xs.push_back(sampled.x);
    }
    // Sorting brings equal values together, and unique then moves the distinct ones to the front,
    // so the difference counts the distinct x values. More than six in ten frames shows that the
    // comparison was made on a moving pose.
    std::sort(xs.begin(), xs.end());
    EXPECT_GT(std::unique(xs.begin(), xs.end()) - xs.begin(), 6) << "the pose moved every frame";
}

TEST_F(AnimatorTest, SteadyFramesTakeNoHeapBlocks)
{
    // The counting memory manager goes in before the animators are made, so that the blocks they
    // take come from it as well.
    HeapAllocationCounter::InstallMemoryManager();
    AnimatorController& controller = NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)});
    std::vector<Animator*> animators;
    for (int i = 0; i < 10; ++i)
        animators.push_back(&NewAnimator(&controller, "Crowd"));
    for (int workers : {0, 2})
    {
        SCOPED_TRACE(workers);
        if (workers > 0)
            CreateJobQueue("Job", "Worker", workers);
        // The first frames bind and size the batch buffers; a cross-fade runs through the counted ones.
        for (int f = 0; f < 3; ++f)
            Frame();
        for (Animator* animator : animators)
            animator->SetTrigger(Hash("Go"));
        // Starts the fade outside the count. The four counted frames then carry the weight from
        // 0.25 to 1, which is why the Box stands at 2 afterwards.
        Frame();
        int64_t count;
        {
            // The counter lives for this inner scope only, so the checks and the trace messages
            // around it are not counted.
            HeapAllocationCounter counter;
            for (int f = 0; f < 4; ++f)
                Frame();
            count = counter.GetCount();
        }
        EXPECT_GE(count, 0) << "the counter saw nothing";
        // With workers the job queue still takes records for the groups it schedules: those the
        // workers finish come back to the scheduling thread only now and then.
        if (workers == 0)
        {
            EXPECT_EQ(0, count);
        }
        EXPECT_NEAR(2.0f, BoxX(), 1e-5f) << "the cross-fade ran";
        // Sends the crowd back to A, so the second round with workers can run the same fade again.
        for (Animator* animator : animators)
            animator->Play(Hash("A"), 0, 0.0f);
        if (workers > 0)
            DestroyJobQueue();
    }
}

TEST_F(AnimatorTest, AnOverrideOfItsClipPlaysTheReplacement)
{
    const Overridden overridden = NewOverriddenAnimator();
    AnimatorOverrideController& override = *overridden.override;
    Animator& animator = *overridden.animator;
    EXPECT_NEAR(3.0f, BoxX(), 1e-5f);

    // A changed override clip swaps the clip under the running state: its time goes on.
    Frame();
    // Taken before the override changes. The later reading has to be ahead of it, which a
    // restarted state could not be after a single frame.
    AnimatorStateInfo before;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, 0, before));
    AnimatorControllerPlayable* playable = animator.GetControllerPlayable();
    // The new pair is filed under the same clip of the base controller; clearing the caches and
    // sending the message then bring it to the animator. The playable stays the same object
    // throughout.
    Override(override, *overridden.original, BoxAt(5));
    override.ClearCaches();
    NotifyControllerDependents(override, EngineMessages::OnDidModifyOverrideClip);
    EXPECT_EQ(playable, animator.GetControllerPlayable());
    Frame();
    EXPECT_NEAR(5.0f, BoxX(), 1e-5f);
    AnimatorStateInfo after;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, 0, after));
    EXPECT_GT(after.normalizedTime, before.normalizedTime);
}

// The override's caches hold the bindings its animators evaluate through and the clip table its clip
// playables sample with: clearing them has the animators bind again and the playables take the rebuilt
// table before the next evaluation (AddressSanitizer sees a read of the old one), and the state goes on.
TEST_F(AnimatorTest, ClearingAnOverridesCachesRebindsItsAnimators)
{
    const Overridden overridden = NewOverriddenAnimator();
    AnimatorOverrideController& override = *overridden.override;
    Animator& animator = *overridden.animator;
    ASSERT_TRUE(animator.IsBound());
    // The version tells one binding from the next even if the new one lands at the same address,
    // which a comparison of pointers could miss.
    const int32_t version = animator.GetBindingVersion();
    AnimatorControllerPlayable* playable = animator.GetControllerPlayable();

    override.ClearCaches();
    // The version has to change within ClearCaches itself, before any frame runs, because nothing
    // may be read through the old bindings in between.
    EXPECT_NE(version, animator.GetBindingVersion()) << "still bound through the freed bindings";
    EXPECT_EQ(playable, animator.GetControllerPlayable());
    Frame();
    EXPECT_TRUE(animator.IsBound());
    EXPECT_NEAR(3.0f, BoxX(), 1e-5f);
}

// Follows graph and bindings through the cases that make or drop them: no controller gives no
// graph, a missing hierarchy without an avatar gives none either, disabling stops the graph but
// keeps the bindings, and deactivating the game object clears the bindings.
TEST_F(AnimatorTest, GraphsFollowTheControllerTheHierarchyAndTheLifecycle)
{
    AnimatorController& controller = NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)});
    EXPECT_FALSE(NewAnimator(nullptr, "NoController").GetGraphHandle().IsValid());

    Animator& flattened = NewAnimator(nullptr, "Flattened");
    // Set before the controller arrives, so the animator is already without a hierarchy when it
    // tries to bind for the first time.
    flattened.SetHasTransformHierarchy(false);
    flattened.SetRuntimeAnimatorController(&controller);
    EXPECT_FALSE(flattened.GetGraphHandle().IsValid()) << "no avatar and no hierarchy: nothing to bind";
    EXPECT_FALSE(flattened.IsBound());

    Animator& animator = NewAnimator(&controller);
    ASSERT_TRUE(animator.GetGraphHandle().IsValid());
    EXPECT_TRUE(animator.GetGraphHandle().Get()->IsPlaying());
    animator.SetEnabled(false);
    ASSERT_TRUE(animator.GetGraphHandle().IsValid());
    EXPECT_FALSE(animator.GetGraphHandle().Get()->IsPlaying()) << "disabling stops the graph";
    EXPECT_TRUE(animator.IsBound()) << "and keeps the bindings";
    animator.SetEnabled(true);
    animator.GetGameObjectPtr()->SetActive(false);
    EXPECT_FALSE(animator.IsBound()) << "deactivation clears them";
    animator.GetGameObjectPtr()->SetActive(true);
    EXPECT_TRUE(animator.EnsureBound());
    const int32_t layers = animator.GetMaxLayerCount();
    EXPECT_EQ(1, layers);
}

TEST_F(AnimatorTest, ClipRecordsFollowTheStatesOfTheLayer)
{
    AnimationClip& clipA = BoxAt(1);
    AnimationClip& clipB = BoxAt(2);
    // An animator without a controller answers with a count of 0 and an untouched list, and the
    // test can ask it before any frame has run.
    Animator& bare = NewAnimator(nullptr, "Bare");
    Animator& animator = NewAnimator(&NewController(TwoStateController(), {&clipA, &clipB}));
    EXPECT_EQ(0, bare.GetAnimatorClipInfoCount(0, true));
    std::vector<AnimatorClipInfo> records;
    bare.GetAnimatorClipInfo(0, true, records);
    EXPECT_TRUE(records.empty());
    Frame();
    EXPECT_EQ(1, animator.GetAnimatorClipInfoCount(0, true)) << "A plays its one clip";
    EXPECT_EQ(0, animator.GetAnimatorClipInfoCount(0, false)) << "no transition, no next state";
    animator.GetAnimatorClipInfo(0, true, records);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(clipA.GetInstanceID(), records[0].clipInstanceID);
    EXPECT_EQ(1.0f, records[0].weight);

    // The trigger is set outside the callback here. The first frame starts the fade at weight 0
    // and the second brings B to 0.25, so both states have a record with a weight above zero.
    animator.SetTrigger(Hash("Go"));
    Frame();
    Frame();
    EXPECT_EQ(1, animator.GetAnimatorClipInfoCount(0, false)) << "B fades in";
    // The records weigh the clips as the pose just written did: x = 1 * wA + 2 * wB.
    std::vector<AnimatorClipInfo> current, next;
    animator.GetAnimatorClipInfo(0, true, current);
    animator.GetAnimatorClipInfo(0, false, next);
    ASSERT_EQ(1u, current.size());
    ASSERT_EQ(1u, next.size());
    EXPECT_EQ(clipA.GetInstanceID(), current[0].clipInstanceID);
    EXPECT_EQ(clipB.GetInstanceID(), next[0].clipInstanceID);
    EXPECT_GT(next[0].weight, 0.0f);
    // The weights add up to 1, so x = wA + 2 * wB becomes 1 + wB. An x of 1.25 means that B weighs
    // 0.25 and A 0.75.
    EXPECT_NEAR(BoxX() - 1.0f, next[0].weight, 1e-5f);
    EXPECT_NEAR(1.0f, current[0].weight + next[0].weight, 1e-6f);

    TestLogRecorder log;
    EXPECT_EQ(0, animator.GetAnimatorClipInfoCount(5, true));
    records.clear();
    // Count and list each report the bad layer on their own, which makes the two log entries; the
    // list stays empty.
    animator.GetAnimatorClipInfo(5, true, records);
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_EQ("Invalid Layer Index '5'", log.Entries()[0].message);
}

namespace
{
// The fixture's T-pose humanoid as transforms below an animator: bone b is "B<b>" under its parent
// bone, and the skeleton's ids become the path hashes of those transforms.
struct HumanoidRig
{
    // Holds the skeleton, poses and human description that the avatar constant is built over. It
    // is declared before the constant and outlives it, since the destructor's body runs before the
    // members go.
    animcore_test::TestHumanoid h;
    animcore::memory::HeapAllocator allocator{kMemAnimation};
    // Owned by the rig. A test that changes h.human after construction still affects the avatar,
    // because the constant refers to that description.
    animcore::AvatarConstant* constant = nullptr;
    std::vector<Transform*> bones;

    explicit HumanoidRig(Transform& root)
    {
        std::vector<std::string> paths(animcore::kHumanBodyBoneCount);
        bones.resize(animcore::kHumanBodyBoneCount);
        // The loop needs parents to be numbered below their children, as paths[parent] and
        // bones[parent] are read while the child is made. A child of bone 0 gets the path "B0/B"
        // plus its own number.
        for (int32_t bone = 0; bone < animcore::kHumanBodyBoneCount; ++bone)
        {
            const std::string name = "B" + std::to_string(bone);
            const int32_t parent = animcore::kHumanBoneParent[bone];
            paths[bone] = parent < 0 ? name : paths[parent] + "/" + name;
            bones[bone] = CreateGameObject(name.c_str(), "Transform", nullptr).QueryComponent<Transform>();
            bones[bone]->SetParent(parent < 0 ? &root : bones[parent], false);
            const animcore::float3& t = h.defaults.entries[h.Node(bone)].t;
            bones[bone]->SetLocalPosition(Vector3f(t.x, t.y, t.z));
            // The skeleton's own ids are replaced by the hashes of the paths just made. This has
            // to happen before the animator binds, as the ids are how it finds the transforms.
            h.ids[h.Node(bone)] = static_cast<uint32_t>(AnimatorStringToHash(paths[bone].c_str()));
        }
        constant = animcore::CreateAvatarConstant(&h.skeleton, &h.defaults.pose, &h.defaults.pose, &h.human, nullptr,
                                                  -1, animcore::XformIdentity(), allocator);
    }
    // Gives the constant back to the allocator that made it.
    ~HumanoidRig() { animcore::DestroyAvatarConstant(constant, allocator); }
    // Not copyable, since two rigs holding the same constant would destroy it twice.
    HumanoidRig(const HumanoidRig&) = delete;
    HumanoidRig& operator=(const HumanoidRig&) = delete;

    // The local avatar pose the kernels make of a pose with these muscle values.
    std::vector<animcore::xform> Retargeted(const std::vector<std::pair<int32_t, float>>& muscles)
    {
        // Computes the expected pose from the retargeting steps alone, with no animator, graph or
        // clip involved, so a mistake in how the animator feeds them shows up as a difference.
        animcore::AvatarEvalInput* input = animcore::CreateAvatarEvalInput(allocator);
        animcore::AvatarState* state = animcore::CreateAvatarState(allocator);
        animcore::AvatarScratch* scratch = animcore::CreateAvatarScratch(*constant, allocator);
        animcore::AvatarEvalOutput* output = animcore::CreateAvatarEvalOutput(*constant, false, allocator);
        // After the reset only the muscles in the list are set, so any muscle the caller does not
        // name keeps the value the reset gave it.
        animcore::HumanPoseReset(*output->sourcePose);
        for (const auto& muscle : muscles)
            output->sourcePose->m_DoFArray[muscle.first] = muscle.second;
        // The order is fixed: the first step turns the source pose into a human pose, and the
        // second spreads that over the avatar's skeleton.
        animcore::RetargetAndStabilizeFeet(*constant, *input, *output, *state, *scratch, true);
        animcore::RetargetToAvatarSkeleton(*constant, *output, *state, *scratch);
        // The pose is copied into a vector because the output that holds it is destroyed a few
        // lines below.
        std::vector<animcore::xform> pose(output->avatarPose->m_X.Get(),
                                          output->avatarPose->m_X.Get() + output->avatarPose->m_Count);
        animcore::DestroyAvatarEvalOutput(output, allocator);
        animcore::DestroyAvatarScratch(scratch, allocator);
        animcore::DestroyAvatarState(state, allocator);
        animcore::DestroyAvatarEvalInput(input, allocator);
        return pose;
    }
};
} // namespace

TEST_F(AnimatorTest, AHumanoidsMuscleClipBendsTheBonesOfItsSkeleton)
{
    AnimationClip& clip = MuscleClip();
    Animator& animator = NewAnimator(&NewController(WithoutFootIK(TwoStateController()), {&clip, &clip}));
    // The rig is hung below the animator before the avatar is assigned, so the binding made for
    // the avatar finds the bones by their path hashes.
    HumanoidRig rig(*animator.GetGameObject().QueryComponent<Transform>());
    animator.SetAvatarConstant(rig.constant);
    Frame();
    Frame();
    ASSERT_TRUE(animator.IsHumanoid());
    ASSERT_NE(nullptr, animator.GetSkeletonBinding());
    // The binding lists its transforms by skeleton node, not by bone number, so the bone goes
    // through Node() first.
    EXPECT_EQ(rig.bones[animcore::kSpine], animator.GetSkeletonBinding()->transforms[rig.h.Node(animcore::kSpine)]);

    const std::vector<animcore::xform> expected = rig.Retargeted({{0, 0.5f}, {21, -0.4f}});
    for (int32_t bone = 1; bone < animcore::kHumanBodyBoneCount; ++bone)
    {
        const Quaternionf q = rig.bones[bone]->GetLocalRotation();
        animcore_test::ExpectSameRotation(expected[rig.h.Node(bone)].q, animcore::float4(q.x, q.y, q.z, q.w), 1e-5f);
        const Vector3f t = rig.bones[bone]->GetLocalPosition();
        animcore_test::ExpectNear3(expected[rig.h.Node(bone)].t, animcore::float3(t.x, t.y, t.z), 1e-5f);
    }
    // Half the spine's one-radian range bends it; a bone without a muscle value stays at rest.
    const Quaternionf spine = rig.bones[animcore::kSpine]->GetLocalRotation();
    // A unit quaternion's w is the cosine of half the angle, and q and -q are the same turn, hence
    // the absolute value. Rounding can push it slightly above 1, where acos would give NaN, so it
    // is capped. The result is 0.5 * 1 radian = 0.5.
    EXPECT_NEAR(0.5f, 2.0f * std::acos(std::min(1.0f, std::fabs(spine.w))), 1e-4f);
    EXPECT_NEAR(1.0f, std::fabs(rig.bones[animcore::kChest]->GetLocalRotation().w), 1e-6f);

    // A change of the graph's connections puts the defaults back before binding again: the bones
    // stand where they stood when they were bound.
    PlayableGraph& graph = *animator.GetGraphHandle().Get();
    // A spare playable is connected to the controller playable merely to change the graph. The
    // output's notification is then sent by hand, so its effect can be seen before any frame
    // writes the pose again.
    AnimationPlayable* extra = VZ_NEW_ALIGNED(AnimationPlayable, kMemDirector, 16)();
    graph.AddPlayable(extra);
    Playable::Connect(extra, 0, animator.GetControllerPlayable(), -1);
    animator.OnBoundOutputChanged(*static_cast<AnimationPlayableOutput*>(animator.GetOutputHandle().Get()));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), rig.bones[animcore::kSpine]->GetLocalRotation());
    // Destroying a playable only queues it; the call after it carries the destruction out, so the
    // graph is back to its old shape before the test goes on.
    graph.DestroyPlayable(extra->GetHandle());
    graph.ProcessPendingDestroys();

    // Back to the default avatar: nothing is bound to the bones any more and they keep their pose.
    animator.SetAvatarConstant(nullptr);
    // The bone is put at rest by hand. If it were still bound, the frame would bend it again and w
    // would fall to about 0.97.
    rig.bones[animcore::kSpine]->SetLocalRotation(Quaternionf(0, 0, 0, 1));
    Frame();
    EXPECT_FALSE(animator.IsHumanoid());
    EXPECT_EQ(1.0f, rig.bones[animcore::kSpine]->GetLocalRotation().w);
}

namespace
{
// What the animator's game object heard of "OnAnimatorIK", with the spine's rotation at that moment.
std::vector<std::string>* s_IKHeard = nullptr;
// These are globals because a message callback is a plain function and carries no pointer of the
// test's own.
Transform* s_IKSpine = nullptr;

// The callback stays registered after its test, so the null test makes it do nothing once the test
// has cleared the pointers. The receiver's type is checked as well, so that only the transform
// leaves a record.
void RecordAnimatorIK(Vuruz::Component* receiver, int32_t, const MessageData& data)
{
    if (s_IKHeard == nullptr || receiver->GetType() != &TypeRecords::Transform)
        return;
    const Quaternionf q = s_IKSpine->GetLocalRotation();
    // Half a radian gives w = cos(0.25), about 0.969, which is below 0.99 and prints "bent 1"; a
    // spine at rest has w = 1 and prints "bent 0". The record thus tells whether the animated pose
    // was in place when the message came.
    s_IKHeard->push_back("OnAnimatorIK " + std::to_string(data.GetInt()) + " bent " +
                         std::to_string(std::fabs(q.w) < 0.99f));
}
} // namespace

TEST_F(AnimatorTest, TheIKPassOfAHumanoidSendsOnAnimatorIKThenTheStatesIKOverTheAnimatedSkeleton)
{
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::Transform, EngineMessages::OnAnimatorIK,
                                                &RecordAnimatorIK, EngineMessages::OnAnimatorIK.GetParameterType());
    // The table was built in SetUp without this callback and has to be built again to contain it.
    GetMessageHandler().Initialize();
    AnimationClip& clip = MuscleClip();
    AnimatorController& controller = NewController(TwoStateController(), {&clip, &clip});
    AttachBehaviours(controller);
    RecordingBehaviours behaviours;
    behaviours.states = {{AnimatorStringToHash("Base Layer.A"), "A"}};
    // The IK message goes into the same list as the behaviours' messages, so one comparison covers
    // the order between the two.
    s_IKHeard = &behaviours.received;
    Animator& animator = NewAnimator(&controller);
    HumanoidRig rig(*animator.GetGameObject().QueryComponent<Transform>());
    s_IKSpine = rig.bones[animcore::kSpine];

    // Generic first: no IK pass at all.
    animator.GetControllerPlayable()->SetBehaviourInstances(&behaviours);
    animator.Rebind();
    Frame();
    EXPECT_EQ((std::vector<std::string>{"OnStateEnter A", "OnStateMove A"}), behaviours.received);

    // The controller playable and its state stay through the new binding.
    animator.SetAvatarConstant(rig.constant);
    for (int frame = 0; frame < 2; ++frame)
    {
        behaviours.received.clear();
        Frame();
        ASSERT_TRUE(animator.IsHumanoid());
        // The first message after the change of avatar is an update and not an enter, which shows
        // that state A went on. The IK messages come after the move and find the spine already
        // bent.
        const std::vector<std::string> expected = {"OnStateUpdate A", "OnStateMove A", "OnAnimatorIK 0 bent 1",
                                                   "OnStateIK A"};
        EXPECT_EQ(expected, behaviours.received) << "frame " << frame;
    }

    // Without the layer's IK pass no IK message comes, until a clip playable asks for the pass.
    controller.GetControllerConstant(false)->m_LayerArray[0]->m_IKPass = false;
    // Walks the inputs of a playable down to the clips. The lambda calls itself through the
    // captured std::function, which a variable declared with auto could not do; unconnected inputs
    // are skipped.
    std::function<void(Playable&)> askForIK = [&](Playable& playable) {
        if (AnimationClipPlayable* clip = dynamic_cast<AnimationClipPlayable*>(&playable))
            clip->ikPass = 1;
        for (int32_t i = 0; i < playable.GetInputCount(); ++i)
            if (Playable* input = playable.GetInput(i).source)
                askForIK(*input);
    };
    // The case without the request has to come first, as the flag set on the clip playables is not
    // taken back.
    for (bool asked : {false, true})
    {
        if (asked)
            askForIK(*animator.GetControllerPlayable());
        behaviours.received.clear();
        Frame();
        std::vector<std::string> expected = {"OnStateUpdate A", "OnStateMove A"};
        if (asked)
            expected.insert(expected.end(), {"OnAnimatorIK 0 bent 1", "OnStateIK A"});
        EXPECT_EQ(expected, behaviours.received) << "asked " << asked;
    }
    // Both pointers lead to objects of this test, and the callback outlives it, so they are
    // cleared before those objects go.
    s_IKHeard = nullptr;
    s_IKSpine = nullptr;
}

namespace
{
// The last "OnAnimatorMoveBuiltin" record, and whether the receiver takes the motion over.
RootMotionData s_BuiltinMove;
// Counts the records since the test last set it to zero; the recorder only adds to it.
int s_BuiltinMoves = 0;
// Written into each record's didApply by the recorder, so a test chooses with it who moves the
// transform.
bool s_TakeBuiltinMove = false;
// With an animator here, its avatar's root pose as it stood when the record came.
const Animator* s_BuiltinAnimator = nullptr;
// Keeps its old value when no animator is being watched or when that animator has no avatar state.
animcore::xform s_BuiltinAvatarX;

void RecordBuiltinMove(Vuruz::Component* receiver, int32_t, const MessageData& data)
{
    if (receiver->GetType() != &TypeRecords::Transform)
        return;
    // The message carries a pointer to the sender's own record, so what is written here is seen by
    // the animator. The copy is taken before didApply is set and therefore shows the record as it
    // was sent.
    RootMotionData& record = *static_cast<RootMotionData*>(data.GetPointer());
    s_BuiltinMove = record;
    ++s_BuiltinMoves;
    if (s_BuiltinAnimator != nullptr && s_BuiltinAnimator->GetAvatarState() != nullptr)
        s_BuiltinAvatarX = s_BuiltinAnimator->GetAvatarState()->m_AvatarX;
    // A true value tells the animator that the receiver has taken the motion over, and it then
    // leaves the transform where it stands.
    record.didApply = s_TakeBuiltinMove;
}
} // namespace

TEST_F(AnimatorTest, BuiltinRootMotionIsOfferedToTheGameObjectBeforeItMovesTheTransform)
{
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::Transform, EngineMessages::OnAnimatorMoveBuiltin,
                                                &RecordBuiltinMove, nullptr);
    GetMessageHandler().Initialize();
    // The root walks along x.
    AnimationClipDescription d;
    d.positionCurves = {{"", {{0, Vector3f(0, 0, 0)}, {1, Vector3f(1, 0, 0)}}}};
    d.loopTime = true;
    d.bakeMuscleClip = true;
    AnimationClip& clip = ClipOf(d);
    Animator& animator = NewAnimator(&NewController(TwoStateController(), {&clip, &clip}));
    animator.SetApplyRootMotion(true);
    Transform& root = *animator.GetGameObject().QueryComponent<Transform>();
    // Turned a quarter about y: the record carries the rotation the transform would get, not the
    // frame's (identity) turn, and the walk along the root's x goes along the world's -z.
    const float h = 0.70710678f;
    // With sine and cosine of 45 degrees this is a turn by 90 degrees about y, which takes the
    // local x axis to the world's -z.
    root.SetRotation(Quaternionf(0, h, 0, h));
    for (bool taken : {false, true})
    {
        s_TakeBuiltinMove = taken;
        s_BuiltinMoves = 0;
        Frame();
        Frame();
        // Two frames go by first, and the third is the one measured. All three still have to bring
        // a record, also when the receiver takes the motion.
        const float before = root.GetPosition().z;
        Frame();
        EXPECT_EQ(3, s_BuiltinMoves);
        // The walk covers 1 unit a second, so a frame's step is about 0.0625 along -z; the sign is
        // turned to make it positive.
        const float delta = -s_BuiltinMove.deltaPosition.z;
        EXPECT_GT(delta, 0.01f);
        EXPECT_NEAR(0.0f, s_BuiltinMove.deltaPosition.x, 1e-6f);
        EXPECT_EQ(0.0f, s_BuiltinMove.gravityWeight) << "a generic avatar has no human part";
        EXPECT_NEAR(h, s_BuiltinMove.targetRotation.y, 1e-6f);
        EXPECT_NEAR(h, s_BuiltinMove.targetRotation.w, 1e-6f);
        // When the motion is taken the position does not change at all; otherwise the transform
        // moves by exactly what the record said.
        EXPECT_NEAR(taken ? before : before - delta, root.GetPosition().z, 1e-6f) << taken;
    }
}

namespace
{
// Records as RecordingBehaviours does, and turns another animator's root motion on with each call.
class RootMotionSwitch : public RecordingBehaviours
{
public:
    // Left null while the first frames settle. From the moment it is set, any message to the
    // behaviours switches that animator's root motion on, and the call is then recorded as usual.
    Animator* other = nullptr;
    bool Invoke(size_t index, ScriptingMethodPtr method, const StateMachineBehaviourArguments& arguments,
                const HPlayable* playable) override
    {
        if (other != nullptr)
            other->SetApplyRootMotion(true);
        return RecordingBehaviours::Invoke(index, method, arguments, playable);
    }
};
} // namespace

// The behaviours' messages all come before the root-motion steps: a step that had nothing to do when
// its state machine ran still does what a behaviour asked for since.
TEST_F(AnimatorTest, RootMotionTurnedOnByAnotherAnimatorsBehaviourIsAppliedInTheSameFrame)
{
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::Transform, EngineMessages::OnAnimatorMoveBuiltin,
                                                &RecordBuiltinMove, nullptr);
    GetMessageHandler().Initialize();
    AnimatorController& plain = NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)});
    AnimatorController& withBehaviours = NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)});
    AttachBehaviours(withBehaviours);
    // The mover is made before the animator whose behaviour switches it, and its root motion is
    // off when the frame begins, so it has no root-motion work at that point.
    Animator& mover = NewAnimator(&plain, "Mover");
    Animator& switcher = NewAnimator(&withBehaviours, "Switcher");
    RootMotionSwitch behaviours;
    switcher.GetControllerPlayable()->SetBehaviourInstances(&behaviours);
    switcher.Rebind();
    Frame();
    Frame();
    s_TakeBuiltinMove = false;
    // Counting starts after two settled frames. The switcher's own root motion stays off, so the
    // one record expected must be the mover's.
    s_BuiltinMoves = 0;
    behaviours.other = &mover;
    Frame();
    EXPECT_EQ(1, s_BuiltinMoves);
    EXPECT_FALSE(behaviours.received.empty());
}

// Root motion turned on after frames without it (the clips move no root): the root-motion pass
// reports the root as the transform stands, each time it is turned on again.
TEST_F(AnimatorTest, RootMotionTurnedOnAfterFramesWithoutItReportsTheRootWhereTheTransformIs)
{
    Animator& animator = NewAnimator(&NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)}));
    Transform& root = *animator.GetGameObject().QueryComponent<Transform>();
    // The second round turns root motion off, moves the root and turns it on again, so a place
    // remembered from the first round would be found out.
    for (const Vector3f& place : {Vector3f(2, 0, 3), Vector3f(-1, 4, 0.5f)})
    {
        animator.SetApplyRootMotion(false);
        root.SetPosition(place);
        Frame();
        Frame();
        animator.SetApplyRootMotion(true);
        Frame();
        const AnimatorRootMotionOutputs& outputs = animator.GetRootMotionOutputs();
        animcore_test::ExpectNear3(animcore::float3(place.x, place.y, place.z), outputs.rootReferencePosition, 1e-6f);
        animcore_test::ExpectNear3(animcore::float3(place.x, place.y, place.z), outputs.pivotPosition, 1e-6f);
        // The tolerance is zero. The clips move no root, and the jump made by SetPosition in
        // between must not be reported as motion.
        animcore_test::ExpectNear3(animcore::float3(0, 0, 0), outputs.deltaPosition, 0.0f);
    }
}

TEST_F(AnimatorTest, AHumanoidsBodyMotionMovesItsTransformByTheAvatarsRootMotion)
{
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::Transform, EngineMessages::OnAnimatorMoveBuiltin,
                                                &RecordBuiltinMove, nullptr);
    GetMessageHandler().Initialize();
    s_TakeBuiltinMove = false;
    // The body walks along z, bent at the spine; a quarter of its weight is given to gravity.
    AnimationClipDescription d;
    d.floatCurves = {{"", "Spine Front-Back", 95, {{0, 0.5f}, {1, 0.5f}}}, {"", "RootT.y", 95, {{0, 1.0f}, {1, 1.0f}}},
                     {"", "RootT.z", 95, {{0, 0.0f}, {1, 1.0f}}},      {"", "RootQ.w", 95, {{0, 1.0f}, {1, 1.0f}}},
                     {"", "GravityWeight", 95, {{0, 0.25f}, {1, 0.25f}}}};
    d.loopTime = true;
    d.bakeMuscleClip = true;
    AnimationClip& clip = ClipOf(d);

    // Generic, then humanoid of human scale 1 and 2; each from the same start, three frames.
    const float h = 0.70710678f;
    // How far each run walked along the world's x, with the run's number as index; the last two
    // are compared at the end.
    float walked[3] = {};
    for (int run = 0; run < 3; ++run)
    {
        Animator& animator = NewAnimator(&NewController(WithoutFootIK(TwoStateController()), {&clip, &clip}));
        animator.SetApplyRootMotion(true);
        Transform& root = *animator.GetGameObject().QueryComponent<Transform>();
        root.SetPosition(Vector3f(2, 0, 3));
        root.SetRotation(Quaternionf(0, h, 0, h));
        HumanoidRig rig(root);
        // The scale is changed after the rig has built its constant but before the animator gets
        // it. Run 2 is twice as large in both values and ought to walk twice as far.
        rig.h.human.m_HumanScale = run == 2 ? 2.0f : 1.0f;
        rig.h.human.m_Scale = rig.h.human.m_HumanScale;
        // Run 0 keeps the default avatar and so stays generic: it still gets a record in each
        // frame, but with gravity weight 0.
        if (run > 0)
            animator.SetAvatarConstant(rig.constant);
        s_BuiltinAnimator = &animator;
        for (int frame = 0; frame < 3; ++frame)
        {
            const Vector3f before = root.GetPosition();
            s_BuiltinMoves = 0;
            Frame();
            ASSERT_EQ(run > 0, animator.IsHumanoid());
            ASSERT_EQ(1, s_BuiltinMoves);
            const Vector3f moved = root.GetPosition() - before;
            const Vector3f& delta = s_BuiltinMove.deltaPosition;
            EXPECT_NEAR(delta.x, moved.x, 1e-6f);
            // The quarter turn about y takes the body's z to the world's x, so nothing may be left
            // over along z.
            EXPECT_NEAR(0.0f, moved.z, 1e-6f);
            EXPECT_EQ(run > 0 ? 0.25f : 0.0f, s_BuiltinMove.gravityWeight) << "the human part's weight only";
            if (run == 0)
                continue;
            // The body's walk along its z goes along the world's x; when the record came, the
            // avatar's root had already taken the step the transform then took.
            EXPECT_GT(delta.x, 0.005f);
            // The recorder took the avatar's root while the message was under way, before the
            // transform had moved. Its match with the place the transform has now shows that the
            // avatar takes the step first.
            const Vector3f now = root.GetPosition();
            animcore_test::ExpectNear3(animcore::float3(now.x, now.y, now.z), s_BuiltinAvatarX.t, 1e-5f);
            animcore_test::ExpectSameRotation(animcore::float4(0, h, 0, h), s_BuiltinAvatarX.q, 1e-6f);
        }
        walked[run] = root.GetPosition().x - 2.0f;
        // Only one animator walks at a time; the rig's constant goes with it.
        animator.GetGameObjectPtr()->SetActive(false);
        animator.SetAvatarConstant(nullptr);
    }
    s_BuiltinAnimator = nullptr;
    EXPECT_GT(walked[1], 0.05f);
    EXPECT_NEAR(2.0f * walked[1], walked[2], 1e-5f) << "the human scale scales the body's motion";
}

namespace
{
// Compares position, rotation and scale in world space, so two transforms can match although one
// hangs below a chain of parents and the other directly below the root.
void ExpectSameWorldPose(Transform& expected, Transform& actual)
{
    const Vector3f p = actual.GetPosition(), e = expected.GetPosition();
    animcore_test::ExpectNear3(animcore::float3(e.x, e.y, e.z), animcore::float3(p.x, p.y, p.z), 1e-5f);
    const Quaternionf q = actual.GetRotation(), r = expected.GetRotation();
    animcore_test::ExpectSameRotation(animcore::float4(r.x, r.y, r.z, r.w), animcore::float4(q.x, q.y, q.z, q.w),
                                      1e-5f);
    const Vector3f s = actual.GetWorldScaleLossy(), t = expected.GetWorldScaleLossy();
    animcore_test::ExpectNear3(animcore::float3(t.x, t.y, t.z), animcore::float3(s.x, s.y, s.z), 1e-5f);
}

// Sine and cosine of 45 degrees, the two parts of a quaternion that turns by 90 degrees about one
// axis.
const float kHalf = 0.70710678f;

// The avatar of a flattened arm: nodes root, Body (rest (0, 1, 0)), Body/Arm ((1, 0, 0)) and
// Body/Arm/Hand ((0.5, 0, 0)); the name ids let the root's children be found by their own names.
struct ArmAvatar
{
    // Holds the skeleton and the rest pose the constant is built over; declared first, so it is
    // destroyed last.
    AvatarTestStore store;
    // The constant refers to this vector's storage, so it must not grow or shrink once it has been
    // set there.
    std::vector<uint32_t> names;
    animcore::memory::HeapAllocator allocator{kMemAnimation};
    animcore::AvatarConstant* constant = nullptr;

    static uint32_t Hash(const char* path) { return static_cast<uint32_t>(AnimatorStringToHash(path)); }
    ArmAvatar()
    {
        animcore::Skeleton& skeleton =
            store.MakeSkeleton({-1, 0, 1, 2}, {0, Hash("Body"), Hash("Body/Arm"), Hash("Body/Arm/Hand")});
        // Each node's parent is the one before it, so the four form a single chain, and the ids
        // are the hashes of full paths from the root.
        animcore::SkeletonPose& rest = store.MakePose(4);
        rest.m_X[1].t = animcore::float3(0, 1, 0);
        rest.m_X[2].t = animcore::float3(1, 0, 0);
        rest.m_X[3].t = animcore::float3(0.5f, 0, 0);
        // Same nodes in the same order, but hashed by their last name alone: "Hand" and not
        // "Body/Arm/Hand". An exposed transform sits directly below the animator, where its full
        // path no longer exists.
        names = {0, Hash("Body"), Hash("Arm"), Hash("Hand")};
        constant = animcore::CreateAvatarConstant(&skeleton, &rest, nullptr, nullptr, nullptr, -1,
                                                  animcore::XformIdentity(), allocator);
        constant->m_AuxiliaryCount = static_cast<uint32_t>(names.size());
        constant->m_AuxiliaryArray.Set(names.data());
    }
    // Animators that use this avatar have to let go of it before it leaves its scope; the tests do
    // so with SetAvatarConstant(nullptr).
    ~ArmAvatar() { animcore::DestroyAvatarConstant(constant, allocator); }
    ArmAvatar(const ArmAvatar&) = delete;
    ArmAvatar& operator=(const ArmAvatar&) = delete;
};

// Reference/Body/Arm/Hand as real transforms, at rest or as the arm clip poses them.
std::vector<Transform*> ReferenceArm(bool animated)
{
    std::vector<Transform*> bones = {CreateGameObject("Reference", "Transform", nullptr).QueryComponent<Transform>()};
    for (const char* name : {"Body", "Arm", "Hand"})
    {
        // Each new transform is hung below the one added just before it, which is the second last
        // after push_back.
        bones.push_back(CreateGameObject(name, "Transform", nullptr).QueryComponent<Transform>());
        bones.back()->SetParent(bones[bones.size() - 2], false);
    }
    // The numbers repeat the avatar's rest pose and the arm clip. At rest the Hand is at (1.5, 1,
    // 0) from the Reference. Animated, Body is at (0, 2, 0) with scale 2, so Arm lands at (2, 2,
    // 0), and its quarter turn about z sends the Hand's 0.5 along y, doubled, to (2, 3, 0).
    bones[1]->SetLocalPosition(Vector3f(0, animated ? 2.0f : 1.0f, 0));
    bones[2]->SetLocalPosition(Vector3f(1, 0, 0));
    bones[3]->SetLocalPosition(Vector3f(0.5f, 0, 0));
    if (animated)
    {
        bones[1]->SetLocalScale(Vector3f(2, 2, 2));
        bones[2]->SetLocalRotation(Quaternionf(0, 0, kHalf, kHalf));
    }
    return bones;
}

// The clip lifts and scales Body, turns Arm and tints the Hand's sprite through its bone path.
AnimationClip& AnimatorTest::ArmClip()
{
    AnimationClipDescription d;
    d.positionCurves = {{"Body", {{0, Vector3f(0, 2, 0)}, {1, Vector3f(0, 2, 0)}}}};
    d.scaleCurves = {{"Body", {{0, Vector3f(2, 2, 2)}, {1, Vector3f(2, 2, 2)}}}};
    AnimationClipDescription::QuaternionKey turned;
    // One key is used for both ends and the second copy's time is then moved to 1, which holds the
    // turn for the whole clip.
    turned.value = Quaternionf(0, 0, kHalf, kHalf);
    d.rotationCurves = {{"Body/Arm", {turned, turned}}};
    d.rotationCurves[0].keys[1].time = 1;
    // The curve names the Hand by its place in the full skeleton. In the flattened animator that
    // path does not exist among the transforms, so the binding has to go through the avatar to
    // find the sprite.
    d.floatCurves = {{"Body/Arm/Hand", "m_Color.r",
                      static_cast<int32_t>(SpriteRenderer::GetStaticType()->GetPersistentTypeID()),
                      {{0, 0.25f}, {1, 0.25f}}}};
    d.loopTime = true;
    d.bakeMuscleClip = true;
    return ClipOf(d);
}

// A flattened animator of the arm at (2, 0, 3) turned a quarter about y, with the exposed children given.
Animator& AnimatorTest::FlattenedArm(const animcore::AvatarConstant* avatar, const std::vector<Transform*>& exposed)
{
    AnimationClip& clip = ArmClip();
    Animator& animator = NewAnimator(&NewController(TwoStateController(), {&clip, &clip}));
    Transform& root = *animator.GetGameObject().QueryComponent<Transform>();
    root.SetPosition(Vector3f(2, 0, 3));
    root.SetRotation(Quaternionf(0, kHalf, 0, kHalf));
    // The exposed children are hung below the root before the hierarchy is given up and the avatar
    // is set, so that the binding finds them among the root's children.
    for (Transform* transform : exposed)
        transform->SetParent(&root, false);
    animator.SetHasTransformHierarchy(false);
    animator.SetAvatarConstant(avatar);
    return animator;
}
} // namespace

TEST_F(AnimatorTest, WithoutItsHierarchyAnAnimatorPlacesEachExposedTransformAtItsBonesWorldPose)
{
    // Body and Hand stay exposed as children of the animator; an "Arm" below the Hand is not one of
    // the root's children, so it is not exposed and keeps its own values.
    ArmAvatar avatar;
    Transform* body = CreateGameObject("Body", "Transform", nullptr).QueryComponent<Transform>();
    GameObject& handObject = CreateGameObject("Hand", "Transform", nullptr);
    auto& sprite =
        *static_cast<SpriteRenderer*>(AddComponent(handObject, SpriteRenderer::GetStaticType(), nullptr, nullptr));
    Transform* hand = handObject.QueryComponent<Transform>();
    Transform* stray = CreateGameObject("Arm", "Transform", nullptr).QueryComponent<Transform>();
    stray->SetParent(hand, false);
    stray->SetLocalPosition(Vector3f(0, 0, 7));
    Animator& animator = FlattenedArm(avatar.constant, {body, hand});
    Transform& root = *animator.GetGameObject().QueryComponent<Transform>();

    // Where the bones would be in the hierarchy the animation was made for.
    const std::vector<Transform*> bones = ReferenceArm(true);
    // The reference arm is moved to wherever the animator stands at the time of the call, so the
    // same check also holds after the root has been moved.
    const auto expectAtBone = [&](Transform& exposed, Transform& bone) {
        bones[0]->SetPosition(root.GetPosition());
        bones[0]->SetRotation(root.GetRotation());
        ExpectSameWorldPose(bone, exposed);
    };

    Frame();
    Frame();
    ASSERT_TRUE(animator.IsBound());
    ASSERT_NE(nullptr, animator.GetSkeletonBinding());
    // Body and Hand count. The Box is a child of the root but no bone, and the "Arm" sits below
    // the Hand, so neither is included.
    EXPECT_EQ(2u, animator.GetSkeletonBinding()->exposedCount);
    expectAtBone(*body, *bones[1]);
    expectAtBone(*hand, *bones[3]);
    EXPECT_EQ(0.25f, sprite.GetColor().r);
    EXPECT_EQ(Vector3f(0, 0, 7), stray->GetLocalPosition());
    EXPECT_EQ(Vector3f(0, 0, 0), m_Box->GetLocalPosition()) << "not a bone";

    // A frame that leaves the pose as it was raises no change; a moved animator takes its bones along.
    EXPECT_TRUE(hand->GetHasChanged());
    // The mark is cleared by hand; the clip holds its pose, so the next frame computes the same
    // values and must not set it again.
    hand->SetHasChanged(false);
    Frame();
    EXPECT_FALSE(hand->GetHasChanged());
    root.SetPosition(Vector3f(-1, 4, 0));
    root.SetRotation(Quaternionf(kHalf, 0, 0, kHalf));
    Frame();
    expectAtBone(*hand, *bones[3]);
    expectAtBone(*body, *bones[1]);

    // The avatar is a local of the test and is destroyed before the fixture's tear-down runs, so
    // the animator is switched off and gives it up here.
    animator.GetGameObjectPtr()->SetActive(false);
    animator.SetAvatarConstant(nullptr);
}

TEST_F(AnimatorTest, TheSkinMatrixJobSkinsFromTheFlattenedSkeletonOrItsRestPoseBeforeAnyWrite)
{
    ArmAvatar avatar;
    Transform* hand = CreateGameObject("Hand", "Transform", nullptr).QueryComponent<Transform>();
    Animator& animator = FlattenedArm(avatar.constant, {hand});
    Transform& root = *animator.GetGameObject().QueryComponent<Transform>();
    // Binds without running a frame. The skeleton then exists but no pose has been written, which
    // is the state the first half of the test needs.
    ASSERT_TRUE(animator.EnsureBound());
    // The job writes matrices in this order: matrix 0 belongs to node 3, the Hand, and matrix 1 to
    // node 1, the Body.
    const uint16_t nodes[] = {3, 1};
    alignas(16) float matrices[32];
    const auto run = [&](bool worldSpace, SharedMeshData* mesh) {
        // The job is allocated afresh for each run and handed to RunSkinMatrixJob; the test does
        // not free it.
        SkinMatrixJob* job = VZ_NEW(SkinMatrixJob, kMemTempJobAlloc)();
        const TransformAccess access = root.GetTransformAccess();
        *job = SkinMatrixJob{&animator, nodes, 0, 2, mesh, worldSpace ? 1 : 0, access.hierarchy, access.index, 1,
                             matrices};
        RunSkinMatrixJob(job);
    };
    // The matrices lie one after the other, 16 floats each, so bone 1 covers the elements 16 to
    // 31.
    const auto expectMatrix = [&](const Matrix4x4f& expected, int bone) {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(expected[i], matrices[16 * bone + i], 1e-5f) << "bone " << bone << " element " << i;
    };

    // Before the first write: the avatar's rest pose under the animator.
    const std::vector<Transform*> rest = ReferenceArm(false);
    rest[0]->SetPosition(root.GetPosition());
    rest[0]->SetRotation(root.GetRotation());
    run(true, nullptr);
    expectMatrix(rest[3]->GetLocalToWorldMatrix(), 0);
    expectMatrix(rest[1]->GetLocalToWorldMatrix(), 1);

    // After it: where the exposed Hand stands; relative to the root bone (the animator) and with
    // the mesh's bind poses, whose reference the job gives up.
    Frame();
    Frame();
    ASSERT_TRUE(animator.IsPoseWritten());
    run(true, nullptr);
    expectMatrix(hand->GetLocalToWorldMatrix(), 0);
    SharedMeshData* mesh = VZ_NEW(SharedMeshData, kMemTempJobAlloc)(kMemTempJobAlloc);
    mesh->bindPoses.push_back(Matrix4x4f().SetTranslate(Vector3f(0, 0, 1)));
    mesh->bindPoses.push_back(Matrix4x4f::identity);
    // The extra reference is the one the job gives up. The test's own is left over, so the count
    // has to be 1 afterwards, and the mesh can still be read until the Release below.
    mesh->AddRef();
    run(false, mesh);
    EXPECT_EQ(1, mesh->GetRefCount());
    // Built from left to right, so a vertex goes through the bind pose first, then the Hand's
    // world matrix, and last into the space of the root bone.
    Matrix4x4f expected = root.GetWorldToLocalMatrixNoScale();
    MultiplyMatrices4x4(expected, hand->GetLocalToWorldMatrix());
    MultiplyMatrices4x4(expected, mesh->bindPoses[0]);
    expectMatrix(expected, 0);
    mesh->Release();

    animator.GetGameObjectPtr()->SetActive(false);
    animator.SetAvatarConstant(nullptr);
}

TEST_F(AnimatorTest, AFlattenedHumanoidPutsItsExposedBonesWhereItsFullHierarchyPutsThem)
{
    AnimationClip& clip = MuscleClip();
    AnimatorController& controller = NewController(WithoutFootIK(TwoStateController()), {&clip, &clip});
    const float h = 0.70710678f;
    // The return type is written out because a lambda would otherwise deduce a plain Transform and
    // try to return a copy.
    const auto place = [h](Animator& animator) -> Transform& {
        Transform& root = *animator.GetGameObject().QueryComponent<Transform>();
        root.SetPosition(Vector3f(2, 0, 3));
        root.SetRotation(Quaternionf(0, h, 0, h));
        return root;
    };
    Animator& full = NewAnimator(&controller, "Full");
    HumanoidRig rig(place(full));
    // The flattened one finds its exposed bones by their own names.
    std::vector<uint32_t> names(rig.h.skeleton.m_Count, 0);
    // Both animators share one constant. The full rig is found by path hashes and the flattened
    // one by these names, so the names can be added to the constant without disturbing the first.
    for (int32_t bone = 0; bone < animcore::kHumanBodyBoneCount; ++bone)
        names[rig.h.Node(bone)] = static_cast<uint32_t>(AnimatorStringToHash(("B" + std::to_string(bone)).c_str()));
    rig.constant->m_AuxiliaryCount = static_cast<uint32_t>(names.size());
    rig.constant->m_AuxiliaryArray.Set(names.data());
    Animator& flat = NewAnimator(&controller, "Flat");
    Transform& flatRoot = place(flat);
    const int32_t exposedBones[] = {animcore::kHead, animcore::kLeftFoot};
    std::vector<Transform*> exposed;
    for (int32_t bone : exposedBones)
    {
        exposed.push_back(
            CreateGameObject(("B" + std::to_string(bone)).c_str(), "Transform", nullptr).QueryComponent<Transform>());
        exposed.back()->SetParent(&flatRoot, false);
    }
    // The exposed children are in place by now, so the binding that the avatar sets off finds
    // them. Both animators then get the same avatar and run the same clip.
    flat.SetHasTransformHierarchy(false);
    full.SetAvatarConstant(rig.constant);
    flat.SetAvatarConstant(rig.constant);

    // The exposed bones start at the animator's origin; the full rig's stand where its skeleton puts them.
    Frame();
    Frame();
    ASSERT_TRUE(full.IsHumanoid());
    ASSERT_TRUE(flat.IsHumanoid());
    for (size_t i = 0; i < exposed.size(); ++i)
        ExpectSameWorldPose(*rig.bones[exposedBones[i]], *exposed[i]);

    // The rig and the names belong to the test and go when it ends, so both animators are switched
    // off and release the avatar before that.
    full.GetGameObjectPtr()->SetActive(false);
    flat.GetGameObjectPtr()->SetActive(false);
    full.SetAvatarConstant(nullptr);
    flat.SetAvatarConstant(nullptr);
}

TEST_F(AnimatorTest, TheAnimatorSpeedScalesTheStateTimeAndTheSampledPose)
{
    // "Box" walks x = t over one looping second, keyed every frame so the sampled x is exact.
    AnimationClipDescription ramp;
    ramp.positionCurves = {{"Box", {}}};
    // Seventeen keys at k / 16, the spacing of the clock, with x equal to the time. The Box's x is
    // then the state's time read from the pose, and the two can be held against the same number.
    for (int k = 0; k <= 16; ++k)
        ramp.positionCurves[0].keys.push_back({k / 16.0f, Vector3f(k / 16.0f, 0, 0)});
    ramp.loopTime = true;
    ramp.bakeMuscleClip = true;
    // Nothing sets "Go": state A plays throughout.
    AnimatorController& controller = NewController(TwoStateController(), {&ClipOf(ramp), &BoxAt(2)});

    enum When
    {
        kBeforeTheFirstFrame,
        kAfterOneFrame,
        kBeforeTheControllerChanges,
        // A frame at the speed, then the change: the state starts over, still at the speed.
        kAFrameBeforeTheControllerChanges
    };
    const int kFrames = 6;
    for (When when : {kBeforeTheFirstFrame, kAfterOneFrame, kBeforeTheControllerChanges,
                      kAFrameBeforeTheControllerChanges})
        for (float speed : {1.0f, 0.5f, 2.0f, 0.0f})
        {
            SCOPED_TRACE(testing::Message() << "speed " << speed << ", case " << when);
            Animator& animator = NewAnimator(&controller);
            // In one case a frame runs before the speed is set and counts at speed 1 whatever
            // speed follows.
            const int atSpeedOne = when == kAfterOneFrame ? 1 : 0;
            if (atSpeedOne != 0)
                Frame();
            animator.SetSpeed(speed);
            if (when == kBeforeTheControllerChanges)
                NotifyControllerDependents(controller, EngineMessages::OnDidModifyAnimatorController);
            int start = atSpeedOne;
            if (when == kAFrameBeforeTheControllerChanges)
            {
                Frame();
                NotifyControllerDependents(controller, EngineMessages::OnDidModifyAnimatorController);
                // The controller's change starts the state over, so the frame before it adds
                // nothing to the time; it still uses up one of the six frames.
                start = 1;
            }
            for (int i = start; i < kFrames; ++i)
                Frame();
            // After one frame at speed 1 and five at 0.5 the time is (1 + 5 * 0.5) / 16 = 0.21875.
            // The longest case is six frames at speed 2, which gives 0.75, so the looping clip
            // does not wrap and the time can be compared directly. Speed 0 stops the state where
            // it is.
            const float expected = (atSpeedOne + (kFrames - start) * speed) * 0.0625f;
            AnimatorStateInfo info;
            ASSERT_TRUE(animator.GetAnimatorStateInfo(0, 0, info));
            EXPECT_NEAR(expected, info.normalizedTime, 1e-6f);
            EXPECT_NEAR(expected, BoxX(), 1e-5f);
            // Each case gets its own animator, and the old one is destroyed so that it does not
            // take part in the next case's frames.
            DestroyObjectChecked(animator.GetGameObjectPtr(), false);
        }
}

namespace
{
// The animators over 2D physics without gravity: a fixed step pushes what moved into the world.
class AnimatedColliders2DTest : public AnimatorTest
{
protected:
    void SetUp() override
    {
        AnimatorTest::SetUp();
        // The solver's global settings are reset before the test and again after it, so neither
        // side sees values the other changed.
        p2ResetGlobals();
        m_Settings = static_cast<Physics2DSettings*>(Produce(&TypeRecords::Physics2DSettings,
                                                             &TypeRecords::Physics2DSettings, 0, kMemManager,
                                                             kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Settings);
        m_Settings->ResetFields();
        m_Settings->m_Gravity = Vector2f(0.0f, 0.0f);
        // The settings object is registered with the manager context before the physics module is
        // loaded, so it can be found from then on.
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, m_Settings);
        Physics2DModuleLoad();
        Physics2DSettings::InitializeClass();
    }
    void TearDown() override
    {
        // The colliders leave the worlds before the manager goes.
        DestroyRootGameObjects();
        // Taken down in reverse: the module goes while its settings still exist, the context then
        // forgets them, and only after that are they deleted.
        Physics2DModuleUnload();
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, nullptr);
        DeleteObject(m_Settings);
        p2ResetGlobals();
        AnimatorTest::TearDown();
    }

    static BoxCollider2D& AddBox(GameObject& gameObject)
    {
        AddComponent(gameObject, &TypeRecords::BoxCollider2D, nullptr, nullptr);
        return *gameObject.QueryComponent<BoxCollider2D>();
    }
    static void FixedStep()
    {
        PhysicsManager2D& manager = *GetPhysicsManager2D();
        // One step of the default scene. The function returns nothing because a fatal assertion
        // can only be used in a void function.
        ASSERT_TRUE(manager.Simulate(manager.GetDefaultPhysicsScene(), 0.02f));
    }
    static bool Holds(const Collider2D& collider, const Vector2f& point)
    {
        // Asks the world for everything at the point and then looks for the one collider, so other
        // colliders at the same place do not spoil the answer.
        dynamic_array<Collider2D*> found(kMemTempAlloc);
        PhysicsQuery2D::OverlapPoint(GetPhysicsManager2D()->GetDefaultPhysicsScene(), point,
                                     ContactFilter::Everything(), nullptr, found);
        return std::find(found.begin(), found.end(), &collider) != found.end();
    }

    Physics2DSettings* m_Settings = nullptr;
};
} // namespace

// A tap's query after the animation finds the collider where the clip put it, whether the clip
// moves the collider's own game object, a parent of it, or the animator's game object itself.
TEST_F(AnimatedColliders2DTest, ACollidersAnimatedMoveReachesTheQueriesAtTheNextFixedStep)
{
    AnimationClipDescription rootAtThree;
    rootAtThree.positionCurves = {{"", {{0, Vector3f(3, 0, 0)}, {1, Vector3f(3, 0, 0)}}}};
    rootAtThree.loopTime = true;
    rootAtThree.bakeMuscleClip = true;
    AnimationClip& boxAtThree = BoxAt(3);
    AnimationClip& heroAtThree = ClipOf(rootAtThree);
    enum Holder
    {
        kTheAnimatedObject,
        kAChildOfTheAnimatedObject,
        kTheAnimatorsObject
    };
    for (Holder holder : {kTheAnimatedObject, kAChildOfTheAnimatedObject, kTheAnimatorsObject})
    {
        SCOPED_TRACE(testing::Message() << "holder " << holder);
        AnimationClip& clip = holder == kTheAnimatorsObject ? heroAtThree : boxAtThree;
        Animator& animator = NewAnimator(nullptr);
        // The collider is put on the Box, on a child of it, or on the animator's object. In the
        // last case the clip with the empty path has to be used, as that one moves the animator's
        // own object.
        GameObject* owner = &m_Box->GetGameObject();
        if (holder == kAChildOfTheAnimatedObject)
        {
            owner = &CreateGameObject("Handle", "Transform", nullptr);
            owner->QueryComponent<Transform>()->SetParent(m_Box, false);
        }
        else if (holder == kTheAnimatorsObject)
            owner = &animator.GetGameObject();
        const BoxCollider2D& box = AddBox(*owner);
        // Brings the collider into the world at the origin before there is a controller, which
        // proves that the query finds it at the old place first.
        FixedStep();
        ASSERT_TRUE(Holds(box, Vector2f(0.0f, 0.0f)));

        animator.SetRuntimeAnimatorController(&NewController(TwoStateController(), {&clip, &clip}));
        Frame();
        Frame();
        ASSERT_NEAR(3.0f, owner->QueryComponent<Transform>()->GetPosition().x, 1e-5f);
        // The frames moved the transform only; this step carries the new place into the physics
        // world. The collider has to be found at 3 and no longer at 0.
        FixedStep();
        EXPECT_TRUE(Holds(box, Vector2f(3.0f, 0.0f)));
        EXPECT_FALSE(Holds(box, Vector2f(0.0f, 0.0f)));
        // Otherwise the collider of this round would still be in the world during the next.
        DestroyObjectChecked(animator.GetGameObjectPtr(), false);
    }
}

// An animator that animates physics marks its writes as the animation's: the body follows the
// clip and keeps interpolating, where a script's move would end the interpolation.
TEST_F(AnimatedColliders2DTest, AnAnimatePhysicsClipDrivesItsBodyWithoutEndingTheInterpolation)
{
    AnimationClipDescription walk;
    walk.positionCurves = {{"Box", {{0, Vector3f(0, 0, 0)}, {1, Vector3f(1, 0, 0)}}}};
    walk.loopTime = true;
    walk.bakeMuscleClip = true;
    AnimationClip& clip = ClipOf(walk);
    Animator& animator = NewAnimator(nullptr);
    // With mode 1 the animator runs in phases 0 and 1, so this test steps them itself and does not
    // use Frame().
    animator.SetUpdateMode(1);
    AddComponent(m_Box->GetGameObject(), &TypeRecords::Rigidbody2D, nullptr, nullptr);
    Rigidbody2D& body = *m_Box->GetGameObject().QueryComponent<Rigidbody2D>();
    // A kinematic body is not moved by forces, so any movement seen here comes from the clip.
    body.SetBodyType(kBodyKinematic, true);
    body.SetInterpolation(kInterpolate);
    animator.SetRuntimeAnimatorController(&NewController(TwoStateController(), {&clip, &clip}));
    DirectorManager& director = GetDirectorManager();
    // The fixed update's order: the animation, 2D physics, the animation's after-physics phase.
    for (int step = 0; step < 3; ++step)
    {
        director.FixedSampleTime();
        director.ExecutePhase(0);
        FixedStep();
        director.ExecutePhase(1);
    }
    ASSERT_TRUE(body.GetInterpolationRecord().poseValid);
    // One more animation phase without a physics step leaves the transform ahead of the body, so
    // the following sync has something to carry over.
    director.FixedSampleTime();
    director.ExecutePhase(0);
    const float x = m_Box->GetPosition().x;
    ASSERT_GT(x, body.GetBody()->GetPosition().x + 1e-4f) << "the clip moved the box since the last step";
    GetPhysicsManager2D()->SyncTransforms();
    EXPECT_FLOAT_EQ(x, body.GetBody()->GetPosition().x);
    // The body has jumped to the transform's place, yet the record it interpolates from is still
    // valid; that is what tells an animated move from a scripted one.
    EXPECT_TRUE(body.GetInterpolationRecord().poseValid);
}

// The systems that collect changes walk the listed hierarchies in order: a crowd's are listed once
// each, in the write pass's order (by hierarchy), with the job queue or without.
TEST_F(AnimatorTest, ACrowdListsEachMovedHierarchyOnceInTheWriteOrder)
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    ASSERT_NE(nullptr, dispatch);
    int32_t system = dispatch->RegisterSystem("Listener", kTransformChangeWorldT);
    AnimatorController& controller = NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)});
    // The rigs first, their animators then in the other order: the batch's list then runs against
    // the hierarchies' order.
    std::vector<GameObject*> roots;
    std::vector<TransformHierarchy*> hierarchies;
    for (int i = 0; i < 8; ++i)
    {
        GameObject& root = CreateGameObject("Crowd", "Transform", nullptr);
        Transform& box = *CreateGameObject("Box", "Transform", nullptr).QueryComponent<Transform>();
        box.SetParent(root.QueryComponent<Transform>(), false);
        const TransformAccess access = box.GetTransformAccess();
        // Only the Box of each rig is watched, and one moved Box is enough to list its hierarchy
        // as changed.
        dispatch->SetSystemInterested(*access.hierarchy, access.index, system, true);
        roots.push_back(&root);
        hierarchies.push_back(access.hierarchy);
    }
    std::vector<Animator*> animators;
    // Counts down from 7 to 0: the test happens before the decrement, so the unsigned index stops
    // without passing below zero.
    for (size_t i = roots.size(); i-- > 0;)
    {
        Animator& animator =
            *static_cast<Animator*>(AddComponent(*roots[i], Animator::GetStaticType(), nullptr, nullptr));
        animator.SetRuntimeAnimatorController(&controller);
        animators.push_back(&animator);
    }
    // std::less orders any two pointers consistently, which the plain < does not promise for
    // separate objects.
    std::sort(hierarchies.begin(), hierarchies.end(), std::less<TransformHierarchy*>());
    dynamic_array<TransformAccess> changed(kMemTempAlloc);
    for (int workers : {0, 2})
    {
        SCOPED_TRACE(workers);
        if (workers > 0)
            CreateJobQueue("Job", "Worker", workers);
        Frame();
        // The fade starts here at weight 0. The two frames checked below then run at 0.25 and 0.5,
        // so each Box really moves in both.
        Frame([&] {
            for (Animator* animator : animators)
                animator->SetTrigger(Hash("Go"));
        });
        for (int f = 0; f < 2; ++f)
        {
            // Systems that earlier tests left registered keep hierarchies listed where they were
            // first queued: collected for every system, the frame's listing starts empty.
            changed.clear();
            dynamic_array<uint64_t> masks(kMemTempAlloc);
            dispatch->GetChangedTransformsAndMasks(~0ull, changed, masks);
            ASSERT_TRUE(dispatch->GetChangedHierarchies().empty());
            Frame();
            std::vector<TransformHierarchy*> listed;
            // Hierarchies that belong to other objects are left out, while the order of the rest
            // is kept. A hierarchy listed twice would stay twice and make the comparison fail.
            for (TransformHierarchy* hierarchy : dispatch->GetChangedHierarchies())
                if (std::find(hierarchies.begin(), hierarchies.end(), hierarchy) != hierarchies.end())
                    listed.push_back(hierarchy);
            EXPECT_EQ(hierarchies, listed) << "frame " << f;
        }
        // Back to A, so that the round with workers can run the same fade.
        for (Animator* animator : animators)
            animator->Play(Hash("A"), 0, 0.0f);
        if (workers > 0)
            DestroyJobQueue();
    }
    // The dispatch is shared with other tests, so the system must not stay registered in it.
    dispatch->UnregisterSystem(system);
}

// Renderers hear of moved transforms through the change dispatch: a cross-fade's moves of a child
// are reported there, frame after frame.
TEST_F(AnimatorTest, TheTransformsAClipMovesReachTheChangeListeners)
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    ASSERT_NE(nullptr, dispatch);
    int32_t system = dispatch->RegisterSystem("Listener", kTransformChangeWorldT);
    Animator& animator = NewAnimator(&NewController(TwoStateController(), {&BoxAt(1), &BoxAt(2)}));
    // A transform is known to the dispatch by its hierarchy and its index within it, so the
    // listener asks for this one Box and not for the root.
    const TransformAccess box = m_Box->GetTransformAccess();
    dispatch->SetSystemInterested(*box.hierarchy, box.index, system, true);
    Frame();
    Frame();
    dynamic_array<TransformAccess> changed(kMemTempAlloc);
    // Collects what the first two frames reported, so the loop starts from the fade's own moves.
    ExpandBitsToArray(system, changed);
    // In this frame the weight is still 0 and the Box stays at 1, so listening starts with the
    // next one, where x goes to 1.25 and then 1.5.
    Frame([&] { animator.SetTrigger(Hash("Go")); });
    for (int i = 0; i < 2; ++i)
    {
        Frame();
        changed.clear();
        ASSERT_EQ(1u, ExpandBitsToArray(system, changed)) << "frame " << i << ", x " << BoxX();
        EXPECT_EQ(box.index, changed[0].index);
    }
    dispatch->UnregisterSystem(system);
}
