#pragma once
#include <cstdint>

// Process-level set-up and tear-down in a defined order, instead of relying on unordered static
// construction. Units link a node during static construction; start-up runs the list explicitly.
typedef void (*StaticInitFunction)(void* userData);

struct StaticInitNode
{
    int32_t order;
    void* userData;
    StaticInitFunction init;
    StaticInitFunction cleanup;
    bool done;
    StaticInitNode* next;
    StaticInitNode* previous;
};

// Thread-local variables reset last, so everything else can still log during clean-up.
constexpr int32_t kStaticInitOrderThreadLocal = -1000000;

void RegisterStaticInitAndCleanup(StaticInitNode& node, StaticInitFunction init, StaticInitFunction cleanup,
                                  int32_t order = 0, void* userData = nullptr);
void UnregisterStaticInitAndCleanup(StaticInitNode& node);

// Ascending order; equal orders keep registration order. Only nodes not yet done are initialised.
void RunStaticInitializers();
// Descending order; only nodes that are done are cleaned up.
void RunStaticCleanup();

// A static object owning one node: registers on construction, leaves the list when the process exits.
class StaticInitRegistration
{
public:
    StaticInitRegistration(StaticInitFunction init, StaticInitFunction cleanup, int32_t order = 0,
                           void* userData = nullptr);
    ~StaticInitRegistration();
    StaticInitRegistration(const StaticInitRegistration&) = delete;
    StaticInitRegistration& operator=(const StaticInitRegistration&) = delete;

    const StaticInitNode& GetNode() const { return m_Node; }
    // For a unit taken down outside RunStaticCleanup: the next RunStaticInitializers sets it up again.
    void MarkCleanedUp() { m_Node.done = false; }

private:
    StaticInitNode m_Node;
};
