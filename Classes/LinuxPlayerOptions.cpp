#include "Classes/LinuxPlayerOptions.h"
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>
#include "Classes/BootLevel.h"
#include "Classes/LinuxPlayerOutcome.h"
#include "Classes/LinuxPlayerWindow.h"
#include "Classes/ScriptedTouches.h"
#include "Classes/VuruzAppController.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/ScreenCapture/ScreenCapture.h"
#include "Platform/FrameSink/MemoryFrameSink.h"
#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/Device/DeviceFrameworks.h"
#include "Platform/Foundation/FoundationStandIns.h"
#include "Platform/GameControllers/GameControllerFramework.h"
#include "Platform/Security/SecTrustAnchors.h"
#include "Platform/SoundDevice/SDLSoundDevice.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/ApplicationNotifications.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/RunLoopClock.h"
#include "PlatformDependent/iPhonePlayer/IOSInputDevices.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/File/FileLoadFailure.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Math/ScriptingRandom.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/SceneManager/RuntimeScene.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
const int64_t kMaxFrames = 10000000;
int64_t s_FrameBound = 0;
int64_t s_FramesRun = 0;
std::vector<LinuxPlayerOptions::Screenshot> s_Screenshots;
std::vector<LinuxPlayerOptions::Screenshot> s_PresentedFrames;
std::string s_AudioWavFile;
// Every frame the main display presents lands here; the last one is kept.
MemoryFrameSink s_MainDisplaySink;

// Headless, nobody looks at a frame but the ones asked for: only those are read back, from the step
// before on, as a display that presents on its own thread may hand a step's frame over in the next.
void WantPresentedFrame(int64_t frame)
{
    bool wanted = false;
    for (const LinuxPlayerOptions::Screenshot& request : s_PresentedFrames)
        wanted = wanted || request.frame == frame || request.frame == frame + 1;
    s_MainDisplaySink.SetWanted(wanted);
}

// After the frame's step, which presented it. The sink keeps the top row first; engine images, which
// the encoder writes, keep the bottom row first. The display's layer is opaque: the screen never shows
// the frame buffer's alpha (the boot frame's is 0, glyph quads write 0), so neither does its picture.
void WritePresentedFrames(int64_t frame)
{
    bool waited = false;
    for (const LinuxPlayerOptions::Screenshot& request : s_PresentedFrames)
    {
        if (request.frame != frame)
            continue;
        // The render thread presents after the step, and a Metal frame reaches the sink only once the
        // GPU has run it: the stand-in's, under a sanitizer, can take many seconds for a large target.
        if (!waited && IsGfxDevice())
        {
            GetGfxDevice().FinishRendering();
            s_MainDisplaySink.WaitForFramesOnTheirWay(60.0);
        }
        waited = true;
        const int width = s_MainDisplaySink.GetWidth();
        const int height = s_MainDisplaySink.GetHeight();
        const std::vector<uint8_t> pixels = s_MainDisplaySink.GetPixels();
        const size_t rowBytes = size_t(width) * 4;
        std::vector<uint8_t> flipped(pixels.size());
        for (int y = 0; y < height; ++y)
            std::memcpy(flipped.data() + size_t(height - 1 - y) * rowBytes, pixels.data() + size_t(y) * rowBytes,
                        rowBytes);
        for (size_t alpha = 3; alpha < flipped.size(); alpha += 4)
            flipped[alpha] = 255;
        const ImageReference image(width, height, int(rowBytes), kTexFormatRGBA32, flipped.data());
        if (width == 0)
            RecordLinuxPlayerOutput(request.file, false, "no frame was presented");
        else
            RecordLinuxPlayerOutput(request.file, EncodeImageToPNGFile(image, request.file.c_str()));
    }
}

// The two sizes the kit writes into the header when it closes the file are what a complete file has.
bool IsCompleteWavFile(const std::string& path, std::string& reason)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
    {
        reason = "no such file";
        return false;
    }
    if (!S_ISREG(info.st_mode))
    {
        reason = "not a regular file";
        return false;
    }
    uint8_t header[44] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    const bool read = file != nullptr && std::fread(header, 1, sizeof(header), file) == sizeof(header);
    if (file != nullptr)
        std::fclose(file);
    const auto word = [&header](size_t at) {
        return uint64_t(header[at]) | uint64_t(header[at + 1]) << 8 | uint64_t(header[at + 2]) << 16 |
               uint64_t(header[at + 3]) << 24;
    };
    const uint64_t size = uint64_t(info.st_size);
    if (!read || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0 ||
        std::memcmp(header + 36, "data", 4) != 0 || word(4) != size - 8 || word(40) != size - 44)
    {
        reason = "not a complete WAV file (" + std::to_string(size) + " bytes)";
        return false;
    }
    return true;
}

