#include "Runtime/Profiler/ProfilerRegistry.h"

// No recording profiler is built into this program: there is nothing to register with, and the
// plug-in interface passes each refusal on as its failure code.

ProfilerRegistry* GetProfilerRegistry()
{
    return nullptr;
}

bool ProfilerCreateMarker(ProfilerMarkerRecord&)
{
    return false;
}

bool ProfilerRegisterCategoryCreatedCallback(ProfilerCategoryCreatedCallback, void*)
{
    return false;
}

bool ProfilerUnregisterCategoryCreatedCallback(ProfilerCategoryCreatedCallback, void*)
{
    return false;
}

bool ProfilerRegisterMarkerCreatedCallback(ProfilerMarkerCreatedCallback, void*)
{
    return false;
}

bool ProfilerUnregisterMarkerCreatedCallback(ProfilerMarkerCreatedCallback, void*)
{
    return false;
}

bool ProfilerLinkMarkerEventRecord(const ProfilerMarkerDesc*, ProfilerMarkerEventRecord&)
{
    return false;
}

bool ProfilerUnlinkMarkerEventRecord(const ProfilerMarkerDesc*, ProfilerMarkerEventRecord&)
{
    return false;
}

bool ProfilerRegisterFrameCallback(ProfilerFrameCallback, void*)
{
    return false;
}

bool ProfilerUnregisterFrameCallback(ProfilerFrameCallback, void*)
{
    return false;
}

bool ProfilerRegisterThreadCreatedCallback(ProfilerThreadCreatedCallback, void*)
{
    return false;
}

bool ProfilerUnregisterThreadCreatedCallback(ProfilerThreadCreatedCallback, void*)
{
    return false;
}
