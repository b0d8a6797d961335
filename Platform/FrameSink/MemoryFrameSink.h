#pragma once
#include <cstdint>
#include <mutex>
#include <vector>
#include "Platform/FrameSink/FrameSink.h"

// Keeps a copy of the last presented frame, top row first in RGBA order, and counts the presents.
// Any thread.
class MemoryFrameSink : public FrameSink
{
public:
    void PresentFrame(const FrameImage& frame) override;

    int GetPresentCount() const;
    int GetWidth() const;
    int GetHeight() const;
    // R, G, B, A of the last frame's pixel (x, y from the top left); zeros outside it.
    uint32_t GetPixelRGBA(int x, int y) const;
    std::vector<uint8_t> GetPixels() const;

private:
    mutable std::mutex m_Mutex;
    std::vector<uint8_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
    int m_Presents = 0;
};
