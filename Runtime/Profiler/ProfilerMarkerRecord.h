#pragma once
#include <cstdint>

struct ProfilerMarkerDesc;

// A marker that engine code declares as a static object. No constructor: records are
// constant-initialised and filled by Init during static initialisation, in any unit's order.
struct ProfilerMarkerRecord
{
    // Set by the profiler registry when it registers the record; it never exists in this program.
    const ProfilerMarkerDesc* registeredMarker;
    int32_t markerIndex;
    uint16_t flags;
    uint16_t category;
    const char* name;
    void* reserved;
    ProfilerMarkerRecord* next;

    static constexpr int32_t kUnregisteredIndex = -1;

    // Fills the record, pushes it on the global list (newest first) and registers it with the
    // profiler registry when one exists.
    static void Init(ProfilerMarkerRecord& record, uint16_t category, const char* name, uint16_t flags);
};

// Head of the list of every declared record, newest first; null when none was declared.
ProfilerMarkerRecord* GetProfilerMarkerRecordList();
