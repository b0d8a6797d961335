#include "Platform/VO2ROD/CorlibNumberFormat.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Platform/VO2ROD/ManagedException.h"

namespace
{
[[noreturn]] void BadFormat()
{
    RaiseCorlibException("System", "FormatException", "Format specifier was invalid.");
}

// printf of one double at a precision; sized first, so long precisions and huge values fit.
std::string Print(const char* format, int precision, double value)
{
    int size = std::snprintf(nullptr, 0, format, precision, value);
    if (size <= 0)
        return std::string();
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, precision, value);
    text.resize(static_cast<size_t>(size));
    return text;
}

struct Specifier
{
    char letter; // upper case
    bool lower;
    int precision; // -1 when absent
};

// A standard format is one letter and at most two digits; anything else is a custom picture.
bool IsStandard(const std::string& format)
{
    if (format.empty())
        return true;
    char c = format[0];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) || format.size() > 3)
        return false;
    return format.find_first_not_of("0123456789", 1) == std::string::npos;
}

Specifier ParseSpecifier(const std::string& format)
{
    if (format.empty())
        return {'G', false, -1};
    char c = format[0];
    bool lower = c >= 'a' && c <= 'z';
    char letter = lower ? static_cast<char>(c - 'a' + 'A') : c;
    if (std::string("CDEFGNPRX").find(letter) == std::string::npos || format.size() > 3)
        BadFormat();
    int precision = -1;
    if (format.size() > 1)
    {
        precision = 0;
        for (size_t i = 1; i < format.size(); ++i)
        {
            if (format[i] < '0' || format[i] > '9')
                BadFormat();
            precision = precision * 10 + (format[i] - '0');
        }
    }
    return {letter, lower, precision};
}

std::string Group(const std::string& digits)
{
    std::string out;
    size_t n = digits.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (i != 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Fixed notation of value with the decimals; grouped when asked. "-" only when a non-zero digit shows.
std::string Fixed(double value, int decimals, bool grouped)
{
    std::string text = Print("%.*f", decimals, std::fabs(value));
    size_t dot = text.find('.');
    std::string integer = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot);
    if (grouped)
        integer = Group(integer);
    bool nonZero = text.find_first_of("123456789") != std::string::npos;
    return (value < 0 && nonZero ? "-" : "") + integer + fraction;
}

std::string Exponent(int exponent, int minimumDigits, bool lower, bool plusSign)
{
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    while (static_cast<int>(digits.size()) < minimumDigits)
        digits.insert(digits.begin(), '0');
    return std::string(lower ? "e" : "E") + (exponent < 0 ? "-" : plusSign ? "+" : "") + digits;
}

// Scientific: one digit, the decimals, then an exponent of at least three digits.
std::string Scientific(double value, int decimals, bool lower)
{
    std::string text = Print("%.*e", decimals, std::fabs(value));
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    bool nonZero = text.find_first_of("123456789") != std::string::npos;
    return (value < 0 && nonZero ? "-" : "") + text.substr(0, e) + Exponent(exponent, 3, lower, true);
}

// General: the shortest of fixed and scientific at the significant digits, trailing zeros dropped.
std::string General(double value, int significant, bool lower)
{
    std::string text = Print("%.*e", significant - 1, std::fabs(value));
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (digits == "0")
        return "0";
    std::string sign = value < 0 ? "-" : "";
    if (exponent > -5 && exponent < significant)
    {
        if (exponent < 0)
            return sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        size_t integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits)
            return sign + digits + std::string(integerDigits - digits.size(), '0');
        return sign + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1)
        mantissa += "." + digits.substr(1);
    return sign + mantissa + Exponent(exponent, 2, lower, true);
}

// Custom pictures: '0' and '#' digit places, '.', ',' grouping, '%', quoted or escaped literals, and
// up to three ';' sections (positive, negative, zero). Literals between digit places are not kept.
struct Picture
{
    std::string prefix, suffix;
    int minimumInteger = 0;
    int minimumFraction = 0;
    int maximumFraction = 0;
    bool grouped = false;
    bool percent = false;
    bool hasPlaces = false;
};

