/*
 * Drives the state machine evaluation one step at a time and checks what it leaves in its memory,
 * output, mixer and behaviour context. A test first adds transitions or selector nodes to the
 * constants, then calls Create, which makes the run-time records and starts the machine, then sets
 * parameters and steps. The state memory carries over from step to step, so the checks after each
 * step depend on those before it. The mixer and the context are recording fakes, through which the
 * tests see weights, times, resets and messages.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "Runtime/Animation/animcore/ControllerMemory.h"
#include "Runtime/Animation/animcore/StateMachineEvaluation.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Tests/Fixtures/Animation/ControllerTestSupport.h"

using namespace animcore;
using namespace animcore::statemachine;
using namespace controllertest;

namespace
{
constexpr uint32_t kGo = 0x4F47, kFlag = 0xF1A6, kCount = 0xC0, kSpeed = 0x5EED;
constexpr uint32_t kA = 1, kB = 2;

// One layer; states A (clip 0) and B (clip 1); parameters Go (trigger), Flag (bool), Count (int),
// Speed (float). Tests add transitions, then Create() makes the run-time records.
class StateMachineTest : public ::testing::Test
{
protected:
    // Order matters in this setup. Go and Flag become bool values 0 and 1, since triggers are
    // stored with the bools, and A and B become states 0 and 1; the tests use these indices
    // directly.
    void SetUp() override
    {
        SetParameters(controller, {{kGo, kTriggerType}, {kFlag, kBoolType}, {kCount, kIntType}, {kSpeed, kFloatType}},
                      allocator);
        machine = AddLayerWithMachine(controller, allocator);
        a = AddState(*machine, kA, 0, allocator);
        b = AddState(*machine, kB, 1, allocator);
    }

    // Needs the finished constants: the records are created from the controller as it stands.
    // After this call the tests add no states or transitions and only change fields of existing
    // ones.
    void Create()
    {
        memory = CreateControllerMemory(controller, allocator);
        workspace = CreateControllerWorkspace(controller, allocator);
        controllerInput = CreateControllerInput(controller, allocator);
        ASSERT_NE(nullptr, memory);
        ASSERT_NE(nullptr, workspace);
        ASSERT_NE(nullptr, controllerInput);
        output().m_Mixers = mixers;
        output().m_MixerCount = 1;
        // A sixteenth of a second is exact in binary, so sums over several steps bring no rounding
        // into the expected values.
        input.m_DeltaTime = 0.0625f;
        input.m_ControllerSpeed = 1.0f;
        input.m_Values = memory->m_Values.Get();
        input.m_SynchronizedLayerWeights = weights;
        // Points into controllerInput, so a jump request that a test writes there later is seen by
        // the next step.
        input.m_Jump = &controllerInput->m_Jumps[0];
        input.m_BehaviourContext = &context;
        input.m_Mode = 1;
        // Must come last, as it uses everything set above. Afterwards the machine is in its
        // default state.
        StartStateMachine(*machine, input, output(), state(), smWorkspace());
    }

    void Step() { EvaluateStateMachine(*machine, input, output(), state(), smWorkspace()); }

    StateMachineMemory& state() { return *memory->m_StateMachineMemory[0]; }
    StateMachineOutput& output() { return *workspace->m_StateMachineOutput[0]; }
    StateMachineWorkspace& smWorkspace() { return *workspace->m_StateMachineWorkspace[0]; }
    ValueArray& values() { return *memory->m_Values; }
    // A reference, so that a test can both raise the trigger and see whether it was cleared.
    bool& go() { return values().m_BoolValues[0]; }

    // Declared first and thus destroyed last: the controller's arrays and the run-time records are
    // allocated from it.
    ChainedAllocator allocator;
    ControllerConstant controller;
    StateMachineConstant* machine = nullptr;
    StateConstant* a = nullptr;
    StateConstant* b = nullptr;
    ControllerMemory* memory = nullptr;
    ControllerWorkspace* workspace = nullptr;
    ControllerInput* controllerInput = nullptr;
    RecordingMixer mixer;
    IStateMachineMixer* mixers[1] = {&mixer};
    RecordingContext context;
    float weights[1] = {1.0f};
    StateMachineInput input{};
};
} // namespace

TEST_F(StateMachineTest, ConditionsCompareByParameterType)
{
    Create();
    values().m_IntValues[0] = 3;
    values().m_BoolValues[0] = true;  // Go
    values().m_BoolValues[1] = false; // Flag
    values().m_FloatValues[0] = 0.5f;
    struct Row
    {
        uint32_t mode, id;
        float threshold;
        bool expected;
    };
    // Count is 3 and Speed is 0.5. An integer is compared with the fractional threshold, so 3 is
    // greater than 2.5. A float has no equality test: Equals fails even for 0.5 against 0.5.
    // Unknown modes, here 5 and 0, and an unknown parameter id make the condition fail.
    const Row rows[] = {{kConditionEquals, kCount, 3.0f, true},
                        {kConditionNotEqual, kCount, 3.0f, false},
                        {kConditionGreater, kCount, 2.5f, true},
                        {kConditionLess, kCount, 2.5f, false},
                        {kConditionEquals, kSpeed, 0.5f, false},
                        {kConditionGreater, kSpeed, 0.25f, true},
                        {kConditionLess, kSpeed, 0.25f, false},
                        {kConditionIf, kGo, 0.0f, true},
                        {kConditionIfNot, kGo, 0.0f, false},
                        {kConditionIfNot, kFlag, 0.0f, true},
                        {kConditionIf, kFlag, 0.0f, false},
                        {5, kCount, 3.0f, false},
                        {0, kFlag, 0.0f, false},
                        {kConditionIf, 0xBAD, 0.0f, false}};
    for (const Row& row : rows)
    {
        ConditionConstant condition;
        condition.m_ConditionMode = row.mode;
        condition.m_EventID = row.id;
        condition.m_EventThreshold = row.threshold;
        EXPECT_EQ(row.expected, EvaluateCondition(condition, controller.m_Values.Get(), &values()))
            << "mode " << row.mode << " id " << row.id;
    }
}

TEST_F(StateMachineTest, ExitTimesPassOncePerLoopOrOnceInAll)
{
    struct Row
    {
        float exitTime, previous, now, speed;
        bool passes;
        float overshoot;
    };
    // Times count loops. An exit time below 1 recurs in each loop: 0.75 is passed between 1.70 and
    // 1.80, at 1.75, with 0.05 to spare. If a step passes it twice, the first counts: from 0.70 to
    // 1.80 the overshoot is 1.80 - 0.75 = 1.05. From 1 upwards it is passed only once, so 2.6 to
    // 3.6 does not pass 2.5 again. With negative speed the crossing runs backwards and the
    // overshoot is negative.
    const Row rows[] = {{0.75f, 1.70f, 1.80f, 1.0f, true, 0.05f},   {0.75f, 1.80f, 2.10f, 1.0f, false, 0.0f},
                        {0.75f, 1.90f, 2.80f, 1.0f, true, 0.05f},   {0.75f, 0.70f, 1.80f, 1.0f, true, 1.05f},
                        {0.75f, 1.80f, 1.70f, -1.0f, true, -0.05f}, {2.5f, 2.4f, 2.6f, 1.0f, true, 0.1f},
                        {2.5f, 2.6f, 3.6f, 1.0f, false, 0.0f},      {2.5f, 2.6f, 2.4f, -1.0f, true, -0.1f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.previous);
        TransitionConstant transition;
        transition.m_HasExitTime = true;
        transition.m_ExitTime = row.exitTime;
        TransitionResult result{false, 0.0f};
        // The time info takes the current time before the previous one, the reverse of the order
        // in the rows.
        EvaluateTransition(transition, TransitionTimeInfo{nullptr, row.now, row.previous, row.speed}, result, nullptr);
        EXPECT_EQ(row.passes, result.m_Passed);
        EXPECT_NEAR(row.overshoot, result.m_Overshoot, 1e-5f);
    }
    TransitionConstant never;
    // Starts as passed, so the check below holds only if the evaluation itself writes false.
    TransitionResult result{true, 0.0f};
    EvaluateTransition(never, TransitionTimeInfo{nullptr, 1.0f, 0.0f, 1.0f}, result, nullptr);
    EXPECT_FALSE(result.m_Passed) << "neither exit time nor conditions";
}

TEST_F(StateMachineTest, ATriggeredFixedCrossFadeRunsInQuarterSteps)
{
    TransitionConstant* toB = AddTransition(*a, 1, allocator);
    AddCondition(*toB, kConditionIf, kGo, 0.0f, allocator);
    toB->m_HasFixedDuration = true;
    // A fixed duration is in seconds, whatever the state's length: each step covers 0.0625 / 0.25,
    // a quarter of the fade.
    toB->m_TransitionDuration = 0.25f;
    Create();
    EXPECT_EQ(a, machine->m_StateConstantArray[state().m_CurrentStateIndex].Get());
    Step();
    EXPECT_FALSE(state().m_InTransition) << "nothing fires without the trigger";

    go() = true;
    Step();
    EXPECT_EQ(kEventStateUpdated, output().m_EventCodes[1]);
    // Taking the transition only marks the trigger. Its value stays set until
    // ResetConsumedTriggers clears both the value and the mark.
    EXPECT_EQ(1, workspace->m_TriggerResetFlags[0]);
    EXPECT_TRUE(state().m_InTransition);
    EXPECT_EQ(1u, state().m_NextStateIndex);
    // The index counts within the source state's own list; -1 stands for no listed transition.
    EXPECT_EQ(0, state().m_TransitionIndex);
    EXPECT_EQ(0, state().m_TransitionSourceStateIndex);
    // The step that finds the transition connects the next state but gives it no weight yet; the
    // fade advances from the following step.
    EXPECT_EQ(0.0f, mixer.weights[kNextStateInput]);
    EXPECT_EQ(b->m_BlendTreeConstantArray[0].Get(), mixer.connected[kNextStateInput]);
    ResetConsumedTriggers(*workspace, values());
    EXPECT_FALSE(go());
    EXPECT_EQ(0, workspace->m_TriggerResetFlags[0]);

    // The two weights sum to 1 at each step, so the pose neither fades out nor overshoots.
    for (float expected : {0.25f, 0.5f, 0.75f})
    {
        Step();
        EXPECT_FLOAT_EQ(expected, mixer.weights[kNextStateInput]);
        EXPECT_FLOAT_EQ(1.0f - expected, mixer.weights[kCurrentStateInput]);
        EXPECT_FALSE(output().m_TransitionCompleted);
    }
    // The fourth quarter completes the fade within this step: B becomes the current state, A is
    // remembered as the state left, and the transition's fields are cleared.
    Step();
    EXPECT_TRUE(output().m_TransitionCompleted);
    EXPECT_EQ(1u, state().m_CurrentStateIndex);
    EXPECT_EQ(0u, state().m_ExitStateIndex);
    EXPECT_EQ(-1, state().m_TransitionIndex);
    EXPECT_FALSE(state().m_InTransition);
    EXPECT_TRUE(state().m_NeedsMotionReset);
    Step();
    EXPECT_FALSE(state().m_NeedsMotionReset) << "the next evaluation resets the mixers";
    // One reset over the whole run: neither the start of the fade nor its middle may cause one.
    EXPECT_EQ(1, std::count(mixer.calls.begin(), mixer.calls.end(), "reset"));
}

TEST_F(StateMachineTest, WithoutABehaviourContextNoTransitionIsSearched)
{
    TransitionConstant* toB = AddTransition(*a, 1, allocator);
    AddCondition(*toB, kConditionIf, kGo, 0.0f, allocator);
    Create();
    // Removed after Create, so the machine was started with a context and only the evaluation runs
    // without one.
    input.m_BehaviourContext = nullptr;
    go() = true;
    Step();
    EXPECT_FALSE(state().m_InTransition);
    EXPECT_EQ(0, workspace->m_TriggerResetFlags[0]) << "the trigger stays for a later evaluation";
    EXPECT_GT(state().m_CurrentStatePreviousTime, 0.0f) << "the state's time still advances";
}

TEST_F(StateMachineTest, OnlyTheTakenTransitionConsumesItsTriggers)
{
    // The first transition tests the trigger and fails on Flag; the second passes on Flag alone.
    TransitionConstant* first = AddTransition(*a, 1, allocator);
    AddCondition(*first, kConditionIf, kGo, 0.0f, allocator);
    AddCondition(*first, kConditionIfNot, kFlag, 0.0f, allocator);
    TransitionConstant* second = AddTransition(*a, 1, allocator);
    AddCondition(*second, kConditionIf, kFlag, 0.0f, allocator);
    // A transition that completed in this step would set the index back to -1; the duration keeps
    // it running so that the index can be read.
    second->m_TransitionDuration = 1.0f;
    Create();
    go() = true;
    // With Flag set, the first transition fails on its second condition, after its trigger
    // condition has already held. Marking triggers while conditions are tested would consume Go
    // here.
    values().m_BoolValues[1] = true;
    Step();
    EXPECT_EQ(1, state().m_TransitionIndex);
    EXPECT_EQ(0, workspace->m_TriggerResetFlags[0]);
}

TEST_F(StateMachineTest, TransitionsBackToTheCurrentStateNeedTheirFlag)
{
    TransitionConstant* toSelf = AddTransition(*a, 0, allocator);
    AddCondition(*toSelf, kConditionIf, kFlag, 0.0f, allocator);
    toSelf->m_TransitionDuration = 0.5f;
    Create();
    values().m_BoolValues[1] = true;
    Step();
    EXPECT_FALSE(state().m_InTransition);
    // The flag is read from the constants at each evaluation, so the same condition that was
    // refused a step ago now passes.
    toSelf->m_CanTransitionToSelf = true;
    Step();
    EXPECT_TRUE(state().m_InTransition);
}

TEST_F(StateMachineTest, AZeroDurationTransitionCompletesInTheSameEvaluation)
{
    // No duration is given, so the test relies on the default being zero.
    TransitionConstant* toB = AddTransition(*a, 1, allocator);
    AddCondition(*toB, kConditionIf, kFlag, 0.0f, allocator);
    Create();
    values().m_BoolValues[1] = true;
    Step();
    EXPECT_TRUE(output().m_TransitionCompleted);
    EXPECT_EQ(1u, state().m_CurrentStateIndex);
    EXPECT_EQ(kEventStateLeft, output().m_EventCodes[0]);
}

TEST_F(StateMachineTest, NoListIsSearchedDuringATransitionThatCannotBeInterrupted)
{
    TransitionConstant* toB = AddTransition(*a, 1, allocator);
    AddCondition(*toB, kConditionIf, kGo, 0.0f, allocator);
    // Ten seconds at 0.0625 a step leaves the fade far from complete during the three steps below.
    toB->m_TransitionDuration = 10.0f;
    toB->m_HasFixedDuration = true;
    TransitionConstant* anyToA =
        Append(machine->m_AnyStateTransitionConstantCount, machine->m_AnyStateTransitionConstantArray, allocator);
    AddCondition(*anyToA, kConditionIf, kFlag, 0.0f, allocator);
    Create();
    go() = true;
    Step();
    ASSERT_TRUE(state().m_InTransition);
    values().m_BoolValues[1] = true;
    Step();
    // The source tells the transitions apart: 0 is state A, and -1, expected after the
    // interruption, is the any-state list.
    EXPECT_EQ(0, state().m_TransitionSourceStateIndex) << "still the transition from A";
    EXPECT_FALSE(output().m_Interrupted);

    // Flag is still set, so the only difference from the step before is this permission.
    toB->m_InterruptionSource = 1;
    Step();
    EXPECT_TRUE(output().m_Interrupted) << "an interruptible one is interrupted from the any-state list";
    EXPECT_EQ(-1, state().m_TransitionSourceStateIndex);
    EXPECT_TRUE(state().m_CurrentStateFrozen);
    EXPECT_EQ(kEventStateLeft, output().m_EventCodes[2]);
}

TEST_F(StateMachineTest, SelectorNodesMarkTheTransitionAndSendTheirMessages)
{
    // Entry node 0 leads to B when Flag is set; exit node 1 never passes.
    SelectorStateConstant* entry =
        Append(machine->m_SelectorStateConstantCount, machine->m_SelectorStateConstantArray, allocator);
    entry->m_IsEntry = true;
    entry->m_FullPathID = 0xE0;
    SelectorTransitionConstant* toB =
        Append(entry->m_TransitionConstantCount, entry->m_TransitionConstantArray, allocator);
    toB->m_Destination = 1;
    // Only the parameter is set. The condition's default mode has to test for true, as the rows
    // below expect B with Flag set and another state without it.
    Append(toB->m_ConditionConstantCount, toB->m_ConditionConstantArray, allocator)->m_EventID = kFlag;
    SelectorStateConstant* exit =
        Append(machine->m_SelectorStateConstantCount, machine->m_SelectorStateConstantArray, allocator);
    exit->m_FullPathID = 0xE1;
    // Destinations from 30000 on name selector nodes: 30000 is node 0 and 30001 is node 1. Smaller
    // ones, such as the 1 above, are plain state indices.
    TransitionConstant* throughEntry = AddTransition(*a, 30000, allocator);
    AddCondition(*throughEntry, kConditionIf, kGo, 0.0f, allocator);
    throughEntry->m_TransitionDuration = 1.0f;
    TransitionConstant* throughExit = AddTransition(*b, 30001, allocator);
    AddCondition(*throughExit, kConditionIf, kGo, 0.0f, allocator);
    throughExit->m_TransitionDuration = 1.0f;
    Create();
    // Any number other than the real layer's would do; the messages have to carry it through
    // unchanged.
    input.m_LayerIndex = 3;

    struct Row
    {
        uint32_t fromState;
        bool flag;
        uint32_t next, type;
        uint32_t pathID;
        int32_t kind;
    };
    // The first row goes through the entry node to B. In the second no transition of the entry
    // node passes, and the machine falls back to state 0, the default. In the third the exit node
    // has no transitions at all and ends there as well. The type is 3 by way of an entry node and
    // 5 by way of an exit node.
    const Row rows[] = {{0, true, 1, 3, 0xE0, kStateMachineEnterMessage},
                        {0, false, 0, 3, 0xE0, kStateMachineEnterMessage},
                        {1, true, 0, 5, 0xE1, kStateMachineExitMessage}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.fromState);
        // Puts the machine back by hand into a state without a transition. Otherwise the second
        // row would step on through the first row's fade and search nothing.
        state().m_CurrentStateIndex = row.fromState;
        state().m_InTransition = false;
        state().m_TransitionIndex = -1;
        context.messages.clear();
        go() = true;
        values().m_BoolValues[1] = row.flag;
        Step();
        ASSERT_TRUE(state().m_InTransition);
        EXPECT_EQ(row.next, state().m_NextStateIndex);
        EXPECT_EQ(row.type, state().m_TransitionType);
        ASSERT_EQ(1u, context.messages.size());
        EXPECT_EQ(row.pathID, context.messages[0].fullPathID);
        EXPECT_EQ(row.kind, context.messages[0].kind);
        EXPECT_EQ(3, context.messages[0].layer);
    }
}

TEST_F(StateMachineTest, ASelectorChainThatComesBackToASelectorResolvesToTheFirstState)
{
    // Entry 0 leads to entry 1, which leads back to entry 0, unconditionally.
    for (uint32_t i = 0; i < 2; ++i)
    {
        SelectorStateConstant* selector =
            Append(machine->m_SelectorStateConstantCount, machine->m_SelectorStateConstantArray, allocator);
        selector->m_IsEntry = true;
        selector->m_FullPathID = 0xE0 + i;
        // Node 0 gets 30001 and node 1 gets 30000, which closes the loop. No condition is added,
        // so both always pass.
        Append(selector->m_TransitionConstantCount, selector->m_TransitionConstantArray, allocator)->m_Destination =
            30000 + (1 - i);
    }
    TransitionConstant* toB = AddTransition(*b, 30000, allocator);
    AddCondition(*toB, kConditionIf, kGo, 0.0f, allocator);
    toB->m_TransitionDuration = 1.0f;
    // Set before Create, because starting the machine reads it. The machine then begins in B,
    // whose list holds the transition.
    machine->m_DefaultState = 1;
    Create();
    go() = true;
    Step();
    ASSERT_TRUE(state().m_InTransition);
    // State 0 is not the default state here, so this tells the two possible fallbacks apart.
    EXPECT_EQ(0u, state().m_NextStateIndex);
    EXPECT_EQ(2u, context.messages.size()) << "each selector is entered once";
}

TEST_F(StateMachineTest, AContextLostToABehaviourMessageStopsTheEvaluation)
{
    SelectorStateConstant* entry =
        Append(machine->m_SelectorStateConstantCount, machine->m_SelectorStateConstantArray, allocator);
    entry->m_IsEntry = true;
    Append(entry->m_TransitionConstantCount, entry->m_TransitionConstantArray, allocator)->m_Destination = 1;
    TransitionConstant* toEntry = AddTransition(*a, 30000, allocator);
    AddCondition(*toEntry, kConditionIf, kGo, 0.0f, allocator);
    Create();
    // Set after Create, so that only a message sent during the step can invalidate the context.
    context.invalidateOnMessage = true;
    go() = true;
    Step();
    EXPECT_EQ(-1, state().m_TransitionIndex) << "the transition is not recorded";
    // The transition has no duration and would otherwise have completed in this very step, so
    // staying in A shows that the evaluation stopped at the message.
    EXPECT_EQ(0u, state().m_CurrentStateIndex);
    EXPECT_FALSE(output().m_TransitionCompleted);
}

TEST_F(StateMachineTest, AJumpRequestCrossFadesToTheNamedStateWithoutASearch)
{
    TransitionConstant* toA = AddTransition(*b, 0, allocator);
    AddCondition(*toA, kConditionIf, kFlag, 0.0f, allocator);
    Create();
    // Flag stays set, so a search of B's list would find the way back to A; ending in B with index
    // -1 shows that none was made.
    values().m_BoolValues[1] = true;
    StateMachineJump& jump = controllerInput->m_Jumps[0];
    // The state is named by its full path id, not by its index. The requested start time is 0.5
    // and the fade lasts 0.125, two steps.
    jump = StateMachineJump{static_cast<int32_t>(b->m_FullPathID), 0.5f, 0.0f, 0.125f, 0.0f, 1};
    // The request alone does nothing; this mark in the state's memory makes the next step take it
    // up.
    state().m_JumpPending = true;
    Step();
    EXPECT_TRUE(state().m_InJumpTransition);
    EXPECT_EQ(1u, state().m_NextStateIndex);
    EXPECT_EQ(-1, state().m_TransitionIndex);
    EXPECT_FLOAT_EQ(0.5f, state().m_NextStatePreviousTime) << "the next state starts at the requested time";
    // The mixer needs a span of time to play, so its previous time lies one step before the start:
    // 0.4375.
    EXPECT_FLOAT_EQ(0.5f - 0.0625f, mixer.times[kNextStateInput].m_PreviousTime);
    // Unlike a transition found by a search, a jump already advances in its first step: 0.0625 /
    // 0.125 = 0.5.
    EXPECT_FLOAT_EQ(0.5f, mixer.weights[kNextStateInput]);
    Step();
    EXPECT_EQ(1u, state().m_CurrentStateIndex);
    EXPECT_FALSE(state().m_InJumpTransition);
}

TEST_F(StateMachineTest, StateSpeedComesFromItsParameterAndTheControllerSpeed)
{
    a->m_SpeedParamID = kSpeed;
    a->m_Speed = -2.0f;
    Create();
    values().m_FloatValues[0] = 0.5f;
    input.m_ControllerSpeed = 2.0f;
    mixer.treeDuration = 4.0f;
    // Read from the machine, as the test assumes nothing about where starting leaves the time.
    const float before = state().m_CurrentStatePreviousTime;
    Step();
    // 2 x 0.5 x |-2| = 2 loops per 4 s: the state lasts 2 s and advances 0.0625 x 2 / 4.
    EXPECT_FLOAT_EQ(0.5f, state().m_CurrentStateSpeedModifier);
    EXPECT_FLOAT_EQ(2.0f, state().m_CurrentStateDuration);
    EXPECT_FLOAT_EQ(before + 0.03125f, state().m_CurrentStatePreviousTime);
    // A speed of zero makes the duration a division by zero, and the result has to be infinity,
    // not NaN.
    values().m_FloatValues[0] = 0.0f;
    Step();
    EXPECT_TRUE(std::isinf(state().m_CurrentStateDuration)) << "a stopped state never ends";
}
