#include "Platform/VO2ROD/CorlibDecimal.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"

namespace
{
typedef unsigned __int128 Mantissa;

const int kMaxScale = 28;
const int kSingleDigits = 7;
const uint32_t kSignBit = 0x80000000u;

Mantissa MantissaOf(const System_Decimal& value)
{
    return (Mantissa(static_cast<uint32_t>(value.hi)) << 64) | (Mantissa(static_cast<uint32_t>(value.mid)) << 32) |
           static_cast<uint32_t>(value.lo);
}

int ScaleOf(const System_Decimal& value)
{
    return (static_cast<uint32_t>(value.flags) >> 16) & 0xff;
}

System_Decimal Make(Mantissa mantissa, int scale, bool negative)
{
    System_Decimal result;
    result.lo = static_cast<int32_t>(static_cast<uint32_t>(mantissa));
    result.mid = static_cast<int32_t>(static_cast<uint32_t>(mantissa >> 32));
    result.hi = static_cast<int32_t>(static_cast<uint32_t>(mantissa >> 64));
    result.flags = static_cast<int32_t>((static_cast<uint32_t>(scale) << 16) | (negative ? kSignBit : 0u));
    return result;
}

// Ties go to even only in the default rounding mode, which the runtime never changes.
double RoundHalfEven(double value)
{
    return std::nearbyint(value);
}
} // namespace

System_Decimal Decimal_op_Explicit_FromSingle(float value)
{
    const double magnitude = std::fabs(static_cast<double>(value));
    if (!std::isfinite(magnitude) || magnitude >= 7.9228162514264338e28)
        RaiseCorlibException("System", "OverflowException", "Value was either too large or too small for a Decimal.");
    if (magnitude == 0.0)
        return Make(0, 0, false);
    // Scale so the seven kept digits sit before the point.
    int scale = kSingleDigits - 1 - static_cast<int>(std::floor(std::log10(magnitude)));
    double digits = RoundHalfEven(magnitude * std::pow(10.0, scale));
    // log10 may land one off near a power of ten.
    if (digits < 1e6)
    {
        ++scale;
        digits = RoundHalfEven(magnitude * std::pow(10.0, scale));
    }
    if (digits >= 1e7)
    {
        digits = RoundHalfEven(digits / 10.0);
        --scale;
    }
    // Below the smallest step of scale 28 the kept digits shrink until none are left.
    while (scale > kMaxScale)
    {
        digits = RoundHalfEven(digits / 10.0);
        --scale;
    }
    Mantissa mantissa = static_cast<Mantissa>(digits);
    for (; scale < 0; ++scale)
        mantissa *= 10;
    while (scale > 0 && mantissa != 0 && mantissa % 10 == 0)
    {
        mantissa /= 10;
        --scale;
    }
    if (mantissa == 0)
        scale = 0;
    return Make(mantissa, scale, value < 0);
}

double Decimal_op_Explicit_ToDouble(System_Decimal value)
{
    const Mantissa mantissa = MantissaOf(value);
    const int scale = ScaleOf(value);
    const bool negative = (static_cast<uint32_t>(value.flags) & kSignBit) != 0;
    double result;
    // Both operands exact: one correctly rounded division.
    if (mantissa < (Mantissa(1) << 53) && scale <= 22)
        result = static_cast<double>(static_cast<uint64_t>(mantissa)) / std::pow(10.0, scale);
    else
    {
        char text[64];
        const uint64_t high = static_cast<uint64_t>(mantissa / 10000000000000000000ull);
        const uint64_t low = static_cast<uint64_t>(mantissa % 10000000000000000000ull);
        if (high != 0)
            std::snprintf(text, sizeof(text), "%llu%019llue-%d", static_cast<unsigned long long>(high),
                          static_cast<unsigned long long>(low), scale);
        else
            std::snprintf(text, sizeof(text), "%llue-%d", static_cast<unsigned long long>(low), scale);
        result = std::strtod(text, nullptr);
    }
    return negative ? -result : result;
}

VO2ROD_VALUETYPE_BEGIN(System_Decimal, VO2ROD_CORLIB, "System", "Decimal", kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(flags, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(hi, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(lo, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(mid, "System.Int32", kFieldAttrPrivate);
    const uint32_t conversion = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("op_Explicit", Decimal_op_Explicit_FromSingle, "System.Decimal", "System.Single", conversion);
    VO2ROD_METHOD("op_Explicit", Decimal_op_Explicit_ToDouble, "System.Double", "System.Decimal", conversion);
VO2ROD_CLASS_END()
