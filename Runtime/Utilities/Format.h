#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// Bounded printf into a caller's buffer. The last byte is always NUL; the result is the smaller of size and
// the length the formatter wanted, so result >= size means the text was cut.
int VFormatToBuffer(char* buffer, size_t size, const char* format, va_list args);
int FormatToBuffer(char* buffer, size_t size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Two lower-case hex digits per byte; no terminator is written.
void BytesToHexString(const void* bytes, size_t count, char* out);
// Reads two characters per byte, high nibble first; characters are not validated. Stops where the text ends:
// bytes the text does not cover are set to 0. Returns the number of bytes read from the text.
size_t HexStringToBytes(core::string_ref text, size_t byteCount, void* out);

// printf into a new string (label String); results longer than 10,239 characters are cut.
core::string FormatString(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Replaces "{0}".."{9}" in the pattern by the texts; "{{" and "}}" give literal braces. An index without a
// text keeps its braces; any other "{...}" vanishes; a "{" never closed ends the output. Without texts the
// pattern comes back unchanged. Reads the texts up to the first null, at most 10.
core::string FormatWithArgsArray(const char* pattern, const char* const* texts, size_t count);

// FormatWithArgs(pattern, "a", "b") or, in the older style, with a trailing null.
template <typename... Texts>
inline core::string FormatWithArgs(const char* pattern, Texts... texts)
{
    const char* const list[] = {texts..., nullptr};
    return FormatWithArgsArray(pattern, list, sizeof...(texts));
}

// "Unknown" for negative counts, else B, KB, MB or GB with one (GB: two) decimals.
core::string FormatBytes(int64_t count);
