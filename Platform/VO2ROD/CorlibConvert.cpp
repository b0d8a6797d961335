#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"

// System.Convert of boxed values (enums convert as their underlying value), strings and doubles,
// with the invariant culture. Out-of-range values raise OverflowException.
namespace
{
[[noreturn]] void RaiseOverflow(const char* type)
{
    std::string message = std::string("Value was either too large or too small for ") + type + ".";
    RaiseCorlibException("System", "OverflowException", message.c_str());
}

[[noreturn]] void RaiseCannotConvert(ScriptingObject* value)
{
    std::string message = "Unable to cast object of type '" + value->klass->fullName + "' to type 'System.IConvertible'.";
    RaiseCorlibException("System", "InvalidCastException", message.c_str());
}

[[noreturn]] void RaiseBadText()
{
    RaiseCorlibException("System", "FormatException", "Input string was not in a correct format.");
}

bool IsString(ScriptingObject* value)
{
    return value->klass == VO2ROD_CLASS(System_String);
}

// Yields 0 for anything without the primitive flag. That matches none of the kinds the callers
// test for, so they go on to the integral and string cases.
uint8_t PrimitiveKind(ScriptingObject* value)
{
    return (value->klass->kind & kClassKindPrimitive) != 0 ? value->klass->byvalType.kind : 0;
}

// Strips white space at both ends and narrows the rest to bytes. Non-ASCII units are masked, not
// rejected, so the text means something only when the flag comes back true: U+0131 would turn into
// '1'. Callers must test the flag before accepting a result.
std::string TrimmedASCII(ScriptingString* string, bool& ascii)
{
    std::u16string units = StringToUTF16(string);
    size_t begin = 0, end = units.size();
    while (begin < end && IsWhiteSpaceUnit(units[begin]))
        ++begin;
    while (end > begin && IsWhiteSpaceUnit(units[end - 1]))
        --end;
    std::string text;
    ascii = true;
    for (size_t i = begin; i < end; ++i)
    {
        if (units[i] >= 0x80)
            ascii = false;
        text += static_cast<char>(units[i] & 0x7F);
    }
    return text;
}

// Integer text: optional sign, decimal digits; the result as a wide signed value, overflow flagged.
int64_t ParseInteger(ScriptingString* string, const char* type)
{
    bool ascii;
    std::string text = TrimmedASCII(string, ascii);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Catches empty text, blank text and a lone sign: in these the index is already at the end.
    if (!ascii || i == text.size())
        RaiseBadText();
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            RaiseBadText();
        unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Tests before multiplying, so the magnitude never passes 2^63. With 922337203685477580 so
        // far, an 8 is accepted and gives exactly 2^63, while a 9 raises.
        if (magnitude > (static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1 - digit) / 10)
            RaiseOverflow(type);
        magnitude = magnitude * 10 + digit;
    }
    if (!negative && magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        RaiseOverflow(type);
    // Negates in unsigned arithmetic, because a magnitude of 2^63 is valid with a minus sign but
    // has no positive int64 to negate.
    return negative ? static_cast<int64_t>(~magnitude + 1) : static_cast<int64_t>(magnitude);
}

double ParseDouble(ScriptingString* string)
{
    bool ascii;
    std::string text = TrimmedASCII(string, ascii);
    if (!ascii || text.empty())
        RaiseBadText();
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    // Only the invariant number shapes: no hex, no "inf" or "nan" spellings of the C library.
    if (text.find_first_not_of("0123456789+-.eE") != std::string::npos)
        RaiseBadText();
    char* end = nullptr;
    // strtod does not clear errno on success, so a stale ERANGE could be taken for this call's.
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed: in "1e" or "1-2" parsing stops after the 1.
    if (end != text.c_str() + text.size())
        RaiseBadText();
    // ERANGE can also mean underflow, where the tiny or zero result is returned: 1e400 raises,
    // 1e-400 does not.
    if (errno == ERANGE && std::isinf(value))
        RaiseOverflow("a Double");
    return value;
}

// The value as a wide integer: integral and enum values as they are, floating ones rounded to even.
// Unsigned 64-bit values above the signed range are reported through the flag.
int64_t ToWideInteger(ScriptingObject* value, const char* type, bool& hugeUnsigned)
{
    hugeUnsigned = false;
    if (value == nullptr)
        return 0;
    int64_t integral;
    bool isUnsigned;
    if (BoxedIntegralValue(value, integral, isUnsigned))
    {
        // An unsigned value from 2^63 up shows as a negative int64: 18446744073709551615 arrives
        // as -1. Callers have to check the flag, as -1 would pass the range test of ToInt32.
        hugeUnsigned = isUnsigned && integral < 0;
        return integral;
    }
    uint8_t kind = PrimitiveKind(value);
    if (kind == kTypeKindR4 || kind == kTypeKindR8)
    {
        double d = kind == kTypeKindR4 ? static_cast<double>(*static_cast<float*>(ScriptingObjectUnbox(value)))
                                       : *static_cast<double*>(ScriptingObjectUnbox(value));
        // Rounding comes before the range test: 2.5 becomes 2 and 3.5 becomes 4. NaN fails both
        // comparisons below, so the negated test sends it to the overflow too.
        double rounded = RoundToEven(d);
        // 2^63 is exactly representable; anything at or past it does not fit.
        if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
            RaiseOverflow(type);
        return static_cast<int64_t>(rounded);
    }
    if (IsString(value))
        return ParseInteger(reinterpret_cast<ScriptingString*>(value), type);
    RaiseCannotConvert(value);
}

int32_t Convert_ToInt32(ScriptingObject* value)
{
    bool huge;
    int64_t wide = ToWideInteger(value, "an Int32", huge);
    if (huge || wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        RaiseOverflow("an Int32");
    return static_cast<int32_t>(wide);
}

int64_t Convert_ToInt64(ScriptingObject* value)
{
    bool huge;
    int64_t wide = ToWideInteger(value, "an Int64", huge);
    if (huge)
        RaiseOverflow("an Int64");
    return wide;
}

uint8_t Convert_ToByte(ScriptingObject* value)
{
    bool huge;
    int64_t wide = ToWideInteger(value, "an unsigned byte", huge);
    if (huge || wide < 0 || wide > 255)
        RaiseOverflow("an unsigned byte");
    return static_cast<uint8_t>(wide);
}

double Convert_ToDouble(ScriptingObject* value)
{
    if (value == nullptr)
        return 0.0;
    uint8_t kind = PrimitiveKind(value);
    if (kind == kTypeKindR4)
        return *static_cast<float*>(ScriptingObjectUnbox(value));
    if (kind == kTypeKindR8)
        return *static_cast<double*>(ScriptingObjectUnbox(value));
    // Has to come before BoxedIntegralValue, so that a char is refused whatever that call makes of
    // it.
    if (kind == kTypeKindChar)
        RaiseCorlibException("System", "InvalidCastException", "Invalid cast from 'Char' to 'Double'.");
    int64_t integral;
    bool isUnsigned;
    // The value is held as int64 bits, so an unsigned one is cast back first; otherwise
    // 18446744073709551615 would become -1.0.
    if (BoxedIntegralValue(value, integral, isUnsigned))
        return isUnsigned ? static_cast<double>(static_cast<uint64_t>(integral)) : static_cast<double>(integral);
    if (IsString(value))
        return ParseDouble(reinterpret_cast<ScriptingString*>(value));
    RaiseCannotConvert(value);
}

float Convert_ToSingle(ScriptingObject* value)
{
    return static_cast<float>(Convert_ToDouble(value));
}

bool Convert_ToBoolean(ScriptingObject* value)
{
    if (value == nullptr)
        return false;
    uint8_t kind = PrimitiveKind(value);
    if (kind == kTypeKindChar)
        RaiseCorlibException("System", "InvalidCastException", "Invalid cast from 'Char' to 'Boolean'.");
    // Compares without rounding to an integer: 0.4 is true, and so is NaN, which differs from
    // zero.
    if (kind == kTypeKindR4 || kind == kTypeKindR8)
        return Convert_ToDouble(value) != 0.0;
    int64_t integral;
    bool isUnsigned;
    if (BoxedIntegralValue(value, integral, isUnsigned))
        return integral != 0;
    if (IsString(value))
    {
        bool ascii;
        std::string text = TrimmedASCII(reinterpret_cast<ScriptingString*>(value), ascii);
        // Lower-cases ASCII letters only, so " TRUE " matches after trimming. Digits are not
        // accepted: the text "1" ends in FormatException, though a boxed integer 1 is true.
        for (char& c : text)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (ascii && text == "true")
            return true;
        if (ascii && text == "false")
            return false;
        RaiseCorlibException("System", "FormatException", "String was not recognized as a valid Boolean.");
    }
    RaiseCannotConvert(value);
}

ScriptingString* Convert_ToString(ScriptingObject* value)
{
    std::u16string text;
    AppendFormattedArgument(text, value, std::u16string());
    return StringFromUTF16(text);
}

// Takes an unboxed double and skips ToWideInteger. Both limits are exact in a double, so they can
// be inclusive. 2147483647.5 rounds to 2147483648 and raises, -2147483648.5 rounds to the minimum
// and fits, and NaN raises.
int32_t Convert_DoubleToInt32(double value)
{
    double rounded = RoundToEven(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        RaiseOverflow("an Int32");
    return static_cast<int32_t>(rounded);
}
} // namespace

VO2ROD_DEFINE_CLASS_(System_Convert, System_Object, VO2ROD_CORLIB, "System", "Convert", VO2ROD_DEF(System_Object),
                     kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed, 0u,
                     static_cast<uint32_t>(sizeof(System_Object)))
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("ToInt32", Convert_ToInt32, "System.Int32", "System.Object", shared);
    // Shares its managed name with the entry above; the parameter type string tells the overloads
    // apart and must agree with the C++ function's argument.
    VO2ROD_METHOD("ToInt32", Convert_DoubleToInt32, "System.Int32", "System.Double", shared);
    VO2ROD_METHOD("ToInt64", Convert_ToInt64, "System.Int64", "System.Object", shared);
    VO2ROD_METHOD("ToByte", Convert_ToByte, "System.Byte", "System.Object", shared);
    VO2ROD_METHOD("ToDouble", Convert_ToDouble, "System.Double", "System.Object", shared);
    VO2ROD_METHOD("ToSingle", Convert_ToSingle, "System.Single", "System.Object", shared);
    VO2ROD_METHOD("ToBoolean", Convert_ToBoolean, "System.Boolean", "System.Object", shared);
    VO2ROD_METHOD("ToString", Convert_ToString, "System.String", "System.Object", shared);
VO2ROD_CLASS_END()
