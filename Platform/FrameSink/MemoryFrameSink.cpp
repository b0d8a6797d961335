/*
 * Copies each presented frame into one buffer as tightly packed RGBA rows, top row first, and lets
 * other threads read it or wait for it. One mutex guards the pixels, size and counters, so a
 * reader never sees a half-copied frame. FrameOnItsWay raises the count of expected frames,
 * PresentFrame lowers it and wakes the waiters.
 */
#include "Platform/FrameSink/MemoryFrameSink.h"
#include <chrono>
#include <cstring>
#include <utility>

void MemoryFrameSink::PresentFrame(const FrameImage& frame)
{
    // A frame without pixels or with a non-positive size is kept as an empty 0 by 0 image, but
    // still counts as a present.
    const int width = frame.width > 0 && frame.pixels != nullptr ? frame.width : 0;
    const int height = width > 0 && frame.height > 0 ? frame.height : 0;
    const size_t rowSize = size_t(width) * 4;
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The buffer is reused: same-sized frames copy without allocating.
    m_Pixels.resize(rowSize * size_t(height));
    for (int y = 0; y < height; ++y)
    {
        // For a bottom-first frame of height 4, output row 0 reads source row 3. Source rows are
        // rowBytes apart, so their padding is left behind.
        const int sourceRow = frame.bottomRowFirst ? height - 1 - y : y;
        const uint8_t* source = frame.pixels + size_t(sourceRow) * size_t(frame.rowBytes);
        uint8_t* destination = m_Pixels.data() + size_t(y) * rowSize;
        std::memcpy(destination, source, rowSize);
        if (frame.order == FrameImage::kBGRA8)
            for (size_t i = 0; i < rowSize; i += 4)
                std::swap(destination[i], destination[i + 2]);
    }
    m_Width = width;
    m_Height = height;
    ++m_Presents;
    // A frame may be presented without having been announced; the count must not go below zero
    // then.
    if (m_OnTheirWay > 0)
        --m_OnTheirWay;
    m_Arrived.notify_all();
}

void MemoryFrameSink::FrameOnItsWay()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_OnTheirWay;
}

bool MemoryFrameSink::WaitForFramesOnTheirWay(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Arrived.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_OnTheirWay == 0; });
}

int MemoryFrameSink::GetPresentCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Presents;
}

int MemoryFrameSink::GetWidth() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Width;
}

int MemoryFrameSink::GetHeight() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Height;
}

uint32_t MemoryFrameSink::GetPixelRGBA(int x, int y) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return 0;
    const uint8_t* p = m_Pixels.data() + (size_t(y) * size_t(m_Width) + size_t(x)) * 4;
    // Red ends up in the top byte: 11 22 33 FF in memory gives 0x112233FF.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

std::vector<uint8_t> MemoryFrameSink::GetPixels() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Pixels;
}
