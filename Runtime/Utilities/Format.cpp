/*
 * Builds text in bounded memory: printf-style formatting, hex conversion in both directions, "{0}"
 * patterns and readable byte counts. The printf family meets in VFormatToBuffer, which cuts and
 * terminates the text; FormatString wraps it with a stack buffer, and FormatBytes goes through
 * FormatString. FormatWithArgsArray runs ExpandFormatPattern twice, first to measure and then to
 * write, so its result is not cut to a fixed size.
 */
#include "Runtime/Utilities/Format.h"
#include <cstdio>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

int VFormatToBuffer(char* buffer, size_t size, const char* format, va_list args)
{
    // With no room at all there is not even space for the terminator.
    if (size == 0)
        return 0;
    const int wanted = vsnprintf(buffer, size, format, args);
    // Written before the error check, so the buffer ends in NUL on every path below.
    buffer[size - 1] = 0;
    if (wanted < 0)
    {
        buffer[0] = 0;
        return 0;
    }
    // The wanted length leaves out the terminator. With size 8, a 7-character text returns 7 and
    // is whole; an 8-character text returns 8 and keeps only 7.
    return static_cast<size_t>(wanted) < size ? wanted : static_cast<int>(size);
}

int FormatToBuffer(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = VFormatToBuffer(buffer, size, format, args);
    va_end(args);
    return result;
}

void BytesToHexString(const void* bytes, size_t count, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        out[2 * i] = kDigits[in[i] >> 4];
        out[2 * i + 1] = kDigits[in[i] & 0xF];
    }
}

namespace
{
inline int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Upper case sorts before lower case in ASCII, so one comparison separates them: 'A' is 65 -
    // 55 = 10, 'a' is 97 - 87 = 10.
    if (c <= 'Z')
        return c - 55; // 'A' - 10
    return c - 87;     // 'a' - 10
}
} // namespace

size_t HexStringToBytes(core::string_ref text, size_t byteCount, void* out)
{
    const size_t textLength = text.size();
    uint8_t* bytes = static_cast<uint8_t*>(out);
    // A short text must not make us read past its end.
    const size_t available = textLength / 2 < byteCount ? textLength / 2 : byteCount;
    for (size_t i = 0; i < available; ++i)
    {
        const unsigned high = static_cast<unsigned>(HexDigitValue(text[2 * i]));
        const unsigned low = static_cast<unsigned>(HexDigitValue(text[2 * i + 1]));
        // Masking the low digit keeps an out-of-range value from spilling into the high nibble;
        // "4f" gives 0x4f.
        bytes[i] = static_cast<uint8_t>((high << 4) | (low & 0xFu));
    }
    // An odd last character counts for nothing: 5 characters with byteCount 4 fill 2 bytes from
    // the text and zero the other 2.
    for (size_t i = available; i < byteCount; ++i)
        bytes[i] = 0;
    return available;
}

core::string FormatString(const char* format, ...)
{
    char buffer[10240];
    va_list args;
    va_start(args, format);
    const int length = VFormatToBuffer(buffer, sizeof(buffer), format, args);
    va_end(args);
    // A cut result reports the buffer size; the text itself ends one before it.
    const size_t kept = static_cast<size_t>(length) < sizeof(buffer) ? static_cast<size_t>(length) : sizeof(buffer) - 1;
    return core::string(buffer, kept, kMemString);
}

namespace
{
const size_t kMaxFormatArgs = 10;
const size_t kStackFormatBuffer = 1999;

// Writes into `out` when given, else only counts; both passes share this so they cannot disagree.
size_t ExpandFormatPattern(const char* pattern, const char* const* texts, const size_t* textLengths, size_t count,
                           char* out)
{
    // Serves as both the running length and the write offset, so it must advance even when nothing
    // is stored.
    size_t written = 0;
    auto emit = [&](const char* chars, size_t n) {
        if (out != nullptr)
            std::memcpy(out + written, chars, n);
        written += n;
    };
    const char* p = pattern;
    while (*p != 0)
    {
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as the literal
        // "{0}".
        if (p[0] == '{' && p[1] == '{')
        {
            emit("{", 1);
            p += 2;
            continue;
        }
        if (p[0] == '}' && p[1] == '}')
        {
            emit("}", 1);
            p += 2;
            continue;
        }
        if (p[0] != '{')
        {
            emit(p, 1);
            ++p;
            continue;
        }
        const char* close = std::strchr(p + 1, '}');
        if (close == nullptr)
            break;
        if (p[1] >= '0' && p[1] <= '9')
        {
            const size_t index = static_cast<size_t>(p[1] - '0');
            // An index beyond the texts copies the placeholder with both braces: "{7}" is 2 + 1 =
            // 3 characters.
            if (index < count)
                emit(texts[index], textLengths[index]);
            else
                emit(p, static_cast<size_t>(close - p) + 1);
        }
        p = close + 1;
    }
    return written;
}
} // namespace

core::string FormatWithArgsArray(const char* pattern, const char* const* texts, size_t count)
{
    size_t lengths[kMaxFormatArgs];
    size_t used = 0;
    while (used < count && used < kMaxFormatArgs && texts[used] != nullptr)
    {
        lengths[used] = std::strlen(texts[used]);
        ++used;
    }
    // This path skips expansion, so doubled braces stay doubled here.
    if (used == 0)
        return core::string(pattern, kMemString);

    const size_t length = ExpandFormatPattern(pattern, texts, lengths, used, nullptr);
    char stackBuffer[kStackFormatBuffer];
    char* buffer = stackBuffer;
    // The extra byte is the terminator: a length of 1998 still fits the stack buffer, 1999 goes to
    // the heap.
    if (length + 1 > kStackFormatBuffer)
        buffer = static_cast<char*>(VZ_MALLOC(kMemTempAlloc, length + 1));
    if (buffer == nullptr)
        return core::string(kMemString);
    ExpandFormatPattern(pattern, texts, lengths, used, buffer);
    buffer[length] = 0;
    core::string result(buffer, length, kMemString);
    // Only a heap block is freed, and only after the result has been built from it.
    if (buffer != stackBuffer)
        VZ_FREE(kMemTempAlloc, buffer);
    return result;
}

core::string FormatBytes(int64_t count)
{
    if (count < 0)
        return core::string("Unknown", kMemString);
    // Each unit takes over at half its size: 511 prints as "511 B", 512 as "0.5 KB", 524288 as
    // "0.5 MB".
    if (count <= 511)
        return FormatString("%lld B", static_cast<long long>(count));
    if (count <= 524287)
        return FormatString("%01.1f KB", static_cast<double>(count) / 1024.0);
    // The integer division first drops any part below 1 KB; the GB case likewise drops what is
    // below 1 MB.
    if (count <= 536870911)
        return FormatString("%01.1f MB", static_cast<double>(count / 1024) / 1024.0);
    return FormatString("%01.2f GB", static_cast<double>(count / 1048576) / 1024.0);
}
