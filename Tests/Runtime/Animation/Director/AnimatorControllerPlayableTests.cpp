/*
 * Exercises an animator controller playing inside an animation graph: parameters, layer queries,
 * state jumps, the mixers below the playable, cross-fades, curve-driven parameters and behaviour
 * messages. The fixture turns a description and a clip list into a loaded controller, and
 * SetController hands it to a playable, after which the sub-graph can be inspected at once. Tests
 * that read animated values bind their clips first, then call UpdateController to advance the
 * state machine and Evaluate to sample the result. Where a TestLogRecorder is declared matters,
 * because a test counts the messages logged from that point on.
 */
#include "Tests/Runtime/Animation/Director/AnimationPlayableTestSupport.h"
#include <cmath>
#include <limits>
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Director/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationStateMachineMixerPlayable.h"
#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"
#include "Tests/Runtime/Animation/TwoStateController.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"

namespace
{
using Description = AnimatorControllerDescription;

class AnimatorControllerPlayableTest : public AnimationPlayableTest
{
protected:
    // Builds a controller in load order: reset fields, name, constant, clip list, then
    // AwakeFromLoad, so the awake step finds everything in place. The position of a clip in the
    // list is the index that the description's states refer to.
    AnimatorController& NewController(const Description& description, const std::vector<AnimationClip*>& clips)
    {
        Object* object = Produce(AnimatorController::GetStaticType(), AnimatorController::GetStaticType(), 0,
                                 kMemAnimation, kCreateObjectDefault);
        object->ResetFields();
        AnimatorController& controller = static_cast<AnimatorController&>(*object);
        controller.SetName("X");
        std::string error;
        // EXPECT rather than ASSERT, because an ASSERT can return only from a void function. A
        // failed fill is therefore reported, and the helper still goes on to return a controller.
        EXPECT_TRUE(FillAnimatorController(description, controller, error)) << error;
        dynamic_array<PPtr<AnimationClip>> list;
        for (AnimationClip* clip : clips)
            list.push_back(PPtr<AnimationClip>(clip));
        controller.SetClipList(list);
        controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return controller;
    }
    // Gives the controller to a new playable. Any complaint about the controller is logged inside
    // this call, so a test that wants to see it must start recording before calling.
    AnimatorControllerPlayable* Playing(AnimatorController& controller)
    {
        AnimatorControllerPlayable* playable = Add<AnimatorControllerPlayable>();
        playable->SetController(&controller);
        return playable;
    }
    static uint32_t Hash(const char* name) { return AnimatorControllerNameHash(name); }
};
} // namespace

TEST_F(AnimatorControllerPlayableTest, AControllerWithoutAConstantIsNotValid)
{
    Object* object = Produce(AnimatorController::GetStaticType(), AnimatorController::GetStaticType(), 0,
                             kMemAnimation, kCreateObjectDefault);
    object->ResetFields();
    // This controller gets neither FillAnimatorController nor AwakeFromLoad, which leaves it
    // without a constant. It still needs a name, since the warning quotes it.
    AnimatorController& empty = static_cast<AnimatorController&>(*object);
    empty.SetName("X");
    TestLogRecorder log;
    AnimatorControllerPlayable* playable = Playing(empty);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("The Animator Controller (X) you have used is not valid. Animations will not play",
              log.Entries()[0].message);
    EXPECT_FALSE(playable->IsValid());
    EXPECT_FALSE(playable->CanPrepareOffMainThread());
    // Starts at a nonzero value so that the 0 written by the failing getter can be told from an
    // untouched variable.
    float value = 1.0f;
    EXPECT_EQ(kParameterControllerInvalid, playable->GetFloat(Hash("Speed"), value));
    EXPECT_EQ(0.0f, value);
    EXPECT_EQ(0, playable->GetLayerCount());
}

