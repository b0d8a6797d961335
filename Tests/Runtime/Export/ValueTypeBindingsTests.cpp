#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/ScriptingRandom.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Puts the shared generator into a known state and gives the previous one back afterwards, so that
// other tests keep their sequence.
class RandomStateScope
{
public:
    explicit RandomStateScope(const Rand& state) : m_Saved(*GetScriptingRandom())
    {
        *GetScriptingRandom() = state;
    }
    ~RandomStateScope() { *GetScriptingRandom() = m_Saved; }

private:
    Rand m_Saved;
};

bool SameState(const Rand& a, const Rand& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

Quaternionf LookRotation(Vector3f forward, Vector3f up)
{
    Quaternionf result(9.0f, 9.0f, 9.0f, 9.0f);
    InternalCalls::Quaternion_LookRotation_Injected(&forward, &up, &result);
    return result;
}

Quaternionf AngleAxis(float degrees, Vector3f axis)
{
    Quaternionf result(9.0f, 9.0f, 9.0f, 9.0f);
    InternalCalls::Quaternion_AngleAxis_Injected(degrees, &axis, &result);
    return result;
}

uint32_t PropertyNameOf(ScriptingStringPtr text)
{
    int32_t id = -1;
    InternalCalls::PropertyNameUtils_PropertyNameFromString_Injected(text, &id);
    return static_cast<uint32_t>(id);
}

ScriptingStringPtr Utf16(const std::u16string& text)
{
    return scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(text.data()), text.size());
}

std::u16string Repeat(const std::u16string& chunk, size_t count)
{
    std::u16string text;
    for (size_t i = 0; i < count; ++i)
        text += chunk;
    return text;
}

#define EXPECT_QUATERNION_NEAR(expected, actual, tolerance)                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        const Quaternionf e = (expected), a = (actual);                                                                \
        EXPECT_NEAR(e.x, a.x, tolerance);                                                                              \
        EXPECT_NEAR(e.y, a.y, tolerance);                                                                              \
        EXPECT_NEAR(e.z, a.z, tolerance);                                                                              \
        EXPECT_NEAR(e.w, a.w, tolerance);                                                                              \
    } while (0)
} // namespace

TEST_F(ValueBindingsTest, NextPowerOfTwoRoundsUpAndWrapsPastTheTopBit)
{
    const struct
    {
        int32_t value;
        int32_t expected;
    } cases[] = {
        {0, 0},  {1, 1}, {2, 2}, {5, 8}, {64, 64}, {65, 128}, {(1 << 30) + 1, std::numeric_limits<int32_t>::min()},
        {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, InternalCalls::Mathf_NextPowerOfTwo(c.value)) << c.value;
}

TEST_F(ValueBindingsTest, RandomRangeIntFollowsTheXorshiftWordInBothDirections)
{
    // From (1, 2, 3, 4) the first word is 0x80D (2061).
    const Rand seeded{1, 2, 3, 4};
    const struct
    {
        int32_t min;
        int32_t max;
        int32_t expected;
    } cases[] = {
        {0, 1000, 61},
        {-5, 5, -4},
        {10, 0, 9},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::min() + 2061},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
         std::numeric_limits<int32_t>::max() - 2061},
    };
    for (const auto& c : cases)
    {
        RandomStateScope scope(seeded);
        EXPECT_EQ(c.expected, InternalCalls::Random_RandomRangeInt(c.min, c.max)) << c.min << ".." << c.max;
        EXPECT_TRUE(SameState(*GetScriptingRandom(), Rand{2, 3, 4, 0x80D}));
    }
}

TEST_F(ValueBindingsTest, RandomRangeIntWithEqualBoundsTakesNoStep)
{
    const Rand seeded{11, 22, 33, 44};
    RandomStateScope scope(seeded);
    for (int32_t bound : {0, 7, -3, std::numeric_limits<int32_t>::min()})
    {
        EXPECT_EQ(bound, InternalCalls::Random_RandomRangeInt(bound, bound));
        EXPECT_TRUE(SameState(*GetScriptingRandom(), seeded));
    }
}

TEST_F(ValueBindingsTest, RandomRangeIntWithReversedBoundsStaysInsideThemOverManyDraws)
{
    RandomStateScope scope(Rand{0x12345678u, 0x9ABCDEF0u, 0x0F1E2D3Cu, 0x4B5A6978u});
    bool seen[11] = {};
    for (int i = 0; i < 2000; ++i)
    {
        const int32_t value = InternalCalls::Random_RandomRangeInt(10, 0);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 10);
        seen[value] = true;
    }
    for (int value = 1; value <= 10; ++value)
        EXPECT_TRUE(seen[value]) << value;
}

