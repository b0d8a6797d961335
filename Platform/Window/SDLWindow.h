#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/FrameSink/FrameSink.h"

struct SDL_Window;

// The left mouse button seen as one finger, in window pixels from the top left; the phases are the
// touch phases they stand for.
struct WindowPointerEvent
{
    enum Phase
    {
        kPressed = 0,
        kDragged = 1,
        kReleased = 3,
    };
    Phase phase;
    double x;
    double y;
};

// A desktop window that shows the frames handed to it, scaled to fill it, and reports the left mouse
// button and its closing. Frames may arrive on any thread; everything else is the main thread's,
// which is where SDL wants its video calls.
class SDLWindow : public FrameSink
{
public:
    // Frames also go on to `next` (may be null), so that the window can sit in front of another sink.
    explicit SDLWindow(FrameSink* next = nullptr);
    ~SDLWindow() override;
    SDLWindow(const SDLWindow&) = delete;
    SDLWindow& operator=(const SDLWindow&) = delete;

    // False with SDL's reason when there is no video (no display, no driver).
    bool Open(const char* title, int width, int height, std::string& error);
    bool IsOpen() const { return m_Window != nullptr; }

    void PresentFrame(const FrameImage& frame) override;
    void FrameOnItsWay() override;

    // Shows the last frame that arrived and reads the queued events: the button's press, drags and
    // release are added to `pointer` in order. True once the window was closed or the user quit.
    bool Pump(std::vector<WindowPointerEvent>& pointer);

    int GetWidth() const;
    int GetHeight() const;
    uint32_t GetWindowID() const;
    // R, G, B, A (R in the high byte) of the window surface at (x, y) from the top left; 0 outside.
    uint32_t GetSurfacePixelRGBA(int x, int y) const;

private:
    void ShowFrame();

    FrameSink* m_Next;
    SDL_Window* m_Window = nullptr;
    bool m_ButtonDown = false;

    mutable std::mutex m_Mutex;
    // The last frame, top row first, in the order it came.
    std::vector<uint8_t> m_Pixels;
    int m_FrameWidth = 0;
    int m_FrameHeight = 0;
    FrameImage::PixelOrder m_Order = FrameImage::kRGBA8;
    bool m_FrameChanged = false;
};

// A point in a window of windowWidth x windowHeight pixels (top-left origin) as a point of a view of
// viewWidth x viewHeight points that fills it (bottom-left origin).
void WindowPixelToViewPoint(double x, double y, int windowWidth, int windowHeight, double viewWidth,
                            double viewHeight, double& viewX, double& viewY);
