#pragma once
#include <cstdint>

struct ProfilerMarkerRecord;
struct ProfilerMarkerDesc;

class ProfilerRegistry;

// Null unless a profiler was installed; this program builds none, tests install fakes.
ProfilerRegistry* GetProfilerRegistry();
void SetProfilerRegistry(ProfilerRegistry* registry);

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

// The live profiler: it gives markers their identifiers, records samples and serves plug-ins. The
// functions above forward to the installed one and answer false while none is installed. A
// registry calls a new category callback once per category (with the index) and a new marker
// callback once per existing marker; it may call callbacks from any thread.
class ProfilerRegistry
{
public:
    virtual ~ProfilerRegistry() {}
    virtual bool CreateMarker(ProfilerMarkerRecord& record) = 0;
    virtual bool RegisterCategoryCreatedCallback(ProfilerCategoryCreatedCallback callback, void* userData) = 0;
    virtual bool UnregisterCategoryCreatedCallback(ProfilerCategoryCreatedCallback callback, void* userData) = 0;
    virtual bool RegisterMarkerCreatedCallback(ProfilerMarkerCreatedCallback callback, void* userData) = 0;
    virtual bool UnregisterMarkerCreatedCallback(ProfilerMarkerCreatedCallback callback, void* userData) = 0;
    virtual bool LinkMarkerEventRecord(const ProfilerMarkerDesc* marker, ProfilerMarkerEventRecord& record) = 0;
    virtual bool UnlinkMarkerEventRecord(const ProfilerMarkerDesc* marker, ProfilerMarkerEventRecord& record) = 0;
    virtual bool RegisterFrameCallback(ProfilerFrameCallback callback, void* userData) = 0;
    virtual bool UnregisterFrameCallback(ProfilerFrameCallback callback, void* userData) = 0;
    virtual bool RegisterThreadCreatedCallback(ProfilerThreadCreatedCallback callback, void* userData) = 0;
    virtual bool UnregisterThreadCreatedCallback(ProfilerThreadCreatedCallback callback, void* userData) = 0;
};
