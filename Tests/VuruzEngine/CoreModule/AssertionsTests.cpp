/*
 * Runs the managed assertion checks and compares the text they log or throw. The raise-exceptions
 * switch outlives a single test, so the first fixture turns it off before and after each of its
 * tests. With the switch off a failed check ends up in the log, which Asserted captures around a
 * call; with it on the failure arrives as a ManagedException. A second fixture builds game objects
 * to see how live, missing and destroyed engine objects compare.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/AssertionFailure.h"
#include "VuruzEngine/CoreModule/Assertions.h"

namespace
{
class AssertionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        Assertions_set_raiseExceptions(false);
    }
    void TearDown() override { Assertions_set_raiseExceptions(false); }

    // The assertion entries logged while the call ran (the first managed log of a process may add
    // look-up reports of its own).
    static std::vector<std::string> Asserted(const std::function<void()>& call)
    {
        // The capture opens before the call so that it receives the entries, and the matching
        // texts are copied out because the records end with this function.
        CapturedLogRecords log;
        call();
        std::vector<std::string> messages;
        for (const CapturedLogRecords::Record& record : log.Records())
            if (record.message.find("Assertion") != std::string::npos)
                messages.push_back(record.message);
        return messages;
    }

};

TEST_F(AssertionsTest, AreEqualOfIntegersLogsOneAssertionForADifferenceAndDoesNotThrow)
{
    EXPECT_TRUE(Asserted([] { Assertions_AreEqual(4, 4); }).empty());
    std::vector<std::string> logged;
    // RaisedBy encloses the capture, so an exception would be reported as a result instead of
    // ending the test, and logged is filled by reference from inside.
    EXPECT_FALSE(RaisedBy([&] { logged = Asserted([] { Assertions_AreEqual(1, 2); }); }).Raised());
    // The actual value is printed first: AreEqual(1, 2) has expected 1 and actual 2 and reads "2
    // == 1".
    EXPECT_EQ(std::vector<std::string>({"Assertion failure. Values are not equal.\nExpected: 2 == 1"}), logged);
}

TEST_F(AssertionsTest, WithRaisingOnAFailedCheckThrowsWithTheUserMessageOnASecondLine)
{
    Assertions_set_raiseExceptions(true);
    std::vector<std::string> logged;
    try
    {
        logged = Asserted([] { Assertions_AreEqual<int32_t>(1, 2, scripting_string_new("while loading")); });
        FAIL() << "no exception";
    }
    catch (const ManagedException& thrown)
    {
        // The cast checks nothing. The class comparison that follows has to pass before the
        // message is read through this type, which is why it is an ASSERT.
        auto* failure = reinterpret_cast<VuruzEngine_Assertions_AssertionFailure*>(thrown.GetException());
        ASSERT_EQ(VO2ROD_CLASS(VuruzEngine_Assertions_AssertionFailure), failure->base.header.klass);
        EXPECT_EQ("Assertion failure. Values are not equal.\nExpected: 2 == 1\nwhile loading",
                  scripting_string_to_utf8(AssertionFailure_get_Message(failure)));
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(AssertionsTest, LoggedFailuresPutTheUserMessageFirstAndFallBackToADefaultText)
{
    // Fail takes the assertion's own text first and the user's message second. With the first one
    // null the default text fills in, and the user's message goes above it, where a thrown failure
    // puts it below.
    EXPECT_EQ(std::vector<std::string>({"context\nAssertion failed"}),
              Asserted([] { Assertions_Fail(nullptr, scripting_string_new("context")); }));
    EXPECT_EQ(std::vector<std::string>({"Assertion failed"}), Asserted([] { Assertions_Fail(nullptr, nullptr); }));
}

class EngineObjectAssertionsTest : public BehaviourFixture
{
protected:
    // The failure text names the objects through the engine's internal calls.
    void SetUp() override
    {
        // If the runtime cannot start, the ASSERT leaves SetUp here, before the base fixture
        // builds anything on it. The base SetUp has to be called by hand because this override
        // replaces it.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
    }
};

TEST_F(EngineObjectAssertionsTest, EngineObjectsCompareByTheEngineObjectRule)
{
    // This fixture does not reset the switch as the first one does, and a failed check must log
    // here rather than throw out of the loop.
    Assertions_set_raiseExceptions(false);
    auto* live = reinterpret_cast<VuruzEngine_Object*>(GetOrCreateScriptingWrapper(&NewGameObject("door")));
    auto* other = reinterpret_cast<VuruzEngine_Object*>(GetOrCreateScriptingWrapper(&NewGameObject("gate")));
    // Allocated directly and not through a game object, so no native object stands behind it. It
    // plays the destroyed object, which the engine's rule takes as equal to null.
    auto* destroyed = vo2rod_collections::NewObject<VuruzEngine_Object>(VO2ROD_CLASS(VuruzEngine_Object));
    struct Case
    {
        VuruzEngine_Object* expected;
        VuruzEngine_Object* actual;
        size_t assertions;
    };
    // Destroyed against null passes in both argument orders. A live object fails once against null
    // and once against another live object.
    const Case cases[] = {
        {destroyed, nullptr, 0}, {nullptr, destroyed, 0}, {live, live, 0}, {live, nullptr, 1}, {live, other, 1},
    };
    for (const Case& c : cases)
    {
        CapturedLogRecords log;
        Assertions_AreEqual(c.expected, c.actual, nullptr);
        size_t assertions = 0;
        // Counting only the records with the failure text keeps unrelated log entries from
        // disturbing the expected 0 or 1.
        for (const CapturedLogRecords::Record& record : log.Records())
            assertions += record.message.find("Assertion failure.") != std::string::npos ? 1 : 0;
        EXPECT_EQ(c.assertions, assertions) << (c.expected == live) << (c.actual == live);
    }
}

} // namespace

namespace
{
TEST_F(AssertionsTest, TheGenericCheckLogsOneEntryForADifferenceAndNoneForEqualValues)
{
    EXPECT_TRUE(Asserted([] { Assertions_AreEqual<int32_t>(3, 3, nullptr); }).empty());
    EXPECT_EQ(std::vector<std::string>({"Assertion failure. Values are not equal.\nExpected: 4 == 3"}),
              Asserted([] { Assertions_AreEqual<int32_t>(3, 4, nullptr); }));
}

TEST_F(AssertionsTest, TheComparerFormAsksActualThenExpectedAndFollowsItsAnswer)
{
    std::vector<std::pair<int32_t, int32_t>> asked;
    // Two numbers pass when their difference is even: 5 - 3 = 2 passes, 4 - 3 = 1 does not. The
    // pairs are recorded to show the argument order.
    const auto sameParity = [&](int32_t actual, int32_t expected)
    {
        asked.emplace_back(actual, expected);
        return (actual - expected) % 2 == 0;
    };
    EXPECT_TRUE(Asserted([&] { Assertions_AreEqual<int32_t>(3, 5, nullptr, sameParity); }).empty());
    EXPECT_EQ(1u, Asserted([&] { Assertions_AreEqual<int32_t>(3, 4, nullptr, sameParity); }).size());
    // Expected 3 with actual 5 arrives as (5, 3). Two pairs for two checks also show that the
    // comparer is asked once per check.
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{5, 3}, {4, 3}}), asked);
}
} // namespace
