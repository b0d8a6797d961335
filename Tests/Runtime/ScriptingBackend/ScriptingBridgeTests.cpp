/*
 * Checks the helpers between native code and the scripting runtime: string conversion to UTF-8,
 * array layout and element access, and thread attachment. Values are created through the scripting
 * API, passed through a helper and read back, often by a second route, so that both must agree on
 * the layout. The runtime is enough here; no manager is created.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/ScriptingBackend/ScopedThreadAttach.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
class ScriptingBridge : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureScriptingTestRuntime()); }
};

// Makes a managed string from UTF-16 units and converts it back to UTF-8. Lengths are passed both
// ways, so the text does not depend on a terminator.
std::string Converted(const std::u16string& units)
{
    ScriptingStringPtr managed =
        scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(units.data()), units.size());
    const core::string text = ScriptingStringToCppString(managed);
    return std::string(text.c_str(), text.size());
}
} // namespace

TEST_F(ScriptingBridge, ManagedStringsConvertToUtf8OnBothScratchPaths)
{
    EXPECT_EQ(0u, ScriptingStringToCppString(nullptr).size());
    EXPECT_EQ("", Converted(u""));
    EXPECT_EQ("plain", Converted(u"plain"));
    // Covers two-, three- and four-byte results; the last character is a surrogate pair, two units
    // that become one four-byte sequence.
    EXPECT_EQ("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", Converted(u"\u00E9t\u00E9 \u20AC \U0001F600"));
    // 499 units fit the stack scratch; 500 take the heap; both convert alike, multi-byte too.
    for (size_t units : {499u, 500u, 4000u})
    {
        // Each unit grows to three bytes, so 500 units must give 1500 bytes. A buffer sized by
        // units would be too small.
        std::u16string text(units, u'\u20AC');
        std::string expected;
        for (size_t i = 0; i < units; ++i)
            expected += "\xE2\x82\xAC";
        EXPECT_EQ(expected, Converted(text)) << units;
    }
    // An unpaired surrogate is encoded as itself rather than failing the whole text.
    EXPECT_EQ("a\xED\xA0\x80z", Converted(std::u16string{u'a', char16_t(0xD800), u'z'}));
    ScriptingStringPtr held = scripting_string_new("by reference");
    EXPECT_STREQ("by reference", ScriptingStringRefToCppString(held).c_str());
}

TEST_F(ScriptingBridge, ArrayElementsSitRightAfterTheLengthWord)
{
    EXPECT_EQ(0, scripting_array_length(nullptr));
    EXPECT_EQ(0, scripting_array_length32(nullptr));
    ScriptingArrayPtr numbers = scripting_array_new(VO2ROD_CLASS(System_Int32), sizeof(int32_t), 4);
    ASSERT_NE(nullptr, numbers);
    // Elements begin 32 bytes into the array object. With four-byte elements, index 3 below lies
    // at byte 32 + 3 * 4 = 44.
    EXPECT_EQ(reinterpret_cast<char*>(numbers) + 32, ScriptingArrayElementPtr(numbers, 0, 4));
    ScriptingArrayElement<int32_t>(numbers, 3) = 77;
    EXPECT_EQ(77, *static_cast<int32_t*>(scripting_array_element_address(numbers, 4, 3)));

    // The null in the middle shows that empty references are copied in place and not skipped.
    ScriptingObjectPtr objects[3] = {scripting_object_new(VO2ROD_CLASS(System_Object)), nullptr,
                                     scripting_object_new(VO2ROD_CLASS(System_Object))};
    ScriptingArrayPtr array = CreateScriptingArrayFromObjects(objects, 3, VO2ROD_CLASS(System_Object));
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(3u, scripting_array_length_u32(array));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(objects[i], *GetScriptingArrayObjectElementPtr(array, i));
    SetScriptingArrayObjectElement(array, 1, objects[0]);
    EXPECT_EQ(objects[0], *GetScriptingArrayObjectElementPtr(array, 1));

    ScriptingArrayPtr strings = scripting_array_new(VO2ROD_CLASS(System_String), sizeof(void*), 2);
    *GetScriptingArrayStringElementPtr(strings, 1) = scripting_string_new("second");
    EXPECT_STREQ("second", ScriptingStringToCppString(*GetScriptingArrayStringElementPtr(strings, 1)).c_str());
    // Slot 0 was not written, so it shows that a new reference array starts with nulls.
    EXPECT_EQ(nullptr, *GetScriptingArrayStringElementPtr(strings, 0));
}

TEST_F(ScriptingBridge, ThreadScopesAttachWorkersOnceAndNeverTheMainThread)
{
    {
        // This thread is already attached through the runtime set-up, so the scope has nothing to
        // do.
        ScopedThreadAttach scope(scripting_domain_get());
        EXPECT_FALSE(scope.DidAttach());
    }
    // Each flag starts as the opposite of what is expected, so a step that does not run fails the
    // test.
    bool attachedBefore = true;
    bool firstAttached = false;
    bool secondAttached = true;
    bool attachedAfter = false;
    bool madeObject = false;
    std::thread worker(
        [&]
        {
            attachedBefore = scripting_thread_is_attached();
            {
                ScopedThreadAttach scope(scripting_domain_get());
                firstAttached = scope.DidAttach();
                madeObject = scripting_object_new(VO2ROD_CLASS(System_Object)) != nullptr;
            }
            // The end of the scope does not detach.
            attachedAfter = scripting_thread_is_attached();
            // The worker is still attached from the first scope, so this one reports false.
            ScopedThreadAttach again(scripting_domain_get());
            secondAttached = again.DidAttach();
        });
    // The flags are read after the join, which makes the worker's writes visible here without a
    // lock.
    worker.join();
    EXPECT_FALSE(attachedBefore);
    EXPECT_TRUE(firstAttached);
    EXPECT_TRUE(madeObject);
    EXPECT_TRUE(attachedAfter);
    EXPECT_FALSE(secondAttached);
}
