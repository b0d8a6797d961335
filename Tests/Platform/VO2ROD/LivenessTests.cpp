/*
 * Builds a small graph of managed objects, runs one liveness pass over it and compares the ids
 * reported with those the roots can reach. The pass goes from begin through the handle, static and
 * explicit roots to end. Batches arrive in Report through the user data pointer, while the stop
 * and start callbacks take no argument and so write through s_Observed.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
struct Observed
{
    std::vector<int32_t> ids;
    std::vector<int32_t> batchSizes;
    std::vector<std::string> events;
};
// Must be set before the pass begins, since WorldStop and WorldStart use it without a null test;
// it points at a local of the test and is cleared after the pass.
Observed* s_Observed = nullptr;

void Report(ScriptingObject** objects, int32_t count, void* userData)
{
    Observed* observed = static_cast<Observed*>(userData);
    observed->batchSizes.push_back(count);
    observed->events.push_back("report");
    // The cast holds because the pass is begun with the Listener class as its filter, so a batch
    // carries no delegate or array. Ids are appended without a duplicate check, so an object
    // reported twice shows up in the final comparison.
    for (int32_t i = 0; i < count; ++i)
        observed->ids.push_back(reinterpret_cast<VuruzTests_Listener*>(objects[i])->id);
}

void WorldStop()
{
    s_Observed->events.push_back("stop");
}

void WorldStart()
{
    s_Observed->events.push_back("start");
}

VuruzTests_Listener* NewListener(int32_t id)
{
    VuruzTests_Listener* listener =
        reinterpret_cast<VuruzTests_Listener*>(scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener)));
    listener->id = id;
    return listener;
}

TEST(Liveness, ReportsExactlyWhatStrongHandlesAndStaticsReach)
{
    EnsureRuntimeStarted();
    // Held by a strong handle, directly and through a nested object and an array with a gap.
    VuruzTests_Listener* held = NewListener(1);
    held->next = NewListener(2);
    held->friends = scripting_array_new(VO2ROD_CLASS(VuruzTests_Listener), sizeof(void*), 3);
    VuruzTests_Listener** friends = reinterpret_cast<VuruzTests_Listener**>(ScriptingArrayElements(held->friends));
    friends[0] = NewListener(3);
    friends[2] = NewListener(4);
    friends[2]->next = held; // a cycle back to the root
    // Through an object of another class: a delegate's target.
    VuruzTests_Listener* target = NewListener(5);
    const ScriptingMethod* hear = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Listener), "Hear", 1);
    // The delegate does not match the filter but its target does: id 5 is found only if the walk
    // goes on through objects it does not report.
    System_MulticastDelegate* callback = ManagedDelegate::Create(VO2ROD_CLASS(VuruzTests_Callback), &target->header, hear);
    // From a static field.
    VuruzTests_Listener* favourite = NewListener(6);
    favourite->next = NewListener(7);
    VO2ROD_STATICS(VuruzTests_Listener)->favourite = favourite;
    // Only weakly held, with what it alone reaches.
    VuruzTests_Listener* weak = NewListener(8);
    weak->next = NewListener(9);

    const uint32_t strongHandles[] = {scripting_gchandle_new(&held->header, false),
                                      scripting_gchandle_new(&callback->base.header, false)};
    const uint32_t weakHandle = scripting_gchandle_new_weakref(&weak->header, false);

    Observed observed;
    s_Observed = &observed;
    void* state = scripting_liveness_begin(VO2ROD_CLASS(VuruzTests_Listener), 2, &Report, &observed, &WorldStop,
                                           &WorldStart);
    scripting_liveness_from_gchandles(state);
    scripting_liveness_from_statics(state);
    // A root already seen adds nothing.
    scripting_liveness_from_root(&held->header, state);
    scripting_liveness_end(state);
    s_Observed = nullptr;

    std::sort(observed.ids.begin(), observed.ids.end());
    // Ids are sorted because the order of the walk is not part of the check. Exact equality rules
    // out duplicates from the cycle or the repeated root, and also 8 and 9, which hang on the weak
    // handle.
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}), observed.ids);
    for (int32_t size : observed.batchSizes)
        EXPECT_LE(size, 2);
    // An assertion that stops the test, because front() and back() on an empty vector are
    // undefined. Three events mean at least one report between stop and start.
    ASSERT_GE(observed.events.size(), 3u);
    EXPECT_EQ("stop", observed.events.front());
    EXPECT_EQ("start", observed.events.back());
    // With a stop first and a start last, a joint count of two means exactly one of each.
    EXPECT_EQ(2, std::count(observed.events.begin(), observed.events.end(), std::string("stop")) +
                     std::count(observed.events.begin(), observed.events.end(), std::string("start")));

    // The static field and the handles outlive the test body, so they are released here to stop
    // them rooting these objects in later passes.
    VO2ROD_STATICS(VuruzTests_Listener)->favourite = nullptr;
    for (uint32_t handle : strongHandles)
        scripting_gchandle_free(handle);
    scripting_gchandle_free(weakHandle);
}
} // namespace
