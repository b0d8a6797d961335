#pragma once
#include <atomic>
#include <cstddef>
#include "Runtime/Utilities/CallbackArray.h"

// Handles of the managed runtime (Platform/VO2ROD/ScriptingAPI.h), declared here so that the many
// readers of the tables need not pull in the whole embedding interface.
struct ScriptingClass;
struct ScriptingMethod;
typedef ScriptingClass* ScriptingClassPtr;
typedef const ScriptingMethod* ScriptingMethodPtr;

// Per managed engine module, one table of the class and method handles that native code needs from it
// (ScriptingClassTables.inc lists the modules, <Module>ScriptingClasses.h holds each record). A table
// is filled by name look-ups on first use, built anew each time the scripting manager has loaded its
// assemblies, and freed when the manager goes. Callers keep no table pointer; they ask the accessor
// each time, which costs one load once the table exists.
//
// Get<Module>ScriptingClasses: the current table, built first when there is none; never null.
// Fill<Module>ScriptingClasses: builds a new table and makes it current, then retires the one it
// replaced: another thread may still be reading it, so it is freed at the second end of frame from now
// (ScriptingClassTablesEndOfFrame) or by the clean-up pass, whichever comes first.
// Cleanup<Module>ScriptingClasses: frees the current table; the next accessor call builds a new one.
#define SCRIPTING_CLASS_TABLE(module, assembly, visibility)                                                            \
    struct module##ScriptingClasses;                                                                                   \
    const module##ScriptingClasses& Get##module##ScriptingClasses();                                                   \
    void Fill##module##ScriptingClasses();                                                                             \
    void Cleanup##module##ScriptingClasses();                                                                          \
    SCRIPTING_CLASS_TABLE_DECLARE_##visibility(module)
// The forwarder that code outside the module calls.
#define SCRIPTING_CLASS_TABLE_DECLARE_Public(module)                                                                   \
    const module##ScriptingClasses& Get##module##ScriptingClasses##Public();
#define SCRIPTING_CLASS_TABLE_DECLARE_Internal(module)
#include "Runtime/Scripting/ScriptingClassTables.inc"
#undef SCRIPTING_CLASS_TABLE
#undef SCRIPTING_CLASS_TABLE_DECLARE_Public
#undef SCRIPTING_CLASS_TABLE_DECLARE_Internal

// The fill functions of the tables built so far, in the order of their first builds, and their
// clean-ups; each function at most once. Only the tables register here.
extern CallbackArray<> ScriptingClassesRebuildCallbacks;
extern CallbackArray<> ScriptingClassesCleanupCallbacks;
// Appends each function to its list unless it is there already.
void RegisterScriptingClassesCallbacks(CallbackArray<>::Callback fill, CallbackArray<>::Callback cleanup);

// The scripting manager's passes. After it has loaded its assemblies: every table built before is
// built anew (also one that was cleaned up since). When it is destroyed: every table is freed, the
// retired ones too. The lists keep their entries.
void RebuildScriptingClassTables();
void CleanupScriptingClassTables();

// The player loop calls this once its systems have run: frees the tables retired before the previous
// end of frame. Main thread.
void ScriptingClassTablesEndOfFrame();
// The replaced tables that are not freed yet.
size_t GetRetiredScriptingClassTableCount();

// One module's current table. A block is published only once every row is resolved (a release store
// that readers acquire), so another thread never sees a half-filled table; the block it replaces is
// retired, never freed under a reader. Builds are serialised, so two threads asking for an absent
// table get one table.
class ScriptingClassTableSlot
{
public:
    typedef void (*Function)();

    // The module's fill and clean-up functions, registered by its first build.
    constexpr ScriptingClassTableSlot(Function fill, Function cleanup) : m_Fill(fill), m_Cleanup(cleanup) {}
    ScriptingClassTableSlot(const ScriptingClassTableSlot&) = delete;
    ScriptingClassTableSlot& operator=(const ScriptingClassTableSlot&) = delete;

    void* GetCurrent() const { return m_Current.load(std::memory_order_acquire); }
    // The accessor's road while no table is current: the block this thread is filling right now (a
    // look-up's error message can reach a log callback that asks for the same table), else the
    // complete table, built first unless another thread built it meanwhile. During a rebuild the
    // accessor never gets here: every thread keeps the old, complete table until the new one is out.
    void* GetOrBuild();
    // Frees the current table at once: the clean-up pass runs when no reader is left.
    void Cleanup();

private:
    friend class ScriptingClassTableFill;
    std::atomic<void*> m_Current{nullptr};
    const Function m_Fill;
    const Function m_Cleanup;
};

// A fill in progress: a zeroed block of the table's size under "ScriptManager", published into the
// slot when the fill ends. Every build registers the module's functions (once), so whichever road
// built a table, the clean-up pass frees it and the rebuild pass renews it.
class ScriptingClassTableFill
{
public:
    ScriptingClassTableFill(ScriptingClassTableSlot& slot, size_t size);
    ~ScriptingClassTableFill();
    ScriptingClassTableFill(const ScriptingClassTableFill&) = delete;
    ScriptingClassTableFill& operator=(const ScriptingClassTableFill&) = delete;

    void* GetBlock() const { return m_Block; }

private:
    friend class ScriptingClassTableSlot;
    ScriptingClassTableSlot& m_Slot;
    void* m_Block;
    // The fills running on this thread, innermost first.
    ScriptingClassTableFill* m_Outer;
};
