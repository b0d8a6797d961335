/*
 * Checks how names become integer ids and how those ids drive equality and text. Each test first
 * brings up the core module runtime, since names are made from managed strings and compared as
 * boxed objects. Named and Boxed build the inputs, and the tests then compare direct calls with
 * calls that go through the object's method table, which must agree.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/PropertyName.h"

namespace
{
// Null text reaches the constructor as a null string rather than an empty one, so the two cases
// stay separate inputs even though both must give id 0.
VuruzEngine_PropertyName Named(const char* text)
{
    VuruzEngine_PropertyName name;
    PropertyName_ctor(&name, text != nullptr ? scripting_string_new(text) : nullptr);
    return name;
}

ScriptingObject* Boxed(VuruzEngine_PropertyName name)
{
    return scripting_value_box(VO2ROD_CLASS(VuruzEngine_PropertyName), &name);
}
} // namespace

TEST(PropertyName, IdsComeFromTheEngine)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    struct Case
    {
        const char* text;
        uint32_t id;
    };
    const Case cases[] = {
        {"abc", 0x352441C2u},
        {"", 0u},
        {nullptr, 0u}, // no name
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.id, static_cast<uint32_t>(Named(c.text).id)) << (c.text != nullptr ? c.text : "null");
    // The implicit conversion is the constructor.
    EXPECT_EQ(Named("_MainTex").id, PropertyName_op_Implicit(scripting_string_new("_MainTex")).id);
}

TEST(PropertyName, EqualityByIdAndOnlyWithBoxedNames)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_PropertyName abc = Named("abc");
    EXPECT_TRUE(PropertyName_op_Equality(abc, Named("abc")));
    EXPECT_FALSE(PropertyName_op_Inequality(abc, Named("abc")));
    EXPECT_TRUE(PropertyName_op_Inequality(abc, Named("abd")));
    const VuruzEngine_PropertyName none = {};
    EXPECT_TRUE(PropertyName_op_Equality(PropertyName_op_Implicit(0), none)) << "id 0 is the default";
    EXPECT_EQ(static_cast<int32_t>(0x352441C2u), PropertyName_op_Implicit(static_cast<int32_t>(0x352441C2u)).id);

    struct Case
    {
        const char* what;
        ScriptingObject* other;
        bool expected;
    };
    // Boxing the id itself as an int32 leaves the class as the difference from a boxed name, so
    // the expected false shows that a matching number is not enough.
    const int32_t sameId = abc.id;
    const Case cases[] = {
        {"boxed name, same id", Boxed(Named("abc")), true},
        {"boxed name, other id", Boxed(Named("xyz")), false},
        {"boxed int32 of the same id", scripting_value_box(VO2ROD_CLASS(System_Int32), &sameId), false},
        {"null", nullptr, false},
    };
    for (const Case& c : cases)
    {
        // Boxed(abc) below makes a new box for each case, so a true result there cannot come from
        // comparing references.
        EXPECT_EQ(c.expected, PropertyName_Equals(&abc, c.other)) << c.what;
        // Through the method table, as a hash container compares boxed keys.
        EXPECT_EQ(c.expected, ObjectStaticEquals(Boxed(abc), c.other)) << c.what;
    }
}

TEST(PropertyName, TextFormShowsTheId)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_PropertyName name = PropertyName_op_Implicit(-42);
    EXPECT_EQ("PropertyName(-42)", scripting_string_to_utf8(PropertyName_ToString(&name)));
    EXPECT_EQ("PropertyName(-42)", scripting_string_to_utf8(VirtualToString(Boxed(name))));
}
