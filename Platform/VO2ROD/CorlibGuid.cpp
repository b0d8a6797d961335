/*
 * Implements the managed Guid value type: building it from bytes or text, writing it back,
 * comparing and hashing it. Two byte orders meet here and must not be mixed. The byte array form
 * stores the first three fields least significant byte first (Guid_ctor_bytes, Guid_ToByteArray),
 * while the text form shows them most significant first (TextOrder, FromTextOrder). Guid_Parse and
 * Format go through the text order, and all equality methods end in Guid_op_Equality.
 */
#include "Platform/VO2ROD/CorlibGuid.h"
#include <cstring>
#include <string>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

// Equality compares raw memory over the whole struct, so there must be no padding whose content
// could differ between equal values.
static_assert(sizeof(System_Guid) == 16, "a Guid is sixteen bytes");

namespace
{
const char kDigits[] = "0123456789abcdef";

// Sets the parameter name after creation by viewing the exception as a System_ArgumentException,
// the base of ArgumentNullException. The name passed in is the managed parameter's, which need not
// match the C++ one.
[[noreturn]] void RaiseArgumentNull(const char* parameter)
{
    ScriptingObject* exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                   "ArgumentNullException", "Value cannot be null.");
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new(parameter);
    scripting_raise_exception(exception);
}

[[noreturn]] void RaiseBadText()
{
    RaiseCorlibException("System", "FormatException",
                         "Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
}

// The sixteen bytes in the order of the text form: the three leading fields most significant first.
void TextOrder(const System_Guid& guid, uint8_t out[16])
{
    // Unsigned copies make the right shifts below bring in zeros, not copies of the sign bit.
    const uint32_t a = static_cast<uint32_t>(guid._a);
    const uint16_t b = static_cast<uint16_t>(guid._b);
    const uint16_t c = static_cast<uint16_t>(guid._c);
    // An _a of 0x00112233 gives the bytes 00 11 22 33, the order in which the digits are printed.
    // The last eight fields are single bytes and have no order to change.
    const uint8_t bytes[16] = {static_cast<uint8_t>(a >> 24), static_cast<uint8_t>(a >> 16),
                               static_cast<uint8_t>(a >> 8),  static_cast<uint8_t>(a),
                               static_cast<uint8_t>(b >> 8),  static_cast<uint8_t>(b),
                               static_cast<uint8_t>(c >> 8),  static_cast<uint8_t>(c),
                               guid._d, guid._e, guid._f, guid._g, guid._h, guid._i, guid._j, guid._k};
    std::memcpy(out, bytes, 16);
}

// The exact inverse of TextOrder: bytes 00 11 22 33 become an _a of 0x00112233.
System_Guid FromTextOrder(const uint8_t bytes[16])
{
    System_Guid guid;
    // Each byte is widened to 32 unsigned bits before shifting; as a plain int, a first byte of
    // 0x80 or more would be shifted into the sign bit.
    guid._a = static_cast<int32_t>((static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                                   (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3]);
    guid._b = static_cast<int16_t>((bytes[4] << 8) | bytes[5]);
    guid._c = static_cast<int16_t>((bytes[6] << 8) | bytes[7]);
    guid._d = bytes[8];
    guid._e = bytes[9];
    guid._f = bytes[10];
    guid._g = bytes[11];
    guid._h = bytes[12];
    guid._i = bytes[13];
    guid._j = bytes[14];
    guid._k = bytes[15];
    return guid;
}

// Returns 0 to 15, or -1 for anything that is not a hex digit. Taking the whole 16-bit unit means
// that digits from other scripts are refused and not cut down to a matching low byte.
int HexValue(uint16_t unit)
{
    if (unit >= '0' && unit <= '9')
        return unit - '0';
    if (unit >= 'a' && unit <= 'f')
        return unit - 'a' + 10;
    if (unit >= 'A' && unit <= 'F')
        return unit - 'A' + 10;
    return -1;
}

// Which form a format string asks for: 'D', 'N', or 0 for one this library does not write.
char FormatLetter(ScriptingString* format)
{
    // Null is tested first, so the length is only asked of a real string.
    if (format == nullptr || scripting_string_length(format) == 0)
        return 'D';
    if (scripting_string_length(format) != 1)
        return 0;
    const uint16_t letter = scripting_string_chars(format)[0];
    if (letter == 'D' || letter == 'd')
        return 'D';
    if (letter == 'N' || letter == 'n')
        return 'N';
    return 0;
}

ScriptingString* Format(const System_Guid& guid, bool hyphens)
{
    uint8_t bytes[16];
    TextOrder(guid, bytes);
    std::string text;
    // 32 digits plus 4 hyphens, the longer of the two forms.
    text.reserve(36);
    for (int i = 0; i < 16; ++i)
    {
        // The indices count bytes, not digits: hyphens before bytes 4, 6, 8 and 10 fall after 8,
        // 12, 16 and 20 digits.
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10))
            text += '-';
        // High half first: 0xAF gives index 10, "a", then index 15, "f".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return scripting_string_new_len(text.data(), text.size());
}

// Every Guid method reads the receiver as a Guid; boxed receivers come here through the method table.
bool BoxedEquals(System_Guid* self, ScriptingObject* other)
{
    return Guid_EqualsObject(self, other);
}
} // namespace

