/*
 * Tests the player loop itself: the default tree it builds, the order in which a frame walks it,
 * repeated fixed steps, re-entry, exceptions and loops swapped in by scripts. A fake clock drives
 * the time manager, and many tests fill the step slots with recorders, so a frame leaves a list of
 * slot indices to compare with one computed from the phase of each system. With recorders in all
 * slots no step advances time, so those tests move the clock and the manager themselves. The
 * trees, slots and clock function are global, so the fixture resets them around each test.
 */
#include "Runtime/Misc/PlayerLoop.h"
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopCoreSteps.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/Input/TestTimeManager.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// CountMessages compares whole messages, so this must match the logged text to the letter.
const char kRecursionMessage[] =
    "An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. Please "
    "contact Customer Support with a sample project so that we can reproduce the problem and troubleshoot it.";

// Seconds returned by the fake clock. It stands still until the fixture or a test moves it, so
// frame lengths do not depend on real time.
double s_Now = 0.0;
double FakeClock()
{
    return s_Now;
}

// The systems that ran, by slot index, in the order they ran.
std::vector<uint32_t> s_Calls;
// Run after recording, from the slot it names; kPlayerLoopSystemCount for none.
uint32_t s_ActionSlot = kPlayerLoopSystemCount;
void (*s_Action)() = nullptr;
// Recorders only ever lower this, so a single FixedUpdate system run on the wrong clock is enough
// to fail the check.
bool s_SawFixedClock = true;

// A slot function takes no arguments, so the index is a template argument and each slot gets a
// function of its own. The call is recorded before the action runs, so a step that throws or
// re-enters the loop still shows in the list.
template <uint32_t kSystem> void RecordSystem()
{
    s_Calls.push_back(kSystem);
    if (GetPlayerLoopSystemPhase(kSystem) == kPlayerLoopPhase_FixedUpdate && !GetTimeManager().IsUsingFixedTimeStep())
        s_SawFixedClock = false;
    if (kSystem == s_ActionSlot && s_Action != nullptr)
        s_Action();
}

// The fold over the comma operator expands to one assignment per index in the sequence, each with
// its own instance of RecordSystem.
template <uint32_t... kSystems>
void BindRecorders(PlayerLoopStepFunction* slots, std::integer_sequence<uint32_t, kSystems...>)
{
    ((slots[kSystems] = &RecordSystem<kSystems>), ...);
}

// The calls one frame makes with every slot bound: each system once in loop order, FixedUpdate's
// systems once per fixed step.
std::vector<uint32_t> ExpectedFrame(int fixedSteps)
{
    std::vector<uint32_t> calls;
    // There is no increment here: a system outside FixedUpdate advances by one, and the run of
    // FixedUpdate systems is taken as a whole. With 12 such systems out of 112, no fixed step
    // gives 100 calls and three steps give 100 + 36 = 136.
    for (uint32_t system = 0; system < kPlayerLoopSystemCount;)
    {
        if (GetPlayerLoopSystemPhase(system) != kPlayerLoopPhase_FixedUpdate)
        {
            calls.push_back(system++);
            continue;
        }
        const uint32_t first = system;
        while (system < kPlayerLoopSystemCount && GetPlayerLoopSystemPhase(system) == kPlayerLoopPhase_FixedUpdate)
            ++system;
        for (int step = 0; step < fixedSteps; ++step)
            for (uint32_t fixed = first; fixed < system; ++fixed)
                calls.push_back(fixed);
    }
    return calls;
}

size_t CountMessages(const TestLogRecorder& log, const std::string& message)
{
    size_t count = 0;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        count += entry.message == message ? 1 : 0;
    return count;
}

