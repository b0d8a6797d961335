#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include "Modules/Physics2D/Solver/p2Settings.h"

// The solver globals are per process: every test starts from, and leaves, their start values.
class p2SolverTest : public ::testing::Test
{
protected:
    void SetUp() override { p2ResetGlobals(); }
    void TearDown() override { p2ResetGlobals(); }
};

// A fixed-seed generator, so random scenes are the same on every run.
class p2TestRandom
{
public:
    explicit p2TestRandom(uint32_t seed) : m_state(seed) {}
    float Range(float lo, float hi)
    {
        m_state = m_state * 1664525u + 1013904223u;
        float unit = static_cast<float>(m_state >> 8) / 16777216.0f;
        return lo + (hi - lo) * unit;
    }

private:
    uint32_t m_state;
};