// After the engine's clean-up, in place of the plain exit: a run whose bundle did not load whole, or
// that did not write a file its options asked for, ends with status 1, although it ran on as the
// device would.
void FinishLinuxPlayerRun()
{
    // The clean-up closed the mix: only now are its sizes in the header.
    if (!s_AudioWavFile.empty())
    {
        std::string reason;
        const bool complete = IsCompleteWavFile(s_AudioWavFile, reason);
        RecordLinuxPlayerOutput(s_AudioWavFile, complete, reason);
    }
    const int status = FinishLinuxPlayerOutcome();
    std::fflush(nullptr);
    if (status != 0)
        std::exit(status);
}

// As the system ends an application: from the main queue, once the frame has returned. Observed
// last, so that everything else has heard of the termination before the run is judged.
void TerminateApplicationSoon()
{
    RunLoop::GetMain().EnqueueMainQueue([] {
        Application* application = Application::GetShared();
        if (application == nullptr)
            return;
        static const char s_Observer = 0;
        NotificationCenter& center = NotificationCenter::GetDefault();
        center.RemoveObserver(&s_Observer, kUIApplicationWillTerminateNotification);
        center.AddObserver(&s_Observer, kUIApplicationWillTerminateNotification,
                           [](const Notification&) { FinishLinuxPlayerRun(); });
        application->Terminate();
    });
}

} // namespace

void TerminateLinuxPlayerOnSignal(int signal)
{
    SystemLog("player: %s: the application ends as the system ends it", signal == SIGINT ? "SIGINT" : "SIGTERM");
    TerminateApplicationSoon();
}

namespace
{
// A script's quit cleans the engine up and ends the process through the controller's handler.
void JudgeScriptQuits()
{
    if (VuruzAppController* controller = GetAppController())
        controller->setQuitHandler([] {
            FinishLinuxPlayerRun();
            std::exit(0);
        });
}

// Before the frame's step, so that the capture reads the frame that step draws.
void RequestScreenshots(int64_t frame)
{
    for (const LinuxPlayerOptions::Screenshot& shot : s_Screenshots)
        if (shot.frame == frame)
            CaptureScreenshotToPath(shot.file.c_str(), 0, 0);
}

void RecordScreenshot(const char* path, bool written)
{
    RecordLinuxPlayerOutput(path, written);
}

// The options' files are taken as typed: relative to the working folder, or absolute. Unlike the
// bundle path they are not tidied, so ".." means what the system makes of it.
std::string MakeAbsoluteFilePath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

// Digits only, from low to high: a sign, blanks or an overflow would make a run nobody asked for.
bool ParseDecimal(const char* text, uint64_t low, uint64_t high, uint64_t& value)
{
    if (*text == '\0')
        return false;
    uint64_t parsed = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        parsed = parsed * 10 + static_cast<uint64_t>(*c - '0');
        if (parsed > high)
            return false;
    }
    if (parsed < low)
        return false;
    value = parsed;
    return true;
}

bool ParseFrameCount(const char* text, int64_t& value)
{
    uint64_t parsed = 0;
    if (!ParseDecimal(text, 1, static_cast<uint64_t>(kMaxFrames), parsed))
        return false;
    value = static_cast<int64_t>(parsed);
    return true;
}

