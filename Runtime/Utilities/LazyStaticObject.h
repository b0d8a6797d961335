#pragma once
#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// A static record owning one heap object: created on first use or, at the latest, by
// RunStaticInitializers; destroyed by RunStaticCleanup. Safe to create from any thread.
class LazyStaticObject
{
public:
    typedef void* (*ConstructFunction)(void* memory, MemLabelId label);
    typedef void (*DestructFunction)(void* object);

    LazyStaticObject(MemLabelId label, size_t alignment, size_t size, ConstructFunction construct,
                     DestructFunction destruct, const char* name = nullptr, const char* areaName = nullptr);
    ~LazyStaticObject();
    LazyStaticObject(const LazyStaticObject&) = delete;
    LazyStaticObject& operator=(const LazyStaticObject&) = delete;

    void* GetOrCreate(size_t size, ConstructFunction construct);
    // Null until created (and again after clean-up).
    void* GetIfCreated() const { return m_Instance.load(std::memory_order_acquire); }

    const char* GetName() const { return m_Name; }
    const char* GetAreaName() const { return m_AreaName; }
    MemLabelId GetLabel() const { return m_Label; }

    friend void SetLazyStaticObjectNames(LazyStaticObject& record, const char* name, const char* area);

private:
    static void StaticInit(void* self);
    static void StaticCleanup(void* self);

    std::atomic<void*> m_Instance;
    MemLabelId m_Label;
    size_t m_Alignment;
    char m_Name[32];
    char m_AreaName[32];
    StaticInitNode m_Node;
    std::atomic<int> m_SpinLock;
    size_t m_Size;
    ConstructFunction m_Construct;
    DestructFunction m_Destruct;
};

// Copies both texts (null counts as empty), cut to 31 characters.
void SetLazyStaticObjectNames(LazyStaticObject& record, const char* name, const char* area);

// Typed front of a LazyStaticObject. The object is constructed with its label when it accepts one.
template <typename T> class LazyStatic
{
public:
    explicit LazyStatic(MemLabelId label, const char* name = nullptr, const char* areaName = nullptr)
        : m_Record(label, 16, sizeof(T), &Construct, &Destruct, name, areaName)
    {
    }

    T& Get()
    {
        void* p = m_Record.GetIfCreated();
        if (p == nullptr)
            p = m_Record.GetOrCreate(sizeof(T), &Construct);
        return *static_cast<T*>(p);
    }
    T* GetIfCreated() const { return static_cast<T*>(m_Record.GetIfCreated()); }
    T* operator->() { return &Get(); }
    T& operator*() { return Get(); }
    LazyStaticObject& GetRecord() { return m_Record; }

private:
    static void* Construct(void* memory, MemLabelId label)
    {
        if constexpr (std::is_constructible<T, MemLabelId>::value)
            return new (memory) T(label);
        else
            return new (memory) T();
    }
    static void Destruct(void* object) { static_cast<T*>(object)->~T(); }

    LazyStaticObject m_Record;
};
