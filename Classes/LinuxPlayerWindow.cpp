/*
 * Owns the desktop window and, at each pump, turns its pointer events into touches on the game
 * view. The window has to be opened first; until then the sink is null and pumping merely reports
 * that the run may go on.
 */
#include "Classes/LinuxPlayerWindow.h"
#include <memory>
#include <vector>
#include "Classes/ScriptedTouches.h"
#include "Classes/VuruzAppController.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "Platform/Window/SDLWindow.h"

namespace
{
// The mouse is one finger; a touch script's own fingers keep their numbers beside it.
constexpr int32_t kMouseFinger = 0;

std::unique_ptr<SDLWindow> s_Window;
} // namespace

bool OpenLinuxPlayerWindow(FrameSink* next, std::string& error)
{
    // Held locally until it opens, so a failure leaves the static window as it was.
    std::unique_ptr<SDLWindow> window(new SDLWindow(next));
    const CGRect bounds = Screen::GetMain().GetBounds();
    if (!window->Open("player", int(bounds.size.width), int(bounds.size.height), error))
        return false;
    s_Window = std::move(window);
    return true;
}

FrameSink* LinuxPlayerWindowSink()
{
    return s_Window.get();
}

bool PumpLinuxPlayerWindow()
{
    if (s_Window == nullptr)
        return true;
    std::vector<WindowPointerEvent> pointer;
    const bool closed = s_Window->Pump(pointer);
    // Without a game view the events of this pump are dropped, but closing is still reported.
    View* view = ShellVuruzView();
    if (!pointer.empty() && view != nullptr)
    {
        const CGSize size = view->GetBounds().size;
        std::vector<ScriptedTouch> touches;
        for (const WindowPointerEvent& event : pointer)
        {
            // The phase number passes through unchanged, so both phase numberings must agree.
            ScriptedTouch touch{0, kMouseFinger, int32_t(event.phase), 0, 0};
            WindowPixelToViewPoint(event.x, event.y, s_Window->GetWidth(), s_Window->GetHeight(), size.width,
                                   size.height, touch.x, touch.y);
            touches.push_back(touch);
        }
        PostTouchesToGameView(touches);
    }
    return !closed;
}

SDLWindow* GetLinuxPlayerWindow()
{
    return s_Window.get();
}
