/*
 * Compares, searches, parses, formats and rebuilds text without using the locale for case or
 * digits. The comparison and search functions work on raw characters and allocate nothing. The
 * integer parsers share one digit loop and differ only in how they narrow the result and apply the
 * sign, and the integer formatters share one snprintf template. Functions that build text return
 * new strings, whereas SplitString appends to the caller's vector and ReplaceAll changes its
 * argument.
 */
#include "Runtime/Utilities/StringUtilities.h"
#include <cstdio>
#include <cstring>

int StrCmp(const char* a, const char* b)
{
    // Bytes compare as unsigned, so those from 0x80 up sort after ASCII whether or not plain char
    // is signed: 0xC3 against 'z' gives 195 - 122 = 73.
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    while (*x != 0 && *x == *y)
    {
        ++x;
        ++y;
    }
    return int(*x) - int(*y);
}

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        // Both sides fold to lower case before the subtraction, which also sets the order: '_'
        // (95) sorts before 'Z', because that counts as 'z' (122).
        const unsigned char x = static_cast<unsigned char>(ToLowerAscii(*a));
        const unsigned char y = static_cast<unsigned char>(ToLowerAscii(*b));
        if (x != y || x == 0)
            return int(x) - int(y);
    }
}

int StrNCmp(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return int(x) - int(y);
        // Both texts end here, so they are equal; going on would read past their terminators. With
        // n = 0 the loop never runs and the result is also 0.
        if (x == 0)
            break;
    }
    return 0;
}

int StrNICmp(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned char x = static_cast<unsigned char>(ToLowerAscii(a[i]));
        const unsigned char y = static_cast<unsigned char>(ToLowerAscii(b[i]));
        if (x != y)
            return int(x) - int(y);
        if (x == 0)
            break;
    }
    return 0;
}

bool BeginsWith(const char* text, const char* prefix)
{
    // A text shorter than the prefix needs no length test: its NUL differs from the prefix
    // character and ends the loop. An empty prefix matches everything.
    for (; *prefix != 0; ++text, ++prefix)
    {
        if (*text != *prefix)
            return false;
    }
    return true;
}

bool BeginsWithCaseInsensitive(const char* text, const char* prefix)
{
    for (; *prefix != 0; ++text, ++prefix)
    {
        if (ToLowerAscii(*text) != ToLowerAscii(*prefix))
            return false;
    }
    return true;
}

bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    // Must come before the subtraction below, which would wrap for a suffix longer than the text
    // and point outside it.
    if (suffixLength > textLength)
        return false;
    const char* tail = text + (textLength - suffixLength);
    for (size_t i = 0; i < suffixLength; ++i)
    {
        if (tail[i] != suffix[i])
            return false;
    }
    return true;
}

bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    if (suffixLength > textLength)
        return false;
    const char* tail = text + (textLength - suffixLength);
    for (size_t i = 0; i < suffixLength; ++i)
    {
        if (ToLowerAscii(tail[i]) != ToLowerAscii(suffix[i]))
            return false;
    }
    return true;
}

const char* StrStr(const char* text, const char* pattern)
{
    // Needed for an empty text, where the loop below would not run and an empty pattern would be
    // reported as not found.
    if (*pattern == 0)
        return text;
    for (; *text != 0; ++text)
    {
        if (BeginsWith(text, pattern))
            return text;
    }
    return nullptr;
}

const char* StrNStr(const char* text, const char* pattern, size_t textLength)
{
    size_t patternLength = 0;
    while (pattern[patternLength] != 0)
        ++patternLength;
    if (patternLength > textLength)
        return nullptr;
    if (patternLength == 0)
        return text;
    // Candidates stop where the pattern would run past the length; the NUL check keeps us inside the text.
    const size_t last = textLength - patternLength;
    for (size_t i = 0; i <= last && text[i] != 0; ++i)
    {
        // The pattern holds no NUL in this range, so a NUL in the text is a mismatch and stops the
        // scan there.
        size_t k = 0;
        while (k < patternLength && text[i + k] == pattern[k])
            ++k;
        if (k == patternLength)
            return text + i;
    }
    return nullptr;
}

bool IsAsciiUTF16(const uint16_t* units, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
    }
    return true;
}

