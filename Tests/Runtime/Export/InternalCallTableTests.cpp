/*
 * Checks the engine's internal call table from two sides: the pairs it registers, and the wrappers
 * that find functions by signature. The suite's set-up runs the table once while an observer
 * records names and functions, then installs it for the runtime that SetUp starts. Tests of names,
 * order and totals read that recording; the wrapper tests look at resolve counts, slots and raised
 * exceptions. Expected totals are fixed numbers, so they must change with the call list.
 */
#include <gtest/gtest.h>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Platform/VO2ROD/InternalCallMap.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/ScriptingBackend/InternalCallRegistration.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
struct Registration
{
    std::string name;
    const void* function;
};

std::vector<Registration>& Observed()
{
    static std::vector<Registration> observed;
    return observed;
}

// Only the suite's own run of the table: the runtime's start-up runs it again.
bool s_Recording = false;

void Observe(const char* name, const void* function)
{
    if (s_Recording)
        Observed().push_back({name, function});
}

std::string ClassOf(const std::string& name)
{
    // "VuruzEngine.Mathf::NextPowerOfTwo" gives "VuruzEngine.Mathf"; without "::" find returns
    // npos and the whole name comes back.
    return name.substr(0, name.find("::"));
}

std::string Lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, hence the unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The whole list once, seen by an observer, then the runtime started with it installed.
class InternalCallTableTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static bool added = false;
        // Set-up can run again in one process, as with gtest's repeat option. A second observer
        // would record each pair twice and break the uniqueness check, so it is added once and the
        // list cleared.
        if (!added)
            AddInternalCallObserver(&Observe);
        added = true;
        Observed().clear();
        s_Recording = true;
        RegisterInternalCallTable();
        s_Recording = false;
        InstallInternalCallTable();
    }

    void SetUp() override { ASSERT_TRUE(EnsureScriptingTestRuntime()); }
};

} // namespace

TEST_F(InternalCallTableTest, EveryPairReachesTheObserverAndTheRuntimeOnce)
{
    const std::vector<Registration>& observed = Observed();
    ASSERT_FALSE(observed.empty());
    std::set<std::string> unique;
    for (const Registration& registration : observed)
    {
        EXPECT_TRUE(unique.insert(registration.name).second) << registration.name;
        EXPECT_NE(registration.function, nullptr) << registration.name;
        // The runtime must return the very pointer the observer saw, so a name bound to another
        // function fails here.
        EXPECT_EQ(runtime_resolve_internal_call(registration.name.c_str()), registration.function) << registration.name;
    }
}

TEST_F(InternalCallTableTest, ClassesRunContiguouslyInCaseInsensitiveOrder)
{
    std::vector<std::string> classes;
    for (const Registration& registration : Observed())
    {
        const std::string klass = ClassOf(registration.name);
        // Only a change of class adds an entry. The run A, A, B, A gives A, B, A: three entries
        // but two distinct names, which reveals the split.
        if (classes.empty() || classes.back() != klass)
            classes.push_back(klass);
    }
    const std::set<std::string> distinct(classes.begin(), classes.end());
    EXPECT_EQ(distinct.size(), classes.size()) << "a class is split into two runs";
    for (size_t i = 1; i < classes.size(); ++i)
        EXPECT_LT(Lower(classes[i - 1]), Lower(classes[i])) << classes[i - 1] << " before " << classes[i];
}

TEST_F(InternalCallTableTest, AWrapperResolvesOnceThenOnlyForwards)
{
    const size_t before = InternalCallMap::Get().GetResolveCount();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Binding::Mathf_NextPowerOfTwo::Call(5), Binding::Mathf_NextPowerOfTwo::Call(5));
    // At most one of the 2000 calls may resolve; the count rises by 0 when the slot was already
    // filled earlier in the process.
    EXPECT_LE(InternalCallMap::Get().GetResolveCount() - before, 1u);
    EXPECT_NE(Binding::Mathf_NextPowerOfTwo::slot.load(), nullptr);
}

