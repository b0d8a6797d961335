// The game's bundle from Content/: the data tool writing it (a fresh process per iteration, as a build
// runs it) beside write(2) of the same files' bytes, and the player booting it to the chapter menu beside
// read(2) of the bundle's files. The boot runs the game's own delays (the first scene's starter, the
// scene loader's half second) on the player's paced frames; "to_engine_ms" is the part before them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include "Benchmarks/Support/PlayerLogWatch.h"
#include "Benchmarks/Support/PlayerScratchFolder.h"

namespace
{
namespace fs = std::filesystem;
const std::string& Scratch()
{
    return PlayerScratchFolder();
}

bool WriteGameBundle()
{
    const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " bundle --force --generated '" + Scratch() +
                                "/Generated' '" + Scratch() + "/Bundle' '" + VURUZ_GAME_CONTENT + "' > /dev/null";
    return std::system(command.c_str()) == 0;
}

// Every file the tool wrote (the bundle and its generated images and sounds), by path under the scratch
// folder, with its bytes.
std::vector<std::pair<std::string, std::string>> WrittenFiles(const char* const* folders, size_t count)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t i = 0; i < count; ++i)
        for (const auto& entry : fs::recursive_directory_iterator(Scratch() + "/" + folders[i]))
            if (entry.is_regular_file())
            {
                std::ifstream input(entry.path(), std::ios::binary);
                files.emplace_back(fs::relative(entry.path(), Scratch()).string(),
                                   std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()));
            }
    return files;
}

const char* const kWritten[] = {"Bundle", "Generated"};
const char* const kBundle[] = {"Bundle"};

void BM_WriteGameBundle(benchmark::State& state)
{
    for (auto _ : state)
        if (!WriteGameBundle())
        {
            state.SkipWithError("the data tool failed");
            return;
        }
}
BENCHMARK(BM_WriteGameBundle)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WriteSameBytesWithWrite(benchmark::State& state)
{
    if (!WriteGameBundle())
    {
        state.SkipWithError("the data tool failed");
        return;
    }
    const auto files = WrittenFiles(kWritten, 2);
    const std::string target = Scratch() + "/Copy/";
    size_t bytes = 0;
    for (auto _ : state)
    {
        bytes = 0;
        for (const auto& file : files)
        {
            const std::string path = target + file.first;
            fs::create_directories(fs::path(path).parent_path());
            const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const bool written = descriptor >= 0 &&
                                 write(descriptor, file.second.data(), file.second.size()) ==
                                     static_cast<ssize_t>(file.second.size());
            if (descriptor >= 0)
                close(descriptor);
            if (!written)
            {
                state.SkipWithError("write failed");
                return;
            }
            bytes += file.second.size();
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteSameBytesWithWrite)->Unit(benchmark::kMillisecond)->Iterations(10);

// Milliseconds from spawning the player to the engine's start-up line and to the chapter menu's load
// (the unload of the first scene's assets that follows it); negative when one never came.
bool BootToChapterMenu(double& engine, double& menu)
{
    engine = menu = -1.0;
    const bool exited = RunWatchingLog(VURUZ_PLAYER_PROGRAM, {Scratch() + "/Bundle", "-frames", "90"},
                                       [&](const std::string& line, double elapsed) {
                                           if (engine < 0.0 && line.find("Initialize engine version") != std::string::npos)
                                               engine = elapsed;
                                           else if (menu < 0.0 &&
                                                    line.find("unused Assets to reduce memory usage") !=
                                                        std::string::npos)
                                               menu = elapsed;
                                       });
    return exited && menu >= 0.0;
}

void BM_BootToChapterMenu(benchmark::State& state)
{
    if (!WriteGameBundle())
    {
        state.SkipWithError("the data tool failed");
        return;
    }
    double engineTotal = 0.0;
    for (auto _ : state)
    {
        double engine = 0.0, menu = 0.0;
        if (!BootToChapterMenu(engine, menu))
        {
            state.SkipWithError("the player did not reach the chapter menu");
            return;
        }
        state.SetIterationTime(menu / 1000.0);
        engineTotal += engine;
    }
    state.counters["to_engine_ms"] = engineTotal / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BootToChapterMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadBundleFilesWithRead(benchmark::State& state)
{
    if (!WriteGameBundle())
    {
        state.SkipWithError("the data tool failed");
        return;
    }
    std::vector<std::string> paths;
    for (const auto& file : WrittenFiles(kBundle, 1))
        paths.push_back(Scratch() + "/" + file.first);
    std::vector<char> buffer(1 << 20);
    size_t bytes = 0;
    for (auto _ : state)
    {
        bytes = 0;
        for (const std::string& path : paths)
        {
            const int descriptor = open(path.c_str(), O_RDONLY);
            ssize_t got = 0;
            while (descriptor >= 0 && (got = read(descriptor, buffer.data(), buffer.size())) > 0)
                bytes += static_cast<size_t>(got);
            if (descriptor >= 0)
                close(descriptor);
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadBundleFilesWithRead)->Unit(benchmark::kMillisecond);
} // namespace
