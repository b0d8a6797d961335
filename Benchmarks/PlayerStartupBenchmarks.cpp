// The player's start-up on the sample bundle, process start to the first scene's Start, split at the
// lines its log prints between the phases; beside it, in the same iteration, a fresh process doing the
// player's EGL and GLES creation with the player's own code: the display and the shell's probe context
// (the rendering API choice), then the device's context made current, and the main display's surface:
// the screen's renderbuffer and the multisampled colour and depth-stencil the engine draws into, whose
// storage Mesa fills with zeros. "engine_ms" is the player's time less that reference, per iteration;
// the counters are medians.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Benchmarks/Support/PlayerLogWatch.h"
#include "Benchmarks/Support/PlayerScratchFolder.h"
#include "Benchmarks/Support/ScreenSurfaceGL.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/GLESContext.h"

namespace
{
typedef std::chrono::steady_clock Clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Written once per run into the scratch folder, with the player's own folders beside it.
const std::string& SampleBundleFolder()
{
    static const std::string s_Folder = []
    {
        const std::string bundle = PlayerScratchFolder() + "/SampleBundle";
        const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " bundle '" + bundle + "' '" +
                                    VURUZ_SAMPLE_BUNDLE + "' > /dev/null";
        return std::system(command.c_str()) == 0 ? bundle : std::string();
    }();
    return s_Folder;
}

// Milliseconds from spawning to the log line that closes each phase; negative when it never came.
struct PlayerPhases
{
    double modulesLoaded = -1.0; // the engine without graphics: scripting, managers, modules
    double engineVersion = -1.0; // the rendering API's context and the graphics device
    double firstStart = -1.0;    // graphics managers, built-in resources, the first scene, its Start
};

// VURUZ_PLAYER_PROGRAM in the environment measures another build's player on the same bundle.
const char* PlayerProgram()
{
    const char* other = std::getenv("VURUZ_PLAYER_PROGRAM");
    return other != nullptr && other[0] != '\0' ? other : VURUZ_PLAYER_PROGRAM;
}

bool RunPlayer(PlayerPhases& phases)
{
    const bool exited = RunWatchingLog(PlayerProgram(), {SampleBundleFolder(), "-frames", "1"},
                                       [&phases](const std::string& line, double elapsed) {
                                           if (phases.modulesLoaded < 0.0 &&
                                               line.find("Engine modules loaded") != std::string::npos)
                                               phases.modulesLoaded = elapsed;
                                           else if (phases.engineVersion < 0.0 &&
                                                    line.find("Initialize engine version") != std::string::npos)
                                               phases.engineVersion = elapsed;
                                           else if (phases.firstStart < 0.0 &&
                                                    line.find("FrameCounter: Start") != std::string::npos)
                                               phases.firstStart = elapsed;
                                       });
    return exited && phases.firstStart >= 0.0;
}

// The sample bundle's default quality level asks for two samples.
const int kSurfaceSamples = 2;

// In a forked child, so the display opens and the GL library loads cold, as in a starting player.
double CreateDisplayAndContextInChild()
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1.0;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        const Clock::time_point start = Clock::now();
        const bool probed = EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES3, nullptr) != nullptr;
        // The main display's surface at the screen's size in pixels.
        const Screen& screen = Screen::GetMain();
        ScreenSurfaceGL surface;
        const bool made = probed && GLESContext_InitMain() &&
                          surface.Create(*GLESContext_GetCurrent(),
                                         static_cast<int>(screen.GetBounds().size.width * screen.GetScale()),
                                         static_cast<int>(screen.GetBounds().size.height * screen.GetScale()),
                                         kSurfaceSamples);
        const double elapsed = made ? MillisecondsSince(start) : -1.0;
        const ssize_t written = write(pipeEnds[1], &elapsed, sizeof(elapsed));
        _exit(written == sizeof(elapsed) ? 0 : 1);
    }
    close(pipeEnds[1]);
    double elapsed = -1.0;
    if (child < 0 || read(pipeEnds[0], &elapsed, sizeof(elapsed)) != sizeof(elapsed))
        elapsed = -1.0;
    close(pipeEnds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return elapsed;
}

// Medians: other programs on the machine stretch single runs by tens of milliseconds.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void BM_PlayerStartupToFirstStart(benchmark::State& state)
{
    if (SampleBundleFolder().empty())
    {
        state.SkipWithError("the sample bundle could not be written");
        return;
    }
    std::vector<double> total, display, engine, modules, device, scene;
    for (auto _ : state)
    {
        const double reference = CreateDisplayAndContextInChild();
        PlayerPhases phases;
        if (reference < 0.0 || !RunPlayer(phases))
        {
            state.SkipWithError("the player or the reference context did not start");
            return;
        }
        state.SetIterationTime(phases.firstStart / 1000.0);
        total.push_back(phases.firstStart);
        display.push_back(reference);
        engine.push_back(phases.firstStart - reference);
        modules.push_back(phases.modulesLoaded);
        device.push_back(phases.engineVersion - phases.modulesLoaded);
        scene.push_back(phases.firstStart - phases.engineVersion);
    }
    state.counters["player_ms"] = Median(total);
    state.counters["egl_gles_ms"] = Median(display);
    state.counters["engine_ms"] = Median(engine);
    state.counters["to_modules_ms"] = Median(modules);
    state.counters["to_device_ms"] = Median(device);
    state.counters["to_start_ms"] = Median(scene);
}
BENCHMARK(BM_PlayerStartupToFirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
} // namespace
