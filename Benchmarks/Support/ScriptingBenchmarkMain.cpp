#include <benchmark/benchmark.h>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// The main of the benchmarks that start the test scripting runtime: its configuration folder lives
// under the temporary root, so nothing is left behind.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const int status = FinishBenchmarkProgram();
    if (!GetScriptingTestDataFolder().empty())
        RemoveFolderTree(GetScriptingTestDataFolder());
    return status;
}
