/*
 * Percent-encodes and decodes byte arrays. The two URL entry points fetch the shared tables
 * through Statics(), which runs the class constructor first, and pass them to the general Encode
 * and Decode. Those walk the input once, copy untouched runs and replacements into a memory
 * stream, and return its content as a new array, so the input is not changed. Both raise an
 * argument-null exception for a null input.
 */
#include "VuruzEngine/VuruzWebRequestModule/WWWTranscoder.h"
#include <cstring>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibMemoryStream.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

namespace
{
// Indexed by a half-byte from 0 to 15, so the order of the digits is their value.
const char kUpperHexDigits[] = "0123456789ABCDEF";
const char kLowerHexDigits[] = "0123456789abcdef";
// Control bytes and bytes above 126 are not listed because Encode escapes them anyway. Both '%'
// and '+' are here, so a literal plus goes out as "%2b" and is not read back as a space.
const char kUrlForbidden[] = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

// The length comes from strlen, so the terminating zero stays out of the array.
ScriptingArray* AsciiBytes(const char* text)
{
    return NewByteArray(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

const uint8_t* Bytes(ScriptingArray* array)
{
    return reinterpret_cast<const uint8_t*>(ScriptingArrayElements(array));
}

size_t Length(ScriptingArray* array)
{
    return static_cast<size_t>(array->length);
}

void RequireArray(ScriptingArray* array, const char* parameter)
{
    if (array == nullptr)
        scripting_raise_exception(scripting_exception_argument_null(parameter));
}

// The class constructor must have run before the fields are read; until then the arrays are not
// filled in.
VuruzEngine_WWWTranscoder_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_WWWTranscoder));
    return VO2ROD_STATICS(VuruzEngine_WWWTranscoder);
}

void WWWTranscoder_cctor()
{
    // Goes to the storage directly, since this function is what the class initialisation in
    // Statics() runs.
    VuruzEngine_WWWTranscoder_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_WWWTranscoder);
    statics->ucHexChars = AsciiBytes(kUpperHexDigits);
    statics->lcHexChars = AsciiBytes(kLowerHexDigits);
    statics->urlEscapeChar = '%';
    statics->urlSpace = AsciiBytes("+");
    statics->urlForbidden = AsciiBytes(kUrlForbidden);
}

int HexValue(uint8_t digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}
} // namespace

// The high half comes first: 0x2F with the upper-case digits gives "2F". The digit array needs 16
// entries, as no bound is checked here.
ScriptingArray* WWWTranscoder_Byte2Hex(uint8_t b, ScriptingArray* hexChars)
{
    const uint8_t pair[2] = {Bytes(hexChars)[b >> 4], Bytes(hexChars)[b & 15]};
    return NewByteArray(pair, 2);
}

// Reads the bytes at offset and offset + 1 without a length check; Decode makes sure that both
// exist. "2f" gives 2 * 16 + 15 = 47, the slash.
uint8_t WWWTranscoder_Hex2Byte(ScriptingArray* b, int32_t offset)
{
    const int high = HexValue(Bytes(b)[offset]);
    if (high < 0)
        return '?';
    const int low = HexValue(Bytes(b)[offset + 1]);
    if (low < 0)
        return '?';
    return static_cast<uint8_t>(high * 16 + low);
}

bool WWWTranscoder_ByteArrayContains(ScriptingArray* array, uint8_t b)
{
    return std::memchr(Bytes(array), b, Length(array)) != nullptr;
}

bool WWWTranscoder_ByteSubArrayEquals(ScriptingArray* array, int32_t index, ScriptingArray* comperand)
{
    // Keeps the comparison inside the array: with 5 bytes, index 4 and a sequence of 2, 5 is less
    // than 6 and the answer is false.
    if (Length(array) < static_cast<size_t>(index) + Length(comperand))
        return false;
    return std::memcmp(Bytes(array) + index, Bytes(comperand), Length(comperand)) == 0;
}

ScriptingArray* WWWTranscoder_Encode(ScriptingArray* input, uint8_t escapeChar, ScriptingArray* space,
                                     ScriptingArray* forbidden, bool uppercase)
{
    RequireArray(input, "input");
    // The forbidden bytes as a table, so each input byte costs one look-up.
    bool escaped[256];
    // Bytes 32 to 126 start as plain; the forbidden list then adds to the escaped ones and cannot
    // take any away.
    for (int b = 0; b < 256; ++b)
        escaped[b] = b < 32 || b > 126;
    for (size_t i = 0; i < Length(forbidden); ++i)
        escaped[Bytes(forbidden)[i]] = true;
    const uint8_t* digits = Bytes(uppercase ? Statics()->ucHexChars : Statics()->lcHexChars);
    // Twice the input is a starting size and no limit: input that is escaped throughout needs
    // three times its length, and the stream grows.
    System_IO_MemoryStream* stream = MemoryStream_New(static_cast<int32_t>(Length(input) * 2));
    const uint8_t* bytes = Bytes(input);
    const size_t length = Length(input);
    // Runs of plain bytes go out in one write.
    size_t run = 0;
    for (size_t i = 0; i < length; ++i)
    {
        const uint8_t b = bytes[i];
        // A space is let through to the replacement step even though the table may call it plain.
        if (b != 32 && !escaped[b])
            continue;
        // The bytes from run up to i are still unwritten and must go out before the replacement to
        // keep the order. Two replaced bytes in a row give an empty run.
        MemoryStream_WriteBytes(stream, bytes + run, i - run);
        run = i + 1;
        // Tested ahead of the escape, so a space becomes the space sequence even when the
        // forbidden list contains it.
        if (b == 32)
            MemoryStream_WriteBytes(stream, Bytes(space), Length(space));
        else
        {
            // For example '?' is 0x3F and becomes "%3f" with the lower-case digits.
            const uint8_t triple[3] = {escapeChar, digits[b >> 4], digits[b & 15]};
            MemoryStream_WriteBytes(stream, triple, 3);
        }
    }
    // The rest after the last replacement, or the whole input when nothing was replaced.
    MemoryStream_WriteBytes(stream, bytes + run, length - run);
    ScriptingArray* result = MemoryStream_ToArray(stream);
    MemoryStream_Dispose(stream);
    return result;
}

