#include <benchmark/benchmark.h>
#include "Benchmarks/Support/BenchmarkProgram.h"

// The one main of a program of benchmark files: their clean-ups run after the last benchmark.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return FinishBenchmarkProgram();
}
