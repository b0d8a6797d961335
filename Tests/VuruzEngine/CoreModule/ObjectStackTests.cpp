/*
 * Checks that the engine's object stack is the library's stack class with a starting capacity of
 * ten, and that it pushes and pops through the base class. The class is looked up by name and
 * constructed by method invocation.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/ObjectStack.h"

TEST(ObjectStack, IsTheLibrarysStackConstructedEmptyWithRoomForTen)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    ScriptingClassPtr klass = scripting_class_from_name(VO2ROD_CLASS(VuruzEngine_ObjectStack)->image, "VuruzEngine",
                                                        "ObjectStack");
    ASSERT_EQ(VO2ROD_CLASS(VuruzEngine_ObjectStack), klass);
    EXPECT_EQ(VO2ROD_CLASS(System_Collections_Stack), scripting_class_get_parent(klass));

    // Made as managed code makes it: a new object, then its constructor through the record.
    ScriptingObject* stack = scripting_object_new(klass);
    ScriptingObject* exception = nullptr;
    // The constructor takes no arguments, hence the null array; a managed exception would be
    // returned through the last parameter.
    scripting_method_invoke(scripting_class_get_method_from_name(klass, ".ctor", 0), stack, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);
    System_Collections_Stack* base = &reinterpret_cast<VuruzEngine_ObjectStack*>(stack)->base;
    EXPECT_EQ(0, Stack_get_Count(base));
    // Capacity is the backing array's length, separate from the count of 0.
    EXPECT_EQ(10, scripting_array_length(base->_array));
    Stack_Push(base, stack);
    EXPECT_EQ(stack, Stack_Pop(base));
}
