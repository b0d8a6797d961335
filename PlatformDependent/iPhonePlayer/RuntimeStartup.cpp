#include <cstdio>
#include "Platform/Foundation/SystemLog.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BootConfig.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Version.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

namespace
{
bool s_GyroAndDeviceMotion = false;
bool s_StylusPrecision = false;
} // namespace

bool LogToNSLogHandler(LogType, const char* format, va_list args)
{
    SystemLogv(format, args);
    // Handled: the engine's hook contract answers whether the text also goes to standard output.
    return false;
}

void iPhonePlayerInitRuntime(int argc, const char* const argv[])
{
    SystemLog("Built from '%s' branch, Version '%s', Build type '%s', Scripting Backend '%s'", GetVuruzBuildBranch(),
              GetVuruzVersionWithRevision(), "Release", "vo2rod");

    // The boot configuration sees the arguments after the program name only.
    const char* const* arguments = argc >= 2 ? argv + 1 : nullptr;
    const int count = argc >= 2 ? argc - 1 : 0;
    const core::string bundle = ShellBundlePath();
    if (!LoadBootConfig(arguments, count, "%s/%s/%s", bundle.c_str(), "Data", "boot.config"))
    {
        WarningString("no boot config - using default values");
        // Command-line options still apply.
        GetBootConfig().Clear();
        GetBootConfig().ParseCommandLine(arguments, count);
    }
    ParseCommandLine(argc, argv);
    RuntimeInitialize();
    InstallPlayerSubsystems();
    // A player is always in play: its frames run scripts' fixed updates, its animators play, and
    // scripts may destroy objects.
    SetIsPlaying(true);
}

void RegisterShellFeatures()
{
    s_GyroAndDeviceMotion = false;
    SetStylusPrecision(false);
}

bool IsGyroAndDeviceMotionEnabled()
{
    return s_GyroAndDeviceMotion;
}

void SetGyroEnabled(bool on)
{
    s_GyroAndDeviceMotion = on;
}

void SetStylusPrecision(bool on)
{
    s_StylusPrecision = on;
}

bool IsStylusPrecisionEnabled()
{
    return s_StylusPrecision;
}