std::vector<std::string> SplitSections(const std::string& format)
{
    std::vector<std::string> sections(1);
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i)
    {
        char c = format[i];
        if (quote == 0 && c == '\\' && i + 1 < format.size())
        {
            sections.back() += c;
            sections.back() += format[++i];
            continue;
        }
        if (c == '\'' || c == '"')
            quote = quote == 0 ? c : quote == c ? 0 : quote;
        if (c == ';' && quote == 0 && sections.size() < 3)
            sections.emplace_back();
        else
            sections.back() += c;
    }
    return sections;
}

Picture ParsePicture(const std::string& section)
{
    Picture picture;
    bool afterPoint = false;
    bool seenPlace = false;
    int lastPlaceSeen = 0; // 1 once a digit place has been read, so later literals are the suffix
    for (size_t i = 0; i < section.size(); ++i)
    {
        char c = section[i];
        std::string literal;
        if (c == '\\' && i + 1 < section.size())
            literal = section[++i];
        else if (c == '\'' || c == '"')
        {
            size_t end = section.find(c, i + 1);
            if (end == std::string::npos)
                end = section.size();
            literal = section.substr(i + 1, end - i - 1);
            i = end;
        }
        else if (c == '0' || c == '#')
        {
            picture.hasPlaces = true;
            seenPlace = true;
            lastPlaceSeen = 1;
            picture.suffix.clear();
            if (afterPoint)
            {
                ++picture.maximumFraction;
                if (c == '0')
                    picture.minimumFraction = picture.maximumFraction;
            }
            else if (c == '0')
                ++picture.minimumInteger;
            continue;
        }
        else if (c == '.')
        {
            afterPoint = true;
            seenPlace = true;
            continue;
        }
        else if (c == ',')
        {
            if (!afterPoint && seenPlace)
                picture.grouped = true;
            continue;
        }
        else
        {
            if (c == '%')
                picture.percent = true;
            literal = c;
        }
        if (lastPlaceSeen == 0 && !seenPlace)
            picture.prefix += literal;
        else
            picture.suffix += literal;
    }
    return picture;
}

// digits is the magnitude in fixed notation, with a '.' and the maximum fraction when it has one.
std::string ApplyPicture(const Picture& picture, std::string digits, bool negative)
{
    size_t dot = digits.find('.');
    std::string integer = digits.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    while (static_cast<int>(fraction.size()) > picture.minimumFraction && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);
    while (static_cast<int>(integer.size()) < picture.minimumInteger)
        integer.insert(integer.begin(), '0');
    if (picture.grouped)
        integer = Group(integer);
    bool nonZero = (integer + fraction).find_first_not_of("0,") != std::string::npos;
    std::string number = picture.hasPlaces ? integer + (fraction.empty() ? "" : "." + fraction) : std::string();
    return (negative && nonZero ? "-" : "") + picture.prefix + number + picture.suffix;
}

// Picks the section, scales for '%', and renders value with it. Integers arrive exact as digits.
std::string FormatCustom(const std::string& format, double value, const std::string* exactInteger, bool negative)
{
    std::vector<std::string> sections = SplitSections(format);
    bool isZero = exactInteger != nullptr ? exactInteger->find_first_not_of('0') == std::string::npos : value == 0.0;
    size_t index = 0;
    if (isZero && sections.size() == 3)
        index = 2;
    else if (negative && sections.size() >= 2 && !sections[1].empty())
        index = 1;
    Picture picture = ParsePicture(sections[index]);
    // An explicit negative section carries its own signs.
    bool sign = negative && index == 0;
    std::string digits;
    if (exactInteger != nullptr && !picture.percent)
        digits = *exactInteger + (picture.maximumFraction > 0 ? "." + std::string(static_cast<size_t>(picture.maximumFraction), '0') : "");
    else
    {
        double magnitude = std::fabs(value) * (picture.percent ? 100.0 : 1.0);
        digits = Print("%.*f", picture.maximumFraction, magnitude);
    }
    return ApplyPicture(picture, digits, sign);
}
} // namespace

