/*
 * Checks the ordering, equality, boxing and text form of a 128-bit hash made of four 32-bit words.
 * The ordering test works on plain values, while the other two first bring up the scripting
 * runtime, because they box values or create managed strings. Direct calls and calls through the
 * boxed object's virtual methods are held to the same results.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Hash128.h"
#include "VuruzEngine/CoreModule/Rect.h"

namespace
{
VuruzEngine_Hash128 MakeHash(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
{
    VuruzEngine_Hash128 hash;
    Hash128_ctor(&hash, w0, w1, w2, w3);
    return hash;
}

// The expected value is the exact result of comparing a with b: -1, 0 or 1. The loop negates it
// for the swapped operands and derives the four operator results from its sign.
struct OrderCase
{
    VuruzEngine_Hash128 a;
    VuruzEngine_Hash128 b;
    int32_t expected;
};

// Unsigned words, w0 most significant.
TEST(Hash128, OrdersLexicographicallyByUnsignedWords)
{
    // The rows with a top bit set catch a signed comparison: 0xFFFFFFFF read as -1 would sort
    // below 1. In the fifth row w0 ties at 7 and w1 decides, 0x80000000 against 0x7FFFFFFF, so the
    // larger trailing 9s on the other side must not count.
    const OrderCase cases[] = {
        {MakeHash(0xFFFFFFFFu, 0, 0, 0), MakeHash(1, 0, 0, 0), 1},
        {MakeHash(1, 2, 3, 4), MakeHash(1, 2, 3, 4), 0},
        {MakeHash(0, 0, 0, 1), MakeHash(0, 0, 0, 2), -1},
        {MakeHash(0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu), MakeHash(1, 0, 0, 0), -1},
        {MakeHash(7, 0x80000000u, 0, 0), MakeHash(7, 0x7FFFFFFFu, 9, 9), 1},
        {MakeHash(7, 7, 0, 0x80000000u), MakeHash(7, 7, 1, 0), -1},
    };
    // Taken by copy because the table is const, while &c.a and &c.b are passed on as pointers to
    // non-const hashes.
    for (OrderCase c : cases)
    {
        EXPECT_EQ(Hash128_CompareTo(&c.a, c.b), c.expected);
        EXPECT_EQ(Hash128_CompareTo(&c.b, c.a), -c.expected);
        EXPECT_EQ(Hash128_op_LessThan(c.a, c.b), c.expected < 0);
        EXPECT_EQ(Hash128_op_GreaterThan(c.a, c.b), c.expected > 0);
        EXPECT_EQ(Hash128_op_Equality(c.a, c.b), c.expected == 0);
        EXPECT_EQ(Hash128_op_Inequality(c.a, c.b), c.expected != 0);
    }
}

TEST(Hash128, ObjectOverloadsAcceptOnlyBoxedHashes)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Hash128 hash = MakeHash(5, 6, 7, 8);
    VuruzEngine_Hash128 same = hash;
    // Differs from hash in w3 alone, the least significant word, so a comparison that stopped
    // early would report the two as equal.
    VuruzEngine_Hash128 smaller = MakeHash(5, 6, 7, 7);
    ScriptingObject* boxedSame = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Hash128), &same);
    ScriptingObject* boxedSmaller = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Hash128), &smaller);
    // A rectangle holding the same sixteen bytes is still not a hash.
    VuruzEngine_Rect lookalike;
    std::memcpy(&lookalike, &hash, sizeof(lookalike));
    ScriptingObject* boxedRect = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Rect), &lookalike);
    const int32_t five = 5;
    ScriptingObject* boxedInt = scripting_value_box(VO2ROD_CLASS(System_Int32), &five);

    EXPECT_EQ(Hash128_CompareTo(&hash, boxedSame), 0);
    EXPECT_EQ(Hash128_CompareTo(&hash, boxedSmaller), 1);
    EXPECT_EQ(Hash128_CompareTo(&smaller, boxedSame), -1);
    // The cast gives the null the object parameter's type. Null, a boxed integer and a boxed
    // rectangle are all expected to sort before a hash, giving 1 instead of raising an exception.
    EXPECT_EQ(Hash128_CompareTo(&hash, static_cast<ScriptingObject*>(nullptr)), 1);
    EXPECT_EQ(Hash128_CompareTo(&hash, boxedInt), 1);
    EXPECT_EQ(Hash128_CompareTo(&hash, boxedRect), 1);

    EXPECT_TRUE(Hash128_Equals(&hash, boxedSame));
    EXPECT_FALSE(Hash128_Equals(&hash, boxedSmaller));
    EXPECT_FALSE(Hash128_Equals(&hash, boxedRect));
    EXPECT_FALSE(Hash128_Equals(&hash, nullptr));
    ScriptingObject* boxed = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Hash128), &hash);
    // The two boxes come from separate boxing calls, so this holds only if equality looks at the
    // contents and not at the reference. Equal objects must then also share a hash code, or hashed
    // collections would lose them.
    EXPECT_TRUE(VirtualEquals(boxed, boxedSame));
    EXPECT_EQ(VirtualGetHashCode(boxed), VirtualGetHashCode(boxedSame));
    EXPECT_EQ(VirtualGetHashCode(boxed), Hash128_GetHashCode(&hash));
}

// The engine writes the bytes in memory order, so the words read little-endian.
TEST(Hash128, TextIsTheBytesInMemoryOrder)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    uint8_t bytes[16];
    for (uint8_t i = 0; i < 16; ++i)
        bytes[i] = i;
    VuruzEngine_Hash128 hash;
    std::memcpy(&hash, bytes, sizeof(hash));
    // Bytes 00 01 02 03 load as 0x03020100 on a little-endian machine. Printing the words as
    // numbers would therefore start the text with 03020100, whereas the expected text starts with
    // 00010203.
    EXPECT_EQ(hash.w0, 0x03020100u);
    EXPECT_EQ(scripting_string_to_utf8(Hash128_ToString(&hash)), "000102030405060708090a0b0c0d0e0f");
    ScriptingObject* boxed = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Hash128), &hash);
    EXPECT_EQ(scripting_string_to_utf8(VirtualToString(boxed)), "000102030405060708090a0b0c0d0e0f");
    // The call gets a copy: the value itself is left alone.
    EXPECT_EQ(std::memcmp(&hash, bytes, sizeof(hash)), 0);
}
} // namespace
