/*
 * Checks the order, capacity and matching rules of a callback array, and what happens when a
 * callback changes the array while it is being invoked. The callbacks are plain functions that
 * append their name to a shared list and reach the array under test through a shared pointer. The
 * fixture sets that pointer before each test, and InvokeAndTakeCalls clears the list, runs one
 * pass with the value 7 and returns what was called.
 */
#include "Runtime/Utilities/CallbackArray.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
std::vector<std::string> s_Calls;

typedef CallbackArray<int> IntCallbacks;
// Valid only between SetUp and TearDown, so the callbacks that change the array work only inside
// the fixture's tests.
IntCallbacks* s_Array = nullptr;

void CallA(int)
{
    s_Calls.push_back("A");
}
void CallB(int)
{
    s_Calls.push_back("B");
}
void CallC(int)
{
    s_Calls.push_back("C");
}
void CallD(int)
{
    s_Calls.push_back("D");
}

void UnregisterSelf(int)
{
    s_Calls.push_back("self");
    // Removes the entry that is being called at this very moment.
    s_Array->Unregister(&UnregisterSelf);
}

void UnregisterC(int)
{
    s_Calls.push_back("dropC");
    s_Array->Unregister(&CallC);
}

void RegisterD(int)
{
    s_Calls.push_back("addD");
    // The array accepts duplicates, so without this test every pass would add another D.
    if (!s_Array->IsRegistered(&CallD))
        s_Array->Register(&CallD);
}

void CallWithIndex(void* userData, int value)
{
    // The user data carries a small integer in the pointer and is never dereferenced; index 5 with
    // value 7 is logged as "5:7".
    s_Calls.push_back(std::to_string(reinterpret_cast<intptr_t>(userData)) + ":" + std::to_string(value));
}

class CallbackArrayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Calls.clear();
        s_Array = &m_Array;
    }
    void TearDown() override { s_Array = nullptr; }

    std::vector<std::string> InvokeAndTakeCalls()
    {
        s_Calls.clear();
        m_Array.Invoke(7);
        // Returns a copy, so a later pass does not alter a result that a test still holds.
        return s_Calls;
    }

    IntCallbacks m_Array;
};

typedef std::vector<std::string> Calls;
} // namespace

TEST_F(CallbackArrayTest, FullArrayRefusesWithOneErrorAndKeepsItsEntries)
{
    TestLogRecorder output;
    // Fills the array to its limit with one function and different user data, which keeps the
    // entries distinct.
    for (intptr_t i = 0; i < CallbackArrayBase::kMaxCallback; ++i)
        m_Array.Register(&CallWithIndex, reinterpret_cast<void*>(i));
    EXPECT_EQ("", output.Text());

    m_Array.Register(&CallWithIndex, reinterpret_cast<void*>(intptr_t(999)));
    // The whole output is compared, so the refused call must report exactly one error.
    EXPECT_EQ("Callback registration failed. Increase kMaxCallback.\n \n(Filename:  Line: 191)\n\n", output.Text());
    EXPECT_EQ(128u, m_Array.GetCount());
    EXPECT_FALSE(m_Array.IsRegistered(&CallWithIndex, reinterpret_cast<void*>(intptr_t(999))));

    Calls calls = InvokeAndTakeCalls();
    ASSERT_EQ(128u, calls.size());
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(std::to_string(i) + ":7", calls[i]);
}

TEST_F(CallbackArrayTest, CallbackUnregisteringItselfLeavesOthersInOrder)
{
    m_Array.Register(&CallA);
    m_Array.Register(&UnregisterSelf);
    m_Array.Register(&CallB);
    m_Array.Register(&CallC);
    // The removal shortens the list in the middle of the pass, and B, which came right after the
    // removed entry, must not be skipped.
    EXPECT_EQ((Calls{"A", "self", "B", "C"}), InvokeAndTakeCalls());
    EXPECT_EQ(3u, m_Array.GetCount());
    EXPECT_FALSE(m_Array.IsInvoking());
    EXPECT_EQ((Calls{"A", "B", "C"}), InvokeAndTakeCalls());
}

