#pragma once
#include <cstddef>
#include <cstdint>

// Result of the conversion cores.
enum UTFConversionResult : int
{
    kUTFConversionOK = 0,
    kUTFSourceTruncated = 1, // input ends inside a multi-byte UTF-8 sequence
    kUTFTargetFull = 2,      // the next character does not fit in the output
    kUTFSourceIllegal = 3,   // ill-formed UTF-8
};

// Well-formedness of one UTF-8 sequence of `length` bytes (1..4) as the Unicode Standard defines it.
bool IsLegalUTF8Sequence(const uint8_t* bytes, int length);

// Cores: source and target advance past the last character converted.
// The decoder writes exactly one unit per character (beyond U+FFFF: U+FFFD) and checks no output bound.
UTFConversionResult DecodeUTF8ToUTF16(const uint8_t*& source, const uint8_t* sourceEnd, uint16_t*& target);
UTFConversionResult EncodeUTF16ToUTF8(const uint16_t*& source, const uint16_t* sourceEnd, uint8_t*& target,
                                      uint8_t* targetEnd);

// outUnits needs room for byteLength units. False (count 0) only for ill-formed input; a truncated
// last sequence is dropped silently. No terminator is written.
bool ConvertUTF8toUTF16(const char* text, size_t byteLength, uint16_t* outUnits, size_t& outCount);
// outBytes needs room for 4 * unitCount bytes. Never fails: unpaired surrogates are encoded as themselves.
bool ConvertUTF16toUTF8(const uint16_t* units, size_t unitCount, char* outBytes, size_t& outCount);
