/*
 * Checks the helpers that bound methods use on their arguments and results: required receivers,
 * string arguments, array creation and element class lookup. Failures surface as managed
 * exceptions, which RaisedBy turns into a class name, message and parameter to compare. The
 * fixture brings up the scripting runtime, which strings, arrays and exceptions here depend on.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
// The front of a managed object that owns a native record through its first field.
struct NativePointerObject
{
    // Has to stay first: the tests pass &header as the address of the whole object.
    ScriptingObject header;
    // Null marks an object whose native record is gone.
    void* native;
};

class BindingConventionsTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without a runtime.
    void SetUp() override { ASSERT_TRUE(EnsureScriptingTestRuntime()); }
};
} // namespace

TEST_F(BindingConventionsTest, NullReceiversRaiseTheirOwnExceptions)
{
    const RaisedException engineObject = RaisedBy([] { GetRequiredEngineObject(nullptr); });
    EXPECT_EQ(engineObject.klass, "System.NullReferenceException");
    EXPECT_EQ(engineObject.message, "");

    // Value-initialised, so the receiver itself exists but its native pointer is null. That gives
    // an ArgumentNullException naming the parameter, unlike the null receiver above.
    NativePointerObject released{};
    const RaisedException nativePointer = RaisedBy([&] { GetRequiredNativePointer(&released.header); });
    EXPECT_EQ(nativePointer.klass, "System.ArgumentNullException");
    EXPECT_EQ(nativePointer.parameter, "_vuruz_self");

    int record = 7;
    // The helper must hand back the record itself, so addresses are compared and not the value 7.
    NativePointerObject live{{}, &record};
    EXPECT_EQ(&GetRequiredNativePointer<int>(&live.header), &record);
}

TEST_F(BindingConventionsTest, AStringArgumentConvertsOnceAndANullOneIsEmpty)
{
    ScriptingStringArgument none(nullptr);
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.ToUTF8(), "");

    ScriptingStringArgument text(scripting_string_new("h\xC3\xA9llo"));
    const core::string& first = text.ToUTF8();
    EXPECT_EQ(first, "h\xC3\xA9llo");
    // The same address twice means the second call returned the stored conversion and didn't build
    // a new string.
    EXPECT_EQ(&text.ToUTF8(), &first);
}

TEST_F(BindingConventionsTest, ValueArraysAreOneBlockCopyAndEmptyArraysAreNotNull)
{
    ScriptingClassPtr int32Class = scripting_class_from_name(scripting_get_corlib(), "System", "Int32");
    const int32_t values[3] = {4, -5, 6};
    ScriptingArrayPtr array = CreateScriptingArrayOfValues(values, 3, sizeof(int32_t), int32Class);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(scripting_array_length(array), 3);
    // Compares all 12 bytes at once, which also shows that the elements lie side by side.
    EXPECT_EQ(std::memcmp(ScriptingArrayElementPtr(array, 0, sizeof(int32_t)), values, sizeof(values)), 0);

    // The null source goes with a count of 0; the result must be an array of length 0 and not
    // null.
    ScriptingArrayPtr empty = CreateScriptingArrayOfWrappers(nullptr, 0, scripting_class_from_name(scripting_get_corlib(), "System", "Object"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(scripting_array_length(empty), 0);

    const core::string texts[2] = {"a", ""};
    ScriptingArrayPtr strings = CreateScriptingArrayOfStrings(texts, 2);
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(scripting_string_to_utf8(*GetScriptingArrayStringElementPtr(strings, 0)), "a");
    EXPECT_EQ(scripting_string_to_utf8(*GetScriptingArrayStringElementPtr(strings, 1)), "");
}

TEST_F(BindingConventionsTest, AMissingElementClassThrowsBeforeAllocating)
{
    // The class name doesn't exist in that module, so the lookup itself raises the exception.
    const RaisedException raised = RaisedBy([] { GetRequiredElementClass("VuruzEngine.PhysicsModule.dll", "VuruzEngine", "NoSuchHit"); });
    EXPECT_EQ(raised.klass, "System.ArgumentException");
    EXPECT_EQ(raised.message, "Cannot unmarshal. No scripting class type for element!");
}
