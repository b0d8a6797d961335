#include <cstdio>
#include <cstring>
#include "Classes/LinuxPlayerOptions.h"
#include "Classes/ShellStartUp.h"

int main(int argc, char** argv)
{
    LinuxPlayerOptions options;
    if (!ParseLinuxPlayerOptions(argc, argv, options))
    {
        // The usage line only: the whole help would bury the reason.
        const char* usage = GetLinuxPlayerUsage();
        std::fprintf(stderr, "player: %s\n%.*s\n", options.error.c_str(),
                     static_cast<int>(std::strcspn(usage, "\n")), usage);
        return 2;
    }
    if (options.help)
    {
        std::fputs(GetLinuxPlayerUsage(), stdout);
        return 0;
    }
    ConfigureLinuxStandIns(options);
    RequestShellCrashCapture(true);
    return VuruzMain(argc, argv);
}
