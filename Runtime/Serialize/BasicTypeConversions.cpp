/*
 * Supplies the converters used when a stored basic value has another type than the field now asks
 * for. Each converter reads the value in its stored type from the transfer and writes it to the
 * untyped destination in the requested type. RegisterBasicTypeConversions enters them under pairs
 * of type names, stored name first, so the template arguments must agree with those names.
 */
#include "Runtime/Serialize/BasicTypeConversions.h"
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace
{
// Stored integers widen to 64 bits with their own signedness (bool as one unsigned byte); the
// requested type keeps the low bits, wrapping.
template <class Stored> uint64_t ReadWidened(ConvertingReadTransfer& transfer)
{
    Stored value = 0;
    transfer.ReadCurrentValue(value);
    // Signed values go through int64_t to extend the sign: a stored SInt8 of -1 becomes 64 set
    // bits and reads as 65535 in a UInt16, while a stored UInt8 of 255 stays 255.
    if (std::is_signed<Stored>::value)
        return static_cast<uint64_t>(static_cast<int64_t>(value));
    return static_cast<uint64_t>(value);
}

// Out-of-range values are not refused: a stored int of 300 requested as UInt8 gives 44, and the
// converter still returns true.
template <class Stored, class Requested> bool ConvertInteger(void* data, ConvertingReadTransfer& transfer)
{
    *static_cast<Requested*>(data) = static_cast<Requested>(ReadWidened<Stored>(transfer));
    return true;
}

// Compares the whole widened value with zero, so 256 gives true although its low byte is 0.
template <class Stored> bool ConvertToBool(void* data, ConvertingReadTransfer& transfer)
{
    *static_cast<bool*>(data) = ReadWidened<Stored>(transfer) != 0;
    return true;
}

// Copies the stored byte unchanged, as the identity entries do.
bool CopyBoolByte(void* data, ConvertingReadTransfer& transfer)
{
    // Read and copied as a plain byte, so a stored value other than 0 or 1 is neither interpreted
    // as a bool nor changed.
    uint8_t byte = 0;
    transfer.ReadCurrentValue(byte);
    std::memcpy(data, &byte, 1);
    return true;
}

// The destination must be a type pointer. The -1 is cast to the stored width first, so 65535 in a
// UInt16 and -1 in an SInt16 both give null without a lookup.
template <class Stored> bool ConvertToType(void* data, ConvertingReadTransfer& transfer)
{
    Stored value = 0;
    transfer.ReadCurrentValue(value);
    const Vuruz::Type* type = nullptr;
    // All bits set is the stored "no class" for every width.
    if (value != static_cast<Stored>(-1))
        type = Vuruz::Type::FindTypeByPersistentTypeID(static_cast<PersistentTypeID>(value));
    *static_cast<const Vuruz::Type**>(data) = type;
    return true;
}

bool FloatToDouble(void* data, ConvertingReadTransfer& transfer)
{
    float value = 0;
    transfer.ReadCurrentValue(value);
    *static_cast<double*>(data) = value;
    return true;
}

// Digits beyond float precision are lost without notice.
bool DoubleToFloat(void* data, ConvertingReadTransfer& transfer)
{
    double value = 0;
    transfer.ReadCurrentValue(value);
    *static_cast<float*>(data) = static_cast<float>(value);
    return true;
}

// Whole numbers above 16777216 may be rounded: 16777217 becomes 16777216.
bool IntToFloat(void* data, ConvertingReadTransfer& transfer)
{
    int32_t value = 0;
    transfer.ReadCurrentValue(value);
    *static_cast<float*>(data) = static_cast<float>(value);
    return true;
}

// Enters one stored type against the whole row of requested types. Stored must have the width and
// sign that storedType names, or the read takes the wrong bytes.
template <class Stored> void RegisterIntegerConversionsFrom(const char* storedType)
{
    RegisterTypeConversion(storedType, "UInt64", &ConvertInteger<Stored, uint64_t>);
    RegisterTypeConversion(storedType, "SInt64", &ConvertInteger<Stored, int64_t>);
    RegisterTypeConversion(storedType, "int", &ConvertInteger<Stored, int32_t>);
    RegisterTypeConversion(storedType, "unsigned int", &ConvertInteger<Stored, uint32_t>);
    RegisterTypeConversion(storedType, "UInt16", &ConvertInteger<Stored, uint16_t>);
    RegisterTypeConversion(storedType, "SInt16", &ConvertInteger<Stored, int16_t>);
    RegisterTypeConversion(storedType, "UInt8", &ConvertInteger<Stored, uint8_t>);
    RegisterTypeConversion(storedType, "SInt8", &ConvertInteger<Stored, int8_t>);
    RegisterTypeConversion(storedType, "bool", &ConvertToBool<Stored>);
}

bool s_Registered = false;
} // namespace

void RegisterBasicTypeConversions()
{
    // Later calls do nothing, so the conversions are entered once. The flag is a plain bool, so
    // calls must not overlap on different threads.
    if (s_Registered)
        return;
    s_Registered = true;

    RegisterTypeConversion("float", "double", &FloatToDouble);
    RegisterTypeConversion("double", "float", &DoubleToFloat);
    RegisterTypeConversion("int", "float", &IntToFloat);

    RegisterIntegerConversionsFrom<uint64_t>("UInt64");
    RegisterIntegerConversionsFrom<int32_t>("int");
    RegisterIntegerConversionsFrom<uint32_t>("unsigned int");
    RegisterIntegerConversionsFrom<uint16_t>("UInt16");
    RegisterIntegerConversionsFrom<int16_t>("SInt16");
    RegisterIntegerConversionsFrom<uint8_t>("UInt8");
    RegisterIntegerConversionsFrom<int8_t>("SInt8");
    // A stored bool is read as an unsigned byte and widens as a number, so true becomes 1 in the
    // integer types.
    RegisterIntegerConversionsFrom<uint8_t>("bool");
    RegisterTypeConversion("bool", "bool", &CopyBoolByte);

    // Type references are accepted from 16-bit and 32-bit integers, signed or not.
    RegisterTypeConversion("SInt16", "Type*", &ConvertToType<int16_t>);
    RegisterTypeConversion("UInt16", "Type*", &ConvertToType<uint16_t>);
    RegisterTypeConversion("int", "Type*", &ConvertToType<int32_t>);
    RegisterTypeConversion("unsigned int", "Type*", &ConvertToType<uint32_t>);
}