TEST_F(AnimatorControllerPlayableTest, ParametersAnswerWithResultBitsAndNoLog)
{
    // Both keys hold the same value, so the clip yields 2 at whatever time it is sampled. The
    // tests can then tell from the value alone which clip plays and with what weight.
    AnimationClip& a = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& b = FloatClip({{0, 6}, {1, 6}});
    AnimatorControllerPlayable* playable = Playing(NewController(TwoStateController(), {&a, &b}));
    ASSERT_TRUE(playable->IsValid());
    TestLogRecorder log;
    // The start values differ from what a failed getter writes: f must go from -1 to 0 and flag
    // from true to false.
    float f = -1.0f;
    int32_t i = -1;
    bool flag = true;
    // The calls run while the table is being initialised, and a braced list is evaluated from
    // first to last. Hence the setters have all run before the getters below the loop, and f still
    // holds the 0 of the failed read of "Count", not the 0.75 stored under "Speed".
    const struct
    {
        int32_t result;
        int32_t expected;
        const char* what;
    } cases[] = {
        {playable->SetInteger(Hash("Speed"), 3), kParameterWrongType, "integer on a float"},
        {playable->SetInteger(Hash("Nothing"), 3), kParameterNotFound, "unknown name"},
        {playable->GetFloat(Hash("Count"), f), kParameterWrongType, "float of an integer"},
        {playable->SetFloat(Hash("Speed"), 0.75f), kParameterDone, "float"},
        {playable->SetInteger(Hash("Count"), 7), kParameterDone, "integer"},
        {playable->SetBool(Hash("Go"), true), kParameterDone, "bool on a trigger"},
        {playable->SetTrigger(Hash("Flag")), kParameterDone, "trigger on a bool"},
        {playable->GetBool(Hash("Speed"), flag), kParameterWrongType, "bool of a float"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.result) << c.what;
    EXPECT_EQ(0.0f, f) << "a failed getter writes 0";
    EXPECT_FALSE(flag);
    // Reading back shows that the rejected SetInteger on "Speed" left no trace and that the
    // accepted setters stored their values. "Flag" reads true although it was set through
    // SetTrigger, as bools and triggers accept each other's setters.
    EXPECT_EQ(kParameterDone, playable->GetFloat(Hash("Speed"), f));
    EXPECT_EQ(0.75f, f);
    EXPECT_EQ(kParameterDone, playable->GetInteger(Hash("Count"), i));
    EXPECT_EQ(7, i);
    EXPECT_EQ(kParameterDone, playable->GetBool(Hash("Flag"), flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AnimatorControllerPlayableTest, LayerQueriesWarnForAnInvalidIndex)
{
    AnimationClip& a = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& b = FloatClip({{0, 6}, {1, 6}});
    AnimatorControllerPlayable* playable = Playing(NewController(TwoStateController(), {&a, &b}));
    TestLogRecorder log;
    EXPECT_EQ(1, playable->GetLayerCount());
    EXPECT_EQ(1.0f, playable->GetLayerWeight(0));
    EXPECT_EQ(0.0f, playable->GetLayerWeight(5));
    // A single entry also proves that the two valid queries before it were silent. The
    // out-of-range one answers with weight 0 and a warning.
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Invalid Layer Index '5'", log.Entries()[0].message);
}

TEST_F(AnimatorControllerPlayableTest, GotoStateOfAnUnknownStateWarnsTwice)
{
    AnimationClip& a = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& b = FloatClip({{0, 6}, {1, 6}});
    AnimatorControllerPlayable* playable = Playing(NewController(TwoStateController(), {&a, &b}));
    TestLogRecorder log;
    // Neither the layer nor the state can be resolved here. The order of the two messages is part
    // of the check: the failed state lookup is reported first, then the layer index that is still
    // -1.
    playable->GotoState(-1, 12345, false, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_EQ("Animator.GotoState: State could not be found", log.Entries()[0].message);
    EXPECT_EQ("Invalid Layer Index '-1'", log.Entries()[1].message);
}

TEST_F(AnimatorControllerPlayableTest, ItsSubGraphIsBuiltQuietly)
{
    AnimationClip& a = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& b = FloatClip({{0, 6}, {1, 6}});
    AnimatorControllerPlayable* playable = Playing(NewController(TwoStateController(), {&a, &b}));
    ASSERT_NE(nullptr, playable->GetLayerMixer());
    EXPECT_EQ(playable->GetLayerMixer(), playable->GetInput(0).source);
    EXPECT_EQ(7u, playable->GetLayerMixer()->GetDerivedFlags());
    AnimationStateMachineMixerPlayable* mixer = playable->GetLayerStateMachineMixer(0);
    ASSERT_NE(nullptr, mixer);
    // Three inputs for a controller with two clips: the pose input has index 2, the last one,
    // behind inputs 0 and 1.
    EXPECT_EQ(3, mixer->GetInputCount());
    EXPECT_EQ(2, mixer->GetPoseIndex());
    // Building the sub-graph connects playables, yet it must not count as a connection change made
    // from outside.
    EXPECT_FALSE(playable->HasConnectionChanges());
    std::vector<AnimationClip*> clips;
    playable->CollectAnimationClips(clips);
    EXPECT_EQ((std::vector<AnimationClip*>{&a, &b}), clips);
}

TEST_F(AnimatorControllerPlayableTest, ATriggerCrossFadesOverTheFixedDuration)
{
    AnimationClip& a = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& b = FloatClip({{0, 6}, {1, 6}});
    AnimatorController& controller = NewController(TwoStateController(), {&a, &b});
    // Binding comes before the first evaluation, because Value reads what the clips write through
    // these bindings.
    Bind({&a, &b});
    AnimatorControllerPlayable* playable = Playing(controller);
    // One update before the trigger settles the controller in its first state, so the value 2
    // confirms the starting point of the fade.
    playable->UpdateController(0.0625f);
    Evaluate(*playable);
    ASSERT_TRUE(Written());
    EXPECT_NEAR(2.0f, Value(), 1e-5f);

    ASSERT_EQ(kParameterDone, playable->SetTrigger(Hash("Go")));
    std::vector<float> values;
    for (int frame = 0; frame < 6; ++frame)
    {
        playable->UpdateController(0.0625f);
        Evaluate(*playable);
        values.push_back(Value());
    }
    // Each frame of 0.0625 s adds a quarter of the way from 2 to 6, which makes the fade 0.25 s
    // long. The update that takes the trigger starts the fade at weight 0 and still gives 2; the
    // next gives 2 + 0.25 * 4 = 3, and the fifth reaches 6. The sixth shows that the value holds
    // after the fade.
    const float expected[6] = {2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 6.0f};
    for (int frame = 0; frame < 6; ++frame)
        EXPECT_NEAR(expected[frame], values[static_cast<size_t>(frame)], 1e-4f) << "frame " << frame;
    // Set to true beforehand so that the false below must come from the getter.
    bool go = true;
    playable->GetBool(Hash("Go"), go);
    EXPECT_FALSE(go) << "the transition consumed the trigger";
    AnimatorStateInfo info;
    ASSERT_TRUE(playable->GetAnimatorStateInfo(0, 0, info));
    // After the fade the destination has become the current state of layer 0.
    EXPECT_EQ(static_cast<int32_t>(Hash("B")), info.nameHash);
}

TEST_F(AnimatorControllerPlayableTest, PlayingTheCurrentStateFromMinusInfinityDoesNothing)
{
    AnimationClip& a = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& b = FloatClip({{0, 6}, {1, 6}});
    AnimatorControllerPlayable* playable = Playing(NewController(TwoStateController(), {&a, &b}));
    const float minusInfinity = -std::numeric_limits<float>::infinity();
    // Minus infinity as the time means no explicit start time, so asking for the state that is
    // already current requests no jump. The same time with state B does request one, which shows
    // that the state decides and not the time alone.
    playable->Play(0, Hash("A"), minusInfinity);
    EXPECT_FALSE(playable->GetControllerMemory()->m_StateMachineMemory[0]->m_JumpPending);
    playable->Play(0, Hash("B"), minusInfinity);
    EXPECT_TRUE(playable->GetControllerMemory()->m_StateMachineMemory[0]->m_JumpPending);
}

TEST_F(AnimatorControllerPlayableTest, ASubGraphDestroyedFirstLeavesThePlayableSafe)
{
    AnimationClip& a = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& b = FloatClip({{0, 6}, {1, 6}});
    AnimatorControllerPlayable* playable = Playing(NewController(TwoStateController(), {&a, &b}));
    ASSERT_NE(nullptr, playable->GetLayerMixer());
    // Destroys the layer mixer and what hangs below it while the controller playable lives on. The
    // pending destroys are processed before the checks, so the playable has to answer null instead
    // of returning pointers to destroyed mixers.
    m_Graph->DestroySubgraph(playable->GetLayerMixer()->GetHandle());
    m_Graph->ProcessPendingDestroys();
    EXPECT_EQ(nullptr, playable->GetLayerMixer());
    EXPECT_EQ(nullptr, playable->GetLayerStateMachineMixer(0));
    // An update without mixers has to pass without touching them. Parameters do not depend on the
    // sub-graph, so setting a trigger still succeeds.
    playable->UpdateController(0.1f);
    EXPECT_EQ(kParameterDone, playable->SetTrigger(Hash("Go")));
    playable->Destroy();
    EXPECT_FALSE(playable->IsValid());
}

TEST_F(AnimatorControllerPlayableTest, AParameterDrivenByAnAnimatorCurveTakesTheCurvesValue)
{
    AnimationClipDescription d;
    // Bound by hand below as the Animator's own curve of "Speed".
    d.floatCurves = {{"", "Speed", -1, {{0, 0.75f}, {1, 0.75f}}}};
    AnimationClip& curve = Baked(d);
    AnimationClip& other = FloatClip({{0, 6}, {1, 6}});
    AnimatorController& controller = NewController(TwoStateController(), {&curve, &other});
    Bind({&curve, &other});
    // This entry ties the curve to the parameter through the hash of its name. The bindings store
    // its address, so it must stay alive until the evaluation is over.
    const AnimatorBindingEntry speed{0, animcore::kFloatType, 0, 1, Hash("Speed")};
    m_Bindings.bindingCount = 1;
    m_Bindings.bindings = &speed;
    AnimatorControllerPlayable* playable = Playing(controller);
    // The parameter takes the curve's value during evaluation, so both calls are needed before
    // GetFloat can return 0.75.
    playable->UpdateController(0.1f);
    Evaluate(*playable);
    float value = 0.0f;
    EXPECT_EQ(kParameterDone, playable->GetFloat(Hash("Speed"), value));
    EXPECT_EQ(0.75f, value) << "the evaluated curve value went back into the parameter";
    // Once a curve drives the parameter, a write is refused with its own result code and 0.25 is
    // discarded.
    EXPECT_EQ(kParameterDrivenByCurve, playable->SetFloat(Hash("Speed"), 0.25f));
    playable->GetFloat(Hash("Speed"), value);
    EXPECT_EQ(0.75f, value);
    EXPECT_EQ(kParameterDone, playable->SetInteger(Hash("Count"), 2)) << "other parameters stay free";
}

namespace
{
// Behaviour instances of the controller as plain flags; a callee can replace the controller.
class RecordingInstances : public IStateMachineBehaviourInstances
{
public:
    std::vector<int> calls = std::vector<int>(3, 0);
    AnimatorControllerPlayable* replaceOnFirstCall = nullptr;
    size_t GetCount() const override { return calls.size(); }
    bool IsCallable(size_t) const override { return true; }
    ScriptingMethodPtr GetMethod(size_t, int32_t) const override
    {
        // The address of a static gives a non-null method handle without any scripting runtime.
        // Invoke ignores it, so nothing is ever called through it here.
        static int tag;
        return reinterpret_cast<ScriptingMethodPtr>(&tag);
    }
    uint32_t GetParameterCount(ScriptingMethodPtr) const override { return 3; }
    bool Invoke(size_t i, ScriptingMethodPtr, const StateMachineBehaviourArguments&, const HPlayable*) override
    {
        ++calls[i];
        if (replaceOnFirstCall != nullptr)
        {
            AnimatorControllerPlayable* playable = replaceOnFirstCall;
            // Cleared before SetController, so the swap happens once even if that call should lead
            // back into Invoke.
            replaceOnFirstCall = nullptr;
            playable->SetController(nullptr);
        }
        return true;
    }
};
} // namespace

TEST_F(AnimatorControllerPlayableTest, BehaviourMessagesStopWhenACalleeReplacesTheController)
{
    AnimationClip& a = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& b = FloatClip({{0, 6}, {1, 6}});
    AnimatorController& controller = NewController(TwoStateController(), {&a, &b});
    // State A of layer 0 carries behaviours 0, 1 and 2 (the tools write the ranges; filled here).
    auto& ranges = const_cast<StateMachineBehaviourVectorDescription&>(
        *controller.GetStateMachineBehaviourVectorDescription());
    StateMachineBehaviourVectorDescription::Range range;
    // The range is looked up by state and layer, so this id has to equal the fullPathHash sent
    // below. Start 0 and count 3 then select entries 0 to 2 of the index array.
    range.first.m_StateID = 1234;
    range.first.m_LayerIndex = 0;
    range.second.m_StartIndex = 0;
    range.second.m_Count = 3;
    ranges.m_StateMachineBehaviourRanges.push_back(range);
    ranges.m_StateMachineBehaviourIndices = {0, 1, 2};

    AnimatorControllerPlayable* playable = Playing(controller);
    RecordingInstances instances;
    playable->SetBehaviourInstances(&instances);
    // Instances alone are not enough; the playable reports behaviours after SetBehaviourTarget has
    // been called as well, and null arguments will do for that.
    EXPECT_FALSE(playable->HasStateMachineBehaviours());
    playable->SetBehaviourTarget(nullptr, nullptr);
    EXPECT_TRUE(playable->HasStateMachineBehaviours());

    AnimatorStateInfo info;
    info.fullPathHash = 1234;
    EXPECT_TRUE(playable->GetBehaviourDispatcher().SendStateMessage(info, 0, kStateMachineMessageStateEnter));
    EXPECT_EQ((std::vector<int>{1, 1, 1}), instances.calls);

    instances.replaceOnFirstCall = playable;
    EXPECT_TRUE(playable->GetBehaviourDispatcher().SendStateMessage(info, 0, kStateMachineMessageStateUpdate));
    // Behaviour 0 is called and removes the controller, so 1 and 2 keep their count of 1. The
    // message still returns true because a behaviour was reached, while the next one finds no
    // behaviours and returns false.
    EXPECT_EQ((std::vector<int>{2, 1, 1}), instances.calls);
    EXPECT_FALSE(playable->HasStateMachineBehaviours());
    EXPECT_FALSE(playable->GetBehaviourDispatcher().SendStateMessage(info, 0, kStateMachineMessageStateUpdate));
}
