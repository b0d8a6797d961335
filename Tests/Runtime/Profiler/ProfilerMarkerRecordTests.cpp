/*
 * Checks how a marker record is initialised and linked into the process-wide list, and that the
 * built-in statistics markers went through the same path. Init resets a record, fills in its
 * category, name and flags, and puts it at the head, so the list runs from newest to oldest.
 */
#include "Runtime/Profiler/ProfilerMarkerRecord.h"
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Profiler/ProfilerCategory.h"
#include "Runtime/Profiler/ProfilerStatisticsMarkers.h"

namespace
{
// Records join a process-wide list, so they must outlive the test.
ProfilerMarkerRecord s_FirstTestMarker;
ProfilerMarkerRecord s_SecondTestMarker;

// Compares addresses and not names, so another record with the same name does not count as a hit.
ProfilerMarkerRecord* FindInList(const ProfilerMarkerRecord* record)
{
    for (ProfilerMarkerRecord* r = GetProfilerMarkerRecordList(); r != nullptr; r = r->next)
        if (r == record)
            return r;
    return nullptr;
}
} // namespace

TEST(ProfilerMarkerRecord, InitFillsTheRecordAndPushesItFirst)
{
    s_FirstTestMarker.markerIndex = 7; // Init must overwrite whatever was there
    // Together with the index above, this dirties the record, so the checks for -1 and null prove
    // that Init wrote those fields.
    s_FirstTestMarker.reserved = &s_SecondTestMarker;
    ProfilerMarkerRecord::Init(s_FirstTestMarker, kProfilerCategoryRender, "Test.First", 3);
    ProfilerMarkerRecord::Init(s_SecondTestMarker, kProfilerCategoryLoading, "Test.Second", 0);

    // The second record was initialised last, so it is the head and links to the first.
    EXPECT_EQ(GetProfilerMarkerRecordList(), &s_SecondTestMarker);
    EXPECT_EQ(s_SecondTestMarker.next, &s_FirstTestMarker);
    EXPECT_EQ(s_FirstTestMarker.markerIndex, -1);
    EXPECT_EQ(s_FirstTestMarker.registeredMarker, nullptr);
    EXPECT_EQ(s_FirstTestMarker.reserved, nullptr);
    EXPECT_EQ(s_FirstTestMarker.flags, 3);
    EXPECT_EQ(s_FirstTestMarker.category, kProfilerCategoryRender);
    EXPECT_STREQ(s_FirstTestMarker.name, "Test.First");
    EXPECT_EQ(s_SecondTestMarker.category, kProfilerCategoryLoading);
}

TEST(ProfilerMarkerRecord, StatisticsMarkersAreDeclaredInOrderAndStayUnregistered)
{
    struct Expected
    {
        const ProfilerMarkerRecord* record;
        const char* name;
        uint16_t category;
    };
    const Expected expected[] = {
        {&gProfilerFrameTimeMarker, "FrameTime", 22},
        {&gProfilerCollectGlobalStatsMarker, "Profiler.CollectGlobalStats", 17},
        {&gProfilerCollectAudioStatsMarker, "Profiler.CollectAudioStats", 17},
        {&gProfilerCollectGPUSamplesMarker, "CollectGPUSamples", 17},
    };
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(e.record->name, e.name);
        EXPECT_EQ(e.record->category, e.category);
        EXPECT_EQ(e.record->flags, 8);
        // An index of -1 with no registered marker is the state Init leaves behind, so these
        // records were declared but not registered.
        EXPECT_EQ(e.record->markerIndex, -1);
        EXPECT_EQ(e.record->registeredMarker, nullptr);
        EXPECT_NE(FindInList(e.record), nullptr);
    }
    // Newest first: each was declared right after the one it links to.
    EXPECT_EQ(gProfilerCollectGPUSamplesMarker.next, &gProfilerCollectAudioStatsMarker);
    // New records go in front of the head, so the links between older ones stay as they are
    // whichever test runs first.
    EXPECT_EQ(gProfilerCollectAudioStatsMarker.next, &gProfilerCollectGlobalStatsMarker);
    EXPECT_EQ(gProfilerCollectGlobalStatsMarker.next, &gProfilerFrameTimeMarker);
}
