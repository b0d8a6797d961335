/*
 * Gives the image tests an environment that runs the static initialisers before the first test, a
 * repeatable random source, and loads that work at unaligned addresses.
 */
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// The process-level tables (half-float exponents among them) are filled by the static initialisers.
class ImageTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { RunStaticInitializers(); }
};

// Being inline, it registers once however many test files include this header; googletest then
// owns the object.
inline ::testing::Environment* const g_ImageTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new ImageTestEnvironment);

// A small deterministic generator for test pixels.
class TestRandom
{
public:
    // The + 1 makes seed 0 start at 1, because a state of 0 would stay 0 through the shifts.
    explicit TestRandom(uint32_t seed) : m_State(seed * 2654435761u + 1) {}
    uint32_t Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    uint8_t Byte() { return static_cast<uint8_t>(Next() >> 24); }

private:
    uint32_t m_State;
};

inline uint32_t LoadWord32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint16_t LoadWord16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline float LoadFloat32(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}
