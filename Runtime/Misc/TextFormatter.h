#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// One argument of FormatText: a signed integer of a given width (1, 2, 4 or 8 bytes) or a text, and
// optionally a name that placeholders may use instead of the index.
struct TextFormatArgument
{
    enum Kind
    {
        kInteger,
        kText,
    };

    static TextFormatArgument Integer(int64_t value, uint8_t byteSize = 4, const char* name = nullptr);
    static TextFormatArgument Text(const char* text, const char* name = nullptr);

    Kind kind = kText;
    int64_t integer = 0;
    uint8_t byteSize = 4;
    core::string text;
    const char* name = nullptr;
};

// "{index[,alignment][:format]}" or "{name...}" inserts an argument; "{{" and "}}" give single braces.
// A placeholder whose index or name matches no argument stays in the output with its braces.
// Integers take the formats D (decimal, minimum digits), X/x (hexadecimal, two digits per byte of the
// value's width, then the minimum digits), F (fixed point, the given count of zeros after the point,
// 2 by default), E/e (exponent form, precision 6 by default, at least 3 exponent digits) and otherwise
// the general form (plain decimal, or the exponent form with 2 exponent digits once the value exceeds
// ten to the precision, 10 by default; upper case for G). Texts are inserted as they are.
core::string FormatText(const char* pattern, const TextFormatArgument* arguments, size_t count);
