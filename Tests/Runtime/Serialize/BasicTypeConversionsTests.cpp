/*
 * Checks what happens when a field stored as one basic type is read into a variable of another.
 * Each table row supplies a stored type name, raw bytes, a requested type and flags; the helpers
 * build a one-field object from them, read it through ConvertingReadTransfer and hand the result
 * back as a double. Each variable starts from 12345, so a pair that has no conversion shows up as
 * that value left untouched.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Serialize/BasicTypeConversions.h"
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
// Reads the stored field "m_Value" into a Requested that starts as initial.
template <class Requested>
double ReadConverted(const char* storedType, const std::vector<uint8_t>& bytes, double initial,
                     TransferInstructionFlags flags)
{
    StoredObject stored;
    // The field's size is taken from the row's bytes, so a row must list as many bytes as its
    // stored type is wide.
    stored.Add(stored.Root(), storedType, "m_Value", static_cast<int32_t>(bytes.size()));
    stored.Bytes(bytes);
    // The start value is narrowed too: 12345 (0x3039) becomes 57 in a UInt8, which still differs
    // from the 44 that row expects.
    Requested value = static_cast<Requested>(initial);
    stored.Read([&](ConvertingReadTransfer& transfer) { transfer.Transfer(value, "m_Value"); }, flags);
    return static_cast<double>(value);
}

double ReadConvertedAs(const std::string& requested, const char* storedType, const std::vector<uint8_t>& bytes,
                       double initial, TransferInstructionFlags flags)
{
    if (requested == "int")
        return ReadConverted<int32_t>(storedType, bytes, initial, flags);
    if (requested == "bool")
        return ReadConverted<bool>(storedType, bytes, initial, flags);
    if (requested == "UInt8")
        return ReadConverted<uint8_t>(storedType, bytes, initial, flags);
    if (requested == "SInt8")
        return ReadConverted<int8_t>(storedType, bytes, initial, flags);
    if (requested == "UInt64")
        return ReadConverted<uint64_t>(storedType, bytes, initial, flags);
    if (requested == "float")
        return ReadConverted<float>(storedType, bytes, initial, flags);
    // Unmatched names end here and are read as double, so a new requested type needs its own
    // branch above.
    return ReadConverted<double>(storedType, bytes, initial, flags);
}

std::vector<uint8_t> BytesOf(double value)
{
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

TEST(BasicTypeConversions, StoredValuesAreConvertedToTheRequestedType)
{
    EnsureCommonStringTable();
    RegisterBasicTypeConversions();
    struct Case
    {
        const char* stored;
        std::vector<uint8_t> bytes;
        const char* requested;
        TransferInstructionFlags flags;
        double expected;
    };
    // Narrowing keeps the low byte: 0x0000012C is 300, which gives 44. Widening a signed source
    // extends the sign, so int -1 becomes the largest UInt64; as doubles, the result and the
    // literal both round to 2^64.
    const Case cases[] = {
        {"UInt16", {0xFF, 0xFF}, "int", 0, 65535},
        {"SInt16", {0xFF, 0xFF}, "int", 0, -1},
        {"UInt16", {0xFF, 0xFF}, "bool", 0, 1},
        {"SInt16", {0xFF, 0xFF}, "bool", 0, 1},
        {"UInt8", {0x00}, "bool", 0, 0},
        {"int", {0x2C, 0x01, 0, 0}, "UInt8", 0, 44},
        {"int", {0xFF, 0xFF, 0xFF, 0xFF}, "UInt64", 0, 18446744073709551615.0},
        {"SInt8", {0x80}, "int", 0, -128},
        {"unsigned int", {0x80, 0, 0, 0x00}, "SInt8", 0, -128},
        {"double", BytesOf(0.1), "float", 0, static_cast<double>(0.1f)},
        {"int", {0xF9, 0xFF, 0xFF, 0xFF}, "float", 0, -7},
        // No conversion: the field keeps its value.
        {"SInt64", {1, 0, 0, 0, 0, 0, 0, 0}, "int", 0, 12345},
        {"UInt16", {1, 0}, "float", 0, 12345},
        {"float", {0x3F, 0x80, 0x00, 0x00}, "double", kSwapEndianess, 1.0},
        {"SInt16", {0xFF, 0xFE}, "int", kSwapEndianess, -2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.stored) + " -> " + c.requested);
        EXPECT_EQ(c.expected, ReadConvertedAs(c.requested, c.stored, c.bytes, 12345, c.flags));
    }
}
} // namespace
