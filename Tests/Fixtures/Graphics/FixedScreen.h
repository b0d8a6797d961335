#pragma once
#include <cstdint>
#include "Runtime/Graphics/ScreenManager.h"

// A screen of a fixed size, for tests that lay out against the screen without a display.
class FixedScreen : public ScreenManager
{
public:
    FixedScreen(int32_t width, int32_t height) : m_Width(width), m_Height(height) {}
    int32_t GetWidth() const override { return m_Width; }
    int32_t GetHeight() const override { return m_Height; }

private:
    int32_t m_Width;
    int32_t m_Height;
};
