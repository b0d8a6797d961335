/*
 * Remembers which file holds the process's object model and tears the model down when another file
 * takes it. StartBenchmarkEngine takes the model first and then builds on it, while releases
 * registered in between wait in a list for the next change of holder.
 */
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"

namespace
{
std::string s_Holder;
bool s_HeldForGood = false;
std::vector<std::function<void()>> s_Releases;
} // namespace

void AtBenchmarkObjectModelRelease(std::function<void()> release)
{
    s_Releases.push_back(std::move(release));
}

void TakeBenchmarkObjectModel(const char* file, bool forGood)
{
    // Compares the text of the names, so a holder may call again from any of its functions.
    if (s_Holder == file)
        return;
    if (s_HeldForGood)
    {
        std::fprintf(stderr, "%s: the object model is held by %s for the rest of the run\n", file, s_Holder.c_str());
        std::abort();
    }
    // In a fresh process the file's own start-up makes the unit, as in its own program.
    const bool made = !s_Holder.empty() || IsObjectUnitInitialized();
    s_Holder = file;
    s_HeldForGood = forGood;
    // The first taker in a process without a unit has nothing to tear down, and its own start-up
    // makes the unit.
    if (!made)
        return;
    if (IsObjectUnitInitialized())
        DeleteAllObjects();
    while (!s_Releases.empty())
    {
        // Moved out and popped before the call, so a release may register another one, which then
        // runs next.
        std::function<void()> release = std::move(s_Releases.back());
        s_Releases.pop_back();
        release();
    }
    if (IsObjectUnitInitialized())
    {
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
    }
    GetMessageHandler().Cleanup();
    SetIsPlaying(false);
    // Static initialisation made the unit the first time; it does not run again.
    InitializeObjectUnit();
}

void StartBenchmarkEngine(EngineStart upTo, const char* caller)
{
    TakeBenchmarkObjectModel(caller);
    RunStaticInitializers();
    InitializeObjectUnit();
    StartEngineClasses(upTo);
}
