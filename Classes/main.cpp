#include <cstdio>
#include "Classes/LinuxPlayerOptions.h"
#include "Classes/ShellStartUp.h"

int main(int argc, char** argv)
{
    LinuxPlayerOptions options;
    if (!ParseLinuxPlayerOptions(argc, argv, options))
    {
        std::fprintf(stderr, "player: %s\n%s", options.error.c_str(), GetLinuxPlayerUsage());
        return 2;
    }
    if (options.help)
    {
        std::fputs(GetLinuxPlayerUsage(), stdout);
        return 0;
    }
    ConfigureLinuxStandIns(options);
    return VuruzMain(argc, argv);
}
