#pragma once
#include "Runtime/Utilities/DynamicArray.h"

class StackAllocator;
struct ManagedTempMemPoolNode;

// Scratch memory for a stretch of engine code that may run managed code (the behaviour update passes,
// the preload loop, threads attached to the runtime). Scopes nest per thread and close in reverse
// order; each takes a pooled 16 KB stack allocator, so opening one allocates nothing after warm-up.
class ManagedTempMemScope
{
public:
    ManagedTempMemScope() { Enter(); }
    ~ManagedTempMemScope() { Leave(); }
    ManagedTempMemScope(const ManagedTempMemScope&) = delete;
    ManagedTempMemScope& operator=(const ManagedTempMemScope&) = delete;

    // The innermost open scope of the calling thread, or null.
    static ManagedTempMemScope* GetCurrent();

    StackAllocator& GetAllocator() const { return *m_Allocator; }
    // Released through the scope's allocator when the scope closes.
    void RecordAllocation(void* memory);
    const ManagedTempMemPoolNode* GetPoolNode() const { return m_Node; }

private:
    void Enter();
    void Leave() noexcept;

    dynamic_array<void*> m_Allocations;
    StackAllocator* m_Allocator;
    ManagedTempMemPoolNode* m_Node;
    ManagedTempMemScope* m_Previous;
};
