#include "Runtime/Profiler/ProfilerMarkerRecord.h"
#include "Runtime/Profiler/ProfilerRegistry.h"

namespace
{
// Constant-initialised, so records can be declared from any static constructor.
ProfilerMarkerRecord* s_MarkerRecordList = nullptr;
} // namespace

void ProfilerMarkerRecord::Init(ProfilerMarkerRecord& record, uint16_t category, const char* name, uint16_t flags)
{
    record.registeredMarker = nullptr;
    record.markerIndex = kUnregisteredIndex;
    record.flags = flags;
    record.category = category;
    record.name = name;
    record.reserved = nullptr;
    record.next = s_MarkerRecordList;
    s_MarkerRecordList = &record;
    // A registry that starts later registers the whole list itself.
    if (GetProfilerRegistry() != nullptr)
        ProfilerCreateMarker(record);
}

ProfilerMarkerRecord* GetProfilerMarkerRecordList()
{
    return s_MarkerRecordList;
}
