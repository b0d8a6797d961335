#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Runtime/Animation/ChangeListener.h"
#include "Runtime/Animation/ChangeListenerList.h"

namespace
{
// Each probe records the reasons it heard; some act on the list from inside their callback.
struct Probe
{
    ChangeListener listener;
    std::vector<int> heard;
    bool detachInCallback = false;

    static void Heard(void* userData, int reason)
    {
        Probe& probe = *static_cast<Probe*>(userData);
        probe.heard.push_back(reason);
        if (probe.detachInCallback)
            probe.listener.Assign(nullptr, &probe, &Heard);
    }
    void Join(ChangeListenerList& list) { listener.Assign(&list, this, &Heard); }
};
} // namespace

TEST(ChangeListenerList, AListenerDetachingItselfLeavesTheOthersNotified)
{
    for (size_t detaching = 0; detaching < 3; ++detaching)
    {
        SCOPED_TRACE(detaching);
        ChangeListenerList list;
        Probe probes[3];
        for (Probe& probe : probes)
            probe.Join(list);
        probes[detaching].detachInCallback = true;
        list.Notify(ChangeListener::kModified);
        for (const Probe& probe : probes)
            EXPECT_EQ(std::vector<int>{0}, probe.heard);
        EXPECT_EQ(2u, list.GetCount());
        EXPECT_EQ(nullptr, probes[detaching].listener.GetList());
        list.Notify(ChangeListener::kModified);
        EXPECT_EQ(1u, probes[detaching].heard.size()) << "gone from the second notification";
    }
}

TEST(ChangeListenerList, DestroyingTheListCallsEachWithReasonOneOnceAndDetachesThem)
{
    Probe probes[3];
    {
        ChangeListenerList list;
        for (Probe& probe : probes)
            probe.Join(list);
        probes[1].detachInCallback = true;
    }
    for (const Probe& probe : probes)
    {
        EXPECT_EQ(std::vector<int>{ChangeListener::kDestroyed}, probe.heard);
        EXPECT_EQ(nullptr, probe.listener.GetList());
    }
}

TEST(ChangeListener, AssignmentMovesBetweenListsAndIgnoresTheSameRegistration)
{
    ChangeListenerList first;
    ChangeListenerList second;
    Probe a;
    Probe b;
    a.Join(first);
    b.Join(second);
    int other = 0;

    // Same list and user data: nothing changes, the callback included.
    ChangeListener same;
    same.Assign(&second, &b, nullptr);
    b.listener = same;
    EXPECT_EQ(2u, second.GetCount());
    second.Notify(ChangeListener::kModified);
    EXPECT_EQ(std::vector<int>{0}, b.heard);

    // Another user data: a leaves its list and joins second under b's registration.
    a.listener = b.listener;
    EXPECT_EQ(0u, first.GetCount());
    EXPECT_EQ(&second, a.listener.GetList());
    EXPECT_EQ(3u, second.GetCount());

    // A destroyed listener leaves its list.
    {
        ChangeListener temporary;
        temporary.Assign(&first, &other, &Probe::Heard);
        EXPECT_EQ(1u, first.GetCount());
    }
    EXPECT_EQ(0u, first.GetCount());
}
