#pragma once
#include <atomic>
#include <condition_variable>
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
    void FrameOnItsWay() override;
    bool WantsFrame() const override { return m_Wanted.load(std::memory_order_acquire); }
    // Frames are wanted until told otherwise; the display may then present without reading back.
    void SetWanted(bool wanted) { m_Wanted.store(wanted, std::memory_order_release); }
    // Until every frame announced so far has arrived, or the seconds have passed; false then.
    bool WaitForFramesOnTheirWay(double seconds);

    int GetPresentCount() const;
    int GetWidth() const;
    int GetHeight() const;
    // R, G, B, A of the last frame's pixel (x, y from the top left); zeros outside it.
    uint32_t GetPixelRGBA(int x, int y) const;
    std::vector<uint8_t> GetPixels() const;

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Arrived;
    int m_OnTheirWay = 0;
    std::vector<uint8_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
    int m_Presents = 0;
    std::atomic<bool> m_Wanted{true};
};
