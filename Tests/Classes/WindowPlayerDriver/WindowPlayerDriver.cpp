// WindowPlayerDriver [ACTION]... -- [player arguments]
// ACTION: "push FRAME press|motion|release X Y", "push FRAME quit" (queued after frame step FRAME, so the
// next frame's input sees them) or "read FRAME X Y" (prints "window FRAME X Y: R G B A" from the window
// surface once frame FRAME is shown).
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Classes/LinuxPlayerMain.h"
#include "Classes/LinuxPlayerWindow.h"
#include "Classes/VuruzAppController.h"
#include "Platform/Window/SDLWindow.h"

namespace
{
// One parsed command: a read leaves kind empty, a quit leaves x and y at 0.
struct Action
{
    bool read;
    int64_t frame;
    std::string kind;
    int x;
    int y;
};

// Filled by main before the player starts and only read afterwards; pushes that share a frame are
// queued in command-line order.
std::vector<Action> s_Actions;
int64_t s_Frame = 0;

void Push(const Action& action)
{
    SDLWindow* window = GetLinuxPlayerWindow();
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    if (action.kind == "quit")
        event.type = SDL_QUIT;
    else if (action.kind == "motion")
    {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window->GetWindowID();
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = action.x;
        event.motion.y = action.y;
    }
    else
    {
        event.type = action.kind == "press" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = window->GetWindowID();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = action.kind == "press" ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = action.x;
        event.button.y = action.y;
    }
    SDL_PushEvent(&event);
}

void DriveFrames()
{
    std::function<bool()>& step = GetShellState().afterFrameStep;
    // A copy, because step is overwritten next: calling step itself from the new hook would
    // recurse without end.
    const std::function<bool()> player = step;
    step = [player] {
        // Counted before the comparisons, so the first step is frame 1 and an action for frame 0
        // never fires.
        ++s_Frame;
        for (const Action& action : s_Actions)
            if (!action.read && action.frame == s_Frame)
                Push(action);
        // Pushes come before the player's own hook and reads after it. Its answer is returned
        // unchanged; with no such hook the run goes on.
        const bool more = !player || player();
        for (const Action& action : s_Actions)
            if (action.read && action.frame == s_Frame)
            {
                const uint32_t rgba = GetLinuxPlayerWindow()->GetSurfacePixelRGBA(action.x, action.y);
                // Red is the top byte: 0x336699ff prints as 51 102 153 255.
                std::printf("window %lld %d %d: %u %u %u %u\n", static_cast<long long>(s_Frame), action.x, action.y,
                            rgba >> 24, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff);
                // Stdout into a pipe is block buffered; flushing hands the line over at the frame
                // it belongs to.
                std::fflush(stdout);
            }
        return more;
    };
}
} // namespace

int main(int argc, char** argv)
{
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
    {
        Action action{std::strcmp(argv[i], "read") == 0, 0, "", 0, 0};
        if (i + 1 >= argc)
            return 2;
        action.frame = std::atoll(argv[++i]);
        if (!action.read && i + 1 < argc)
            action.kind = argv[++i];
        if (action.kind != "quit")
        {
            // A command short of its two coordinates ends the program with status 2 before the
            // player starts.
            if (i + 2 >= argc)
                return 2;
            action.x = std::atoi(argv[++i]);
            action.y = std::atoi(argv[++i]);
        }
        s_Actions.push_back(action);
    }
    // The player's own arguments follow "--", behind the program name.
    std::vector<char*> player{argv[0]};
    // Steps over the "--"; without one, i is already argc and the player gets just the program
    // name.
    for (++i; i < argc; ++i)
        player.push_back(argv[i]);
    // The closing null of an argv, which the count passed below leaves out.
    player.push_back(nullptr);
    return RunLinuxPlayer(static_cast<int>(player.size()) - 1, player.data(), &DriveFrames);
}
