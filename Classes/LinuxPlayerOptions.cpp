#include "Classes/LinuxPlayerOptions.h"
#include <cstdlib>
#include <cstring>
#include <mutex>
#include "Modules/Audio/Public/AudioManager.h"
#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "Platform/Device/DeviceFrameworks.h"
#include "Platform/Foundation/FoundationStandIns.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/DisplayLink.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/RunLoopClock.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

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

// Once the engine is up, so that a run's log tells what it ran with.
void LogLoadedModules()
{
    std::string names;
    for (const ModuleInterfaceQuery& module : kModuleInterfaces)
        if (module.loaded())
            names += std::string(names.empty() ? "" : " ") + module.name;
    SystemLog("Engine modules loaded: %s", names.empty() ? "none" : names.c_str());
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
        else if (std::strcmp(argument, "-audio-wav") == 0)
        {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
            {
                options.error = "-audio-wav needs the file to write";
                return false;
            }
            options.audioWavFile = argv[++i];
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
    return "usage: player [bundle folder] [-frames N] [-audio-wav FILE] [engine options...]\n"
           "  bundle folder   the folder that holds \"Data\" (default: the program's own folder)\n"
           "  -frames N       the system ends the application after N frames (default: run until a script quits)\n"
           "  -audio-wav FILE the sound is mixed into FILE, a float WAV file, instead of a sound device\n"
           "                  (default: the audio kit's own output, silent without a device)\n"
           "  --help          this text\n"
           "Engine options are the boot configuration's (\"-key value\"), e.g. -force-gfx-direct.\n"
           "The player runs headless: a virtual screen whose display link fires as fast as frames finish.\n";
}

void SelectLinuxAudioOutput(const LinuxPlayerOptions& options)
{
    if (options.audioWavFile.empty())
    {
        AudioManager::SetStartupOutput(kOutputAutoDetect);
        return;
    }
    AudioKitEnvironment& kit = GetAudioKitEnvironment();
    {
        std::lock_guard<std::mutex> guard(kit.lock);
        kit.wavWriterPath = options.audioWavFile;
    }
    AudioManager::SetStartupOutput(kOutputWavWriter);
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

    SelectLinuxAudioOutput(options);
    CallbackArray<>& engineReady = GetGlobalCallbacks().afterEngineInitNoGraphics;
    if (!engineReady.IsRegistered(&LogLoadedModules))
        engineReady.Register(&LogLoadedModules);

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
