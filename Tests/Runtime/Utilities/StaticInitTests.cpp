/*
 * Exercises the list of static initialisation nodes and the lazily created objects that hook into
 * it. In the list tests the callbacks append to one shared trace string, and the order of the
 * entries in it proves the order of the calls. The lazy object tests count constructions and
 * destructions instead, and check that one object results, whether the initializers create it or
 * several threads ask for it at once. Nodes must be registered before the run that is to reach
 * them, and clean-up follows initialisation.
 */
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "Runtime/Utilities/LazyStaticObject.h"

// RunStaticInitializers and RunStaticCleanup walk the process-wide list, so each scenario runs in a
// forked child and reports its trace on stderr for the parent to match.
namespace
{
// The callbacks append to it in the forked children, so the parent's copy stays empty and each
// scenario starts with a blank trace.
std::string s_Trace;

void TraceInit(void* name)
{
    s_Trace += std::string("init:") + static_cast<const char*>(name) + " ";
}

void TraceCleanup(void* name)
{
    s_Trace += std::string("cleanup:") + static_cast<const char*>(name) + " ";
}

// _exit ends the child without unwinding or static destructors, so the nodes on the caller's stack
// stay valid to the end and nothing further runs. The flush comes first so that the trace has left
// the process by then.
[[noreturn]] void ExitWithTrace()
{
    std::fprintf(stderr, "[%s]", s_Trace.c_str());
    std::fflush(stderr);
    _exit(0);
}

// Writable arrays rather than string literals, because the callbacks take a plain void* and a
// const char* would not convert to it.
char kFirst[] = "a0";
char kSecond[] = "b0";
char kEarly[] = "early";
char kLate[] = "late";
char kNoInit[] = "noinit";
} // namespace

[[noreturn]] static void RunNegativeOrderInitialisesFirstAndIsCleanedUpLast()
{
    StaticInitNode a, b, early;
    RegisterStaticInitAndCleanup(a, &TraceInit, &TraceCleanup, 0, kFirst);
    // Registered second but with a lower order, so it must overtake the first node. The two nodes
    // of order 0 keep their registration order, and clean-up runs through the whole sequence
    // backwards.
    RegisterStaticInitAndCleanup(early, &TraceInit, &TraceCleanup, -1, kEarly);
    RegisterStaticInitAndCleanup(b, &TraceInit, &TraceCleanup, 0, kSecond);
    RunStaticInitializers();
    s_Trace += "| ";
    RunStaticCleanup();
    ExitWithTrace();
}

TEST(StaticInitDeathTest, NegativeOrderInitialisesFirstAndIsCleanedUpLast)
{
    // The brackets and the bar are escaped because the text is a regular expression. Matching both
    // brackets rules out extra entries at either end of the trace.
    EXPECT_EXIT(RunNegativeOrderInitialisesFirstAndIsCleanedUpLast(), ::testing::ExitedWithCode(0),
                "\\[init:early init:a0 init:b0 \\| cleanup:b0 cleanup:a0 cleanup:early \\]");
}

[[noreturn]] static void RunLaterNodeRunsOnNextCallWithoutRepeatingEarlierOnes()
{
    StaticInitNode a, late;
    RegisterStaticInitAndCleanup(a, &TraceInit, &TraceCleanup, 0, kFirst);
    RunStaticInitializers();
    // Order -5 sorts ahead of the node that has already run, so the second run must find this one
    // in front of it and still skip the other.
    RegisterStaticInitAndCleanup(late, &TraceInit, &TraceCleanup, -5, kLate);
    RunStaticInitializers();
    ExitWithTrace();
}

TEST(StaticInitDeathTest, LaterNodeRunsOnNextCallWithoutRepeatingEarlierOnes)
{
    EXPECT_EXIT(RunLaterNodeRunsOnNextCallWithoutRepeatingEarlierOnes(), ::testing::ExitedWithCode(0),
                "\\[init:a0 init:late \\]");
}

[[noreturn]] static void RunNodeWithoutInitIsCleanedUpButNeverInitialisedNodeIsNot()
{
    StaticInitNode noInit, late;
    // Without an init function there is nothing to call, but the run still marks the node as due
    // for clean-up.
    RegisterStaticInitAndCleanup(noInit, nullptr, &TraceCleanup, 0, kNoInit);
    RunStaticInitializers();
    // Registered after the run, so it is never initialised and its clean-up must not be called.
    RegisterStaticInitAndCleanup(late, &TraceInit, &TraceCleanup, 0, kLate);
    RunStaticCleanup();
    // The trace shows one clean-up entry, so a second call does not clean the same node again.
    RunStaticCleanup();
    ExitWithTrace();
}

TEST(StaticInitDeathTest, NodeWithoutInitIsCleanedUpButNeverInitialisedNodeIsNot)
{
    EXPECT_EXIT(RunNodeWithoutInitIsCleanedUpButNeverInitialisedNodeIsNot(), ::testing::ExitedWithCode(0),
                "\\[cleanup:noinit \\]");
}