class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCallbacks = GetPlayerLoopCallbacks();
        GetPlayerLoopCallbacks() = PlayerLoopCallbacks();
        // Trees built by an earlier test are dropped, so the first PlayerLoop call of this test
        // has to build the default tree.
        ShutdownPlayerLoop();
        s_Calls.clear();
        s_ActionSlot = kPlayerLoopSystemCount;
        s_Action = nullptr;
        s_SawFixedClock = true;

        // The clock is set and installed before the time manager is created, so whatever the
        // manager reads at start-up already comes from the fake clock.
        s_Now = 100.0;
        SetTimeSinceStartupFunction(&FakeClock);
        m_Time = RestartTestEngineWithTimeManager();
        ASSERT_NE(nullptr, m_Time);
        SetIsPlaying(true);
    }
    void TearDown() override
    {
        ShutdownPlayerLoop();
        // The first frame registers this callback, so without the removal it would stay in the
        // global list after the test.
        GetGlobalCallbacks().playerQuit.Unregister(&ResetPlayerLoopToDefault);
        GetPlayerLoopCallbacks() = m_SavedCallbacks;
        SetIsPlaying(false);
        DeleteObject(m_Time);
        CleanupObjectUnit();
        // Done last, so the fake clock stays in place until the time manager is gone.
        SetTimeSinceStartupFunction(nullptr);
    }

    void BindAllRecorders()
    {
        BindRecorders(GetPlayerLoopStepSlots(), std::make_integer_sequence<uint32_t, kPlayerLoopSystemCount>());
    }
    // Moves the clock first and then lets the manager take a frame, because PlayerLoop does not do
    // so while recorders fill the slots.
    void Frame(double realSeconds)
    {
        s_Now += realSeconds;
        m_Time->Update();
    }

    // The type-table misses of a process without managed assemblies land here.
    TestLogRecorder m_Log;
    PlayerLoopCallbacks m_SavedCallbacks;
    TimeManager* m_Time = nullptr;
};
} // namespace

TEST_F(PlayerLoopTest, TheFirstFrameBuildsTheDefaultTreeOfSevenPhases)
{
    EXPECT_TRUE(GetDefaultPlayerLoop().empty());
    EXPECT_EQ(nullptr, GetCurrentPlayerLoop());
    PlayerLoop();

    const PlayerLoopTree& tree = GetDefaultPlayerLoop();
    // One root, 7 phases and 112 systems make 120 nodes, and the root counts the other 119 as its
    // descendants.
    ASSERT_EQ(120u, tree.size());
    EXPECT_EQ(&tree[0], GetCurrentPlayerLoop());
    EXPECT_EQ(119u, tree[0].descendantCount);
    EXPECT_EQ(nullptr, tree[0].type);
    EXPECT_EQ(nullptr, tree[0].stepSlot);

    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    struct Phase
    {
        const char* name;
        size_t position;
        uint64_t count;
        ScriptingClassPtr type;
    };
    // A phase node follows the last system of the phase before it, so each position is the
    // previous position plus its count plus one: 1 + 5 + 1 = 7, then 7 + 32 + 1 = 40.
    const Phase phases[] = {
        {"Initialization", 1, 5, core.initialization},
        {"EarlyUpdate", 7, 32, core.earlyUpdate},
        {"FixedUpdate", 40, 12, core.fixedUpdate},
        {"PreUpdate", 53, 9, core.preUpdate},
        {"Update", 63, 4, core.update},
        {"PreLateUpdate", 68, 10, core.preLateUpdate},
        {"PostLateUpdate", 79, 40, core.postLateUpdate},
    };
    const PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    // Runs on across the phases without a reset, because slots and types are numbered over the
    // whole loop.
    uint32_t system = 0;
    for (uint32_t phase = 0; phase < 7; ++phase)
    {
        const Phase& expected = phases[phase];
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(expected.name, GetPlayerLoopPhaseName(phase));
        const PlayerLoopEntry& entry = tree[expected.position];
        EXPECT_EQ(expected.count, entry.descendantCount);
        EXPECT_EQ(expected.type, entry.type);
        EXPECT_EQ(nullptr, entry.stepSlot);
        EXPECT_EQ(expected.count, GetPlayerLoopPhaseSystemCount(phase));
        // Only FixedUpdate repeats its pass.
        EXPECT_EQ(phase == kPlayerLoopPhase_FixedUpdate, entry.loopCondition != nullptr);
        for (uint64_t child = 1; child <= expected.count; ++child, ++system)
        {
            const PlayerLoopEntry& node = tree[expected.position + child];
            EXPECT_EQ(&slots[system], node.stepSlot) << system;
            EXPECT_EQ(0u, node.descendantCount) << system;
            EXPECT_EQ(GetPlayerLoopTypeTable()[system], node.type) << system;
            EXPECT_EQ(nullptr, node.loopCondition) << system;
            EXPECT_TRUE(node.name.empty()) << system;
        }
    }
    EXPECT_EQ(112u, system);

    const std::pair<uint32_t, const char*> names[] = {
        {0, "Initialization/PlayerUpdateTime"},   {4, "Initialization/XREarlyUpdate"},
        {5, "EarlyUpdate/PollPlayerConnection"},  {37, "FixedUpdate/ClearLines"},
        {49, "PreUpdate/PhysicsUpdate"},          {58, "Update/ScriptRunBehaviourUpdate"},
        {62, "PreLateUpdate/AIUpdatePostScript"}, {72, "PostLateUpdate/PlayerSendFrameStarted"},
        {111, "PostLateUpdate/ProfilerEndFrame"},
    };
    for (const auto& name : names)
        EXPECT_STREQ(name.second, GetPlayerLoopSystemName(name.first)) << name.first;
    EXPECT_EQ(nullptr, GetPlayerLoopSystemName(112));
    // Slot 58 sits at node 64, because the root and five phase nodes come before it in the tree.
    EXPECT_EQ(&slots[kPlayerLoopSystem_Update_ScriptRunBehaviourUpdate], tree[64].stepSlot);
    EXPECT_EQ(core.update_ScriptRunBehaviourUpdate, GetPlayerLoopTypeTable()[58]);
    EXPECT_TRUE(GetGlobalCallbacks().playerQuit.IsRegistered(&ResetPlayerLoopToDefault));
}

