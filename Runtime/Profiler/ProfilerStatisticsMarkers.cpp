#include "Runtime/Profiler/ProfilerStatisticsMarkers.h"
#include "Runtime/Profiler/ProfilerCategory.h"

ProfilerMarkerRecord gProfilerFrameTimeMarker;
ProfilerMarkerRecord gProfilerCollectGlobalStatsMarker;
ProfilerMarkerRecord gProfilerCollectAudioStatsMarker;
ProfilerMarkerRecord gProfilerCollectGPUSamplesMarker;

namespace
{
constexpr uint16_t kStatisticsMarkerFlags = 8;

// Declared once per process during static construction; the static-initialiser list is not used
// because it runs again after a clean-up, and a record pushed twice would loop the marker list.
struct StatisticsMarkerDeclarations
{
    StatisticsMarkerDeclarations()
    {
        ProfilerMarkerRecord::Init(gProfilerFrameTimeMarker, kProfilerCategoryInternal, "FrameTime",
                                   kStatisticsMarkerFlags);
        ProfilerMarkerRecord::Init(gProfilerCollectGlobalStatsMarker, kProfilerCategoryOverhead,
                                   "Profiler.CollectGlobalStats", kStatisticsMarkerFlags);
        ProfilerMarkerRecord::Init(gProfilerCollectAudioStatsMarker, kProfilerCategoryOverhead,
                                   "Profiler.CollectAudioStats", kStatisticsMarkerFlags);
        ProfilerMarkerRecord::Init(gProfilerCollectGPUSamplesMarker, kProfilerCategoryOverhead, "CollectGPUSamples",
                                   kStatisticsMarkerFlags);
    }
};

StatisticsMarkerDeclarations s_StatisticsMarkerDeclarations;
} // namespace
