#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// One node of a player-loop tree. A tree is a dynamic_array of entries in pre-order (the root first,
// each group followed by its subtree); structure comes only from descendantCount, never from
// pointers between entries. A node with a step slot runs that slot, one with a delegate method
// invokes it, one with neither is a group whose subtree runs in its place.
struct PlayerLoopEntry
{
    PlayerLoopEntry() : name(kMemString) {}
    ~PlayerLoopEntry() { updateDelegate.Release(); }
    PlayerLoopEntry(const PlayerLoopEntry&) = delete;
    PlayerLoopEntry& operator=(const PlayerLoopEntry&) = delete;

    core::string name;
    // Every entry of the subtree below this node, not only its children.
    uint64_t descendantCount = 0;
    // The node's marker type; null for the root and where the type was not found.
    ScriptingClassPtr type = nullptr;
    ScriptingGCHandle updateDelegate;
    ScriptingMethodPtr delegateMethod = nullptr;
    PlayerLoopStepFunction* stepSlot = nullptr;
    // Repeats the group's pass while it returns true; null runs the pass once.
    bool (*loopCondition)() = nullptr;
};

template <> struct IsBitwiseRelocatable<PlayerLoopEntry> : std::true_type
{
};

typedef dynamic_array<PlayerLoopEntry> PlayerLoopTree;

enum
{
    kDefaultPlayerLoopEntryCount = 1 + kPlayerLoopPhaseCount + kPlayerLoopSystemCount
};

// Runs one frame: main thread only, called once per display-link frame by the shell. A call made
// from inside a step logs an error and does nothing.
void PlayerLoop();

// Builds the default tree and makes it current; PlayerLoop calls it when the default tree is empty.
void InitializeDefaultPlayerLoop();
// Fills the default tree, already sized to kDefaultPlayerLoopEntryCount.
void BuildDefaultPlayerLoop();
// The marker types of the 112 systems, in loop order.
ScriptingClassPtr* GetPlayerLoopTypeTable();
void FillPlayerLoopTypeTable();
// Runs a group node and, recursively, its subtree.
void RunPlayerLoopSystems(const PlayerLoopEntry& group);
// Destroys every entry and frees the storage (unless the array does not own it).
void ClearPlayerLoopTree(PlayerLoopTree& tree);
// The player-quit callback: drops both script loops and makes the default tree pending.
void ResetPlayerLoopToDefault();
// From RuntimeCleanup; a later PlayerLoop builds the default tree again.
void ShutdownPlayerLoop();

// For code that installs its own loop: build it in GetScriptPlayerLoopBuffer(GetScriptPlayerLoopBufferIndex())
// and announce its root with SetPendingPlayerLoop; the next PlayerLoop swaps it in and frees the
// loop it replaces, never the loop that is running.
PlayerLoopTree& GetDefaultPlayerLoop();
PlayerLoopTree& GetScriptPlayerLoopBuffer(uint32_t index);
uint32_t GetScriptPlayerLoopBufferIndex();
void SetPendingPlayerLoop(const PlayerLoopEntry* root);
const PlayerLoopEntry* GetPendingPlayerLoop();
const PlayerLoopEntry* GetCurrentPlayerLoop();
