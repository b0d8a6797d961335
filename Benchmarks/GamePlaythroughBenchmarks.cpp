// A level's headless frame in the player beside the render loop of an empty scene: level 1 (the game's
// bundle booting straight into it) playing its solution, and a bundle of one scene that holds only a
// camera. Each iteration runs the player twice, to a short and a long frame bound, and takes the
// difference over the frames between, so that start-up and the first scene's load fall out.
// "x_real_time" is how much faster than 60 frames a second the headless frames run. The reference is a
// raw GLES loop on the same Mesa context: the empty scene's surface (1125 x 2436, two samples as its
// default quality level asks, depth and stencil) cleared, discarded and presented each frame.
#include <benchmark/benchmark.h>
#include <EGL/egl.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "Benchmarks/Support/PlayerScratchFolder.h"
#include "Benchmarks/Support/ScreenSurfaceGL.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/EAGL/GLFunctions.h"

namespace
{
namespace fs = std::filesystem;

const int64_t kShortRun = 250;
// Level 1's solution ends at frame 199 and its clear comes about 180 frames later.
const int64_t kLongRun = 499;

const std::string& Scratch()
{
    return PlayerScratchFolder();
}

std::string ReadText(const fs::path& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

bool WriteBundle(const std::string& description, const std::string& bundle)
{
    const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " bundle --force --generated '" + Scratch() +
                                "/Generated' '" + bundle + "' '" + description + "' > /dev/null";
    return std::system(command.c_str()) == 0;
}

// The game's content with its boot starter going to level 1.
bool WriteLevelOneBundle()
{
    const fs::path content = Scratch() + "/Content";
    fs::remove_all(content);
    fs::copy(fs::path(VURUZ_GAME_CONTENT).parent_path(), content, fs::copy_options::recursive);
    std::string boot = ReadText(content / "Scenes/Level0.json");
    const std::string from = "\"targetScene\": \"ChapterMenu\"";
    const size_t at = boot.find(from);
    if (at == std::string::npos)
        return false;
    boot.replace(at, from.size(), "\"targetScene\": \"Level1\"");
    std::ofstream(content / "Scenes/Level0.json", std::ios::binary) << boot;
    return WriteBundle((content / "Game.json").string(), Scratch() + "/Level1");
}

// The same graphics APIs and screen as the game, one scene with one camera clearing to a colour.
bool WriteEmptyBundle()
{
    const std::string description = Scratch() + "/Empty.json";
    std::ofstream(description) << R"({
  "graphicsAPIs": [11, 16],
  "playerSettings": { "splashScreen": false, "defaultScreenOrientation": 3 },
  "scenes": [ { "path": "Assets/Scenes/Empty.vuruz", "gameObjects": [ { "name": "Main Camera", "tag": 5,
    "position": [0, 0, -10], "components": [ { "camera": { "orthographic": true, "orthographicSize": 5,
    "clearFlags": 2, "backgroundColor": [0.55, 0.75, 0.9, 1] } } ] } ] } ]
})";
    return WriteBundle(description, Scratch() + "/Empty");
}

// Seconds of one player run; negative when it failed.
double RunPlayer(const std::string& bundle, int64_t frames, const std::string& extra)
{
    const std::string command = "'" + std::string(VURUZ_PLAYER_PROGRAM) + "' '" + bundle + "' -frames " +
                                std::to_string(frames) + " -random-seed 1 " + extra + " > /dev/null 2>&1";
    fs::remove_all(Scratch() + "/Library");
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return status == 0 ? elapsed.count() : -1.0;
}

void MeasureFrames(benchmark::State& state, const std::string& bundle, const std::string& extra)
{
    double frameSum = 0.0;
    for (auto _ : state)
    {
        const double shortRun = RunPlayer(bundle, kShortRun, extra);
        const double longRun = RunPlayer(bundle, kLongRun, extra);
        if (shortRun < 0.0 || longRun < 0.0)
        {
            state.SkipWithError("the player failed");
            return;
        }
        const double frame = (longRun - shortRun) / static_cast<double>(kLongRun - kShortRun);
        state.SetIterationTime(frame);
        frameSum += frame;
    }
    if (frameSum > 0.0)
        state.counters["x_real_time"] = (1.0 / 60.0) * static_cast<double>(state.iterations()) / frameSum;
}

void BM_LevelOneHeadlessFrame(benchmark::State& state)
{
    if (!WriteLevelOneBundle())
    {
        state.SkipWithError("the data tool failed");
        return;
    }
    const fs::path solution = fs::path(VURUZ_GAME_CONTENT).parent_path() / "Solutions/Level01.touches";
    MeasureFrames(state, Scratch() + "/Level1", "--touches '" + solution.string() + "'");
}
BENCHMARK(BM_LevelOneHeadlessFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EmptySceneHeadlessFrame(benchmark::State& state)
{
    if (!WriteEmptyBundle())
    {
        state.SkipWithError("the data tool failed");
        return;
    }
    MeasureFrames(state, Scratch() + "/Empty", "");
}
BENCHMARK(BM_EmptySceneHeadlessFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

const int kScreenWidth = 1125;
const int kScreenHeight = 2436;
const int kScreenSamples = 2;

void BM_RawClearAndPresentFrame(benchmark::State& state)
{
    EAGLContext* context = EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES3);
    const GLFunctions* gl = GetPlatformGLFunctions();
    if (context == nullptr || gl == nullptr || !EAGLContext::SetCurrentContext(context))
    {
        delete context;
        state.SkipWithError("no GLES context");
        return;
    }
    typedef void (*ClearColor)(float, float, float, float);
    typedef void (*Clear)(unsigned);
    typedef void (*Finish)();
    const auto clearColor = reinterpret_cast<ClearColor>(eglGetProcAddress("glClearColor"));
    const auto clear = reinterpret_cast<Clear>(eglGetProcAddress("glClear"));
    const auto finish = reinterpret_cast<Finish>(eglGetProcAddress("glFinish"));
    const unsigned kFramebuffer = 0x8D40, kRenderbuffer = 0x8D41, kAllBuffers = 0x4500;
    const unsigned kColorAttachment0 = 0x8CE0, kDepthAttachment = 0x8D00, kStencilAttachment = 0x8D20;
    // The screen's own renderbuffer, presented, and the multisampled framebuffer the frame clears.
    ScreenSurfaceGL surface;
    if (!surface.Create(*context, kScreenWidth, kScreenHeight, kScreenSamples))
    {
        EAGLContext::SetCurrentContext(nullptr);
        delete context;
        state.SkipWithError("no screen surface");
        return;
    }
    const GLFunctions::GLuint framebuffer = surface.GetDrawFramebuffer();
    const GLFunctions::GLenum attachments[] = {kColorAttachment0, kDepthAttachment, kStencilAttachment};
    // As many frames as the player runs between its two bounds, finished before the clock stops.
    const int64_t frames = kLongRun - kShortRun;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < frames; ++i)
        {
            gl->bindFramebuffer(kFramebuffer, framebuffer);
            clearColor(0.55f, 0.75f, 0.9f, 1.0f);
            clear(kAllBuffers);
            gl->invalidateFramebuffer(kFramebuffer, 3, attachments);
            gl->bindRenderbuffer(kRenderbuffer, surface.GetScreenRenderbuffer());
            context->PresentRenderbuffer(kRenderbuffer);
        }
        finish();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / static_cast<double>(frames));
    }
    surface.Destroy();
    EAGLContext::SetCurrentContext(nullptr);
    delete context;
}
BENCHMARK(BM_RawClearAndPresentFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
