#pragma once
#include <cstdint>

struct ProfilerMarkerRecord;
struct ProfilerMarkerDesc;

// The live profiler: it would give markers their identifiers, record samples and serve plug-ins.
// This program never creates one, so every request below is refused with false.
class ProfilerRegistry;

// Always null in this program.
ProfilerRegistry* GetProfilerRegistry();

struct ProfilerThreadDesc
{
    uint64_t threadId;
    const char* groupName;
    const char* name;
};

typedef void (*ProfilerCategoryCreatedCallback)(uint16_t category, void* userData);
typedef void (*ProfilerMarkerCreatedCallback)(const ProfilerMarkerDesc* marker, void* userData);
typedef void (*ProfilerMarkerEventCallback)(const ProfilerMarkerDesc* marker, uint16_t eventType,
                                            uint16_t eventDataCount, const void* eventData, void* userData);
typedef void (*ProfilerFrameCallback)(void* userData);
typedef void (*ProfilerThreadCreatedCallback)(const ProfilerThreadDesc* thread, void* userData);

// Linked at the head of a marker's callback chain; owned by whoever registered it.
struct ProfilerMarkerEventRecord
{
    ProfilerMarkerEventCallback callback;
    void* userData;
    ProfilerMarkerEventRecord* next;
};

// Each answers true when the registry took the request. A registry would call a new category
// callback once per category and a new marker callback once per existing marker.
bool ProfilerCreateMarker(ProfilerMarkerRecord& record);
bool ProfilerRegisterCategoryCreatedCallback(ProfilerCategoryCreatedCallback callback, void* userData);
bool ProfilerUnregisterCategoryCreatedCallback(ProfilerCategoryCreatedCallback callback, void* userData);
bool ProfilerRegisterMarkerCreatedCallback(ProfilerMarkerCreatedCallback callback, void* userData);
bool ProfilerUnregisterMarkerCreatedCallback(ProfilerMarkerCreatedCallback callback, void* userData);
bool ProfilerLinkMarkerEventRecord(const ProfilerMarkerDesc* marker, ProfilerMarkerEventRecord& record);
bool ProfilerUnlinkMarkerEventRecord(const ProfilerMarkerDesc* marker, ProfilerMarkerEventRecord& record);
bool ProfilerRegisterFrameCallback(ProfilerFrameCallback callback, void* userData);
bool ProfilerUnregisterFrameCallback(ProfilerFrameCallback callback, void* userData);
bool ProfilerRegisterThreadCreatedCallback(ProfilerThreadCreatedCallback callback, void* userData);
bool ProfilerUnregisterThreadCreatedCallback(ProfilerThreadCreatedCallback callback, void* userData);
