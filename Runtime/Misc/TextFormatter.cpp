/*
 * Expands placeholders in a pattern in one pass from left to right. FormatText cuts each
 * placeholder into key, alignment and format, FindArgument resolves the key, FormatInteger turns
 * an integer into text, and the padded result is appended. Inserted text is not scanned again, so
 * braces inside an argument come out as they are. The decimal paths work on the magnitude and put
 * the sign in front themselves; hexadecimal shows the raw bits instead.
 */
#include "Runtime/Misc/TextFormatter.h"
#include <cstdlib>
#include <cstring>
#include <string>

TextFormatArgument TextFormatArgument::Integer(int64_t value, uint8_t byteSize, const char* name)
{
    TextFormatArgument argument;
    argument.kind = kInteger;
    argument.integer = value;
    argument.byteSize = byteSize;
    // The pointer itself is kept, so the name must stay alive for as long as the argument is used.
    argument.name = name;
    return argument;
}

TextFormatArgument TextFormatArgument::Text(const char* text, const char* name)
{
    TextFormatArgument argument;
    argument.kind = kText;
    argument.text = text != nullptr ? text : "";
    argument.name = name;
    return argument;
}

namespace
{
// The magnitude's decimal digits; the sign is the caller's.
std::string DecimalDigits(int64_t value)
{
    // Negating after the cast to unsigned avoids signed overflow: the lowest int64_t value gives
    // 2^63, which has no positive int64_t counterpart.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    // The body runs before the test, so zero yields "0" and not an empty string.
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return digits;
}

// d.ddd with fractionDigits digits after the point (rounded half up), then the exponent letter, its
// sign and at least exponentDigits digits.
std::string ExponentForm(int64_t value, int fractionDigits, char letter, int exponentDigits, bool trimZeros)
{
    std::string digits = DecimalDigits(value);
    // An integer's exponent is its digit count less one and so never negative, which is why the
    // sign written at the end is a fixed plus.
    int exponent = static_cast<int>(digits.size()) - 1;
    const size_t kept = static_cast<size_t>(fractionDigits) + 1;
    if (digits.size() > kept)
    {
        const bool roundUp = digits[kept] >= '5';
        digits.resize(kept);
        if (roundUp)
        {
            // The carry runs left through the nines. 9996 with two fraction digits keeps "999" and
            // rounds up to "000"; as no digit is left to raise, a 1 goes in front, the last zero
            // is dropped and the exponent grows from 3 to 4, giving 1.00E+004.
            size_t i = kept;
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0)
            {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            }
            else
                ++digits[i - 1];
        }
    }
    // Short values are filled up with zeros: 5 with two fraction digits becomes "500" and then
    // 5.00.
    digits.resize(kept, '0');
    std::string fraction = digits.substr(1);
    if (trimZeros)
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    std::string text(1, digits[0]);
    if (!fraction.empty())
        text += "." + fraction;
    std::string exponentText = std::to_string(exponent);
    if (exponentText.size() < static_cast<size_t>(exponentDigits))
        exponentText.insert(0, static_cast<size_t>(exponentDigits) - exponentText.size(), '0');
    return text + letter + "+" + exponentText;
}

std::string FormatInteger(const TextFormatArgument& argument, const std::string& format)
{
    const int64_t value = argument.integer;
    // An empty format gives letter 0 and so reaches the general form in the default case.
    const char letter = format.empty() ? 0 : format[0];
    const bool hasCount = format.size() > 1;
    const int count = hasCount ? std::atoi(format.c_str() + 1) : -1;
    const std::string sign = value < 0 ? "-" : "";
    switch (letter)
    {
        case 'D':
        case 'd':
        {
            std::string digits = DecimalDigits(value);
            if (count > 0 && digits.size() < static_cast<size_t>(count))
                digits.insert(0, static_cast<size_t>(count) - digits.size(), '0');
            return sign + digits;
        }
        case 'X':
        case 'x':
        {
            // The value's own width in two's complement: no sign.
            const char* alphabet = letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            // The width sets the digit count: -1 held in one byte prints as FF, 255 in four bytes
            // as 000000FF. A requested minimum can only lengthen this, so X2 on a four-byte value
            // still gives eight digits. A width outside 1 to 8 is taken as 8.
            const int bytes = argument.byteSize >= 1 && argument.byteSize <= 8 ? argument.byteSize : 8;
            const uint64_t bits = static_cast<uint64_t>(value);
            std::string digits;
            for (int i = bytes * 2 - 1; i >= 0; --i)
                digits += alphabet[(bits >> (i * 4)) & 0xF];
            if (count > 0 && digits.size() < static_cast<size_t>(count))
                digits.insert(0, static_cast<size_t>(count) - digits.size(), '0');
            return digits;
        }
        case 'F':
        case 'f':
        {
            const int zeros = hasCount ? count : 2;
            std::string text = sign + DecimalDigits(value);
            if (zeros > 0)
                text += "." + std::string(static_cast<size_t>(zeros), '0');
            return text;
        }
        case 'E':
        case 'e':
            return sign + ExponentForm(value, hasCount ? count : 6, letter, 3, false);
        default:
        {
            // With G3, 1000 stays plain, while 12345 becomes 1.23E+04: the precision counts all
            // significant digits, so one fewer is left for the fraction.
            const int precision = hasCount && count > 0 ? count : 10;
            const std::string digits = DecimalDigits(value);
            // The magnitude exceeds 10^precision exactly when it has more than precision digits and
            // is not 10^precision itself.
            const bool exceeds = digits.size() > static_cast<size_t>(precision) + 1 ||
                                 (digits.size() == static_cast<size_t>(precision) + 1 &&
                                  digits != "1" + std::string(static_cast<size_t>(precision), '0'));
            if (!exceeds)
                return sign + digits;
            return sign + ExponentForm(value, precision - 1, letter == 'G' ? 'E' : 'e', 2, true);
        }
    }
}