[[noreturn]] static void RunUnregisteredNodeIsNotRun()
{
    StaticInitNode a, b;
    RegisterStaticInitAndCleanup(a, &TraceInit, &TraceCleanup, 0, kFirst);
    RegisterStaticInitAndCleanup(b, &TraceInit, &TraceCleanup, 0, kSecond);
    UnregisterStaticInitAndCleanup(a);
    // Unregistering a node that is no longer in the list must do nothing and leave the other node
    // in place.
    UnregisterStaticInitAndCleanup(a);
    RunStaticInitializers();
    ExitWithTrace();
}

TEST(StaticInitDeathTest, UnregisteredNodeIsNotRun)
{
    EXPECT_EXIT(RunUnregisteredNodeIsNotRun(), ::testing::ExitedWithCode(0), "\\[init:b0 \\]");
}

namespace
{
// Both counters are shared by the tests of this process, so each test compares against a value
// read beforehand, not against zero.
std::atomic<int> s_Constructed(0);
std::atomic<int> s_Destroyed(0);

struct Counted
{
    explicit Counted(MemLabelId l) : label(l) { ++s_Constructed; }
    ~Counted() { ++s_Destroyed; }
    MemLabelId label;
    int value = 42;
};
} // namespace

[[noreturn]] static void RunLazyObjectExistsAfterInitializersAndIsDestroyedByCleanup()
{
    const int constructed = s_Constructed;
    const int destroyed = s_Destroyed;
    LazyStatic<Counted> lazy(kMemUtility, "Name", "Area");
    bool before = lazy.GetIfCreated() == nullptr;
    // Nothing has asked for the object yet: the initializer run itself must create it.
    RunStaticInitializers();
    Counted* created = lazy.GetIfCreated();
    // The null check precedes the member reads, so a missing object gives a failed result and not
    // a crash. The mask 15 tests for 16-byte alignment.
    bool good = before && created != nullptr && created->label == kMemUtility && created->value == 42 &&
                (reinterpret_cast<uintptr_t>(created) & 15) == 0;
    RunStaticCleanup();
    // The old pointer now refers to a destroyed object, so the check relies on the record and the
    // counters alone.
    good = good && lazy.GetIfCreated() == nullptr && s_Constructed == constructed + 1 && s_Destroyed == destroyed + 1;
    _exit(good ? 0 : 1);
}

TEST(StaticInitDeathTest, LazyObjectExistsAfterInitializersAndIsDestroyedByCleanup)
{
    EXPECT_EXIT(RunLazyObjectExistsAfterInitializersAndIsDestroyedByCleanup(), ::testing::ExitedWithCode(0), "");
}

TEST(LazyStaticObject, ConcurrentFirstUseConstructsOnce)
{
    LazyStatic<Counted> lazy(kMemDefault);
    int constructedBefore = s_Constructed;
    // Holds the threads back until all eight have been started, which makes their first calls
    // likely to overlap.
    std::atomic<bool> go(false);
    std::vector<Counted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                while (!go.load())
                    std::this_thread::yield();
                // Each thread writes its own element of a vector that was sized beforehand, so no
                // lock is needed. The index is captured by value because the loop goes on changing
                // it.
                seen[i] = &lazy.Get();
            });
    }
    go = true;
    // Joining makes the threads' writes visible here, so the results must not be read earlier.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(constructedBefore + 1, s_Constructed.load());
    for (Counted* p : seen)
        EXPECT_EQ(seen[0], p);
    EXPECT_EQ(42, seen[0]->value);

    // A local record is never reached by the static clean-up: release its object here.
    Counted* object = lazy.GetIfCreated();
    // Destroying and freeing are separate steps, in this order, and the label must be the one the
    // object was created with.
    object->~Counted();
    FreeWithLabel(object, kMemDefault);
}

TEST(LazyStaticObject, NamesAreCutTo31CharactersAndNullIsEmpty)
{
    LazyStatic<Counted> lazy(kMemDefault);
    const std::string longName(40, 'n');
    struct Case
    {
        const char* name;
        const char* area;
        std::string expectedName;
        std::string expectedArea;
    };
    const Case cases[] = {
        {"Log System", "LogMessages", "Log System", "LogMessages"},
        {nullptr, nullptr, "", ""},
        {longName.c_str(), "", std::string(31, 'n'), ""},
    };
    for (const Case& c : cases)
    {
        // The same record is renamed for each case, so the null case also shows that an earlier
        // name is wiped and not left in place.
        SetLazyStaticObjectNames(lazy.GetRecord(), c.name, c.area);
        EXPECT_EQ(c.expectedName, lazy.GetRecord().GetName());
        EXPECT_EQ(c.expectedArea, lazy.GetRecord().GetAreaName());
    }
}
