#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// System.Text.Encoding: UTF-8 and ASCII in the runtime itself, every other name through glibc's iconv.
struct System_Text_Encoding
{
    ScriptingObject header;
    ScriptingString* m_WebName; // the iconv name for the converted kinds
    int32_t m_Kind;             // kEncodingKind*
};
struct System_Text_Encoding_StaticFields
{
    System_Text_Encoding* s_UTF8;
    System_Text_Encoding* s_ASCII;
};
VO2ROD_DECLARE_CLASS(System_Text_Encoding);

enum : int32_t
{
    kEncodingKindUTF8 = 0,
    kEncodingKindASCII = 1,
    kEncodingKindConverted = 2,
};

System_Text_Encoding* Encoding_get_UTF8();
System_Text_Encoding* Encoding_get_ASCII();
// ArgumentNullException for null; ArgumentException for a name that no encoding has.
System_Text_Encoding* Encoding_GetEncoding(ScriptingString* name);
ScriptingString* Encoding_get_WebName(System_Text_Encoding* self);
// Invalid input becomes U+FFFD when decoding and "?" when encoding, as the replacement fallbacks do.
ScriptingString* Encoding_GetString(System_Text_Encoding* self, ScriptingArray* bytes);
ScriptingString* Encoding_GetStringBytes(System_Text_Encoding* self, const uint8_t* bytes, size_t count);
ScriptingArray* Encoding_GetBytes(System_Text_Encoding* self, ScriptingString* text);
