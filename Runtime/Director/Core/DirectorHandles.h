#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Threads/AtomicStack.h"

// A pooled entry that versioned handles point at. The first word is the free-stack link, so an
// entry is pushed on an AtomicStack as it is.
struct DirectorHandleNode
{
    AtomicNode* link;
    int32_t version;
    void* target;
};

// {node, version}: valid while the node's version equals the handle's with bit 0 cleared.
// Destroying the target adds 2 to the node's version, which makes every older handle stale.
template <typename T>
struct DirectorHandle
{
    DirectorHandleNode* node = nullptr;
    int32_t version = 0;

    bool IsValid() const { return node != nullptr && node->version == (version & ~1); }
    bool IsNull() const { return node == nullptr && version == 0; }
    T* Get() const { return IsValid() ? static_cast<T*>(node->target) : nullptr; }
    bool operator==(const DirectorHandle& o) const { return node == o.node && version == o.version; }
    bool operator!=(const DirectorHandle& o) const { return !(*this == o); }
};

class Playable;
class PlayableGraph;
class PlayableOutput;
typedef DirectorHandle<Playable> HPlayable;
typedef DirectorHandle<PlayableGraph> HPlayableGraph;
typedef DirectorHandle<PlayableOutput> HPlayableOutput;

// Lock-free pool of handle nodes: taken and returned from the main thread while job workers read
// handles of other graphs.
class DirectorHandlePool
{
public:
    DirectorHandlePool() = default;
    ~DirectorHandlePool();
    DirectorHandlePool(const DirectorHandlePool&) = delete;
    DirectorHandlePool& operator=(const DirectorHandlePool&) = delete;

    // Pops a node or allocates one with version 0.
    DirectorHandleNode* Take();
    // Adds 2 to the version, clears the target and pushes the node back.
    void Release(DirectorHandleNode* node);
    // Nodes of version 2 straight onto the free stack.
    void Fill(int count);
    int32_t GetAllocatedCount() const { return m_Allocated.load(std::memory_order_relaxed); }

private:
    // A new counted node, unlinked and without a target.
    DirectorHandleNode* Allocate(int32_t version);

    AtomicStack m_Free;
    std::atomic<int32_t> m_Allocated{0};
};

// Invalidation without returning the node: the caller keeps the node under its new version.
inline void InvalidateHandleNode(DirectorHandleNode* node)
{
    node->version += 2;
    node->target = nullptr;
}
