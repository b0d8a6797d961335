/*
 * Checks that a script's quit request reaches the input manager as two flags and an exit code,
 * that cancelling takes all three back, and that a request without a manager has no effect.
 */
#include <gtest/gtest.h>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/InputManager.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"

namespace
{
// The class registry the input manager is made from comes with the test runtime.
class ApplicationQuitBindingsTest : public ValueBindingsTest
{
};
} // namespace

// Both flags start out false, so the values after the call come from Application_Quit alone.
TEST_F(ApplicationQuitBindingsTest, QuitRaisesBothFlagsWithTheExitCode)
{
    TestInputManagerScope scope;
    InputManager& input = *scope.Get();
    ASSERT_FALSE(input.GetQuitRequested());
    ASSERT_FALSE(input.GetShouldQuit());

    InternalCalls::Application_Quit(3);
    EXPECT_TRUE(input.GetQuitRequested());
    EXPECT_TRUE(input.GetShouldQuit());
    EXPECT_EQ(3, input.GetQuitCode());

    // A refused quit leaves nothing for the shell.
    input.CancelQuit();
    EXPECT_FALSE(input.GetQuitRequested());
    EXPECT_FALSE(input.GetShouldQuit());
    EXPECT_EQ(0, input.GetQuitCode());
}

TEST_F(ApplicationQuitBindingsTest, QuitWithoutAnInputManagerIsIgnored)
{
    TestInputManagerScope scope;
    // Only the context slot is emptied. The scope still holds the manager, which can therefore be
    // put back and asked whether the request reached it.
    SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
    InternalCalls::Application_Quit(3);
    SetManagerPtrInContext(ManagerContext::kInputManager, scope.Get());
    EXPECT_FALSE(scope.Get()->GetQuitRequested());
}
