/*
 * Checks how managed exceptions cross the native boundary. Raising one throws a C++
 * ManagedException that carries the managed object; scripting_method_invoke catches it and hands
 * the object back through the caller's slot, so nothing is thrown to the caller. The tests then
 * read type, message and stack trace straight from the fields of the exception object.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ShadowStack.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
class ManagedExceptions : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
};

// The cast is unchecked, so the caller must pass a non-null object whose class derives from
// System.Exception.
std::string Message(ScriptingObject* exception)
{
    return scripting_string_to_utf8(reinterpret_cast<System_Exception*>(exception)->_message);
}

std::string StackTrace(ScriptingObject* exception)
{
    return scripting_string_to_utf8(reinterpret_cast<System_Exception*>(exception)->_stackTraceString);
}
} // namespace

TEST_F(ManagedExceptions, ThrowingMethodReturnsWithTheExceptionSetAndNothingEscapes)
{
    const ScriptingMethod* method = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Thrower), "Throw", 1);
    ASSERT_NE(nullptr, method);
    int32_t code = 7;
    // Value arguments are passed by address: each element points at the storage of one parameter,
    // which has to stay alive during the call.
    void* args[] = {&code};
    // The slot starts with a junk pointer that must never be dereferenced; the invocation has to
    // overwrite it before the class is read below.
    ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(1);
    ScriptingObject* result = nullptr;
    EXPECT_NO_THROW(result = scripting_method_invoke(method, nullptr, args, &exception));
    EXPECT_EQ(nullptr, result);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ(VO2ROD_CLASS(System_InvalidOperationException), exception->klass);
    EXPECT_EQ("boom 7", Message(exception));
    // A trace line is two spaces, "at", the type and method joined by a dot, then the parameter
    // types in parentheses.
    EXPECT_EQ("  at VuruzTests.Thrower.Throw (System.Int32)", StackTrace(exception));
    EXPECT_EQ(0u, t_ShadowStack.depth) << "the unwinding popped every frame";
}

TEST_F(ManagedExceptions, StackTraceListsEveryManagedFrameNewestFirst)
{
    const ScriptingMethod* method = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Thrower), "Outer", 1);
    int32_t code = 1;
    void* args[] = {&code};
    ScriptingExceptionPtr exception = nullptr;
    scripting_method_invoke(method, nullptr, args, &exception);
    ASSERT_NE(nullptr, exception);
    // Outer calls Throw, so Throw is the newer frame and comes first. Lines are joined by a
    // newline and none follows the last.
    EXPECT_EQ("  at VuruzTests.Thrower.Throw (System.Int32)\n  at VuruzTests.Thrower.Outer (System.Int32)",
              StackTrace(exception));
}

TEST_F(ManagedExceptions, InvocationWithoutSlotSwallowsAndSucceedingCallsClearTheSlot)
{
    const ScriptingMethod* thrower = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Thrower), "Throw", 1);
    int32_t code = 2;
    void* args[] = {&code};
    // With a null slot the exception is dropped, and the caller sees nothing but the null result.
    EXPECT_EQ(nullptr, scripting_method_invoke(thrower, nullptr, args, nullptr));

    const ScriptingMethod* twice = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Thrower), "Twice", 1);
    // Starting from a non-null value shows that a successful call writes null to the slot;
    // starting from null would prove nothing.
    ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(1);
    ScriptingObject* result = scripting_method_invoke(twice, nullptr, args, &exception);
    EXPECT_EQ(nullptr, exception);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(VO2ROD_CLASS(System_Int32), result->klass);
    // The returned integer comes back boxed, so it is unboxed before reading: code is 2 and Twice
    // gives 4.
    EXPECT_EQ(4, *static_cast<int32_t*>(scripting_object_unbox(result)));
}

TEST_F(ManagedExceptions, RaisingKeepsTheFirstTraceAndNullRaisesNullReference)
{
    ScriptingExceptionPtr exception =
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "ArgumentException", "first");
    ASSERT_NE(nullptr, exception);
    // A trace is already present before the raise, as on an exception raised for a second time.
    // Raising must not replace it, or the place where the exception began would be lost.
    reinterpret_cast<System_Exception*>(exception)->_stackTraceString = scripting_string_new("  at Earlier.Frame ()");
    // The checks inside the handler do not run if nothing is thrown, so this flag is what makes a
    // raise that simply returns fail the test.
    bool caught = false;
    try
    {
        scripting_raise_exception(exception);
    }
    catch (const ManagedException& thrown)
    {
        caught = true;
        EXPECT_EQ(exception, thrown.GetException());
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ("  at Earlier.Frame ()", StackTrace(exception));

    caught = false;
    try
    {
        scripting_raise_exception(nullptr);
    }
    catch (const ManagedException& thrown)
    {
        caught = true;
        EXPECT_EQ(VO2ROD_CLASS(System_NullReferenceException), thrown.GetException()->klass);
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(nullptr, scripting_exception_from_name_msg(scripting_get_corlib(), "System", "NoSuchException", "x"));
    // String exists in the library, so this null comes from the class not being an exception,
    // unlike the unknown name above.
    EXPECT_EQ(nullptr, scripting_exception_from_name_msg(scripting_get_corlib(), "System", "String", "x"))
        << "only exception classes";
}

TEST_F(ManagedExceptions, ArgumentNullCarriesTheParameterName)
{
    ScriptingExceptionPtr exception = scripting_exception_argument_null("_vuruz_self");
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ(VO2ROD_CLASS(System_ArgumentNullException), exception->klass);
    EXPECT_EQ("_vuruz_self",
              scripting_string_to_utf8(reinterpret_cast<System_ArgumentException*>(exception)->m_paramName));
}

TEST_F(ManagedExceptions, InvokingANullOrBodilessMethodReportsAnException)
{
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(nullptr, scripting_method_invoke(nullptr, nullptr, nullptr, &exception));
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ(VO2ROD_CLASS(System_NullReferenceException), exception->klass);

    // An interface method is found by name like any other but has no body to run.
    const ScriptingMethod* area = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_IArea), "Area", 0);
    // Cleared so that the exception left by the previous call can't satisfy the checks that
    // follow.
    exception = nullptr;
    scripting_method_invoke(area, nullptr, nullptr, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ(VO2ROD_CLASS(System_MissingMethodException), exception->klass);
    // The message joins type and method with "::", where a stack trace uses a dot.
    EXPECT_EQ("VuruzTests.IArea::Area", Message(exception));
}
