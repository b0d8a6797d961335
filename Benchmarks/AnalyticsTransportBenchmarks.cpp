/*
 * Measures saving, hashing and ticking in the analytics transport, each next to a cheaper
 * counterpart. The two file benchmarks share one scratch folder and one filled container, both
 * made on first use and kept for the whole process, so the plain write takes its bytes from the
 * very lines that the save stores. The dispatcher's documents path lies in the same scratch
 * folder.
 */
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include "Modules/VuruzAnalytics/Dispatcher/DispatcherService.h"
#include "Modules/VuruzAnalytics/Dispatcher/EventContainer.h"
#include "Runtime/Utilities/SpookyHash.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

// The transport's costs beside their floors: a 300-line container save (every file replaced
// atomically) against one write and fsync of the same line bytes; the upload's block id, SpookyHash
// of 64 KiB, against copying 64 KiB; the dispatcher's idle per-frame tick against an empty call.

namespace
{
std::string ScratchFolder()
{
    static std::string folder;
    if (folder.empty())
    {
        char pattern[] = "/tmp/transport-bench-XXXXXX";
        // mkdtemp fills in the local array and returns a pointer to it; the assignment copies the
        // text before the array goes out of scope.
        folder = mkdtemp(pattern);
    }
    return folder;
}

EventContainer& FilledContainer()
{
    static EventContainer container;
    // Lines are added only while there are none, so a later call doesn't put another 300 on top.
    if (container.GetLineCount() == 0)
    {
        container.SetFolder(ScratchFolder().c_str());
        container.m_SessionHeader = "{\"appid\":\"bench\",\"userid\":\"0123456789abcdef\",\"sessionid\":42}";
        const std::string line = "{\"type\":\"analytics.custom.v1\",\"msg\":{\"custom_params\":{\"level\":12},\"ts\":1700000000123,"
                                 "\"t_since_start\":98765,\"name\":\"LevelComplete\"}}";
        for (int i = 0; i < 300; ++i)
            container.AddLine(line.c_str(), 0);
    }
    return container;
}

// Argument 1: the first save, which writes the header files too; 0: a save of more lines.
void BM_ContainerSave300Lines(benchmark::State& state)
{
    EventContainer& container = FilledContainer();
    for (auto _ : state)
    {
        // Set again before each save, so all passes of a run do the same work whatever Save leaves
        // in the flag.
        container.m_WriteHeaderFiles = state.range(0) != 0;
        benchmark::DoNotOptimize(container.Save());
    }
}
BENCHMARK(BM_ContainerSave300Lines)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_WriteAndFsyncSameBytes(benchmark::State& state)
{
    EventContainer& container = FilledContainer();
    std::string bytes;
    // Each line gets a newline, so the buffer holds the bytes of the lines plus one more for each.
    for (const core::string& line : container.GetLines())
        bytes.append(line.c_str()).append("\n");
    const std::string path = ScratchFolder() + "/plain";
    for (auto _ : state)
    {
        // O_TRUNC empties the file from the pass before, so each pass writes the same length from
        // the start.
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(file, bytes.data(), bytes.size()));
        ::fsync(file);
        ::close(file);
    }
}
BENCHMARK(BM_WriteAndFsyncSameBytes)->Unit(benchmark::kMicrosecond);

void BM_SpookyHash64KiB(benchmark::State& state)
{
    std::string block(64 * 1024, 'x');
    // The cast keeps the low eight bits: i = 2 gives 262, stored as 6. As 131 is odd, 256
    // neighbouring bytes all differ before the pattern repeats.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 131);
    for (auto _ : state)
    {
        uint64_t first = 0;
        uint64_t second = 0;
        SpookyHash128(block.data(), block.size(), &first, &second);
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_SpookyHash64KiB);

void BM_Memcpy64KiB(benchmark::State& state)
{
    std::string block(64 * 1024, 'x');
    std::string copy(64 * 1024, '\0');
    for (auto _ : state)
    {
        std::memcpy(&copy[0], block.data(), block.size());
        benchmark::DoNotOptimize(copy.data());
        // Together with the line above, makes the compiler assume the copy is read, so it can't
        // remove the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_Memcpy64KiB);

core::string BenchDocuments()
{
    return (ScratchFolder() + "/Documents").c_str();
}

void BM_IdleDispatcherTick(benchmark::State& state)
{
    ShellPathFunctions functions = {};
    // Installed before the service starts, so a path lookup during start-up already gets the
    // scratch folder. The other entries stay zero.
    functions.documentsPath = &BenchDocuments;
    SetShellPathFunctions(functions);
    DispatcherService service;
    service.SetKind(1);
    service.Start("bench", 0);
    service.StartQueue("{}", 300, 300);
    // No event is given to the service here, so the loop times ticks alone; starting and stopping
    // lie outside it.
    for (auto _ : state)
        service.Update();
    service.Stop();
}
BENCHMARK(BM_IdleDispatcherTick);

// noinline keeps a real call in the loop, and the memory barrier gives the body an effect, so the
// compiler can't drop the call as pointless.
__attribute__((noinline)) void EmptyStep()
{
    benchmark::ClobberMemory();
}

void BM_EmptyFunction(benchmark::State& state)
{
    for (auto _ : state)
        EmptyStep();
}
BENCHMARK(BM_EmptyFunction);
} // namespace