TEST_F(ValueBindingsTest, RandomRangeMapsTheLow23BitsOntoTheClosedRange)
{
    // With x = 0 the new word is w ^ (w >> 19): w = 0 gives low bits 0, w = 0x7FFFF0 gives all ones.
    const struct
    {
        uint32_t w;
        float min;
        float max;
        float expected;
    } cases[] = {
        {0u, 0.0f, 1.0f, 1.0f},        {0u, 2.0f, 5.0f, 5.0f},        {0u, 5.0f, 2.0f, 2.0f},
        {0x7FFFF0u, 0.0f, 1.0f, 0.0f}, {0x7FFFF0u, 2.0f, 5.0f, 2.0f},
    };
    for (const auto& c : cases)
    {
        RandomStateScope scope(Rand{0u, 5u, 6u, c.w});
        EXPECT_EQ(c.expected, InternalCalls::Random_Range(c.min, c.max)) << std::hex << c.w;
    }
}

TEST_F(ValueBindingsTest, LookRotationFallsBackAndLogsOnlyForAZeroForward)
{
    const float h = std::sqrt(0.5f);
    const struct
    {
        Vector3f forward;
        Vector3f up;
        Quaternionf expected;
        bool logs;
    } cases[] = {
        {Vector3f(0, 0, 1), Vector3f(0, 1, 0), Quaternionf::identity(), false},
        {Vector3f(0, 0, 5), Vector3f(0, 1, 0), Quaternionf::identity(), false},
        // Forward parallel to up: the fixed forward axis turned onto it.
        {Vector3f(0, 3, 0), Vector3f(0, 1, 0), Quaternionf(-h, 0, 0, h), false},
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Quaternionf::identity(), true},
        {Vector3f(1e-6f, 0, 0), Vector3f(0, 1, 0), Quaternionf::identity(), true},
    };
    for (const auto& c : cases)
    {
        TestLogRecorder log;
        const Quaternionf q = LookRotation(c.forward, c.up);
        EXPECT_QUATERNION_NEAR(c.expected, q, 1e-6f);
        size_t logged = 0;
        for (const TestLogRecorder::Entry& entry : log.Entries())
            if (entry.message == "Look rotation viewing vector is zero")
            {
                EXPECT_EQ(kLogModeLog, entry.mode);
                ++logged;
            }
        EXPECT_EQ(c.logs ? 1u : 0u, logged) << c.forward.x << "," << c.forward.y << "," << c.forward.z;
    }
}

TEST_F(ValueBindingsTest, AngleAxisNormalisesTheAxisAndGivesIdentityForATinyOne)
{
    const float h = std::sqrt(0.5f);
    const struct
    {
        float degrees;
        Vector3f axis;
        Quaternionf expected;
    } cases[] = {
        {90.0f, Vector3f(0, 2, 0), Quaternionf(0, h, 0, h)},   {180.0f, Vector3f(0, 0, 1e-3f), Quaternionf(0, 0, 1, 0)},
        {-90.0f, Vector3f(4, 0, 0), Quaternionf(-h, 0, 0, h)}, {90.0f, Vector3f(1e-7f, 0, 0), Quaternionf::identity()},
        {90.0f, Vector3f(0, 0, 0), Quaternionf::identity()},
    };
    for (const auto& c : cases)
        EXPECT_QUATERNION_NEAR(c.expected, AngleAxis(c.degrees, c.axis), 1e-6f);
    // A tiny axis is exactly the identity, not a nearly-normalised one.
    EXPECT_EQ(Quaternionf::identity(), AngleAxis(90.0f, Vector3f(0, 1e-7f, 0)));
}

TEST_F(ValueBindingsTest, InverseIsTheConjugateWithoutNormalising)
{
    Quaternionf q(1.0f, -2.0f, 0.0f, 4.0f);
    Quaternionf result;
    InternalCalls::Quaternion_Inverse_Injected(&q, &result);
    EXPECT_EQ(Quaternionf(-1.0f, 2.0f, -0.0f, 4.0f), result);
    EXPECT_TRUE(std::signbit(result.z));
    // The same value as argument and result.
    InternalCalls::Quaternion_Inverse_Injected(&q, &q);
    EXPECT_EQ(Quaternionf(-1.0f, 2.0f, -0.0f, 4.0f), q);
}

TEST_F(ValueBindingsTest, ToEulerRadNormalisesFirstAndTreatsATinyRotationAsIdentity)
{
    const float pi = 3.14159265f;
    const float h = std::sqrt(0.5f);
    const struct
    {
        Quaternionf rotation;
        Vector3f expected;
    } cases[] = {
        {Quaternionf(0, 0, 0, 1), Vector3f(0, 0, 0)},
        {Quaternionf(0, 0, 0, 3), Vector3f(0, 0, 0)},
        {Quaternionf(1e-6f, 0, 0, 0), Vector3f(0, 0, 0)},
        {Quaternionf(0, 3 * h, 0, 3 * h), Vector3f(0, pi / 2, 0)},
        {Quaternionf(2 * std::sin(pi / 8), 0, 0, 2 * std::cos(pi / 8)), Vector3f(pi / 4, 0, 0)},
    };
    for (const auto& c : cases)
    {
        Quaternionf rotation = c.rotation;
        Vector3f euler(9, 9, 9);
        InternalCalls::Quaternion_Internal_ToEulerRad_Injected(&rotation, &euler);
        EXPECT_NEAR(c.expected.x, euler.x, 1e-5f);
        EXPECT_NEAR(c.expected.y, euler.y, 1e-5f);
        EXPECT_NEAR(c.expected.z, euler.z, 1e-5f);
    }
}