const TextFormatArgument* FindArgument(const std::string& key, const TextFormatArgument* arguments, size_t count)
{
    if (key.empty())
        return nullptr;
    // A leading digit commits the key to being an index, so a name that starts with a digit cannot
    // be found. At most nine digits are accepted, which keeps atoi within the range of int.
    if (key[0] >= '0' && key[0] <= '9')
    {
        if (key.find_first_not_of("0123456789") != std::string::npos || key.size() > 9)
            return nullptr;
        const size_t index = static_cast<size_t>(std::atoi(key.c_str()));
        return index < count ? &arguments[index] : nullptr;
    }
    // With duplicate names the first argument wins.
    for (size_t i = 0; i < count; ++i)
        if (arguments[i].name != nullptr && key == arguments[i].name)
            return &arguments[i];
    return nullptr;
}
} // namespace

core::string FormatText(const char* pattern, const TextFormatArgument* arguments, size_t count)
{
    std::string out;
    if (pattern == nullptr)
        return core::string();
    const size_t length = std::strlen(pattern);
    for (size_t i = 0; i < length; ++i)
    {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" without
        // looking up an argument.
        if ((c == '{' || c == '}') && i + 1 < length && pattern[i + 1] == c)
        {
            out += c;
            ++i;
            continue;
        }
        if (c != '{')
        {
            out += c;
            continue;
        }
        const char* close = static_cast<const char*>(std::memchr(pattern + i + 1, '}', length - i - 1));
        if (close == nullptr)
        {
            // Without a closing brace the rest of the pattern is copied unchanged, the opening
            // brace included.
            out.append(pattern + i);
            break;
        }
        const std::string inside(pattern + i + 1, close);
        // The colon is split off before the comma, so a comma inside the format is not taken for
        // an alignment. "{0,8:D3}" gives key "0", alignment 8 and format "D3"; the value 7 becomes
        // "007" with five spaces in front.
        const size_t colon = inside.find(':');
        const std::string head = inside.substr(0, colon);
        const std::string format = colon != std::string::npos ? inside.substr(colon + 1) : std::string();
        const size_t comma = head.find(',');
        const std::string key = head.substr(0, comma);
        const int alignment = comma != std::string::npos ? std::atoi(head.c_str() + comma + 1) : 0;
        const TextFormatArgument* argument = FindArgument(key, arguments, count);
        const size_t end = static_cast<size_t>(close - pattern);
        if (argument == nullptr)
        {
            out.append(pattern + i, end - i + 1);
            // Stops on the closing brace; the loop's increment then steps past it.
            i = end;
            continue;
        }
        std::string value = argument->kind == TextFormatArgument::kInteger ? FormatInteger(*argument, format)
                                                                            : std::string(argument->text.c_str());
        // A negative alignment pads on the right: 42 with -5 is followed by three spaces. Longer
        // values are not cut.
        const size_t width = static_cast<size_t>(std::abs(alignment));
        if (value.size() < width)
        {
            if (alignment > 0)
                value.insert(0, width - value.size(), ' ');
            else
                value.append(width - value.size(), ' ');
        }
        out += value;
        i = end;
    }
    return core::string(out.c_str(), out.size());
}
