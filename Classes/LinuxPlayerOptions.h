#pragma once
#include <cstdint>
#include <string>

// What the Linux player takes on its command line beside the engine's own options: the bundle to
// run and a bounded run for scripts and tests. Everything else passes through to the engine.
struct LinuxPlayerOptions
{
    bool help = false;
    // Empty: the program's own folder, as on the device.
    std::string bundlePath;
    // After this many display-link frames the system terminates the application; 0 runs until a
    // script quits.
    int64_t frames = 0;
    std::string error;
};

// False with the reason in error.
bool ParseLinuxPlayerOptions(int argc, const char* const argv[], LinuxPlayerOptions& options);
const char* GetLinuxPlayerUsage();
// The stand-ins the run needs: the bundle folder, the graphics frameworks this build can drive, a
// run loop whose clock jumps to the next frame (headless), and the frame bound.
void ConfigureLinuxStandIns(const LinuxPlayerOptions& options);
