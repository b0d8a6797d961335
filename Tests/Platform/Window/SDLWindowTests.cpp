#include "Platform/Window/SDLWindow.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "Platform/FrameSink/MemoryFrameSink.h"

namespace
{
class SDLWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_Window.Open("test", 40, 30, error)) << error;
        std::vector<WindowPointerEvent> none;
        m_Window.Pump(none);
    }

    void PushButton(Uint32 type, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = m_Window.GetWindowID();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    void PushMotion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = m_Window.GetWindowID();
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }

    MemoryFrameSink m_Behind;
    SDLWindow m_Window{&m_Behind};
};

// A 2 x 2 frame of four colours; scaled up to the window, each fills its quarter.
std::vector<uint8_t> FourColours(bool bottomRowFirst, bool bgra)
{
    const uint8_t top[2][4] = {{10, 20, 30, 255}, {40, 50, 60, 255}};
    const uint8_t bottom[2][4] = {{70, 80, 90, 255}, {100, 110, 120, 0}};
    std::vector<uint8_t> pixels;
    for (int row = 0; row < 2; ++row)
    {
        const uint8_t(*line)[4] = (row == 0) != bottomRowFirst ? top : bottom;
        for (int x = 0; x < 2; ++x)
        {
            const uint8_t* p = line[x];
            const uint8_t ordered[4] = {bgra ? p[2] : p[0], p[1], bgra ? p[0] : p[2], p[3]};
            pixels.insert(pixels.end(), ordered, ordered + 4);
        }
        // Loosely packed rows: the padding is never shown.
        pixels.insert(pixels.end(), {1, 2, 3, 4});
    }
    return pixels;
}
} // namespace

// Press, drags and release of the left button are reported in order; hovering, other buttons and a
// release without a press are not.
TEST_F(SDLWindowTest, TheLeftButtonIsReportedFromPressToRelease)
{
    PushMotion(1, 1);
    PushButton(SDL_MOUSEBUTTONUP, 2, 2);
    PushButton(SDL_MOUSEBUTTONDOWN, 3, 4);
    PushMotion(5, 6);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONUP;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&right);
    PushMotion(7, 8);
    PushButton(SDL_MOUSEBUTTONUP, 9, 10);
    PushMotion(11, 12);
    std::vector<WindowPointerEvent> pointer;
    EXPECT_FALSE(m_Window.Pump(pointer));
    ASSERT_EQ(4u, pointer.size());
    const WindowPointerEvent expected[] = {{WindowPointerEvent::kPressed, 3, 4},
                                           {WindowPointerEvent::kDragged, 5, 6},
                                           {WindowPointerEvent::kDragged, 7, 8},
                                           {WindowPointerEvent::kReleased, 9, 10}};
    for (size_t i = 0; i < pointer.size(); ++i)
    {
        EXPECT_EQ(expected[i].phase, pointer[i].phase) << i;
        EXPECT_EQ(expected[i].x, pointer[i].x) << i;
        EXPECT_EQ(expected[i].y, pointer[i].y) << i;
    }
}

// A quit or the window's close ends it; the events before it are still reported.
TEST_F(SDLWindowTest, QuitAndCloseAreReported)
{
    for (const bool close : {false, true})
    {
        SCOPED_TRACE(close);
        PushButton(close ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN, 3, 4);
        SDL_Event event{};
        event.type = close ? SDL_WINDOWEVENT : SDL_QUIT;
        event.window.windowID = m_Window.GetWindowID();
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&event);
        std::vector<WindowPointerEvent> pointer;
        EXPECT_TRUE(m_Window.Pump(pointer));
        EXPECT_EQ(1u, pointer.size());
        std::vector<WindowPointerEvent> none;
        EXPECT_FALSE(m_Window.Pump(none));
    }
}

// A frame from another thread shows on the next pump, scaled to the window, top row at the top
// whichever way it came, copied rather than blended (the pixel of alpha 0 keeps its colour), and
// passed on to the sink behind.
TEST_F(SDLWindowTest, AFrameIsShownOnTheWindowSurfaceAndPassedOn)
{
    const struct
    {
        bool bottomRowFirst;
        bool bgra;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    int presents = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bottomRowFirst << c.bgra);
        const std::vector<uint8_t> pixels = FourColours(c.bottomRowFirst, c.bgra);
        FrameImage frame;
        frame.width = 2;
        frame.height = 2;
        frame.rowBytes = 12;
        frame.order = c.bgra ? FrameImage::kBGRA8 : FrameImage::kRGBA8;
        frame.bottomRowFirst = c.bottomRowFirst;
        frame.pixels = pixels.data();
        std::thread presenter([&] { m_Window.PresentFrame(frame); });
        presenter.join();
        EXPECT_EQ(++presents, m_Behind.GetPresentCount());
        std::vector<WindowPointerEvent> none;
        m_Window.Pump(none);
        EXPECT_EQ(0x0a141eFFu, m_Window.GetSurfacePixelRGBA(0, 0));
        EXPECT_EQ(0x28323cFFu, m_Window.GetSurfacePixelRGBA(39, 14));
        EXPECT_EQ(0x46505aFFu, m_Window.GetSurfacePixelRGBA(19, 15));
        const uint32_t last = m_Window.GetSurfacePixelRGBA(39, 29);
        EXPECT_EQ(0x646e78u, last >> 8);
        EXPECT_EQ(0u, m_Window.GetSurfacePixelRGBA(40, 0));
    }
}

// Window pixels become view points with the origin at the bottom left, at the view's scale.
TEST(WindowPixelToViewPoint, ScalesAndTurnsTheVerticalAxis)
{
    const struct
    {
        double x, y;
        int windowWidth, windowHeight;
        double viewWidth, viewHeight;
        double viewX, viewY;
    } cases[] = {
        {100, 200, 375, 812, 375, 812, 100, 612},
        {0, 0, 375, 812, 375, 812, 0, 812},
        {750, 1624, 750, 1624, 375, 812, 375, 0},
        {80, 60, 160, 120, 812, 375, 406, 187.5},
        {5, 5, 0, 0, 375, 812, 0, 0},
    };
    for (const auto& c : cases)
    {
        double x = -1, y = -1;
        WindowPixelToViewPoint(c.x, c.y, c.windowWidth, c.windowHeight, c.viewWidth, c.viewHeight, x, y);
        EXPECT_DOUBLE_EQ(c.viewX, x) << c.x << " " << c.y;
        EXPECT_DOUBLE_EQ(c.viewY, y) << c.x << " " << c.y;
    }
}
