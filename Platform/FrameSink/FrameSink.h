#pragma once
#include <cstdint>

// One presented frame as the display hands it over: tightly or loosely packed 8-bit pixels. GL reads
// back bottom row first; drawables are top row first.
struct FrameImage
{
    enum PixelOrder
    {
        kRGBA8 = 0,
        kBGRA8 = 1,
    };

    int width = 0;
    int height = 0;
    int rowBytes = 0;
    PixelOrder order = kRGBA8;
    bool bottomRowFirst = false;
    // Valid only during PresentFrame.
    const uint8_t* pixels = nullptr;
};

// Where a display's presented frames go when there is no screen: memory for tests, a window for a
// viewer. PresentFrame may be called on whichever thread presents (the render thread with Metal).
class FrameSink
{
public:
    virtual ~FrameSink() = default;
    virtual void PresentFrame(const FrameImage& frame) = 0;
    // A display whose frame arrives later (once the GPU has run it) says so when it presents; the
    // frame's PresentFrame follows.
    virtual void FrameOnItsWay() {}
    // A display reads a frame back only for a sink that will look at it: on the device a present hands
    // a pointer over, here the read-back of a full-size surface costs more than the frame itself.
    virtual bool WantsFrame() const { return true; }
};
