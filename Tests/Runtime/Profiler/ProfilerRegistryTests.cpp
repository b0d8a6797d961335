/*
 * Checks that there is no profiler registry and that each request made to it is answered with
 * false, without calling back or changing the records passed in. The callbacks share one counter,
 * which every test using it resets first.
 */
#include "Runtime/Profiler/ProfilerRegistry.h"
#include <gtest/gtest.h>
#include "Runtime/Profiler/ProfilerMarkerRecord.h"

namespace
{
int s_Calls = 0;

// This and the callbacks below do nothing but count, so a single unwanted call from any request
// shows up in s_Calls.
void OnCategory(uint16_t, void*)
{
    ++s_Calls;
}
void OnMarker(const ProfilerMarkerDesc*, void*)
{
    ++s_Calls;
}
void OnMarkerEvent(const ProfilerMarkerDesc*, uint16_t, uint16_t, const void*, void*)
{
    ++s_Calls;
}
void OnFrame(void*)
{
    ++s_Calls;
}
void OnThread(const ProfilerThreadDesc*, void*)
{
    ++s_Calls;
}
} // namespace

TEST(ProfilerRegistry, DoesNotExist)
{
    EXPECT_EQ(GetProfilerRegistry(), nullptr);
}

// A plug-in asking to observe categories would be called 29 times at once by a live registry.
TEST(ProfilerRegistry, CategoryObserverIsRefusedAndNeverCalled)
{
    s_Calls = 0;
    EXPECT_FALSE(ProfilerRegisterCategoryCreatedCallback(&OnCategory, &s_Calls));
    // Removing the callback fails as well, since the refused registration left nothing to remove.
    EXPECT_FALSE(ProfilerUnregisterCategoryCreatedCallback(&OnCategory, &s_Calls));
    EXPECT_EQ(s_Calls, 0);
}

TEST(ProfilerRegistry, EveryRequestIsRefused)
{
    s_Calls = 0;
    // Zeroed by hand and not through Init, so its index starts at 0 and not at -1. A request that
    // reset or registered the record would show in the check below.
    ProfilerMarkerRecord record = {};
    ProfilerMarkerEventRecord eventRecord = {&OnMarkerEvent, nullptr, nullptr};
    const bool answers[] = {
        ProfilerCreateMarker(record),
        ProfilerRegisterMarkerCreatedCallback(&OnMarker, nullptr),
        ProfilerUnregisterMarkerCreatedCallback(&OnMarker, nullptr),
        ProfilerLinkMarkerEventRecord(nullptr, eventRecord),
        ProfilerUnlinkMarkerEventRecord(nullptr, eventRecord),
        ProfilerRegisterFrameCallback(&OnFrame, nullptr),
        ProfilerUnregisterFrameCallback(&OnFrame, nullptr),
        ProfilerRegisterThreadCreatedCallback(&OnThread, nullptr),
        ProfilerUnregisterThreadCreatedCallback(&OnThread, nullptr),
    };
    // All requests have been made by now, so the counter check after this loop covers every one of
    // them.
    for (bool answer : answers)
        EXPECT_FALSE(answer);
    EXPECT_EQ(s_Calls, 0);
    EXPECT_EQ(record.markerIndex, 0); // untouched: nothing registered it
    EXPECT_EQ(eventRecord.next, nullptr);
}
