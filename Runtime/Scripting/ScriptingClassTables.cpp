#include "Runtime/Scripting/ScriptingClassTables.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/ScriptingClassTableRetireList.h"
#include "Runtime/Threads/Mutex.h"

// Constant-initialised: empty before any static constructor runs, so a table built during static
// initialisation still registers.
CallbackArray<> ScriptingClassesRebuildCallbacks;
CallbackArray<> ScriptingClassesCleanupCallbacks;

namespace
{
// Serialises builds, frees and the two lists. Recursive: a log callback reached from a look-up of one
// fill may build another table on the same thread.
Mutex& GetTableLock()
{
    static Mutex s_Lock;
    return s_Lock;
}

// Kept for the process: a table may be replaced during static initialisation, and the frame loop
// may come after the clean-up pass.
ScriptingClassTableRetireList& GetRetireList()
{
    static ScriptingClassTableRetireList* const s_List =
        VZ_NEW(ScriptingClassTableRetireList, kMemMono)(kMemScriptManager, kMemMono);
    return *s_List;
}

thread_local ScriptingClassTableFill* t_InnermostFill = nullptr;
} // namespace

void RegisterScriptingClassesCallbacks(CallbackArray<>::Callback fill, CallbackArray<>::Callback cleanup)
{
    Mutex::AutoLock lock(GetTableLock());
    if (!ScriptingClassesRebuildCallbacks.IsRegistered(fill))
        ScriptingClassesRebuildCallbacks.Register(fill);
    if (!ScriptingClassesCleanupCallbacks.IsRegistered(cleanup))
        ScriptingClassesCleanupCallbacks.Register(cleanup);
}

void RebuildScriptingClassTables()
{
    Mutex::AutoLock lock(GetTableLock());
    ScriptingClassesRebuildCallbacks.Invoke();
}

void CleanupScriptingClassTables()
{
    Mutex::AutoLock lock(GetTableLock());
    ScriptingClassesCleanupCallbacks.Invoke();
    GetRetireList().FreeAll();
}

void ScriptingClassTablesEndOfFrame()
{
    GetRetireList().EndOfFrame();
}

size_t GetRetiredScriptingClassTableCount()
{
    return GetRetireList().GetCount();
}

void* ScriptingClassTableSlot::GetOrBuild()
{
    for (const ScriptingClassTableFill* f = t_InnermostFill; f != nullptr; f = f->m_Outer)
    {
        if (&f->m_Slot == this)
            return f->m_Block;
    }
    Mutex::AutoLock lock(GetTableLock());
    // Another thread may have built it while this one waited.
    void* table = GetCurrent();
    if (table != nullptr)
        return table;
    m_Fill();
    return GetCurrent();
}

void ScriptingClassTableSlot::Cleanup()
{
    Mutex::AutoLock lock(GetTableLock());
    FreeWithLabel(m_Current.exchange(nullptr, std::memory_order_acq_rel), kMemScriptManager);
}

ScriptingClassTableFill::ScriptingClassTableFill(ScriptingClassTableSlot& slot, size_t size)
    : m_Slot(slot), m_Block(nullptr), m_Outer(nullptr)
{
    GetTableLock().Lock();
    m_Block = MallocWithLabel(size, kMemScriptManager, 8, __FILE__, __LINE__);
    std::memset(m_Block, 0, size);
    m_Outer = t_InnermostFill;
    t_InnermostFill = this;
}

ScriptingClassTableFill::~ScriptingClassTableFill()
{
    t_InnermostFill = m_Outer;
    // From here on every new reader gets the complete new table; one that loaded the old table
    // just before may still be on it.
    GetRetireList().Retire(m_Slot.m_Current.exchange(m_Block, std::memory_order_acq_rel));
    RegisterScriptingClassesCallbacks(m_Slot.m_Fill, m_Slot.m_Cleanup);
    GetTableLock().Unlock();
}