std::string FormatInteger(uint64_t magnitude, bool negative, uint32_t byteSize, const std::string& format)
{
    if (!IsStandard(format))
    {
        std::string digits = std::to_string(magnitude);
        return FormatCustom(format, static_cast<double>(magnitude) * (negative ? -1.0 : 1.0), &digits, negative);
    }
    Specifier specifier = ParseSpecifier(format);
    std::string digits = std::to_string(magnitude);
    std::string sign = negative ? "-" : "";
    switch (specifier.letter)
    {
    case 'G':
    case 'R':
        return sign + digits;
    case 'D':
        while (static_cast<int>(digits.size()) < specifier.precision)
            digits.insert(digits.begin(), '0');
        return sign + digits;
    case 'X':
    {
        // Negative values show their two's complement at the type's width.
        uint64_t bits = negative ? ~magnitude + 1 : magnitude;
        if (byteSize < 8)
            bits &= (uint64_t(1) << (byteSize * 8)) - 1;
        const char* alphabet = specifier.lower ? "0123456789abcdef" : "0123456789ABCDEF";
        std::string hex;
        do
        {
            hex.insert(hex.begin(), alphabet[bits & 15]);
            bits >>= 4;
        } while (bits != 0);
        while (static_cast<int>(hex.size()) < specifier.precision)
            hex.insert(hex.begin(), '0');
        return hex;
    }
    case 'N':
    case 'F':
    {
        int decimals = specifier.precision < 0 ? 2 : specifier.precision;
        std::string integer = specifier.letter == 'N' ? Group(digits) : digits;
        return sign + integer + (decimals > 0 ? "." + std::string(static_cast<size_t>(decimals), '0') : "");
    }
    case 'C':
    {
        int decimals = specifier.precision < 0 ? 2 : specifier.precision;
        std::string text = Group(digits) + (decimals > 0 ? "." + std::string(static_cast<size_t>(decimals), '0') : "");
        return negative ? "(\xC2\xA4" + text + ")" : "\xC2\xA4" + text;
    }
    default:
    {
        double value = static_cast<double>(magnitude) * (negative ? -1.0 : 1.0);
        if (specifier.letter == 'E')
            return Scientific(value, specifier.precision < 0 ? 6 : specifier.precision, specifier.lower);
        // P
        int decimals = specifier.precision < 0 ? 2 : specifier.precision;
        return Fixed(value * 100.0, decimals, true) + " %";
    }
    }
}

std::string FormatSigned(int64_t value, uint32_t byteSize, const std::string& format)
{
    uint64_t magnitude = value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
    return FormatInteger(magnitude, value < 0, byteSize, format);
}

std::string FormatUnsigned(uint64_t value, uint32_t byteSize, const std::string& format)
{
    return FormatInteger(value, false, byteSize, format);
}

std::string FormatFloating(double value, bool isSingle, const std::string& format)
{
    if (!IsStandard(format) && !std::isnan(value) && !std::isinf(value))
        return FormatCustom(format, value, nullptr, value < 0);
    if (!IsStandard(format))
        return std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
    Specifier specifier = ParseSpecifier(format);
    if (specifier.letter == 'X' || specifier.letter == 'D')
        BadFormat();
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    const int defaultDigits = isSingle ? 7 : 15;
    switch (specifier.letter)
    {
    case 'G':
        return General(value, specifier.precision <= 0 ? defaultDigits : specifier.precision, specifier.lower);
    case 'R':
    {
        // The default digits when they read back the same, else all that the type can need.
        std::string text = General(value, defaultDigits, specifier.lower);
        double back = std::strtod(text.c_str(), nullptr);
        bool same = isSingle ? static_cast<float>(back) == static_cast<float>(value) : back == value;
        return same ? text : General(value, isSingle ? 9 : 17, specifier.lower);
    }
    case 'F':
        return Fixed(value, specifier.precision < 0 ? 2 : specifier.precision, false);
    case 'N':
        return Fixed(value, specifier.precision < 0 ? 2 : specifier.precision, true);
    case 'E':
        return Scientific(value, specifier.precision < 0 ? 6 : specifier.precision, specifier.lower);
    case 'C':
    {
        std::string text = Fixed(std::fabs(value), specifier.precision < 0 ? 2 : specifier.precision, true);
        return value < 0 && text.find_first_of("123456789") != std::string::npos ? "(\xC2\xA4" + text + ")"
                                                                                   : "\xC2\xA4" + text;
    }
    default: // P
        return Fixed(value * 100.0, specifier.precision < 0 ? 2 : specifier.precision, true) + " %";
    }
}