TEST_F(CallbackArrayTest, CallbackRemovedBeforeItsTurnIsSkipped)
{
    m_Array.Register(&CallA);
    m_Array.Register(&UnregisterC);
    m_Array.Register(&CallC);
    m_Array.Register(&CallB);
    // C was registered when the pass began, yet it is not called, since the callback ahead of it
    // has removed it.
    EXPECT_EQ((Calls{"A", "dropC", "B"}), InvokeAndTakeCalls());
    EXPECT_EQ(3u, m_Array.GetCount());
    // Here dropC asks to remove a callback that is already gone, which changes nothing.
    EXPECT_EQ((Calls{"A", "dropC", "B"}), InvokeAndTakeCalls());
}

TEST_F(CallbackArrayTest, CallbackAddedDuringInvokeRunsInSamePass)
{
    m_Array.Register(&RegisterD);
    m_Array.Register(&CallA);
    // D goes to the end of the list, behind A, and the running pass still reaches it. In the
    // second pass it is found registered and not added again.
    EXPECT_EQ((Calls{"addD", "A", "D"}), InvokeAndTakeCalls());
    EXPECT_EQ((Calls{"addD", "A", "D"}), InvokeAndTakeCalls());
}

TEST_F(CallbackArrayTest, UnregisterMatchesFunctionAndUserDataOutsideInvoke)
{
    void* one = reinterpret_cast<void*>(intptr_t(1));
    void* two = reinterpret_cast<void*>(intptr_t(2));
    m_Array.Register(&CallWithIndex, one);
    m_Array.Register(&CallA);
    m_Array.Register(&CallWithIndex, two);
    // The function matches two entries but the user data 3 matches none, so nothing is removed.
    m_Array.Unregister(&CallWithIndex, reinterpret_cast<void*>(intptr_t(3)));
    EXPECT_EQ(3u, m_Array.GetCount());

    m_Array.Unregister(&CallWithIndex, one);
    EXPECT_EQ(2u, m_Array.GetCount());
    EXPECT_FALSE(m_Array.IsRegistered(&CallWithIndex, one));
    EXPECT_TRUE(m_Array.IsRegistered(&CallWithIndex, two));
    EXPECT_EQ((Calls{"A", "2:7"}), InvokeAndTakeCalls());
}

TEST_F(CallbackArrayTest, SameFunctionRegisteredTwiceIsCalledTwiceAndRemovedOneAtATime)
{
    m_Array.Register(&CallA);
    m_Array.Register(&CallB);
    m_Array.Register(&CallA);
    EXPECT_EQ((Calls{"A", "B", "A"}), InvokeAndTakeCalls());
    // Removes the first match: from A, B, A the later A stays, which gives B, A and not A, B.
    m_Array.Unregister(&CallA);
    EXPECT_EQ((Calls{"B", "A"}), InvokeAndTakeCalls());
}

TEST_F(CallbackArrayTest, EmptyArrayInvokesNothing)
{
    EXPECT_TRUE(InvokeAndTakeCalls().empty());
    EXPECT_EQ(0u, m_Array.GetCount());
    // A pass over the empty array must not stop it from taking and calling entries later.
    m_Array.Register(&CallA);
    EXPECT_EQ((Calls{"A"}), InvokeAndTakeCalls());
}

namespace
{
std::string s_FiveArgs;
void FiveArgs(void* userData, int a, char b, const char* c, double d, bool e)
{
    // User data is read as text here. The double is cut to an integer, so 2.0 appears as 2, and
    // the bool becomes T or F.
    s_FiveArgs = std::string(static_cast<const char*>(userData)) + std::to_string(a) + b + c +
                 std::to_string(static_cast<int>(d)) + (e ? "T" : "F");
}
} // namespace

TEST(CallbackArray, UserDataComesBeforeTheEventArguments)
{
    CallbackArray<int, char, const char*, double, bool> array;
    // User data is a pointer to non-const, so a char array is used in place of a literal. It has
    // to outlive the Invoke call that reads it.
    char tag[] = "u:";
    array.Register(nullptr, &FiveArgs, tag);
    array.Invoke(4, 'x', "y", 2.0, true);
    EXPECT_EQ("u:4xy2T", s_FiveArgs);
}
