#pragma once
#include <cstdint>
#include "Typeset/TagAttribute.h"
#include "VuruzEngine/CoreModule/Color32.h"

// The lexical half of the rich-text tag parser: reading a tag into the tag text and its attribute
// records (names hash as h * 7 + code, string values as (h * 33) ^ code, over the full codes with
// 32-bit wrap), and the number and colour conversions of values. Every read is checked against the
// lengths given, so hostile text can only make a tag fail.

struct TagScanResult
{
    int32_t length; // units of the tag text before the ">"
    int32_t units;  // TagUnits of the last number read
};

// Reads codes[start ...] up to ">" into tagText (low 16 bits of each code, then a 0) and splits it
// into attribute records. False when the text ends, holds a 0 or "<", fills the tag text, has a
// second space in a name, or needs more records than there are.
bool TagTextReader_Scan(const int32_t* codes, int32_t codeCount, int32_t start, uint16_t* tagText,
                        int32_t tagTextCapacity, Typeset_TagAttribute* attributes, int32_t attributeCount,
                        TagScanResult* result);

// The value's sign, digits and one running fraction; other characters are skipped and a comma ends
// the number. -9999 for start 0 (no value). lastIndex: where the next number of a list starts.
float TagTextReader_ConvertToFloat(const uint16_t* text, int32_t textLength, int32_t start, int32_t length,
                                   int32_t* lastIndex);
// Comma-separated numbers into parameters; -1 when the list holds more than capacity numbers.
int32_t TagTextReader_GetAttributeParameters(const uint16_t* text, int32_t textLength, int32_t start, int32_t length,
                                             float* parameters, int32_t capacity);
// Hex digits give 0..15; every other unit gives 15.
int32_t TagTextReader_HexToInt(uint16_t unit);
// The "#" forms of the whole tag text (4, 5, 7, 9 units; 10, 11, 13, 15 read from position 7).
VuruzEngine_Color32 TagTextReader_HexCharsToColor(const uint16_t* text, int32_t textLength, int32_t tagLength);
// A "#RRGGBB" or "#RRGGBBAA" value at start; anything else is opaque white.
VuruzEngine_Color32 TagTextReader_HexCharsToColor(const uint16_t* text, int32_t textLength, int32_t start,
                                                  int32_t length);
// Truncation toward zero that refuses NaN and values outside the 32-bit range.
bool TagTextReader_TruncateToInt32(float value, int32_t* result);