TEST_F(ValueBindingsTest, EulerRadiansRoundTripInTheEngineOrder)
{
    const Vector3f angles[] = {Vector3f(0.3f, -1.1f, 2.0f), Vector3f(-0.5f, 0.25f, -3.0f), Vector3f(1.2f, 0.0f, 0.7f)};
    for (Vector3f euler : angles)
    {
        Quaternionf q;
        InternalCalls::Quaternion_Internal_FromEulerRad_Injected(&euler, &q);
        Vector3f back;
        InternalCalls::Quaternion_Internal_ToEulerRad_Injected(&q, &back);
        Quaternionf again;
        InternalCalls::Quaternion_Internal_FromEulerRad_Injected(&back, &again);
        // The same rotation (q and -q are one).
        EXPECT_NEAR(1.0f, std::fabs(Dot(q, again)), 1e-5f);
    }
    // Order 4 applies z, then x, then y: a quarter turn about z then one about x.
    Vector3f zx(3.14159265f / 2, 0.0f, 3.14159265f / 2);
    Quaternionf q;
    InternalCalls::Quaternion_Internal_FromEulerRad_Injected(&zx, &q);
    const Vector3f moved = RotateVectorByQuat(q, Vector3f(1, 0, 0));
    EXPECT_NEAR(0.0f, moved.x, 1e-6f);
    EXPECT_NEAR(0.0f, moved.y, 1e-6f);
    EXPECT_NEAR(1.0f, moved.z, 1e-6f);
}

TEST_F(ValueBindingsTest, TRSWritesTheWholeMatrixColumnByColumn)
{
    Vector3f position(1, 2, 3);
    Quaternionf rotation = Quaternionf::identity();
    Vector3f scale(2, 3, 4);
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = 99.0f;
    InternalCalls::Matrix4x4_TRS_Injected(&position, &rotation, &scale, &m);
    const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], m.m_Data[i]) << i;

    const float h = std::sqrt(0.5f);
    rotation = Quaternionf(0, 0, h, h);
    InternalCalls::Matrix4x4_TRS_Injected(&position, &rotation, &scale, &m);
    // The x axis, scaled by 2, turned onto y.
    EXPECT_NEAR(0.0f, m.Get(0, 0), 1e-6f);
    EXPECT_NEAR(2.0f, m.Get(1, 0), 1e-6f);
    EXPECT_NEAR(-3.0f, m.Get(0, 1), 1e-6f);
    EXPECT_EQ(1.0f, m.Get(3, 3));
}

TEST_F(ValueBindingsTest, Hash128PrintsItsBytesInMemoryOrder)
{
    const struct
    {
        uint8_t bytes[16];
        const char* expected;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, "000102030405060708090a0b0c0d0e0f"},
        {{0xff, 0xfe, 0xa0, 0x0a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7f, 0x80},
         "fffea00a00000000000000000000"
         "7f80"},
    };
    for (const auto& c : cases)
    {
        uint8_t bytes[16];
        std::copy(std::begin(c.bytes), std::end(c.bytes), bytes);
        EXPECT_EQ(c.expected,
                  scripting_string_to_utf8(InternalCalls::Hash128_Internal_Hash128ToString_Injected(bytes)));
    }
}

TEST_F(ValueBindingsTest, PropertyNameIsTheCrcOfTheUtf8Text)
{
    // Expected values: CRC-32 (zlib's crc32) of the UTF-8 bytes.
    const struct
    {
        std::u16string text;
        uint32_t expected;
    } cases[] = {
        {u"", 0u},
        {u"abc", 0x352441C2u},
        {u"\u00e9", 0x0E048D3Eu},
        {u"h\u00e9llo", 0x9E3B8236u},
        {u"\U0001F600", 0x054DB544u},
        // Longer than one 256-byte encoding block, with two- and four-byte sequences across its end.
        {Repeat(u"\u00e9", 200), 0x1BB91E50u},
        {u"a" + Repeat(u"\U0001F600", 100), 0xB00CAFBBu},
        {Repeat(u"\u00e9", 127) + u"\U0001F600", 0xF90F5A3Au},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, PropertyNameOf(Utf16(c.text))) << c.text.size() << " units";
    EXPECT_EQ(0u, PropertyNameOf(nullptr));
}
