#pragma once
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"

class CullResults;
struct CullingParameters;
struct ReflectionProbeSceneData;

// Tests the candidate probes (indices into the probe data) against the parameters' planes in jobs:
// each probe's box is tested in the probe's own frame. The visible candidates come out in candidate
// order in outIndices (room for candidateCount) and their number in outCount once fence is done.
// Nothing is scheduled without candidates. The data and arrays must stay until the fence is synced.
void ScheduleProbeCulling(JobFence& fence, const CullingParameters& parameters, const ReflectionProbeSceneData& probeData,
                          const int32_t* candidates, int32_t candidateCount, int32_t* outIndices, int32_t* outCount);

// Lists every candidate in the results' visible reflection probes, in candidate order, with inView set
// for those among visible (a subset of the candidates, in their order); each listed probe also gets
// its own entry in the results' reflection-probe index map.
void FillVisibleProbes(CullResults& results, const ReflectionProbeSceneData& probeData, const int32_t* candidates,
                       int32_t candidateCount, const int32_t* visible, int32_t visibleCount);
