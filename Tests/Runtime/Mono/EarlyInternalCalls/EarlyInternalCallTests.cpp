/*
 * Registers internal calls from a static initializer, before main and with the runtime still down,
 * then checks from two tests that both observers heard them and that the calls resolve once the
 * runtime is up. The initializer snapshots what was observed into s_Early, while the log behind
 * Observed() keeps growing, so a test compares either the snapshot or just the tail it added. Both
 * tests share one table of registered calls, so a changed entry has to be put back.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "Platform/VO2ROD/InternalCallMap.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Runtime/ScriptingBackend/InternalCallRegistration.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
typedef std::vector<std::pair<int, std::string>> Observations;

// Never destroyed: static clean-up of other units may still register calls.
Observations& Observed()
{
    // Built on first use, so it already exists when the initializer of s_Early sets the observers
    // off.
    static Observations* observed = new Observations();
    return *observed;
}

void FirstObserver(const char* name, const void*)
{
    Observed().emplace_back(1, name);
}

void SecondObserver(const char* name, const void*)
{
    Observed().emplace_back(2, name);
}

int32_t EarlyCall()
{
    // The two bodies return different numbers, so a linker that folds identical functions cannot
    // give them one address; the tests tell them apart by address alone.
    return 11;
}

int32_t LaterCall()
{
    return 22;
}

const void* Address(int32_t (*function)())
{
    return reinterpret_cast<const void*>(function);
}

// Registration comes first in start-up, before the runtime exists: here, before main.
struct EarlyRegistration
{
    bool runtimeWasDown;
    Observations observed;
};
const EarlyRegistration s_Early = [] {
    EarlyRegistration early;
    // Read before anything is registered; if the runtime were already up, the first test would
    // stop, as it would prove nothing about early calls.
    early.runtimeWasDown = !vo2rod_is_initialized();
    AddInternalCallObserver(&FirstObserver);
    AddInternalCallObserver(&SecondObserver);
    scripting_add_internal_call("StartupTests.Early::Call", Address(&EarlyCall));
    scripting_add_internal_call("StartupTests.Early::Other_Injected", Address(&LaterCall));
    // A copy, because later registrations add to the same log.
    early.observed = Observed();
    return early;
}();
} // namespace

TEST(EarlyInternalCalls, CallsRegisteredBeforeStartUpAreObservedAndFoundAfterIt)
{
    ASSERT_TRUE(s_Early.runtimeWasDown);
    EXPECT_EQ((Observations{{1, "StartupTests.Early::Call"},
                            {2, "StartupTests.Early::Call"},
                            {1, "StartupTests.Early::Other_Injected"},
                            {2, "StartupTests.Early::Other_Injected"}}),
              s_Early.observed);
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    ASSERT_TRUE(vo2rod_is_initialized());
    // The lookup accepts a name with a parameter list, although the call was registered without
    // one.
    EXPECT_EQ(Address(&EarlyCall), runtime_resolve_internal_call("StartupTests.Early::Call()"));
    EXPECT_EQ(Address(&LaterCall), runtime_resolve_internal_call("StartupTests.Early::Other_Injected(System.Int32)"));
}

TEST(EarlyInternalCalls, ALaterRegistrationReplacesTheFunctionAndIsObservedToo)
{
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    // Entries from this index on belong to this test; the log already holds at least the four
    // early ones.
    const size_t before = Observed().size();
    scripting_add_internal_call("StartupTests.Early::Call", Address(&LaterCall));
    EXPECT_EQ(Address(&LaterCall), runtime_resolve_internal_call("StartupTests.Early::Call"));
    EXPECT_EQ((Observations{{1, "StartupTests.Early::Call"}, {2, "StartupTests.Early::Call"}}),
              Observations(Observed().begin() + static_cast<std::ptrdiff_t>(before), Observed().end()));
    // The early function again, for the other test in whatever order it runs.
    scripting_add_internal_call("StartupTests.Early::Call", Address(&EarlyCall));
}
