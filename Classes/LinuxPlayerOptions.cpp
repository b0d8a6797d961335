#include "Classes/LinuxPlayerOptions.h"
#include <cstdlib>
#include <cstring>
#include "Platform/Device/DeviceFrameworks.h"
#include "Platform/Foundation/FoundationStandIns.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/DisplayLink.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/RunLoopClock.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"

namespace
{
int64_t s_FrameBound = 0;
int64_t s_FramesRun = 0;

bool ParseCount(const char* text, int64_t& value)
{
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 1)
        return false;
    value = parsed;
    return true;
}
} // namespace

bool ParseLinuxPlayerOptions(int argc, const char* const argv[], LinuxPlayerOptions& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-help") == 0)
            options.help = true;
        else if (std::strcmp(argument, "-frames") == 0)
        {
            if (i + 1 >= argc || !ParseCount(argv[i + 1], options.frames))
            {
                options.error = "-frames needs a whole number of frames above 0";
                return false;
            }
            ++i;
        }
        else if (argument[0] == '-')
        {
            // An engine option; its values follow it and are the engine's too.
            while (i + 1 < argc && argv[i + 1][0] != '-')
                ++i;
        }
        else if (options.bundlePath.empty())
            options.bundlePath = argument;
        else
        {
            options.error = std::string("a second bundle folder: ") + argument;
            return false;
        }
    }
    return true;
}

const char* GetLinuxPlayerUsage()
{
    return "usage: player [bundle folder] [-frames N] [engine options...]\n"
           "  bundle folder  the folder that holds \"Data\" (default: the program's own folder)\n"
           "  -frames N      the system ends the application after N frames (default: run until a script quits)\n"
           "  --help         this text\n"
           "Engine options are the boot configuration's (\"-key value\"), e.g. -force-gfx-direct.\n"
           "The player runs headless: a virtual screen whose display link fires as fast as frames finish.\n";
}

void ConfigureLinuxStandIns(const LinuxPlayerOptions& options)
{
    ShellFolderSettings folders;
    folders.bundlePath = options.bundlePath.c_str();
    InstallFoundationStandIns(folders);

    // A framework the build cannot drive is one the device does not have.
    DeviceFrameworks& frameworks = GetDeviceFrameworks();
    frameworks.metal = IsGfxDeviceMetalFactoryRegistered();
    frameworks.openGLES = IsGfxDeviceGLESFactoryRegistered();

    static VirtualRunLoopClock s_Clock;
    RunLoop::GetMain().SetClock(&s_Clock);

    s_FrameBound = options.frames;
    if (s_FrameBound > 0)
        DisplayLink::SetFireObserver([](DisplayLink&) {
            if (++s_FramesRun == s_FrameBound)
                RunLoop::GetMain().EnqueueMainQueue([] {
                    if (Application* application = Application::GetShared())
                        application->Terminate();
                });
        });
}
