/*
 * Brings the process up in a fixed order and hands control to the application object. ShellStartUp
 * sets the version flags, adds shims for methods the system lacks and chooses the log output
 * before VuruzMain installs services, runtime and features. Both version flags read false until
 * ShellStartUp has run.
 */
#include "Classes/ShellStartUp.h"
#include <signal.h>
#include <unistd.h>
#include <cmath>
#include "Classes/CrashHandling.h"
#include "Classes/ShellAssert.h"
#include "Classes/VuruzAppController.h"
#include "Platform/Device/KernelInfo.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/AutoreleasePool.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/DisplayLink.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
bool s_IsOS91OrNewer = false;
bool s_IsOS11OrNewer = false;
bool s_CrashCaptureRequested = false;

// Its address is what the start-up line reports: a marker in the program's constant data.
const char kRegisteredModulesMarker[] = "VuruzRegisteredModules";

void AddPlatformShims()
{
    // Each shim goes in only where the system has no such method, so newer systems keep their own.
    // A request for 25 frames per second gives 60 / 25 = 2.4, hence an interval of 2.
    if (!DisplayLink::InstancesRespondToSetPreferredFramesPerSecond())
        DisplayLink::AddPreferredFramesPerSecondShim([](DisplayLink& link, int64_t framesPerSecond) {
            // Single-precision division, truncated toward zero, as the frame interval takes it.
            link.SetFrameInterval(static_cast<int64_t>(60.0f / static_cast<float>(framesPerSecond)));
        });
    if (!Screen::InstancesRespondToMaximumFramesPerSecond())
        Screen::AddMaximumFramesPerSecondShim([](const Screen&) -> int64_t { return 60; });
    if (!View::InstancesRespondToSafeAreaInsets())
        View::AddSafeAreaInsetsShim([](const View&) { return UIEdgeInsetsZero; });
}

bool isDebuggerAttachedToConsole()
{
    bool traced = false;
    // If the traced state cannot be read, the assertion below stops the process; no default is
    // assumed.
    const bool junk = !ReadProcessTraced(static_cast<int32_t>(getpid()), traced);
    if (junk)
        SHELL_ASSERT_FAILURE("junk == 0", "Classes/VuruzAppController", __LINE__);
    return traced;
}

void RegisterManagedModules()
{
}
} // namespace

void ShellStartUp()
{
    // The request has to come before this point; a later one has no effect on this start-up.
    if (s_CrashCaptureRequested)
        InitCrashHandling();
    const std::string version = Device::GetCurrent().GetSystemVersion();
    s_IsOS91OrNewer = CompareVersionStrings(version, "9.1") >= 0;
    s_IsOS11OrNewer = CompareVersionStrings(version, "11.0") >= 0;
    AddPlatformShims();
    // Under a debugger the console stays on standard output.
    if (!isDebuggerAttachedToConsole())
        SetPrintHook(&LogToNSLogHandler);
}

void RequestShellCrashCapture(bool on)
{
    s_CrashCaptureRequested = on;
}

bool ShellIsOS91OrNewer()
{
    return s_IsOS91OrNewer;
}

bool ShellIsOS11OrNewer()
{
    return s_IsOS11OrNewer;
}

int VuruzMain(int argc, char** argv)
{
    iPhonePlayerRecordStartTime();
    {
        // Spans start-up and the application's whole run, so objects autoreleased outside any
        // inner pool have one to go to.
        AutoreleasePool pool;
        ShellStartUp();
        InstallShellServices();
        iPhonePlayerInitRuntime(argc, argv);
        RegisterManagedModules();
        SystemLog("-> registered mono modules %p\n", static_cast<const void*>(kRegisteredModulesMarker));
        RegisterShellFeatures();
        // With SIGPIPE ignored, writing to a connection the peer has closed fails with EPIPE
        // instead of ending the process.
        signal(SIGPIPE, SIG_IGN);
        ApplicationMain(argc, argv, nullptr, "VuruzAppController");
    }
    return 0;
}
