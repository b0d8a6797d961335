/*
 * Checks number conversion and maths of the managed core library by calling its methods through
 * their reflection records, the way managed code would reach them. CallStatic picks the overload,
 * invokes it and turns the outcome into a text: an exception class name, or an empty string on
 * success. The two tests are tables of inputs fed through that helper, so one comparison covers
 * both the rows that succeed and the rows that must raise. The runtime has to be started before
 * any class lookup, which the fixture does ahead of each test.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Tests/Platform/VO2ROD/CorlibTestSupport.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
// A long-based enum, to convert with and without overflow.
struct VuruzTests_Distance
{
    // Sole storage of the enum; its 64 bits let a value such as 1 << 40 reach the conversions
    // intact.
    int64_t value__;
};
} // namespace

VO2ROD_ENUM_BEGIN(VuruzTests_Distance, VUZ_TEST_IMAGE, "VuruzTests", "Distance", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int64");
    VO2ROD_FIELD(value__, "System.Int64", kFieldAttrPublic);
VO2ROD_CLASS_END()

namespace
{
class CorlibMathConvert : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
};

ScriptingClass* Corlib(const char* name)
{
    return scripting_class_from_name(scripting_get_corlib(), "System", name);
}

// Calls a static method of the record with one argument; the exception's class name or "".
std::string CallStatic(ScriptingClass* klass, const char* name, const char* parameter, void* argument,
                       ScriptingObject*& result)
{
    // Overloads share a name, so the search also compares the full name of the single parameter's
    // type. With "Abs", for example, "System.Double" and "System.Int32" select different records.
    const ScriptingMethod* method = nullptr;
    std::vector<ScriptingMethodPtr> methods;
    scripting_class_collect_methods(klass, methods);
    for (ScriptingMethodPtr candidate : methods)
        if (std::string(candidate->name) == name && candidate->parameters.size() == 1 &&
            candidate->parameters[0]->klass->fullName == parameter)
            method = candidate;
    EXPECT_NE(nullptr, method) << name << "(" << parameter << ")";
    if (method == nullptr)
        return "no method";
    // The slot holds an object pointer as it is for a System.Object parameter, but the address of
    // the raw value for a value type such as System.Double. The caller must pass whichever form
    // the parameter needs.
    void* args[] = {argument};
    ScriptingObject* exception = nullptr;
    result = scripting_method_invoke(method, nullptr, args, &exception);
    return exception != nullptr ? exception->klass->fullName : "";
}
} // namespace

TEST_F(CorlibMathConvert, ConvertBoxedValuesAndEnums)
{
    ScriptingClass* convert = VO2ROD_CLASS(System_Convert);
    ScriptingClass* distance = VO2ROD_CLASS(VuruzTests_Distance);
    struct Case
    {
        const char* method;
        ScriptingObject* value;
        // Rows that raise carry 0 here, which is not compared.
        int64_t expected;
        const char* raises;
    };
    // Range checks sit on both sides of a limit: 255 fits a byte and 256 does not, while 1 << 40
    // fits Int64 but not Int32. Text that is no number raises a format error, whereas digits that
    // are too large raise an overflow. A null object raises nothing.
    const Case cases[] = {
        {"ToInt32", Boxed(distance, int64_t(-7)), -7, ""},
        {"ToInt32", Boxed(distance, int64_t(1) << 40), 0, "System.OverflowException"},
        {"ToInt64", Boxed(distance, int64_t(1) << 40), int64_t(1) << 40, ""},
        {"ToByte", Boxed(distance, int64_t(255)), 255, ""},
        {"ToByte", Boxed(distance, int64_t(256)), 0, "System.OverflowException"},
        {"ToInt32", Boxed(Corlib("UInt64"), std::numeric_limits<uint64_t>::max()), 0, "System.OverflowException"},
        {"ToInt64", Boxed(Corlib("UInt64"), std::numeric_limits<uint64_t>::max()), 0, "System.OverflowException"},
        {"ToInt32", Boxed(Corlib("Double"), 2.5), 2, ""}, // to even
        {"ToInt32", Boxed(Corlib("Double"), 3.5), 4, ""},
        {"ToInt32", Boxed(Corlib("Double"), std::nan("")), 0, "System.OverflowException"},
        {"ToInt32", Boxed(Corlib("Boolean"), true), 1, ""},
        {"ToInt32", &Managed(" -42 ")->object, -42, ""},
        {"ToInt32", &Managed("4x")->object, 0, "System.FormatException"},
        {"ToInt32", &Managed("99999999999")->object, 0, "System.OverflowException"},
        {"ToInt32", nullptr, 0, ""},
        {"ToInt32", scripting_object_new(VO2ROD_CLASS(VuruzTests_Thrower)), 0, "System.InvalidCastException"},
    };
    for (const Case& c : cases)
    {
        ScriptingObject* result = nullptr;
        std::string raised = CallStatic(convert, c.method, "System.Object", c.value, result);
        EXPECT_EQ(c.raises, raised) << c.method << " " << c.expected;
        if (raised.empty() && result != nullptr)
        {
            // The box is read with the width of its own class, since reading eight bytes from a
            // boxed Int32 would take in memory past the value. ToByte results reach the last
            // branch.
            int64_t got = 0;
            if (result->klass == Corlib("Int32"))
                got = *static_cast<int32_t*>(scripting_object_unbox(result));
            else if (result->klass == Corlib("Int64"))
                got = *static_cast<int64_t*>(scripting_object_unbox(result));
            else
                got = *static_cast<uint8_t*>(scripting_object_unbox(result));
            EXPECT_EQ(c.expected, got) << c.method;
        }
    }
    ScriptingObject* text = nullptr;
    // Distance declares no named values, so its text is the number.
    EXPECT_EQ("", CallStatic(convert, "ToString", "System.Object", Boxed(distance, int64_t(12)), text));
    EXPECT_EQ("12", Text(reinterpret_cast<ScriptingString*>(text)));
}

TEST_F(CorlibMathConvert, MathEdges)
{
    ScriptingClass* math = VO2ROD_CLASS(System_Math);
    struct Case
    {
        const char* method;
        double argument;
        double expected;
    };
    const Case cases[] = {
        {"Round", 2.5, 2.0}, {"Round", 3.5, 4.0}, {"Round", -2.5, -2.0}, {"Floor", -1.5, -2.0},
        {"Ceiling", -1.5, -1.0}, {"Truncate", -1.7, -1.0}, {"Sqrt", 9.0, 3.0}, {"Abs", -0.0, 0.0},
    };
    for (const Case& c : cases)
    {
        // A non-const copy is needed because the argument travels as void*.
        double argument = c.argument;
        ScriptingObject* result = nullptr;
        // Stops the test on an exception, as the next line dereferences the result.
        ASSERT_EQ("", CallStatic(math, c.method, "System.Double", &argument, result)) << c.method;
        EXPECT_EQ(c.expected, *static_cast<double*>(scripting_object_unbox(result))) << c.method << " " << c.argument;
    }
    // Negating -2147483648 gives 2147483648, one more than Int32 can hold.
    int32_t minimum = std::numeric_limits<int32_t>::min();
    ScriptingObject* result = nullptr;
    EXPECT_EQ("System.OverflowException", CallStatic(math, "Abs", "System.Int32", &minimum, result));
    // NaN is neither negative, zero nor positive, so Sign has no answer to return.
    double nan = std::nan("");
    EXPECT_EQ("System.ArithmeticException", CallStatic(math, "Sign", "System.Double", &nan, result));
}
