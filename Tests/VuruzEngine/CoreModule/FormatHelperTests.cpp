/*
 * Compares the text FormatHelper gives with literal results and with System.String.Format, for the
 * same format and argument array. The fixture starts the core module runtime before each test,
 * since the strings, boxes and arrays used here are managed objects. Calls take two routes:
 * straight to the C++ function, and by Invoke through a class's method records. The other tests
 * cover null inputs and a Ray whose text is built from its two vectors.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"
#include "VuruzEngine/CoreModule/Ray.h"

namespace
{
class FormatHelperTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }

    // Through the class records, as managed code reaches either formatter.
    static std::string Invoke(ScriptingClass* klass, ScriptingString* format, ScriptingArray* args)
    {
        ScriptingMethodPtr method = nullptr;
        std::vector<ScriptingMethodPtr> methods;
        scripting_class_collect_methods(klass, methods);
        for (ScriptingMethodPtr candidate : methods)
        {
            // System.String has several Format overloads, so name and count are not enough: a
            // single object argument also makes two parameters. The type of the second one
            // decides.
            if (std::string(scripting_method_get_name(candidate)) != "Format" ||
                scripting_method_get_param_count(candidate) != 2)
                continue;
            char* second = scripting_type_get_name(scripting_method_get_param_type(candidate, 1));
            if (std::string(second) == "System.Object[]")
                method = candidate;
            // The type name is a fresh allocation owned by the caller. The early continue above
            // comes before it is made, so each name is freed once.
            free(second);
        }
        EXPECT_NE(nullptr, method);
        // The null target in the call below marks a static method; both arguments are references
        // and go in as they are, without boxing.
        void* arguments[] = {format, args};
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = scripting_method_invoke(method, nullptr, arguments, &exception);
        EXPECT_EQ(nullptr, exception);
        return scripting_string_to_utf8(reinterpret_cast<ScriptingString*>(result));
    }
};

ScriptingArray* Arguments(int32_t number, double real, const char* text)
{
    ScriptingArray* args = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(ScriptingObject*), 3);
    auto** items = static_cast<ScriptingObject**>(scripting_array_element_address(args, sizeof(ScriptingObject*), 0));
    // An object array holds references, so the number and the double must be boxed; the string is
    // already an object.
    items[0] = scripting_value_box(VO2ROD_CLASS(System_Int32), &number);
    items[1] = scripting_value_box(VO2ROD_CLASS(System_Double), &real);
    items[2] = reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
    return args;
}

TEST_F(FormatHelperTest, GivesTheTextOfStringFormatForTheSameFormatAndArguments)
{
    // With -7, 2.5 and "door", {0,5} pads on the left to five places, {2,-6} pads on the right to
    // six, and X writes the 32-bit two's complement, FFFFFFF9. In {{{0}}} the doubled braces
    // become literal ones around the item.
    const struct
    {
        const char* format;
        const char* expected;
    } cases[] = {
        {"{0} and {2}", "-7 and door"},
        {"[{0,5}|{2,-6}]", "[   -7|door  ]"},
        {"{1:F2} {0:X}", "2.50 FFFFFFF9"},
        {"{{{0}}}", "{-7}"},
        {"no items", "no items"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        ScriptingArray* args = Arguments(-7, 2.5, "door");
        ScriptingString* format = scripting_string_new(c.format);
        EXPECT_EQ(c.expected, scripting_string_to_utf8(FormatHelper_Format(format, args)));
        EXPECT_EQ(Invoke(VO2ROD_CLASS(System_String), format, args),
                  Invoke(VO2ROD_CLASS(VuruzEngine_FormatHelper), format, args));
    }
}

TEST_F(FormatHelperTest, ANullFormatOrArgumentArrayRaisesArgumentNull)
{
    // Only one input is null in each call, so the parameter name shows which check raised.
    const RaisedException noFormat = RaisedBy([] { FormatHelper_Format(nullptr, Arguments(1, 1.0, "")); });
    EXPECT_EQ("System.ArgumentNullException", noFormat.klass);
    EXPECT_EQ("format", noFormat.parameter);
    const RaisedException noArgs = RaisedBy([] { FormatHelper_Format(scripting_string_new("{0}"), nullptr); });
    EXPECT_EQ("System.ArgumentNullException", noArgs.klass);
    EXPECT_EQ("args", noArgs.parameter);
}

// A structure's ToString formats through it: the nested vectors' texts fill the items.
TEST_F(FormatHelperTest, AStructureToStringFormatsThroughIt)
{
    VuruzEngine_Ray ray = {{1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f}};
    EXPECT_EQ("Origin: (1.0, 2.0, 3.0), Dir: (0.0, 1.0, 0.0)", scripting_string_to_utf8(Ray_ToString(&ray)));
}
} // namespace