ScriptingArray* WWWTranscoder_Decode(ScriptingArray* input, uint8_t escapeChar, ScriptingArray* space)
{
    RequireArray(input, "input");
    // Each replacement puts one byte in place of one or more, so the output never outgrows this
    // size.
    System_IO_MemoryStream* stream = MemoryStream_New(static_cast<int32_t>(Length(input)));
    const uint8_t* bytes = Bytes(input);
    const size_t length = Length(input);
    const size_t spaceLength = Length(space);
    size_t run = 0;
    for (size_t i = 0; i < length; ++i)
    {
        // The length test guards the read of the first byte, and the first-byte test spares a call
        // for most positions. A space sequence wins over an escape at the same place.
        if (spaceLength != 0 && bytes[i] == Bytes(space)[0] &&
            WWWTranscoder_ByteSubArrayEquals(input, static_cast<int32_t>(i), space))
        {
            MemoryStream_WriteBytes(stream, bytes + run, i - run);
            MemoryStream_WriteByte(stream, 32);
            // Stops on the last byte of the sequence, because the loop's own step moves past it; a
            // one-byte sequence adds nothing.
            i += spaceLength - 1;
            run = i + 1;
        }
        else if (bytes[i] == escapeChar && i + 2 < length)
        {
            // For "a%2Fb" the escape is at 1: 'a' is written, then byte 47 from offset 2, i moves
            // to 3 and run to 4, which leaves 'b' for the final write. A bad pair such as "%zz" is
            // consumed whole and gives a single '?'.
            MemoryStream_WriteBytes(stream, bytes + run, i - run);
            MemoryStream_WriteByte(stream, WWWTranscoder_Hex2Byte(input, static_cast<int32_t>(i + 1)));
            i += 2;
            run = i + 1;
        }
        else if (spaceLength == 0)
        {
            // An empty space sequence matches everywhere, so every byte becomes a space.
            MemoryStream_WriteBytes(stream, bytes + run, i - run);
            MemoryStream_WriteByte(stream, 32);
            run = i + 1;
        }
    }
    MemoryStream_WriteBytes(stream, bytes + run, length - run);
    ScriptingArray* result = MemoryStream_ToArray(stream);
    MemoryStream_Dispose(stream);
    return result;
}

ScriptingArray* WWWTranscoder_URLEncode(ScriptingArray* toEncode)
{
    VuruzEngine_WWWTranscoder_StaticFields* statics = Statics();
    // With these tables "a b/c" becomes "a+b%2fc".
    return WWWTranscoder_Encode(toEncode, statics->urlEscapeChar, statics->urlSpace, statics->urlForbidden, false);
}

ScriptingArray* WWWTranscoder_URLDecode(ScriptingArray* toDecode)
{
    VuruzEngine_WWWTranscoder_StaticFields* statics = Statics();
    return WWWTranscoder_Decode(toDecode, statics->urlEscapeChar, statics->urlSpace);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_WWWTranscoder, VUZ_WEB_REQUEST_MODULE_IMAGE, "VuruzEngine", "WWWTranscoder",
                   VO2ROD_DEF(System_Object), kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t statics = kFieldAttrPrivate | kFieldAttrStatic;
    // Inside this block the name means the struct of fields and hides the accessor function above.
    typedef VuruzEngine_WWWTranscoder_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, ucHexChars, "System.Byte[]", statics);
    VO2ROD_STATIC_FIELD(Statics, lcHexChars, "System.Byte[]", statics);
    VO2ROD_STATIC_FIELD(Statics, urlEscapeChar, "System.Byte", statics);
    VO2ROD_STATIC_FIELD(Statics, urlSpace, "System.Byte[]", statics);
    VO2ROD_STATIC_FIELD(Statics, urlForbidden, "System.Byte[]", statics);
    const uint32_t method = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("URLEncode", WWWTranscoder_URLEncode, "System.Byte[]", "System.Byte[]", method);
    VO2ROD_METHOD("URLDecode", WWWTranscoder_URLDecode, "System.Byte[]", "System.Byte[]", method);
    VO2ROD_METHOD("Encode", WWWTranscoder_Encode, "System.Byte[]",
                  "System.Byte[],System.Byte,System.Byte[],System.Byte[],System.Boolean", method);
    VO2ROD_METHOD("Decode", WWWTranscoder_Decode, "System.Byte[]", "System.Byte[],System.Byte,System.Byte[]", method);
    VO2ROD_METHOD("Byte2Hex", WWWTranscoder_Byte2Hex, "System.Byte[]", "System.Byte,System.Byte[]", method);
    VO2ROD_METHOD("Hex2Byte", WWWTranscoder_Hex2Byte, "System.Byte", "System.Byte[],System.Int32", method);
    VO2ROD_METHOD("ByteArrayContains", WWWTranscoder_ByteArrayContains, "System.Boolean", "System.Byte[],System.Byte",
                  method);
    VO2ROD_METHOD("ByteSubArrayEquals", WWWTranscoder_ByteSubArrayEquals, "System.Boolean",
                  "System.Byte[],System.Int32,System.Byte[]", method);
    // Statics() depends on this registration to have its tables filled.
    builder.ClassConstructor(&WWWTranscoder_cctor);
VO2ROD_CLASS_END()
