/*
 * Supplies the managed System.Math methods as static native functions and registers them in one
 * class table. Most forward to the C++ math library; the rest add what that library or plain
 * operators do not give: overflow checks in Abs, NaN and signed zero rules in Min and Max, a NaN
 * check in Sign, and rounding that does not depend on the thread's current mode. RoundToEven and
 * MathLogBase sit outside the anonymous namespace, so other native code can call them too.
 * Overloads share a managed name and differ by their parameter lists.
 */
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

// System.Math. Rounding is to even, as the managed default; NaN propagates through Min and Max.
double RoundToEven(double value)
{
    // nearbyint follows the rounding mode; the managed default is to nearest, ties to even.
    const int mode = std::fegetround();
    // The mode is changed only when it differs, and put back below, so the caller's floating-point
    // environment is unaffected. With it set, 2.5 gives 2 and 3.5 gives 4.
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return rounded;
}

// Change of base by division: for 8 and 2, log(8) / log(2) is 3, up to rounding error.
double MathLogBase(double value, double newBase)
{
    return std::log(value) / std::log(newBase);
}

namespace
{
[[noreturn]] void RaiseNegateMinimum()
{
    RaiseCorlibException("System", "OverflowException", "Negating the minimum value of a twos complement number is invalid.");
}

int32_t Math_AbsInt32(int32_t value)
{
    // The range is lopsided: -2147483648 has no positive counterpart in 32 bits, and negating it
    // would be undefined behaviour in C++.
    if (value == std::numeric_limits<int32_t>::min())
        RaiseNegateMinimum();
    return value < 0 ? -value : value;
}

int64_t Math_AbsInt64(int64_t value)
{
    // Same limit in 64 bits: the minimum has no positive counterpart.
    if (value == std::numeric_limits<int64_t>::min())
        RaiseNegateMinimum();
    return value < 0 ? -value : value;
}

// Floating types have a separate sign bit, so no value overflows here; -0 becomes 0 and NaN stays
// NaN.
float Math_AbsSingle(float value) { return std::fabs(value); }
double Math_AbsDouble(double value) { return std::fabs(value); }

int32_t Math_MinInt32(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Math_MaxInt32(int32_t a, int32_t b) { return a > b ? a : b; }
int64_t Math_MinInt64(int64_t a, int64_t b) { return a < b ? a : b; }
int64_t Math_MaxInt64(int64_t a, int64_t b) { return a > b ? a : b; }

template <typename F>
F MinFloating(F a, F b)
{
    // Comparisons with NaN are false, so without this test the last line would return b for a NaN
    // in a, and the result would depend on the argument order.
    if (std::isnan(a) || std::isnan(b))
        return std::numeric_limits<F>::quiet_NaN();
    if (a == b) // -0 is the smaller zero
        return std::signbit(a) ? a : b;
    // Here the values are ordered and unequal, so a plain comparison is enough.
    return a < b ? a : b;
}

template <typename F>
F MaxFloating(F a, F b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::numeric_limits<F>::quiet_NaN();
    // 0 and -0 compare equal, so the sign bit decides: for -0 and 0 in either order the result is
    // 0.
    if (a == b)
        return std::signbit(a) ? b : a;
    return a > b ? a : b;
}

float Math_MinSingle(float a, float b) { return MinFloating(a, b); }
float Math_MaxSingle(float a, float b) { return MaxFloating(a, b); }
double Math_MinDouble(double a, double b) { return MinFloating(a, b); }
double Math_MaxDouble(double a, double b) { return MaxFloating(a, b); }

template <typename F>
int32_t SignFloating(F value)
{
    // NaN is neither above nor below zero and would otherwise come out as 0.
    if (std::isnan(value))
        RaiseCorlibException("System", "ArithmeticException", "Function does not accept floating point Not-a-Number values.");
    // Both zeros give 0, and the infinities give 1 and -1.
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

int32_t Math_SignInt32(int32_t value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }
int32_t Math_SignSingle(float value) { return SignFloating(value); }
int32_t Math_SignDouble(double value) { return SignFloating(value); }

double Math_Round(double value) { return RoundToEven(value); }

// Scales the wanted digits into the integer part, rounds to even and scales back: 1.25 with 1
// digit becomes 12.5, then 12, then 1.2. Values with no exact binary form are rounded after the
// scaled product has itself been rounded.
double Math_RoundDigits(double value, int32_t digits)
{
    if (digits < 0 || digits > 15)
    {
        // Raised by hand rather than through RaiseCorlibException, so that the parameter name can
        // be stored in the exception object first.
        ScriptingObject* exception = scripting_exception_from_name_msg(
            scripting_get_corlib(), "System", "ArgumentOutOfRangeException", "Rounding digits must be between 0 and 15, inclusive.");
        reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new("digits");
        scripting_raise_exception(exception);
    }
    // A double has no fractional part from 2^53, about 9.0e15, upwards, so such values are already
    // rounded. Infinities leave here as well; NaN fails the comparison and passes through the
    // arithmetic as NaN.
    if (std::fabs(value) >= 1e16)
        return value;
    // At most 1e15 for the accepted digits, so the product stays below about 1e31, far from
    // overflow.
    const double scale = std::pow(10.0, digits);
    return RoundToEven(value * scale) / scale;
}

// The three differ for negative values: -1.5 gives -2 from floor, -1 from ceil and -1 from trunc.
double Math_Floor(double value) { return std::floor(value); }
double Math_Ceiling(double value) { return std::ceil(value); }
double Math_Truncate(double value) { return std::trunc(value); }
// Out-of-domain input is not raised: the square root or logarithm of a negative number is NaN.
double Math_Sqrt(double value) { return std::sqrt(value); }
double Math_Pow(double x, double y) { return std::pow(x, y); }
double Math_Exp(double value) { return std::exp(value); }
double Math_Log(double value) { return std::log(value); }
double Math_LogBase(double value, double base) { return MathLogBase(value, base); }
double Math_Log10(double value) { return std::log10(value); }
double Math_Sin(double value) { return std::sin(value); }
double Math_Cos(double value) { return std::cos(value); }
double Math_Tan(double value) { return std::tan(value); }
double Math_Asin(double value) { return std::asin(value); }
double Math_Acos(double value) { return std::acos(value); }
double Math_Atan(double value) { return std::atan(value); }
// y comes first, as in the C library; the signs of both arguments choose the quadrant.
double Math_Atan2(double y, double x) { return std::atan2(y, x); }
double Math_Sinh(double value) { return std::sinh(value); }
double Math_Cosh(double value) { return std::cosh(value); }
double Math_Tanh(double value) { return std::tanh(value); }
} // namespace

// Each entry is public and static, so the native functions take no self argument.
#define VO2ROD_MATH(name, function, returnType, parameters) \
    VO2ROD_METHOD(name, function, returnType, parameters, kMethodAttrPublic | kMethodAttrStatic)

// Abstract together with sealed is how metadata expresses a static class: it can be neither
// instantiated nor derived from.
VO2ROD_DEFINE_CLASS_(System_Math, System_Object, VO2ROD_CORLIB, "System", "Math", VO2ROD_DEF(System_Object),
                     kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed, 0u,
                     static_cast<uint32_t>(sizeof(System_Object)))
    VO2ROD_MATH("Abs", Math_AbsInt32, "System.Int32", "System.Int32");
    VO2ROD_MATH("Abs", Math_AbsInt64, "System.Int64", "System.Int64");
    VO2ROD_MATH("Abs", Math_AbsSingle, "System.Single", "System.Single");
    VO2ROD_MATH("Abs", Math_AbsDouble, "System.Double", "System.Double");
    VO2ROD_MATH("Min", Math_MinInt32, "System.Int32", "System.Int32,System.Int32");
    VO2ROD_MATH("Min", Math_MinInt64, "System.Int64", "System.Int64,System.Int64");
    VO2ROD_MATH("Min", Math_MinSingle, "System.Single", "System.Single,System.Single");
    VO2ROD_MATH("Min", Math_MinDouble, "System.Double", "System.Double,System.Double");
    VO2ROD_MATH("Max", Math_MaxInt32, "System.Int32", "System.Int32,System.Int32");
    VO2ROD_MATH("Max", Math_MaxInt64, "System.Int64", "System.Int64,System.Int64");
    VO2ROD_MATH("Max", Math_MaxSingle, "System.Single", "System.Single,System.Single");
    VO2ROD_MATH("Max", Math_MaxDouble, "System.Double", "System.Double,System.Double");
    VO2ROD_MATH("Sign", Math_SignInt32, "System.Int32", "System.Int32");
    // Sign returns an Int32 for floating-point arguments too, unlike Abs, Min and Max, which
    // return their argument type.
    VO2ROD_MATH("Sign", Math_SignSingle, "System.Int32", "System.Single");
    VO2ROD_MATH("Sign", Math_SignDouble, "System.Int32", "System.Double");
    VO2ROD_MATH("Round", Math_Round, "System.Double", "System.Double");
    VO2ROD_MATH("Round", Math_RoundDigits, "System.Double", "System.Double,System.Int32");
    VO2ROD_MATH("Floor", Math_Floor, "System.Double", "System.Double");
    VO2ROD_MATH("Ceiling", Math_Ceiling, "System.Double", "System.Double");
    VO2ROD_MATH("Truncate", Math_Truncate, "System.Double", "System.Double");
    VO2ROD_MATH("Sqrt", Math_Sqrt, "System.Double", "System.Double");
    VO2ROD_MATH("Pow", Math_Pow, "System.Double", "System.Double,System.Double");
    VO2ROD_MATH("Exp", Math_Exp, "System.Double", "System.Double");
    VO2ROD_MATH("Log", Math_Log, "System.Double", "System.Double");
    // The second argument is the base; the one-argument Log above is the natural logarithm.
    VO2ROD_MATH("Log", Math_LogBase, "System.Double", "System.Double,System.Double");
    VO2ROD_MATH("Log10", Math_Log10, "System.Double", "System.Double");
    VO2ROD_MATH("Sin", Math_Sin, "System.Double", "System.Double");
    VO2ROD_MATH("Cos", Math_Cos, "System.Double", "System.Double");
    VO2ROD_MATH("Tan", Math_Tan, "System.Double", "System.Double");
    VO2ROD_MATH("Asin", Math_Asin, "System.Double", "System.Double");
    VO2ROD_MATH("Acos", Math_Acos, "System.Double", "System.Double");
    VO2ROD_MATH("Atan", Math_Atan, "System.Double", "System.Double");
    VO2ROD_MATH("Atan2", Math_Atan2, "System.Double", "System.Double,System.Double");
    VO2ROD_MATH("Sinh", Math_Sinh, "System.Double", "System.Double");
    VO2ROD_MATH("Cosh", Math_Cosh, "System.Double", "System.Double");
    VO2ROD_MATH("Tanh", Math_Tanh, "System.Double", "System.Double");
VO2ROD_CLASS_END()
