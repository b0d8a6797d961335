#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.WWWTranscoder: byte-level percent-encoding of URL text.
struct VuruzEngine_WWWTranscoder
{
    ScriptingObject header;
};
struct VuruzEngine_WWWTranscoder_StaticFields
{
    ScriptingArray* ucHexChars;   // upper-case digits, when the flag of Encode is set
    ScriptingArray* lcHexChars;   // lower-case digits, the default (URL encoding)
    uint8_t urlEscapeChar;        // '%'
    ScriptingArray* urlSpace;     // "+"
    ScriptingArray* urlForbidden; // printable bytes URL encoding always escapes
};
VO2ROD_DECLARE_CLASS(VuruzEngine_WWWTranscoder);

ScriptingArray* WWWTranscoder_URLEncode(ScriptingArray* toEncode);
ScriptingArray* WWWTranscoder_URLDecode(ScriptingArray* toDecode);
ScriptingArray* WWWTranscoder_Encode(ScriptingArray* input, uint8_t escapeChar, ScriptingArray* space,
                                     ScriptingArray* forbidden, bool uppercase);
// An escape byte in one of the last two places is copied as it is.
ScriptingArray* WWWTranscoder_Decode(ScriptingArray* input, uint8_t escapeChar, ScriptingArray* space);
ScriptingArray* WWWTranscoder_Byte2Hex(uint8_t b, ScriptingArray* hexChars);
// '?' when either byte is no hexadecimal digit.
uint8_t WWWTranscoder_Hex2Byte(ScriptingArray* b, int32_t offset);
bool WWWTranscoder_ByteArrayContains(ScriptingArray* array, uint8_t b);
bool WWWTranscoder_ByteSubArrayEquals(ScriptingArray* array, int32_t index, ScriptingArray* comperand);
