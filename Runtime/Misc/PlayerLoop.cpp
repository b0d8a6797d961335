/*
 * Builds the default loop as a flat pre-order tree of phases and systems, and runs the current
 * tree once per frame. PlayerLoop takes over a pending root, builds the default tree if it is
 * empty, then has RunPlayerLoopSystems walk the entries, calling step slots, invoking delegates
 * and recursing into groups. The current and pending pointers do not own the trees they point at,
 * so a tree must be neither resized nor freed while one of them is still going to be run.
 */
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Allocator/ManagedTempMemScope.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
PlayerLoopTree s_DefaultLoop(kMemDynamicArray);
// One buffer can hold the loop that is running while the next one is built in the other.
PlayerLoopTree s_ScriptLoops[2] = {PlayerLoopTree(kMemDynamicArray), PlayerLoopTree(kMemDynamicArray)};
uint32_t s_ScriptLoopIndex = 0;
const PlayerLoopEntry* s_PendingLoop = nullptr;
const PlayerLoopEntry* s_CurrentLoop = nullptr;
bool s_InPlayerLoop = false;
ScriptingClassPtr s_TypeTable[kPlayerLoopSystemCount] = {};

const char kRecursionMessage[] =
    "An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. Please "
    "contact Customer Support with a sample project so that we can reproduce the problem and troubleshoot it.";

// Cleared on every way out of PlayerLoop, an unwinding exception included.
class ReentryGuard
{
public:
    ReentryGuard() { s_InPlayerLoop = true; }
    ~ReentryGuard() { s_InPlayerLoop = false; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
};

ScriptingClassPtr GetPhaseType(const CoreScriptingClasses& core, uint32_t phase)
{
    switch (phase)
    {
// The same list is expanded twice in this file: here the phase lines become cases and the system
// lines vanish, in FillPlayerLoopTypeTable the other way round.
#define PLAYER_LOOP_PHASE(phase, member)                                                                               \
    case kPlayerLoopPhase_##phase:                                                                                     \
        return core.member;
#define PLAYER_LOOP_SYSTEM(phase, member, system)
#include "Runtime/Misc/PlayerLoopSystems.inc"
#undef PLAYER_LOOP_PHASE
#undef PLAYER_LOOP_SYSTEM
    default:
        return nullptr;
    }
}

// Asked before the first pass and again after each one. If StepFixedTime answers true, true,
// false, the group makes two passes in that frame.
bool FixedUpdateCondition()
{
    // Without a time manager no fixed step is ever due.
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr && time->StepFixedTime();
}

void InvokeLoopDelegate(const PlayerLoopEntry& entry)
{
    ManagedTempMemScope scope;
    // Resolve gives the cached target of a strong handle, else the handle's target (null for none).
    ScriptingInvocation invocation(entry.updateDelegate.Resolve(), entry.delegateMethod);
    invocation.SetLogException(true);
    invocation.Invoke();
}
} // namespace

ScriptingClassPtr* GetPlayerLoopTypeTable()
{
    return s_TypeTable;
}

void FillPlayerLoopTypeTable()
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    uint32_t index = 0;
#define PLAYER_LOOP_PHASE(phase, member)
#define PLAYER_LOOP_SYSTEM(phase, member, system) s_TypeTable[index++] = core.member##_##system;
#include "Runtime/Misc/PlayerLoopSystems.inc"
#undef PLAYER_LOOP_PHASE
#undef PLAYER_LOOP_SYSTEM
}

void BuildDefaultPlayerLoop()
{
    FillPlayerLoopTypeTable();
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    PlayerLoopEntry* tree = s_DefaultLoop.data();
    PlayerLoopEntry& root = tree[0];
    // Counts the first phase in advance; each turn of the loop below then counts the phase that
    // follows it. Three phases give 1 + 1 + 1, to which the systems are added.
    root.descendantCount = 1;
    size_t position = 1;
    uint32_t system = 0;
    for (uint32_t phase = 0; phase < kPlayerLoopPhaseCount; ++phase)
    {
        PlayerLoopEntry& phaseEntry = tree[position++];
        phaseEntry.type = GetPhaseType(core, phase);
        phaseEntry.descendantCount = 0;
        // The system index is not reset between phases: systems are numbered in phase order, so
        // each phase continues where the previous one stopped.
        for (; system < kPlayerLoopSystemCount && GetPlayerLoopSystemPhase(system) == phase; ++system)
        {
            PlayerLoopEntry& entry = tree[position++];
            entry.type = s_TypeTable[system];
            // Stores the address of the slot, not the function in it, so a step registered after
            // the tree was built still runs.
            entry.stepSlot = &slots[system];
            ++root.descendantCount;
            ++phaseEntry.descendantCount;
        }
        if (phase + 1 < kPlayerLoopPhaseCount)
            ++root.descendantCount;
        if (phase == kPlayerLoopPhase_FixedUpdate)
            phaseEntry.loopCondition = &FixedUpdateCondition;
    }
}