TEST_F(PlayerLoopTest, FixedUpdateRunsOncePerDueStepInOrder)
{
    struct Case
    {
        const char* name;
        std::vector<double> frames; // real seconds between time-manager frames after a reset
        int fixedSteps;
    };
    const Case cases[] = {
        // The first frame after a reset takes one step at fixed time 0.
        {"first frame after a reset", {0.5}, 1},
        // Dynamic time 0.05: steps at 0, 0.02 and 0.04.
        {"three steps behind", {0.5, 0.5, 0.03}, 3},
    };
    // The recorders also replace the step that advances time, so a PlayerLoop call in this test
    // leaves the manager's time alone and only Frame moves it.
    BindAllRecorders();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reset drops the time built up by the case before, so the number of steps depends on
        // the listed frames alone.
        m_Time->ResetTime(true);
        for (double seconds : c.frames)
            Frame(seconds);
        s_Calls.clear();
        PlayerLoop();
        EXPECT_EQ(ExpectedFrame(c.fixedSteps), s_Calls);
        EXPECT_TRUE(s_SawFixedClock);
        // The frame's own clock is active again once no step is due.
        EXPECT_FALSE(m_Time->IsUsingFixedTimeStep());

        // Without time passing, the next frame has no fixed step due.
        s_Calls.clear();
        PlayerLoop();
        EXPECT_EQ(ExpectedFrame(0), s_Calls);
    }
    // The world-playing flag must agree with SetIsPlaying after a frame, although recorders stand
    // in for the core steps.
    EXPECT_TRUE(IsWorldPlayingThisFrame());
    SetIsPlaying(false);
    PlayerLoop();
    EXPECT_FALSE(IsWorldPlayingThisFrame());
}

TEST_F(PlayerLoopTest, AStepThatCallsPlayerLoopLogsOnceAndTheFrameCompletes)
{
    BindAllRecorders();
    m_Time->ResetTime(true);
    s_ActionSlot = kPlayerLoopSystem_Update_ScriptRunBehaviourUpdate;
    // The nested call has to return before it walks the tree. Otherwise slot 58 would run again
    // and call PlayerLoop again without end.
    s_Action = &PlayerLoop;
    PlayerLoop();
    EXPECT_EQ(ExpectedFrame(1), s_Calls);
    EXPECT_EQ(1u, CountMessages(m_Log, kRecursionMessage));

    // The guard is down again after the frame.
    s_Action = nullptr;
    s_Calls.clear();
    PlayerLoop();
    EXPECT_EQ(ExpectedFrame(0), s_Calls);
    EXPECT_EQ(1u, CountMessages(m_Log, kRecursionMessage));
}

