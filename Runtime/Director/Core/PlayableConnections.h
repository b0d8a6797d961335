#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Threads/AtomicStack.h"

class Playable;

// The source first: a port takes 16 bytes, and four share a cache line.
struct PlayableInputPort
{
    Playable* source;
    float weight;
    int32_t sourceOutputPort;
};

// The ports of one node. Both port arrays follow the record in the same block, so that a walk
// reaches a node's ports without another cache miss; only a record of the largest class that
// outgrows its block moves them to the heap. What a walk reads comes first. While a record waits in
// the pool, the free stack's link overlays its first words (the arrays and counts): taking it sets
// them again, and the size class after them stays.
struct PlayableConnections
{
    PlayableInputPort* inputs;
    int32_t inputCount;
    int32_t outputCount;
    Playable** outputs; // null = free port
    int32_t inputCapacity;
    int32_t outputCapacity;
    int32_t sizeClass;
    uint8_t ownsHeapArrays;
    // Lives inside its node (see PlayableConnectionsPool::Embed) and never enters the pool.
    uint8_t embedded;

    PlayableInputPort* InlineInputs() { return reinterpret_cast<PlayableInputPort*>(this + 1); }
};
static_assert(sizeof(AtomicNode) <= offsetof(PlayableConnections, sizeClass),
              "the free stack's link leaves the size class alone");
static_assert(sizeof(PlayableInputPort) == 16, "four ports share a cache line");

// Connection records pooled by size class (4 << class entries reserved), so that building and
// rebuilding graphs does not allocate in steady state.
class PlayableConnectionsPool
{
public:
    static const int kClassCount = 5;

    PlayableConnectionsPool() = default;
    ~PlayableConnectionsPool();
    PlayableConnectionsPool(const PlayableConnectionsPool&) = delete;
    PlayableConnectionsPool& operator=(const PlayableConnectionsPool&) = delete;

    // What a record of the smallest class takes with its arrays.
    static constexpr size_t kEmbeddedBytes =
        sizeof(PlayableConnections) + 4 * (sizeof(PlayableInputPort) + sizeof(Playable*));

    // An empty record: no input and no output ports.
    PlayableConnections* Take(int sizeClass);
    // An empty record of the smallest class made in the caller's kEmbeddedBytes of storage, so that
    // a node's first ports sit inside the node. Growing moves them to a pooled record.
    static PlayableConnections* Embed(void* storage);
    void Release(PlayableConnections* record);
    // Moves the record to the next class, or doubles its arrays at the last class.
    PlayableConnections* Grow(PlayableConnections* record);
    // Grows until both arrays hold at least these counts.
    PlayableConnections* Reserve(PlayableConnections* record, int32_t inputs, int32_t outputs);
    // Once per frame: refills the classes that ran dry since the last frame.
    void PreWarm();
    void SetPreWarmFactor(float factor) { m_PreWarmFactor = factor; }

    int32_t GetAllocatedCount(int sizeClass) const { return m_Classes[sizeClass].allocated.load(); }
    int32_t GetInUseCount(int sizeClass) const { return m_Classes[sizeClass].inUse.load(); }
    bool HasMissed() const { return m_Missed.load() != 0; }

private:
    struct SizeClass
    {
        AtomicStack free;
        std::atomic<int32_t> allocated{0};
        std::atomic<int32_t> inUse{0};
    };
    static PlayableConnections* Allocate(int sizeClass);
    static void Free(PlayableConnections* record);

    SizeClass m_Classes[kClassCount];
    std::atomic<int32_t> m_Missed{0};
    float m_PreWarmFactor = 1.0f;
};
