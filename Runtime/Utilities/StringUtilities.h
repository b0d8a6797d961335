#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// Text helpers used all over the engine. Case-insensitive forms fold only ASCII 'A'..'Z': no locale,
// so results never depend on the device's language settings.

inline char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Comparison and search on NUL-terminated texts.
int StrCmp(const char* a, const char* b);
int StrICmp(const char* a, const char* b);
int StrNCmp(const char* a, const char* b, size_t n);
int StrNICmp(const char* a, const char* b, size_t n);
bool BeginsWith(const char* text, const char* prefix);
bool BeginsWithCaseInsensitive(const char* text, const char* prefix);
bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength);
bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength);
const char* StrStr(const char* text, const char* pattern);
// First occurrence lying wholly within the first textLength characters (and before the NUL).
const char* StrNStr(const char* text, const char* pattern, size_t textLength);
bool IsAsciiUTF16(const uint16_t* units, size_t count);

// Text views to numbers; never report errors: anything unparsable reads as 0.
// Leading white space, one optional sign, then digits; no overflow check (the 32-bit forms wrap).
// The unsigned forms give 0 after a '-'.
int32_t StringToInt(core::string_ref text);
uint32_t StringToUInt(core::string_ref text);
int64_t StringToInt64(core::string_ref text);
uint64_t StringToUInt64(core::string_ref text);
// Sign, digits, optional fraction; no exponent, no leading white space. outConsumed (may be null)
// receives the characters read, 0 when there was no digit.
float SimpleStringToFloat(core::string_ref text, size_t* outConsumed = nullptr);

// Copies min(length, destinationSize - 1) bytes and terminates; a zero-sized destination is left untouched.
void StrCpyTruncate(char* destination, const char* source, size_t destinationSize, size_t length);

// Numbers to text, formatted with the C library ("%i", "%u", "%lli", "%llu", "%f").
core::string IntToString(int32_t value);
core::string UnsignedIntToString(uint32_t value);
core::string Int64ToString(int64_t value);
core::string UInt64ToString(uint64_t value);
core::string FloatToString(double value);

// Building and splitting; results are new strings under label String.
core::string ConcatStrings(const char* a, const char* b);
core::string AppendToString(const core::string& text, const char* suffix);
// The separator only goes between two non-empty parts.
core::string JoinWithSeparator(core::string_ref a, core::string_ref separator, core::string_ref b);
// From the first to the last character not in `characters`; empty when every character is in the set.
core::string TrimString(const core::string& text, const char* characters);
// Appends the non-empty pieces to `out`. With maxParts > 1, the piece that makes maxParts - 1 is followed by
// everything after its separator as the last piece; maxParts <= 0 means no limit.
void SplitString(core::string_ref text, char separator, std::vector<core::string>& out, int maxParts = 0);
std::vector<core::string> SplitByChar(const char* text, size_t length, char separator);
// Replaces every occurrence of `from` at or after `start`; an empty `from` does nothing.
void ReplaceAll(core::string& text, core::string_ref from, core::string_ref to, size_t start = 0);
