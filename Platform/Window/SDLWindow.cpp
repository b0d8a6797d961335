#include "Platform/Window/SDLWindow.h"
#include <cstring>
#include "Platform/SDL/SDLLibrary.h"

namespace
{
// Loaded by Open; the other calls come only after an Open that succeeded, or from a test that opened
// SDL itself.
const SDLLibrary& Sdl()
{
    return *GetSDLLibrary();
}

// SDL_VIDEODRIVER names one driver or a comma-separated list of them.
bool IsOffscreenDriverRequested()
{
    const char* hint = Sdl().GetHint(SDL_HINT_VIDEODRIVER);
    if (hint == nullptr)
        return false;
    const std::string drivers = std::string(",") + hint + ",";
    return drivers.find(",offscreen,") != std::string::npos;
}
} // namespace

SDLWindow::SDLWindow(FrameSink* next) : m_Next(next)
{
}

SDLWindow::~SDLWindow()
{
    if (m_Window == nullptr)
        return;
    Sdl().DestroyWindow(m_Window);
    Sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

bool SDLWindow::Open(const char* title, int width, int height, std::string& error)
{
    if (GetSDLLibrary() == nullptr)
    {
        error = GetSDLLibraryError();
        return false;
    }
    // Ctrl-C keeps ending the player as it does without a window, instead of becoming a quit event.
    Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A window surface drawn through one of SDL's GL renderers would make its own context current on
    // the main thread, under the engine's: the surface stays in memory, blitted by the CPU.
    Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = Sdl().GetError();
        return false;
    }
    // Without a display SDL falls back to its offscreen driver, whose window nobody sees: a window
    // asked for is then not there, unless the offscreen driver was what was asked for.
    const char* driver = Sdl().GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "offscreen") == 0 && !IsOffscreenDriverRequested())
    {
        error = "no display to show it on (SDL fell back to its offscreen driver; SDL_VIDEODRIVER=offscreen asks "
                "for that driver)";
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    m_Window = Sdl().CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (m_Window == nullptr)
    {
        error = Sdl().GetError();
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

void SDLWindow::PresentFrame(const FrameImage& frame)
{
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        const size_t rowBytes = size_t(frame.width) * 4;
        m_Pixels.resize(rowBytes * size_t(frame.height));
        for (int y = 0; y < frame.height; ++y)
        {
            const int source = frame.bottomRowFirst ? frame.height - 1 - y : y;
            std::memcpy(m_Pixels.data() + rowBytes * size_t(y), frame.pixels + size_t(frame.rowBytes) * size_t(source),
                        rowBytes);
        }
        m_FrameWidth = frame.width;
        m_FrameHeight = frame.height;
        m_Order = frame.order;
        m_FrameChanged = true;
    }
    if (m_Next != nullptr)
        m_Next->PresentFrame(frame);
}

void SDLWindow::FrameOnItsWay()
{
    if (m_Next != nullptr)
        m_Next->FrameOnItsWay();
}

void SDLWindow::ShowFrame()
{
    SDL_Surface* target = Sdl().GetWindowSurface(m_Window);
    if (target == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_Mutex);
    if (!m_FrameChanged || m_FrameWidth == 0 || m_FrameHeight == 0)
        return;
    m_FrameChanged = false;
    // Byte order R, G, B, A (or B, G, R, A) whatever the machine's word order.
    const Uint32 format = m_Order == FrameImage::kBGRA8 ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* source =
        Sdl().CreateRGBSurfaceWithFormatFrom(m_Pixels.data(), m_FrameWidth, m_FrameHeight, 32, m_FrameWidth * 4, format);
    if (source == nullptr)
        return;
    // A frame's alpha is not a window's transparency: the pixels are copied, not blended.
    Sdl().SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    Sdl().BlitScaled(source, nullptr, target, nullptr);
    Sdl().FreeSurface(source);
    Sdl().UpdateWindowSurface(m_Window);
}

bool SDLWindow::Pump(std::vector<WindowPointerEvent>& pointer)
{
    if (m_Window == nullptr)
        return true;
    bool closed = false;
    SDL_Event event;
    while (Sdl().PollEvent(&event) != 0)
    {
        switch (event.type)
        {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                closed = true;
            else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED)
            {
                // The resized surface is new and empty: the last frame is drawn again.
                std::lock_guard<std::mutex> guard(m_Mutex);
                m_FrameChanged = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !m_ButtonDown)
            {
                m_ButtonDown = true;
                pointer.push_back({WindowPointerEvent::kPressed, double(event.button.x), double(event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion with the button up is hovering, which a touchscreen never sees.
            if (m_ButtonDown)
                pointer.push_back({WindowPointerEvent::kDragged, double(event.motion.x), double(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_ButtonDown)
            {
                m_ButtonDown = false;
                pointer.push_back({WindowPointerEvent::kReleased, double(event.button.x), double(event.button.y)});
            }
            break;
        default:
            break;
        }
    }
    ShowFrame();
    return closed;
}

int SDLWindow::GetWidth() const
{
    int width = 0;
    if (m_Window != nullptr)
        Sdl().GetWindowSize(m_Window, &width, nullptr);
    return width;
}

int SDLWindow::GetHeight() const
{
    int height = 0;
    if (m_Window != nullptr)
        Sdl().GetWindowSize(m_Window, nullptr, &height);
    return height;
}

uint32_t SDLWindow::GetWindowID() const
{
    return m_Window != nullptr ? Sdl().GetWindowID(m_Window) : 0;
}

uint32_t SDLWindow::GetSurfacePixelRGBA(int x, int y) const
{
    SDL_Surface* surface = m_Window != nullptr ? Sdl().GetWindowSurface(m_Window) : nullptr;
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return 0;
    if (SDL_MUSTLOCK(surface))
        Sdl().LockSurface(surface);
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + size_t(surface->pitch) * size_t(y);
    const int bytes = surface->format->BytesPerPixel;
    Uint32 value = 0;
    std::memcpy(&value, row + size_t(x) * size_t(bytes), size_t(bytes) < sizeof(value) ? size_t(bytes) : sizeof(value));
    if (SDL_MUSTLOCK(surface))
        Sdl().UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    Sdl().GetRGBA(value, surface->format, &r, &g, &b, &a);
    return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | uint32_t(a);
}

void WindowPixelToViewPoint(double x, double y, int windowWidth, int windowHeight, double viewWidth,
                            double viewHeight, double& viewX, double& viewY)
{
    if (windowWidth <= 0 || windowHeight <= 0)
    {
        viewX = viewY = 0;
        return;
    }
    viewX = x * viewWidth / windowWidth;
    viewY = viewHeight - y * viewHeight / windowHeight;
}
