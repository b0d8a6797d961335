#include "Runtime/Scripting/ScriptingClassTableRetireList.h"
#include "Runtime/Allocator/MemoryMacros.h"

ScriptingClassTableRetireList::ScriptingClassTableRetireList(MemLabelId tableLabel, MemLabelId listLabel)
    : m_TableLabel(tableLabel), m_Tables(listLabel)
{
}

void ScriptingClassTableRetireList::Retire(void* table)
{
    if (table == nullptr)
        return;
    Mutex::AutoLock lock(m_Lock);
    m_Tables.push_back(RetiredTable{table, 0});
    m_Count.store(m_Tables.size(), std::memory_order_relaxed);
}

void ScriptingClassTableRetireList::EndOfFrame()
{
    // A table retired just as this reads zero waits one frame longer, which is harmless.
    if (m_Count.load(std::memory_order_relaxed) == 0)
        return;
    Mutex::AutoLock lock(m_Lock);
    size_t kept = 0;
    for (RetiredTable& retired : m_Tables)
    {
        if (++retired.endsOfFrameSeen >= 2)
            FreeWithLabel(retired.table, m_TableLabel);
        else
            m_Tables[kept++] = retired;
    }
    m_Tables.resize_uninitialized(kept);
    if (kept == 0)
        m_Tables.clear_dealloc();
    m_Count.store(kept, std::memory_order_relaxed);
}

void ScriptingClassTableRetireList::FreeAll()
{
    Mutex::AutoLock lock(m_Lock);
    for (const RetiredTable& retired : m_Tables)
        FreeWithLabel(retired.table, m_TableLabel);
    m_Tables.clear_dealloc();
    m_Count.store(0, std::memory_order_relaxed);
}
