#include "Classes/LinuxPlayerMain.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "Classes/LinuxPlayerOptions.h"
#include "Classes/LinuxPlayerWindow.h"
#include "Classes/ShellStartUp.h"
#include "Classes/TerminationSignals.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/VO2ROD/GarbageCollector.h"

int RunLinuxPlayer(int argc, char** argv, const std::function<void()>& configured)
{
    LinuxPlayerOptions options;
    if (!ParseLinuxPlayerOptions(argc, argv, options))
    {
        // The usage line only: the whole help would bury the reason. A file that cannot be used is
        // no misuse of the command line.
        const char* usage = GetLinuxPlayerUsage();
        if (options.errorStatus == 2)
            std::fprintf(stderr, "player: %s\n%.*s\n", options.error.c_str(),
                         static_cast<int>(std::strcspn(usage, "\n")), usage);
        else
            std::fprintf(stderr, "player: %s\n", options.error.c_str());
        return options.errorStatus;
    }
    if (options.help)
    {
        std::fputs(GetLinuxPlayerUsage(), stdout);
        return 0;
    }
    if (options.window)
    {
        std::string error;
        if (!OpenLinuxPlayerWindow(LinuxPlayerPresentedFrameSink(), error))
        {
            std::fprintf(stderr, "player: --window cannot open a window: %s\n", error.c_str());
            return 1;
        }
    }
    ConfigureLinuxStandIns(options);
    if (!InstallTerminationSignals(&TerminateLinuxPlayerOnSignal))
        std::fputs("player: Ctrl-C and SIGTERM cannot reach the application; they end the player without its "
                   "clean-up\n",
                   stderr);
    if (configured)
        configured();
    RequestShellCrashCapture(true);
    // The GL driver takes tens of milliseconds to load: it loads while the engine starts. The collector
    // starts after it, without its marking threads: any thread made while the driver's libraries load
    // waits for them, and the scripting runtime starts the markers later.
    EAGLContext::BeginOpeningDisplay();
    GarbageCollector::InitializeHeap();
    return VuruzMain(argc, argv);
}
