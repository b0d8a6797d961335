#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Classes/TouchScript.h"

class FrameSink;

// What the Linux player takes on its command line beside the engine's own options: the bundle to
// run, a bounded run for scripts and tests, and where the sound goes.
// Everything else passes through to the engine.
struct LinuxPlayerOptions
{
    bool help = false;
    // Empty: the program's own folder, as on the device.
    std::string bundlePath;
    // After this many frame steps the system terminates the application; 0 runs until a script quits.
    int64_t frames = 0;
    // The float WAV file the audio kit mixes the sound into instead of a sound device; empty leaves the
    // output to the kit (silent without a device). Like the PNG files below, made absolute from the
    // working folder as typed.
    std::string audioWavFile;
    // From -nosound: a headless run opens no sound device (a window's always does).
    bool noSound = false;
    // From --touches FILE and --touch "LINE", in the order given.
    std::vector<ScriptedTouch> touches;
    // From --screenshot FRAME FILE: frame FRAME (from 1) is written as the PNG FILE.
    struct Screenshot
    {
        int64_t frame;
        std::string file;
    };
    std::vector<Screenshot> screenshots;
    // From --presented FRAME FILE: frame FRAME as the main display presented it, written the same way.
    std::vector<Screenshot> presentedFrames;
    // From -ca-bundle FILE: the PEM bundle of the system's certificate authorities that HTTPS is
    // checked against; empty keeps the system's.
    std::string caBundleFile;
    // From -random-seed N: the scripting random generator starts from seed N instead of a fresh GUID,
    // so runs with the same seed draw the same numbers.
    bool hasRandomSeed = false;
    uint32_t randomSeed = 0;
    // From --level N: the game's boot scene starts "LevelN" instead of the scene its starter names;
    // 0 boots as the bundle says.
    int32_t level = 0;
    // From --window: the frames are shown in a desktop window whose left mouse button is one finger.
    bool window = false;
    std::string error;
    // The status a refused command line ends with: 2, or 1 when a file it names cannot be used.
    int errorStatus = 2;
};

// False with the reason in error and the exit status in errorStatus.
bool ParseLinuxPlayerOptions(int argc, const char* const argv[], LinuxPlayerOptions& options);
const char* GetLinuxPlayerUsage();
// Whether the mix is played on the machine's sound device: always with a window; headless unless
// -nosound or -audio-wav asks otherwise.
bool LinuxPlayerOpensSoundDevice(const LinuxPlayerOptions& options);
// Where the audio manager's start-up sends the mix: the audio kit's WAV writer into audioWavFile, or
// the kit's own choice when no file is given; and the sound device beside it when one is to open.
void SelectLinuxAudioOutput(const LinuxPlayerOptions& options);
// Seeds the scripting random generator when the options name a seed; otherwise it keeps its fresh seed.
// The player applies it once the engine has initialised, after the static initialisers' own seeding.
void ApplyLinuxRandomSeed(const LinuxPlayerOptions& options);
// Relative paths are taken from the working folder; an empty path stays empty.
std::string MakeAbsoluteBundlePath(const std::string& path);
// The stand-ins the run needs: the bundle folder (made absolute), the graphics frameworks this build can drive, a
// run loop whose clock jumps to the next frame (headless), the frame bound, the audio output, and a
// line naming the engine modules that loaded.
void ConfigureLinuxStandIns(const LinuxPlayerOptions& options);
// A termination signal's handoff on the main queue: logs it and ends the application as the system's
// quit does (its clean-up, progress saved, the run's status).
void TerminateLinuxPlayerOnSignal(int signal);
// The sink that keeps the main display's last frame for --presented; a window passes frames on to it.
FrameSink* LinuxPlayerPresentedFrameSink();
