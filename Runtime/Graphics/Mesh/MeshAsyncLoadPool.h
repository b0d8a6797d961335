#pragma once
#include <cstddef>

class AtomicStack;
class MeshAsyncLoadContext;

// The free streamed-read contexts, on a lock-free stack: the load thread takes one per streamed mesh
// and whichever party lets go last gives it back. Contexts are recycled, never freed while the
// program runs; start-up preallocates kInitialContexts of them and shutdown frees what is free.
class MeshAsyncLoadPool
{
public:
    static constexpr size_t kInitialContexts = 32;

    static MeshAsyncLoadPool& Get();

    // A free context, or a new one when none is free; reset, with one reference (the caller's).
    MeshAsyncLoadContext* Acquire();
    void Return(MeshAsyncLoadContext* context);
    void Preallocate(size_t count);
    // Frees every free context.
    void Clear();

private:
    MeshAsyncLoadPool();
    AtomicStack* m_Free;
};