void Guid_ctor_bytes(System_Guid* self, ScriptingArray* bytes)
{
    if (bytes == nullptr)
        RaiseArgumentNull("b");
    if (scripting_array_length(bytes) != 16)
        RaiseCorlibException("System", "ArgumentException", "Byte array for GUID must be exactly 16 bytes long.");
    const uint8_t* b = reinterpret_cast<const uint8_t*>(ScriptingArrayElements(bytes));
    // The first byte is the least significant, unlike in the text form. An array starting 00 11 22
    // 33 gives an _a of 0x33221100, which prints as "33221100".
    self->_a = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                    (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
    self->_b = static_cast<int16_t>(b[4] | (b[5] << 8));
    self->_c = static_cast<int16_t>(b[6] | (b[7] << 8));
    // Fills _d to _k in one copy, relying on the eight single-byte fields lying next to each other
    // in this order.
    std::memcpy(&self->_d, b + 8, 8);
}

// The inverse of Guid_ctor_bytes, so passing the result back to that constructor gives an equal
// Guid.
ScriptingArray* Guid_ToByteArray(System_Guid* self)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, 16);
    uint8_t* b = reinterpret_cast<uint8_t*>(ScriptingArrayElements(array));
    const uint32_t a = static_cast<uint32_t>(self->_a);
    const uint16_t bb = static_cast<uint16_t>(self->_b);
    const uint16_t c = static_cast<uint16_t>(self->_c);
    // Taken apart with shifts, so the array has the same layout whatever the byte order of the
    // machine.
    const uint8_t head[8] = {static_cast<uint8_t>(a),       static_cast<uint8_t>(a >> 8),
                             static_cast<uint8_t>(a >> 16), static_cast<uint8_t>(a >> 24),
                             static_cast<uint8_t>(bb),      static_cast<uint8_t>(bb >> 8),
                             static_cast<uint8_t>(c),       static_cast<uint8_t>(c >> 8)};
    std::memcpy(b, head, 8);
    std::memcpy(b + 8, &self->_d, 8);
    return array;
}

System_Guid Guid_Parse(ScriptingString* input)
{
    if (input == nullptr)
        RaiseArgumentNull("input");
    const int32_t length = scripting_string_length(input);
    const uint16_t* units = scripting_string_chars(input);
    // The length alone picks the form: 36 units must have hyphens, 32 must have none.
    const bool hyphens = length == 36;
    // This check also bounds the loop, which reads 16 pairs plus at most 4 hyphens without testing
    // the length again. Text in braces has 38 units and is refused here.
    if (length != 32 && !hyphens)
        RaiseBadText();
    uint8_t bytes[16];
    int32_t at = 0;
    for (int i = 0; i < 16; ++i)
    {
        // With hyphens, byte 4 finds at on 8, checks the hyphen there and reads its digits from 9
        // and 10.
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10))
        {
            if (units[at] != '-')
                RaiseBadText();
            ++at;
        }
        const int high = HexValue(units[at]);
        const int low = HexValue(units[at + 1]);
        // A hyphen out of place also ends here, since HexValue returns -1 for it.
        if (high < 0 || low < 0)
            RaiseBadText();
        bytes[i] = static_cast<uint8_t>((high << 4) | low);
        at += 2;
    }
    return FromTextOrder(bytes);
}

ScriptingString* Guid_ToString(System_Guid* self)
{
    return Format(*self, true);
}

