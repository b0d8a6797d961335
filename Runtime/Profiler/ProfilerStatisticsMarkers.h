#pragma once
#include "Runtime/Profiler/ProfilerMarkerRecord.h"

// Markers of the statistics collector. It never runs in this program (no registry), so they are
// never begun or ended; they exist so the marker list matches what a live profiler would expect.
extern ProfilerMarkerRecord gProfilerFrameTimeMarker;
extern ProfilerMarkerRecord gProfilerCollectGlobalStatsMarker;
extern ProfilerMarkerRecord gProfilerCollectAudioStatsMarker;
extern ProfilerMarkerRecord gProfilerCollectGPUSamplesMarker;