namespace
{
inline bool IsNumberWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Shared by the four integer parsers; unsigned arithmetic so that overflow wraps instead of being undefined.
uint64_t ParseDecimal(core::string_ref view, bool& negative)
{
    const char* text = view.data();
    const size_t length = view.size();
    negative = false;
    size_t i = 0;
    while (i < length && IsNumberWhiteSpace(text[i]))
        ++i;
    if (i < length && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    uint64_t value = 0;
    for (; i < length && IsDigit(text[i]); ++i)
        value = value * 10u + uint64_t(text[i] - '0');
    return value;
}
} // namespace

int32_t StringToInt(core::string_ref text)
{
    bool negative;
    const uint32_t value = static_cast<uint32_t>(ParseDecimal(text, negative));
    // Negating in unsigned arithmetic also handles the lowest value: "-2147483648" parses to
    // 2147483648, whose negation keeps the same bits and reads as the minimum int32_t. Narrowing
    // keeps the low 32 bits, so "4294967297" gives 1.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

uint32_t StringToUInt(core::string_ref text)
{
    bool negative;
    const uint32_t value = static_cast<uint32_t>(ParseDecimal(text, negative));
    return negative ? 0u : value;
}

int64_t StringToInt64(core::string_ref text)
{
    bool negative;
    const uint64_t value = ParseDecimal(text, negative);
    // 0u widens to 64 bits before the subtraction, so the minimum int64_t parses without signed
    // overflow.
    return static_cast<int64_t>(negative ? 0u - value : value);
}

uint64_t StringToUInt64(core::string_ref text)
{
    bool negative;
    const uint64_t value = ParseDecimal(text, negative);
    return negative ? 0u : value;
}

// Accumulates in double and narrows to float once at the end. For "-1.25x" the whole part is 1,
// the fraction 25 over a scale of 100, the result -1.25 and the count 5. An exponent is left
// unread: "1e5" gives 1 with one character consumed.
float SimpleStringToFloat(core::string_ref view, size_t* outConsumed)
{
    const char* text = view.data();
    const size_t length = view.size();
    size_t i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0.0;
    bool anyDigit = false;
    for (; i < length && IsDigit(text[i]); ++i)
    {
        value = value * 10.0 + (text[i] - '0');
        anyDigit = true;
    }
    if (i < length && text[i] == '.')
    {
        ++i;
        // Fraction digits as one integer divided once, so "0.1" rounds like the literal 0.1f.
        double fraction = 0.0;
        double scale = 1.0;
        for (; i < length && IsDigit(text[i]); ++i)
        {
            // Digits past double precision change nothing but would overflow the scale.
            if (scale < 1e18)
            {
                fraction = fraction * 10.0 + (text[i] - '0');
                scale *= 10.0;
            }
            // Set even for skipped digits, and in the fraction as well as the whole part, so ".5"
            // and "5." both count as numbers.
            anyDigit = true;
        }
        value += fraction / scale;
    }
    // A lone sign or "." has moved i forward, yet the count must be 0 so that the caller sees that
    // no number was read.
    if (!anyDigit)
    {
        if (outConsumed != nullptr)
            *outConsumed = 0;
        return 0.0f;
    }
    if (outConsumed != nullptr)
        *outConsumed = i;
    return static_cast<float>(negative ? -value : value);
}

void StrCpyTruncate(char* destination, const char* source, size_t destinationSize, size_t length)
{
    // destinationSize - 1 would wrap for an empty buffer and overrun the caller's memory.
    if (destinationSize == 0)
        return;
    // One byte is kept for the terminator: length 10 into a 4-byte buffer copies 3 characters and
    // puts the NUL at index 3. The copy does not stop at a NUL, so source must have count readable
    // bytes.
    const size_t count = length < destinationSize - 1 ? length : destinationSize - 1;
    for (size_t i = 0; i < count; ++i)
        destination[i] = source[i];
    destination[count] = 0;
}

namespace
{
// The format must match T exactly, since snprintf cannot check its variable arguments; the 64-bit
// callers cast to long long for that reason.
template <typename T>
core::string FormatNumber(const char* format, T value)
{
    char buffer[64];
    const int length = snprintf(buffer, sizeof(buffer), format, value);
    if (length <= 0)
        return core::string();
    // snprintf returns the length the full text would have had, which can exceed what was written,
    // so the count is capped at the characters actually in the buffer.
    return core::string(buffer, static_cast<size_t>(length) < sizeof(buffer) ? length : sizeof(buffer) - 1, kMemString);
}
} // namespace

core::string IntToString(int32_t value)
{
    return FormatNumber("%i", value);
}

core::string UnsignedIntToString(uint32_t value)
{
    return FormatNumber("%u", value);
}

core::string Int64ToString(int64_t value)
{
    return FormatNumber("%lli", static_cast<long long>(value));
}

core::string UInt64ToString(uint64_t value)
{
    return FormatNumber("%llu", static_cast<unsigned long long>(value));
}

// Uses its own buffer because FormatNumber's 64 bytes would cut large values short: the longest
// finite double takes a sign, 309 digits, the point and 6 decimals, 317 characters in all.
core::string FloatToString(double value)
{
    // "%f" of a large double runs to over 300 digits.
    char buffer[512];
    const int length = snprintf(buffer, sizeof(buffer), "%f", value);
    if (length <= 0)
        return core::string();
    return core::string(buffer, static_cast<size_t>(length) < sizeof(buffer) ? length : sizeof(buffer) - 1, kMemString);
}

core::string ConcatStrings(const char* a, const char* b)
{
    const size_t lengthA = std::strlen(a);
    const size_t lengthB = std::strlen(b);
    core::string result(kMemString);
    // Room for both parts is reserved first, so the append does not have to grow the string.
    result.reserve(lengthA + lengthB);
    result.assign(a, lengthA);
    result.append(b, lengthB);
    return result;
}

core::string AppendToString(const core::string& text, const char* suffix)
{
    // Passing c_str() means that text is measured with strlen, so anything after an embedded NUL
    // is dropped.
    return ConcatStrings(text.c_str(), suffix);
}

core::string JoinWithSeparator(core::string_ref a, core::string_ref separator, core::string_ref b)
{
    core::string result(kMemString);
    const bool both = !a.empty() && !b.empty();
    result.reserve(a.size() + b.size() + (both ? separator.size() : 0));
    result.assign(a.data(), a.size());
    if (both)
        result.append(separator);
    result.append(b);
    return result;
}

core::string TrimString(const core::string& text, const char* characters)
{
    const size_t first = text.find_first_not_of(characters);
    if (first == core::string::npos)
        return core::string(kMemString);
    const size_t last = text.find_last_not_of(characters);
    // Some character outside the set exists at this point, so last is valid and not below first.
    // For "  ab " with a space as the set, first is 2, last is 3 and the length is 2.
    return core::string(text.data() + first, last - first + 1, kMemString);
}

void SplitString(core::string_ref text, char separator, std::vector<core::string>& out, int maxParts)
{
    const size_t length = text.size();
    // A limit of one means no splitting: the whole text is the piece, separators included. The
    // loop tests its limit only after adding a piece, so it could not produce this.
    if (maxParts == 1)
    {
        if (length != 0)
            out.emplace_back(text.data(), length, kMemString);
        return;
    }
    int added = 0;
    size_t start = 0;
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] != separator)
            continue;
        // Empty pieces are neither stored nor counted towards maxParts. With ',' and maxParts 2,
        // ",a,,b" gives "a" and then ",b": the leading separator is skipped, but those after the
        // limit stay in the last piece.
        if (i > start)
        {
            out.emplace_back(text.data() + start, i - start, kMemString);
            ++added;
            if (maxParts > 1 && added == maxParts - 1)
            {
                // The rest, separators and all, is the last piece.
                if (i + 1 < length)
                    out.emplace_back(text.data() + i + 1, length - i - 1, kMemString);
                return;
            }
        }
        start = i + 1;
    }
    // Adds the text after the last separator; nothing is added when the text ends in one.
    if (start < length)
        out.emplace_back(text.data() + start, length - start, kMemString);
}