TEST_F(PlayerLoopTest, AnExceptionThroughTheFrameLowersTheReentryGuard)
{
    BindAllRecorders();
    m_Time->ResetTime(true);
    s_ActionSlot = kPlayerLoopSystem_EarlyUpdate_UpdatePreloading;
    s_Action = [] { throw std::runtime_error("step failed"); };
    // The exception has to reach the caller. If the guard stayed up, the next PlayerLoop call
    // would log the recursion message and record no systems.
    EXPECT_THROW(PlayerLoop(), std::runtime_error);

    s_Action = nullptr;
    s_Calls.clear();
    PlayerLoop();
    EXPECT_EQ(0u, CountMessages(m_Log, kRecursionMessage));
    // The thrown frame never reached FixedUpdate, so the step after the reset is still due.
    EXPECT_EQ(ExpectedFrame(1), s_Calls);
}

// A loop whose systems do not end frames still frees replaced class tables: the frame itself does.
TEST_F(PlayerLoopTest, TheSecondFrameAfterAClassTableRebuildFreesTheReplacedTable)
{
    BindAllRecorders();
    // Makes sure a table exists, so the refill below replaces one and the retired count goes up by
    // exactly one.
    GetCoreScriptingClasses();
    const size_t before = GetRetiredScriptingClassTableCount();
    FillCoreScriptingClasses();
    EXPECT_EQ(before + 1, GetRetiredScriptingClassTableCount());
    PlayerLoop();
    EXPECT_EQ(before + 1, GetRetiredScriptingClassTableCount());
    PlayerLoop();
    // The count falls to zero, not back to the earlier value, so tables retired before this test
    // are freed as well.
    EXPECT_EQ(0u, GetRetiredScriptingClassTableCount());
}

namespace
{
std::vector<int> s_CustomCalls;
void CustomA()
{
    s_CustomCalls.push_back(1);
}
void CustomB()
{
    s_CustomCalls.push_back(2);
}
void CustomC()
{
    s_CustomCalls.push_back(3);
}
// The null entry gives the tree a node whose slot exists but holds no function, which the walk
// must pass over.
PlayerLoopStepFunction s_CustomSlots[4] = {&CustomA, nullptr, &CustomB, &CustomC};
} // namespace