ScriptingString* Guid_ToStringFormat(System_Guid* self, ScriptingString* format)
{
    const char letter = FormatLetter(format);
    if (letter == 0)
        RaiseCorlibException("System", "FormatException",
                             "Format String can be only \"D\", \"d\", \"N\" or \"n\".");
    // FormatLetter returns only "D", "N" or 0, and 0 has been dealt with, so anything but "D"
    // means no hyphens.
    return Format(*self, letter == 'D');
}

bool Guid_op_Equality(System_Guid a, System_Guid b)
{
    return std::memcmp(&a, &b, sizeof(System_Guid)) == 0;
}

bool Guid_op_Inequality(System_Guid a, System_Guid b)
{
    return !Guid_op_Equality(a, b);
}

bool Guid_Equals(System_Guid* self, System_Guid other)
{
    return Guid_op_Equality(*self, other);
}

bool Guid_EqualsObject(System_Guid* self, ScriptingObject* other)
{
    // The class must match exactly before unboxing, because the cast below reads the boxed data as
    // a Guid without further checks.
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(System_Guid))
        return false;
    return Guid_op_Equality(*self, *static_cast<const System_Guid*>(scripting_object_unbox(other)));
}

int32_t Guid_GetHashCode(System_Guid* self)
{
    // Going through uint16_t stops sign extension: with _b 1 and _c -1 this gives 0x0001FFFF,
    // where a negative _c widened directly would set the upper half to ones and hide _b.
    const uint32_t middle = (static_cast<uint32_t>(static_cast<uint16_t>(self->_b)) << 16) |
                            static_cast<uint16_t>(self->_c);
    // Only _f and _k of the eight single bytes take part, so Guids that differ just in the others
    // share a hash and have to be told apart by Equals.
    const uint32_t tail = (static_cast<uint32_t>(self->_f) << 24) | self->_k;
    return static_cast<int32_t>(static_cast<uint32_t>(self->_a) ^ middle ^ tail);
}

System_Guid Guid_get_Empty()
{
    return VO2ROD_STATICS(System_Guid)->Empty;
}

// Registers the value type under its managed names. Overloads share a name and differ in their
// parameter text, as the two ToString and two Equals entries show.
VO2ROD_VALUETYPE_BEGIN(System_Guid, VO2ROD_CORLIB, "System", "Guid", kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(_a, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(_b, "System.Int16", kFieldAttrPrivate);
    VO2ROD_FIELD(_c, "System.Int16", kFieldAttrPrivate);
    VO2ROD_FIELD(_d, "System.Byte", kFieldAttrPrivate);
    VO2ROD_FIELD(_e, "System.Byte", kFieldAttrPrivate);
    VO2ROD_FIELD(_f, "System.Byte", kFieldAttrPrivate);
    VO2ROD_FIELD(_g, "System.Byte", kFieldAttrPrivate);
    VO2ROD_FIELD(_h, "System.Byte", kFieldAttrPrivate);
    VO2ROD_FIELD(_i, "System.Byte", kFieldAttrPrivate);
    VO2ROD_FIELD(_j, "System.Byte", kFieldAttrPrivate);
    VO2ROD_FIELD(_k, "System.Byte", kFieldAttrPrivate);
    // Managed code reads Empty as a field; Guid_get_Empty serves native callers and is not in the
    // table.
    VO2ROD_STATIC_FIELD(System_Guid_StaticFields, Empty, "System.Guid",
                        kFieldAttrPublic | kFieldAttrStatic | kFieldAttrInitOnly);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t pubStatic = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD(".ctor", Guid_ctor_bytes, "System.Void", "System.Byte[]", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("ToByteArray", Guid_ToByteArray, "System.Byte[]", "", pub);
    VO2ROD_METHOD("Parse", Guid_Parse, "System.Guid", "System.String", pubStatic);
    VO2ROD_METHOD("ToString", Guid_ToString, "System.String", "", pub | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Guid_ToStringFormat, "System.String", "System.String", pub);
    VO2ROD_METHOD("Equals", Guid_Equals, "System.Boolean", "System.Guid", pub);
    // The virtual overload takes any object and so goes through the class check in
    // Guid_EqualsObject; the typed Equals above needs none.
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", pub | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Guid_GetHashCode, "System.Int32", "", pub | kMethodAttrVirtual);
    VO2ROD_METHOD("op_Equality", Guid_op_Equality, "System.Boolean", "System.Guid,System.Guid",
                  pubStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("op_Inequality", Guid_op_Inequality, "System.Boolean", "System.Guid,System.Guid",
                  pubStatic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