void InitializeDefaultPlayerLoop()
{
    // Sized first, because BuildDefaultPlayerLoop writes by position and s_CurrentLoop keeps a
    // pointer into this storage.
    s_DefaultLoop.resize_initialized(kDefaultPlayerLoopEntryCount, true);
    BuildDefaultPlayerLoop();
    s_CurrentLoop = s_DefaultLoop.data();
    // A loop rebuilt after ShutdownPlayerLoop must not add the reset a second time.
    CallbackArray<>& quit = GetGlobalCallbacks().playerQuit;
    if (!quit.IsRegistered(&ResetPlayerLoopToDefault))
        quit.Register(&ResetPlayerLoopToDefault);
}

// A group whose condition is false at the start runs nothing, and a group without a condition
// makes exactly one pass.
void RunPlayerLoopSystems(const PlayerLoopEntry& group)
{
    bool (*const condition)() = group.loopCondition;
    if (condition != nullptr && !condition())
        return;
    for (;;)
    {
        // The subtree starts right behind its group. Counter and child advance together, by one
        // for a step or delegate and by one plus its descendants for a nested group. With a
        // descendantCount of 5, a step, a group of two and another step move the counter to 1, 4
        // and 5, where the pass ends.
        const PlayerLoopEntry* child = &group + 1;
        uint64_t counter = 0;
        while (counter < group.descendantCount)
        {
            if (child->stepSlot != nullptr)
            {
                // An empty slot is skipped here; it does not turn the entry into a delegate or a
                // group.
                const PlayerLoopStepFunction step = *child->stepSlot;
                if (step != nullptr)
                    step();
            }
            else if (child->delegateMethod != nullptr)
                InvokeLoopDelegate(*child);
            else
            {
                RunPlayerLoopSystems(*child);
                counter += child->descendantCount;
                child += child->descendantCount;
            }
            ++counter;
            ++child;
        }
        if (group.loopCondition == nullptr || !group.loopCondition())
            return;
    }
}

void ClearPlayerLoopTree(PlayerLoopTree& tree)
{
    tree.clear_dealloc();
}

void PlayerLoop()
{
    if (s_InPlayerLoop)
    {
        ErrorString(kRecursionMessage);
        return;
    }
    // Created only after the check above. In a refused nested call its destructor would clear the
    // flag while the outer frame is still running.
    ReentryGuard guard;
    SetWorldPlayingThisFrame(IsPlaying());

    if (s_PendingLoop != nullptr)
    {
        // With index 0, a script has built its loop in buffer 0: the index becomes 1, buffer 1
        // with the older loop is freed, and buffer 0 runs. The next script loop is then built in
        // buffer 1, away from the running one.
        s_ScriptLoopIndex ^= 1;
        ClearPlayerLoopTree(s_ScriptLoops[s_ScriptLoopIndex]);
        s_CurrentLoop = s_PendingLoop;
        s_PendingLoop = nullptr;
    }
    if (s_DefaultLoop.empty())
        InitializeDefaultPlayerLoop();
    RunPlayerLoopSystems(*s_CurrentLoop);
    // After every system, so that a loop a script replaced still ends its frames here.
    ScriptingClassTablesEndOfFrame();
}

void ResetPlayerLoopToDefault()
{
    ClearPlayerLoopTree(s_ScriptLoops[0]);
    ClearPlayerLoopTree(s_ScriptLoops[1]);
    // With no default tree there is nothing to make pending; the next PlayerLoop builds the tree
    // and makes it current.
    s_PendingLoop = s_DefaultLoop.empty() ? nullptr : s_DefaultLoop.data();
}

void ShutdownPlayerLoop()
{
    // Leaving the default tree empty is what makes a later PlayerLoop rebuild it. The pointers are
    // nulled along with it because they may refer to the storage freed here.
    ClearPlayerLoopTree(s_DefaultLoop);
    s_CurrentLoop = nullptr;
    s_PendingLoop = nullptr;
    ClearPlayerLoopTree(s_ScriptLoops[0]);
    ClearPlayerLoopTree(s_ScriptLoops[1]);
    s_ScriptLoopIndex = 0;
}

PlayerLoopTree& GetDefaultPlayerLoop()
{
    return s_DefaultLoop;
}

PlayerLoopTree& GetScriptPlayerLoopBuffer(uint32_t index)
{
    // Masking keeps every index inside the two buffers; 3, for example, selects buffer 1.
    return s_ScriptLoops[index & 1];
}

uint32_t GetScriptPlayerLoopBufferIndex()
{
    return s_ScriptLoopIndex;
}

void SetPendingPlayerLoop(const PlayerLoopEntry* root)
{
    s_PendingLoop = root;
}

const PlayerLoopEntry* GetPendingPlayerLoop()
{
    return s_PendingLoop;
}

const PlayerLoopEntry* GetCurrentPlayerLoop()
{
    return s_CurrentLoop;
}