namespace
{
constexpr char kUnregisteredSignature[] = "VuruzEngine.Nowhere::Missing(System.Int32,VuruzEngine.Vector3&)";
using UnregisteredWrapper = InternalCallWrapper<int32_t(int32_t, void*), kUnregisteredSignature>;
} // namespace

TEST_F(InternalCallTableTest, AnUnregisteredWrapperThrowsItsSignatureOnEveryCall)
{
    // The second attempt shows that a failure leaves nothing behind: the slot stays null and the
    // call throws again.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const RaisedException raised = RaisedBy([] { UnregisteredWrapper::Call(1, nullptr); });
        EXPECT_EQ(raised.klass, "System.MissingMethodException");
        EXPECT_EQ(raised.message, kUnregisteredSignature);
        EXPECT_EQ(UnregisteredWrapper::slot.load(), nullptr);
    }
}

namespace
{
constexpr char kNameOnlySignature[] = "VuruzEngine.Mathf::NextPowerOfTwo(System.Int64)";
using NameOnlyWrapper = InternalCallWrapper<int32_t(int32_t), kNameOnlySignature>;
} // namespace

TEST_F(InternalCallTableTest, ASignatureBindsThroughTheTextBeforeItsParameters)
{
    // The wrapper is only resolved, never called. The System.Int64 in its signature must not
    // affect which function is found.
    EXPECT_EQ(reinterpret_cast<void*>(NameOnlyWrapper::Resolve()),
              runtime_resolve_internal_call("VuruzEngine.Mathf::NextPowerOfTwo"));
}

TEST_F(InternalCallTableTest, TheTableHoldsEveryInternalCallOfTheEngine)
{
    size_t injected = 0;
    std::set<std::string> classes;
    for (const Registration& registration : Observed())
    {
        const std::string& name = registration.name;
        const std::string suffix = "_Injected";
        // The length test comes first because the unsigned subtraction would wrap for a shorter
        // name. "VuruzEngine.Input::GetTouch_Injected" has 36 characters, so the compare starts at
        // 27 and covers the suffix's nine.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++injected;
        classes.insert(ClassOf(name));
    }
    EXPECT_EQ(Observed().size(), 846u);
    EXPECT_EQ(injected, 161u);
    EXPECT_EQ(classes.size(), 130u);
}

namespace
{
size_t ParameterlessWrapperCount()
{
    size_t count = 0;
// Turns each row into one addition. The parameters are a string literal and sizeof counts its
// terminator: "()" is 3 and adds 1, "(System.Int32)" is 15 and adds 0.
#define INTERNAL_CALL(id, name, parameters, type, native) count += sizeof(parameters) == sizeof("()") ? 1 : 0;
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
    return count;
}
} // namespace

TEST_F(InternalCallTableTest, WrapperSignaturesComeFromTheSameRows)
{
    EXPECT_EQ(ParameterlessWrapperCount(), 300u);
    EXPECT_STREQ(Binding::Transform_GetChild_Signature, "VuruzEngine.Transform::GetChild(System.Int32)");
    EXPECT_STREQ(Binding::Input_GetTouch_Injected_Signature,
                 "VuruzEngine.Input::GetTouch_Injected(System.Int32,VuruzEngine.Touch&)");
}

// Every row of the list is native now: the last ones to arrive, the particle calls, reach their
// implementation, which turns a null receiver away as every native call does.
TEST_F(InternalCallTableTest, TheParticleCallsReachTheirNativeSide)
{
    const RaisedException raised = RaisedBy([] { Binding::ParticleSystem_Play::Call(nullptr, false); });
    EXPECT_EQ(raised.klass, "System.NullReferenceException");
    // Both arguments are null, yet the expected message concerns the module, so that check must
    // come before the second argument is used.
    const RaisedException module =
        RaisedBy([] { Binding::ParticleSystem_MainModule_SetStartColor::Call(nullptr, nullptr); });
    EXPECT_EQ(module.klass, "System.NullReferenceException");
    EXPECT_EQ(module.message, "Do not create your own module instances, get them from a ParticleSystem instance");
}