std::vector<core::string> SplitByChar(const char* text, size_t length, char separator)
{
    std::vector<core::string> pieces;
    SplitString(core::string_ref(text, length), separator, pieces, 0);
    return pieces;
}

// Matches are found from left to right and do not overlap, and inserted text is not searched
// again, so a `to` that contains `from` cannot loop forever.
void ReplaceAll(core::string& text, core::string_ref from, core::string_ref to, size_t start)
{
    const size_t fromLength = from.size();
    if (fromLength == 0)
        return;
    // Clamping keeps the prefix copy below within the text; a start beyond the end simply finds
    // nothing.
    if (start > text.size())
        start = text.size();

    if (fromLength == to.size())
    {
        // Same length: no reallocation, and a string that holds no match is never copied or made owned.
        if (fromLength == 1)
        {
            const char f = from[0];
            const char t = to[0];
            for (size_t i = start; i < text.size(); ++i)
            {
                if (text.c_str()[i] == f)
                    text[i] = t;
            }
            return;
        }
        for (size_t pos = text.find(from.data(), start, fromLength); pos != core::string::npos;
             pos = text.find(from.data(), pos + fromLength, fromLength))
            std::memcpy(text.data() + pos, to.data(), fromLength);
        return;
    }

    size_t pos = text.find(from.data(), start, fromLength);
    if (pos == core::string::npos)
        return;
    // Built under the text's own label, so the string keeps its label after the swap.
    core::string result(text.get_memory_label());
    result.reserve(text.size());
    result.assign(text.c_str(), start);
    size_t copied = start;
    // Copies the gap before each match, then the replacement. Turning "--" into "+" in "a--b--c"
    // finds matches at 1 and 4, moves copied to 3 and then 6, and the tail "c" completes "a+b+c".
    for (; pos != core::string::npos; pos = text.find(from.data(), copied, fromLength))
    {
        result.append(text.c_str() + copied, pos - copied);
        result.append(to);
        copied = pos + fromLength;
    }
    result.append(text.c_str() + copied, text.size() - copied);
    text.swap(result);
}
