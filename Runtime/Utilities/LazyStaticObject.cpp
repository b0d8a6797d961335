/*
 * Creates one heap object per record on demand and destroys it at static clean-up. The constructor
 * puts the record on the static initialisation list, so an object that nobody asked for is still
 * made when the initialisers run. Creation is serialised by a spin lock and published through an
 * atomic pointer. Clean-up does not take that lock, so other threads must have stopped using the
 * object by then.
 */
#include "Runtime/Utilities/LazyStaticObject.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include <cstring>
#include <sched.h>

namespace
{
void CopyFixedName(char (&dst)[32], const char* src)
{
    if (src == nullptr)
        src = "";
    size_t len = std::strlen(src);
    if (len > sizeof(dst) - 1)
        len = sizeof(dst) - 1;
    std::memcpy(dst, src, len);
    dst[len] = '\0';
}
} // namespace

LazyStaticObject::LazyStaticObject(MemLabelId label, size_t alignment, size_t size, ConstructFunction construct,
                                   DestructFunction destruct, const char* name, const char* areaName)
    : m_Instance(nullptr), m_Label(label), m_Alignment(alignment), m_Name(), m_AreaName(), m_Node(), m_SpinLock(0),
      m_Size(size), m_Construct(construct), m_Destruct(destruct)
{
    SetLazyStaticObjectNames(*this, name, areaName);
    RegisterStaticInitAndCleanup(m_Node, &StaticInit, &StaticCleanup, 0, this);
}

LazyStaticObject::~LazyStaticObject()
{
    // Leaves the list at process exit; the object itself belongs to RunStaticCleanup.
    UnregisterStaticInitAndCleanup(m_Node);
}

void* LazyStaticObject::GetOrCreate(size_t size, ConstructFunction construct)
{
    // Pairs with the release store below: a thread that sees the pointer also sees the finished
    // object.
    void* instance = m_Instance.load(std::memory_order_acquire);
    if (instance != nullptr)
        return instance;

    while (m_SpinLock.exchange(1, std::memory_order_acquire) != 0)
    {
        // Waiting on a plain load avoids repeated writes to the shared lock, and yielding lets the
        // holder run.
        while (m_SpinLock.load(std::memory_order_relaxed) != 0)
            sched_yield();
    }
    // Another thread may have created the object while this one waited, so look again before
    // allocating.
    instance = m_Instance.load(std::memory_order_acquire);
    if (instance == nullptr)
    {
        void* memory = MallocWithLabel(size, m_Label, m_Alignment, __FILE__, __LINE__);
        // Runs with the lock held: a constructor that requests its own record would wait forever.
        instance = construct(memory, m_Label);
        m_Instance.store(instance, std::memory_order_release);
    }
    m_SpinLock.store(0, std::memory_order_release);
    return instance;
}

void LazyStaticObject::StaticInit(void* self)
{
    LazyStaticObject* record = static_cast<LazyStaticObject*>(self);
    record->GetOrCreate(record->m_Size, record->m_Construct);
}

void LazyStaticObject::StaticCleanup(void* self)
{
    LazyStaticObject* record = static_cast<LazyStaticObject*>(self);
    void* instance = record->m_Instance.load(std::memory_order_acquire);
    if (instance == nullptr)
        return;
    // Cleared before destruction, so GetIfCreated already returns null while the destructor runs.
    record->m_Instance.store(nullptr, std::memory_order_release);
    record->m_Destruct(instance);
    FreeWithLabel(instance, record->m_Label);
}

void SetLazyStaticObjectNames(LazyStaticObject& record, const char* name, const char* area)
{
    CopyFixedName(record.m_Name, name);
    CopyFixedName(record.m_AreaName, area);
}