bool ParseSeed(const char* text, uint32_t& value)
{
    uint64_t parsed = 0;
    if (!ParseDecimal(text, 0, UINT32_MAX, parsed))
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

// The engine's options are "-key" with a key as the boot configuration writes them.
bool IsEngineOptionForm(const char* argument)
{
    if (argument[0] != '-' || !std::isalpha(static_cast<unsigned char>(argument[1])))
        return false;
    for (const char* c = argument + 2; *c != '\0'; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '-' && *c != '_' && *c != '.')
            return false;
    return true;
}

// The engine modules with an interface, by the name the module list gives them.
struct ModuleInterfaceQuery
{
    const char* name;
    bool (*loaded)();
};
const ModuleInterfaceQuery kModuleInterfaces[] = {
    {"Animation", [] { return GetIAnimation() != nullptr; }},
    {"AssetBundle", [] { return GetIAssetBundle() != nullptr; }},
    {"Audio", [] { return GetIAudio() != nullptr; }},
    {"IMGUI", [] { return GetIIMGUI() != nullptr; }},
    {"ParticleSystem", [] { return GetIParticleSystem() != nullptr; }},
    {"Physics", [] { return GetIPhysics() != nullptr; }},
    {"Physics2D", [] { return GetIPhysics2D() != nullptr; }},
    {"ScreenCapture", [] { return GetICaptureScreenshot() != nullptr; }},
    {"TextRendering", [] { return GetTextRenderingModule() != nullptr; }},
};

// The active scene's name and its game objects, roots and their children; no name and 0 when no scene
// loaded.
size_t CountActiveSceneObjects(std::string& name)
{
    RuntimeSceneManager* scenes = GetSceneManagerPtr();
    RuntimeScene* scene = scenes != nullptr ? scenes->GetActiveScene() : nullptr;
    name.clear();
    if (scene == nullptr || !scene->IsLoaded())
        return 0;
    name = scene->GetName().c_str();
    std::vector<const Transform*> pending;
    ListNode<Transform>& roots = scene->GetRoots();
    for (const ListNode<Transform>* node = roots.GetNext(); node != &roots; node = node->GetNext())
        pending.push_back(node->GetData());
    size_t count = 0;
    while (!pending.empty())
    {
        const Transform* transform = pending.back();
        pending.pop_back();
        ++count;
        for (size_t child = 0; child < transform->GetChildrenCount(); ++child)
            pending.push_back(&transform->GetChild(child));
    }
    return count;
}

// Headless runs jump the run loop's clock from frame to frame; the engine's time is that clock from the
// engine's start on, so each frame lasts exactly its display-link period whatever the machine's speed.
// No offset from the real start-up time: the time manager's sums would round differently from run to
// run, and a clear due on a frame boundary could fall a frame later.
VirtualRunLoopClock s_HeadlessClock;

double HeadlessTimeSinceStartup()
{
    return s_HeadlessClock.Now();
}

void FollowHeadlessClock()
{
    SetTimeSinceStartupFunction(&HeadlessTimeSinceStartup);
}

// The start-up then fails on the managed runtime's metadata file, deep inside "Data"; said first, in the
// terms of the command line, so that the reason is not left to be guessed from that path.
void ReportUnusableBundleFolder(const std::string& folder)
{
    struct stat info;
    const char* fault = nullptr;
    if (::stat(folder.c_str(), &info) != 0)
        fault = "does not exist";
    else if (!S_ISDIR(info.st_mode))
        fault = "is a file, not a folder";
    else if (::stat((folder + "/Data").c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        fault = "has no \"Data\" folder";
    if (fault != nullptr)
        SystemLog("player: the bundle folder %s %s; \"vuruzdata bundle FOLDER BUNDLE.json\" writes a bundle from "
                  "its description",
                  folder.c_str(), fault);
}

// Once the engine is up, so that a run's log tells what it ran with.
void LogLoadedModules()
{
    std::string names;
    for (const ModuleInterfaceQuery& module : kModuleInterfaces)
        if (module.loaded())
            names += std::string(names.empty() ? "" : " ") + module.name;
    SystemLog("Engine modules loaded: %s", names.empty() ? "none" : names.c_str());
}


// A touch a line: even a script for every frame of the longest run fits many times over.
const size_t kMaxTouchScriptBytes = 16 * 1024 * 1024;

// A folder, a device or a pipe is no script: one reads as nothing, another never ends.
bool ReadTouchFile(const char* path, LinuxPlayerOptions& options)
{
    const int file = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0)
    {
        options.error = std::string("--touches cannot read ") + path;
        return false;
    }
    struct stat info;
    std::string text;
    bool read = ::fstat(file, &info) == 0;
    if (read && !S_ISREG(info.st_mode))
    {
        ::close(file);
        options.error = std::string("--touches ") + path + " is not a regular file";
        options.errorStatus = 1;
        return false;
    }
    char buffer[65536];
    while (read && text.size() <= kMaxTouchScriptBytes)
    {
        const ssize_t got = ::read(file, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            read = got == 0;
            break;
        }
        text.append(buffer, size_t(got));
    }
    ::close(file);
    if (!read)
    {
        options.error = std::string("--touches cannot read ") + path;
        return false;
    }
    if (text.size() > kMaxTouchScriptBytes)
    {
        options.error = std::string("--touches ") + path + " is larger than " +
                        std::to_string(kMaxTouchScriptBytes / (1024 * 1024)) + " MiB";
        options.errorStatus = 1;
        return false;
    }
    std::string reason;
    if (!ParseTouchScript(text, options.touches, reason))
    {
        options.error = std::string("--touches ") + path + " " + reason;
        return false;
    }
    return true;
}
} // namespace

bool ParseLinuxPlayerOptions(int argc, const char* const argv[], LinuxPlayerOptions& options)
{
    int64_t touchLines = 0;
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--touches") == 0)
        {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
            {
                options.error = "--touches needs the touch script file";
                return false;
            }
            if (!ReadTouchFile(argv[++i], options))
                return false;
        }
        else if (std::strcmp(argument, "--touch") == 0)
        {
            ++touchLines;
            std::string reason;
            ScriptedTouch touch;
            const char* line = i + 1 < argc ? argv[i + 1] : "";
            if (!ParseTouchLine(line, line + std::strlen(line), touch, reason))
            {
                options.error = "--touch line " + std::to_string(touchLines) + ": " + reason;
                return false;
            }
            options.touches.push_back(touch);
            ++i;
        }
        else if (std::strcmp(argument, "--screenshot") == 0 || std::strcmp(argument, "--presented") == 0)
        {
            LinuxPlayerOptions::Screenshot shot;
            if (i + 2 >= argc || !ParseFrameCount(argv[i + 1], shot.frame) || argv[i + 2][0] == '\0')
            {
                options.error = std::string(argument) + " needs a frame from 1 to " + std::to_string(kMaxFrames) +
                                " and a file";
                return false;
            }
            shot.file = MakeAbsoluteFilePath(argv[i + 2]);
            (argument[2] == 's' ? options.screenshots : options.presentedFrames).push_back(shot);
            i += 2;
        }
        else if (std::strcmp(argument, "--level") == 0)
        {
            uint64_t level = 0;
            if (i + 1 >= argc || !ParseDecimal(argv[i + 1], 1, INT32_MAX, level))
            {
                options.error = "--level needs a level number from 1 to 2147483647";
                return false;
            }
            options.level = static_cast<int32_t>(level);
            ++i;
        }
        else if (std::strcmp(argument, "--window") == 0)
            options.window = true;
        else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-help") == 0 ||
            std::strcmp(argument, "-h") == 0)
            options.help = true;
        else if (std::strcmp(argument, "-frames") == 0)
        {
            if (i + 1 >= argc || !ParseFrameCount(argv[i + 1], options.frames))
            {
                options.error = "-frames needs a whole number of frames from 1 to " + std::to_string(kMaxFrames);
                return false;
            }
            ++i;
        }
        else if (std::strcmp(argument, "-audio-wav") == 0)
        {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
            {
                options.error = "-audio-wav needs the file to write";
                return false;
            }
            options.audioWavFile = MakeAbsoluteFilePath(argv[++i]);
        }
        else if (std::strcmp(argument, "-nosound") == 0)
            options.noSound = true;
        else if (std::strcmp(argument, "-ca-bundle") == 0)
        {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
            {
                options.error = "-ca-bundle needs the certificate bundle file";
                return false;
            }
            options.caBundleFile = argv[++i];
        }
        else if (std::strcmp(argument, "-random-seed") == 0)
        {
            if (i + 1 >= argc || !ParseSeed(argv[i + 1], options.randomSeed))
            {
                options.error = "-random-seed needs a whole number from 0 to 4294967295";
                return false;
            }
            options.hasRandomSeed = true;
            ++i;
        }
        else if (IsEngineOptionForm(argument))
        {
            // An engine option; its values follow it and are the engine's too.
            while (i + 1 < argc && argv[i + 1][0] != '-')
                ++i;
        }
        else if (argument[0] == '-')
        {
            options.error = std::string("unknown option: ") + argument;
            return false;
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
    return "usage: player [bundle folder] [-frames N] [-audio-wav FILE] [-nosound] [-ca-bundle FILE] [-random-seed N]\n"
           "              [--touches FILE] [--touch LINE]... [--screenshot FRAME FILE]... [--presented FRAME FILE]...\n"
           "              [--level N] [--window] [engine options...]\n"
           "  bundle folder   the folder that holds \"Data\" (default: the program's own folder)\n"
           "  -frames N       run N frames (1 to 10000000), then end the application as the system would\n"
           "                  and print \"ran N frames; scene 'NAME' with K objects\" of the scene it is in\n"
           "                  then; without it the player runs until it is told to quit (a script quits, or\n"
           "                  Ctrl-C), as on the device\n"
           "  -audio-wav FILE the sound is mixed into FILE, a float WAV file; a headless run then opens no\n"
           "                  sound device (default: the machine's sound device, through SDL)\n"
           "  -nosound        a headless run opens no sound device; with --window the device always plays\n"
           "  -ca-bundle FILE HTTPS trusts the certificate authorities in FILE (PEM) as the system's\n"
           "                  (default: /etc/ssl/certs/ca-certificates.crt)\n"
           "  -random-seed N  the scripts' random numbers (Random) start from seed N (0 to 4294967295), so\n"
           "                  two runs with the same N draw the same; without it every run is seeded afresh\n"
           "  --touches FILE  play the touch script FILE (a regular file of at most 16 MiB): one touch a line,\n"
           "                  \"FRAME FINGER PHASE X Y\", in frame FRAME (from 1) finger FINGER (0 to 127)\n"
           "                  reports PHASE (began, moved, stationary, ended or cancelled) at X Y in view\n"
           "                  points, origin at the bottom left; empty lines and lines starting with # are\n"
           "                  skipped\n"
           "  --touch LINE    one line of a touch script; may be repeated, and adds to --touches\n"
           "  --screenshot FRAME FILE\n"
           "                  write frame FRAME (from 1) as the PNG file FILE; repeatable\n"
           "  --presented FRAME FILE\n"
           "                  write frame FRAME as the screen was handed it, the same way; repeatable\n"
           "  --level N       the game's boot scene starts the scene \"LevelN\" instead of the one its starter\n"
           "                  (a SceneJumpButton) names, so that the game boots straight into level N; the\n"
           "                  bundle stays as it is. A build without that scene ends the run with status 1\n"
           "  --window        show the frames in a desktop window the size of the screen in points; its left\n"
           "                  mouse button is one finger (press began, drag moved, release ended), and closing\n"
           "                  it quits the application (status 0)\n"
           "  -h, --help      this text\n"
           "The files of -audio-wav, --screenshot and --presented are paths as typed (relative to the working\n"
           "folder, or absolute); the log says where each went, and one that was not written ends the run\n"
           "with status 1.\n"
           "Engine options are the boot configuration's keys as \"-key value\", e.g. -force-gfx-direct or\n"
           "-gfx-enable-gfx-jobs 1; they override the bundle's Data/boot.config.\n"
           "Without --window the player runs headless: a virtual screen whose display link fires as fast as\n"
           "frames finish, and the engine's time moves by the link's period each frame (1/60 s at 60 frames a\n"
           "second); with it, frames follow real time.\n"
           "Ctrl-C (SIGINT) and SIGTERM end the application as the system's quit does (status 0 as there, its\n"
           "progress saved); a second one ends the player at once.\n"
           "Exit status: 0 the application quit (a script, the frame bound or the system), 1 the start-up\n"
           "failed (its reason is in the log), a file of the bundle failed to load (the run goes on as on the\n"
           "device, and the log names the file), a file of the options could not be written or --touches names\n"
           "no script file, 2 a bad command line.\n";
}

bool LinuxPlayerOpensSoundDevice(const LinuxPlayerOptions& options)
{
    return options.window || (!options.noSound && options.audioWavFile.empty());
}

namespace
{
SDLSoundDevice& LinuxSoundDevice()
{
    static SDLSoundDevice s_SoundDevice;
    return s_SoundDevice;
}

// Once the graphics device is made: SDL's load holds the loader's lock for milliseconds, and meanwhile
// every thread the engine's start makes waits for it, and so do the GL driver's load and the threads
// of its contexts. The main display's surfaces are made next; the device opens after them. Once per
// configuration: a device made again later finds SDL's start done, or failed for good.
std::atomic<bool> s_SoundStartPending{false};

void StartSoundDeviceInBackground()
{
    if (!s_SoundStartPending.exchange(false))
        return;
    // The device opens there too, in the default output's format, which the kit asks for unless the
    // project's audio settings choose another.
    int rate = 0, channels = 0;
    AudioKitEnvironment& kit = GetAudioKitEnvironment();
    {
        std::lock_guard<std::mutex> guard(kit.lock);
        if (!kit.drivers.empty())
        {
            rate = kit.drivers[0].rate;
            channels = AudioKitSpeakerModeChannels(kit.drivers[0].speakerMode);
        }
    }
    LinuxSoundDevice().StartAudioInBackground(rate, channels);
}
} // namespace

void SelectLinuxAudioOutput(const LinuxPlayerOptions& options)
{
    AudioKitEnvironment& kit = GetAudioKitEnvironment();
    {
        std::lock_guard<std::mutex> guard(kit.lock);
        kit.device = LinuxPlayerOpensSoundDevice(options) ? &LinuxSoundDevice() : nullptr;
        if (!options.audioWavFile.empty())
            kit.wavWriterPath = options.audioWavFile;
    }
    AudioManager::SetStartupOutput(options.audioWavFile.empty() ? kOutputAutoDetect : kOutputWavWriter);
}

void ApplyLinuxRandomSeed(const LinuxPlayerOptions& options)
{
    if (options.hasRandomSeed)
        GetScriptingRandom()->SetSeed(options.randomSeed);
}

namespace
{
LinuxPlayerOptions s_SeedOptions;

void ApplyChosenRandomSeed()
{
    ApplyLinuxRandomSeed(s_SeedOptions);
}
} // namespace

std::string MakeAbsoluteBundlePath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    std::string normal = absolute.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

FrameSink* LinuxPlayerPresentedFrameSink()
{
    return &s_MainDisplaySink;
}

void ConfigureLinuxStandIns(const LinuxPlayerOptions& options)
{
    // The engine's file system finds files by absolute path only; on the device the bundle path is one.
    static std::string s_BundlePath;
    s_BundlePath = MakeAbsoluteBundlePath(options.bundlePath);
    ShellFolderSettings folders;
    folders.bundlePath = s_BundlePath.c_str();
    InstallFoundationStandIns(folders);
    ResetLinuxPlayerOutcome(ShellBundlePath().c_str());
    ReportUnusableBundleFolder(ShellBundlePath().c_str());
    SetFileLoadFailedFunction(&RecordFailedBundleFile);

    // A framework the build cannot drive is one the device does not have; Metal runs on the stand-in.
    RegisterGfxDeviceMetal();
    DeviceFrameworks& frameworks = GetDeviceFrameworks();
    frameworks.metal = IsGfxDeviceMetalFactoryRegistered();
    frameworks.openGLES = IsGfxDeviceGLESFactoryRegistered();
    // Every device has the game-controller framework; none is connected until one pairs.
    static GameControllerFramework s_GameControllers;
    InstallGameControllerFramework(&s_GameControllers);

    // A window is watched, so its frames follow real time; headless runs jump to the next frame.
    static RealRunLoopClock s_RealClock;
    if (options.window)
        RunLoop::GetMain().SetClock(&s_RealClock);
    else
        RunLoop::GetMain().SetClock(&s_HeadlessClock);
    // The sensors and touches stamp their samples with the run loop's clock, so that clock is the
    // platform's uptime too; the machine's own uptime would shift every headless sample by it.
    SetInputUptimeFunction(options.window ? nullptr : &HeadlessTimeSinceStartup);

    SelectLinuxAudioOutput(options);
    // SDL's audio starts while the main display's surfaces are made; a window's SDL video starts on this
    // thread meanwhile, so with one the device starts when it opens.
    CallbackArray<>& deviceMade = GetGlobalCallbacks().afterGraphicsCapsInitialized;
    const bool soundInBackground = LinuxPlayerOpensSoundDevice(options) && !options.window;
    s_SoundStartPending = soundInBackground;
    if (soundInBackground && !deviceMade.IsRegistered(&StartSoundDeviceInBackground))
        deviceMade.Register(&StartSoundDeviceInBackground);
    else if (!soundInBackground && deviceMade.IsRegistered(&StartSoundDeviceInBackground))
        deviceMade.Unregister(&StartSoundDeviceInBackground);
    if (!options.caBundleFile.empty())
        SecTrustAnchors::SetSystemBundlePath(options.caBundleFile);
    CallbackArray<>& engineReady = GetGlobalCallbacks().afterEngineInitNoGraphics;
    if (!engineReady.IsRegistered(&LogLoadedModules))
        engineReady.Register(&LogLoadedModules);
    if (!options.window && !engineReady.IsRegistered(&FollowHeadlessClock))
        engineReady.Register(&FollowHeadlessClock);
    if (!engineReady.IsRegistered(&JudgeScriptQuits))
        engineReady.Register(&JudgeScriptQuits);

    // The static initialisers seed the generator afresh during the engine's start-up, so the chosen seed
    // is applied after them, before any scene's script runs.
    s_SeedOptions.hasRandomSeed = options.hasRandomSeed;
    s_SeedOptions.randomSeed = options.randomSeed;
    if (options.hasRandomSeed && !engineReady.IsRegistered(&ApplyChosenRandomSeed))
        engineReady.Register(&ApplyChosenRandomSeed);
    SetLinuxPlayerBootLevel(options.level);
    SetScriptedTouches(options.touches);
    s_FrameBound = options.frames;
    s_Screenshots = options.screenshots;
    s_PresentedFrames = options.presentedFrames;
    for (const LinuxPlayerOptions::Screenshot& shot : s_Screenshots)
        ExpectLinuxPlayerOutput("--screenshot " + std::to_string(shot.frame), shot.file);
    for (const LinuxPlayerOptions::Screenshot& shot : s_PresentedFrames)
        ExpectLinuxPlayerOutput("--presented " + std::to_string(shot.frame), shot.file);
    SetScreenshotDoneFunction(&RecordScreenshot);
    s_AudioWavFile = options.audioWavFile;
    if (!s_AudioWavFile.empty())
    {
        ExpectLinuxPlayerOutput("-audio-wav", s_AudioWavFile);
        // Said at once, so that it is not lost among the audio kit's own complaints; an earlier
        // run's file does not pass for this one's.
        FILE* probe = std::fopen(s_AudioWavFile.c_str(), "wb");
        if (probe == nullptr)
            RecordLinuxPlayerOutput(s_AudioWavFile, false, std::strerror(errno));
        else
            std::fclose(probe);
    }
    FrameSink* windowSink = options.window ? LinuxPlayerWindowSink() : nullptr;
    GetShellState().mainDisplaySink = windowSink != nullptr ? windowSink : &s_MainDisplaySink;
    RequestScreenshots(1);
    WantPresentedFrame(1);
    if (s_FrameBound > 0 || !options.touches.empty() || !s_Screenshots.empty() || !s_PresentedFrames.empty() ||
        windowSink != nullptr)
        GetShellState().afterFrameStep = [] {
            ++s_FramesRun;
            WritePresentedFrames(s_FramesRun);
            WantPresentedFrame(s_FramesRun + 1);
            RequestScreenshots(s_FramesRun + 1);
            // The next frame's touches reach the input queue, drained before that frame's input step.
            PostScriptedTouches(s_FramesRun + 1);
            if (!PumpLinuxPlayerWindow())
            {
                TerminateApplicationSoon();
                return false;
            }
            if (s_FrameBound == 0 || s_FramesRun < s_FrameBound)
                return true;
            // Read before the termination's clean-up unloads the scene. The game may have gone on from
            // its first scene, so the line names the one it is in.
            std::string scene;
            const size_t objects = CountActiveSceneObjects(scene);
            SystemLog("ran %lld frames; scene '%s' with %zu objects", static_cast<long long>(s_FramesRun),
                      scene.c_str(), objects);
            TerminateApplicationSoon();
            return false;
        };
}