TEST_F(PlayerLoopTest, APendingLoopIsSwappedInAndTheDefaultComesBackAfterAReset)
{
    PlayerLoop();
    ASSERT_EQ(0u, GetScriptPlayerLoopBufferIndex());

    // root { group { A, empty slot, B }, C }: the walk resumes after the group's subtree.
    PlayerLoopTree& custom = GetScriptPlayerLoopBuffer(GetScriptPlayerLoopBufferIndex());
    custom.resize_initialized(6);
    // The root covers nodes 1 to 5 and the group at 1 covers 2 to 4, so the node after the group
    // is C at 1 + 3 + 1 = 5. Node 3 points at the null slot and adds nothing, which leaves 1, 2, 3
    // as the recorded calls.
    custom[0].descendantCount = 5;
    custom[1].descendantCount = 3;
    custom[2].stepSlot = &s_CustomSlots[0];
    custom[3].stepSlot = &s_CustomSlots[1];
    custom[4].stepSlot = &s_CustomSlots[2];
    custom[5].stepSlot = &s_CustomSlots[3];
    SetPendingPlayerLoop(&custom[0]);
    s_CustomCalls.clear();
    PlayerLoop();
    EXPECT_EQ((std::vector<int>{1, 2, 3}), s_CustomCalls);
    // The swap moves the script index to the other buffer, so the next loop can be filled in
    // without touching the tree that is now current in buffer 0.
    EXPECT_EQ(1u, GetScriptPlayerLoopBufferIndex());
    EXPECT_EQ(&custom[0], GetCurrentPlayerLoop());
    EXPECT_EQ(nullptr, GetPendingPlayerLoop());
    EXPECT_EQ(6u, GetScriptPlayerLoopBuffer(0).size());

    // The quit callback drops the script loops; the next frame flips back and runs the default tree.
    GetGlobalCallbacks().playerQuit.Invoke();
    EXPECT_TRUE(GetScriptPlayerLoopBuffer(0).empty());
    // Buffer 0 held the current loop and is now empty, so the default tree has to be pending for
    // the next frame to have something to walk.
    EXPECT_EQ(&GetDefaultPlayerLoop()[0], GetPendingPlayerLoop());
    BindAllRecorders();
    m_Time->ResetTime(true);
    s_CustomCalls.clear();
    s_Calls.clear();
    PlayerLoop();
    EXPECT_TRUE(s_CustomCalls.empty());
    EXPECT_EQ(ExpectedFrame(1), s_Calls);
    EXPECT_EQ(0u, GetScriptPlayerLoopBufferIndex());
    EXPECT_EQ(&GetDefaultPlayerLoop()[0], GetCurrentPlayerLoop());

    // Unlike the quit callback, shutdown drops the default tree as well, and it leaves both the
    // current and the pending loop null.
    ShutdownPlayerLoop();
    EXPECT_TRUE(GetDefaultPlayerLoop().empty());
    EXPECT_TRUE(GetScriptPlayerLoopBuffer(0).empty());
    EXPECT_TRUE(GetScriptPlayerLoopBuffer(1).empty());
    EXPECT_EQ(0u, GetScriptPlayerLoopBufferIndex());
    EXPECT_EQ(nullptr, GetCurrentPlayerLoop());
    EXPECT_EQ(nullptr, GetPendingPlayerLoop());
}

TEST_F(PlayerLoopTest, WithTheCoreStepsEachFrameAdvancesTimeAndRunsTheStepsThatAreDue)
{
    // The behaviour managers come from the class hooks of engine start-up.
    Behaviour::InitializeClass();
    RegisterPlayerLoopStepCallbacks();
    // An unbound FixedUpdate system counts the passes.
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_FixedUpdate_NewInputFixedUpdate] =
        &RecordSystem<kPlayerLoopSystem_FixedUpdate_NewInputFixedUpdate>;
    m_Time->ResetTime(true);
    struct Frame
    {
        double realSeconds; // clock advance before the frame
        size_t fixedSteps;
    };
    const Frame frames[] = {
        {0.5, 1},  // the frame after a reset counts but does not advance: the step at fixed time 0
        {0.5, 1},  // the start step to 0.02
        {0.06, 3}, // real time to 0.08: steps at 0.04, 0.06 and 0.08
        {0.0, 0},  // the least frame step: nothing due
    };
    int32_t frameCount = m_Time->GetFrameCount();
    for (const Frame& frame : frames)
    {
        SCOPED_TRACE(frame.realSeconds);
        // Only the clock is moved here. The core steps update the time manager during PlayerLoop,
        // so calling Update by hand as well would count each frame twice.
        s_Now += frame.realSeconds;
        s_Calls.clear();
        PlayerLoop();
        // A single slot records, and it runs once per FixedUpdate pass, so the length of the list
        // is the number of fixed steps.
        EXPECT_EQ(frame.fixedSteps, s_Calls.size());
        EXPECT_TRUE(s_SawFixedClock);
        // The frame count goes up once per PlayerLoop call, also when the clock has not moved.
        EXPECT_EQ(++frameCount, m_Time->GetFrameCount());
        EXPECT_FALSE(m_Time->IsUsingFixedTimeStep());
    }
    // Five steps were taken in all, the first at time 0, so the last is at 4 * 0.02 = 0.08. The
    // final frame had no step due and leaves the value there.
    EXPECT_NEAR(0.08, m_Time->GetFixedTime().m_CurFrameTime, 1e-6);
    Behaviour::CleanupClass();
}
