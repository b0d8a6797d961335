/*
 * Collects what benchmark files leave for the end of the program, a list of clean-ups and a
 * failure flag, and turns both into the exit status in FinishBenchmarkProgram.
 */
#include "Benchmarks/Support/BenchmarkProgram.h"
#include <cstdio>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
// A local static is built on first use, so registering works even during another file's static
// initialisation.
std::vector<std::function<void()>>& Cleanups()
{
    static std::vector<std::function<void()>> cleanups;
    return cleanups;
}

bool s_Failed = false;
} // namespace

void AtBenchmarkProgramEnd(std::function<void()> cleanup)
{
    Cleanups().push_back(std::move(cleanup));
}

void FailBenchmarkProgram(const char* reason)
{
    // Each benchmark of the file skips with the same reason; the log needs it once.
    static std::set<std::string> reported;
    if (reported.insert(reason).second)
        std::fprintf(stderr, "%s\n", reason);
    s_Failed = true;
}

void RouteBenchmarkAllocators()
{
    static const bool routed = []
    {
        if (!GetMemoryManager().IsInitialized())
            GetMemoryManager().ThreadInitialize(1 << 20);
        return true;
    }();
    (void)routed;
}

void RouteBenchmarkAllocators(const benchmark::State&)
{
    RouteBenchmarkAllocators();
}

int FinishBenchmarkProgram()
{
    std::vector<std::function<void()>>& cleanups = Cleanups();
    while (!cleanups.empty())
    {
        // Taken off the list before it runs, so a clean-up may register another, and the loop runs
        // that one too.
        std::function<void()> cleanup = std::move(cleanups.back());
        cleanups.pop_back();
        cleanup();
    }
    return s_Failed ? 1 : 0;
}
