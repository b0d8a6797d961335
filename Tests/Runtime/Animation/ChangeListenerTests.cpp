/*
 * Checks that a ChangeListenerList stays consistent while its listeners detach, rejoin or free
 * each other from inside their callbacks, both during Notify and while the list is being
 * destroyed. Callbacks get their owner through the user data pointer and append to a record kept
 * outside the list, so the record can still be read once the list or a listener is gone. Objects
 * that have joined must therefore keep their address. The last test covers assignment between
 * listeners and the counts it leaves in two lists.
 */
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
        // The reason is recorded before any detaching, so a probe that leaves still shows the call
        // in which it left.
        probe.heard.push_back(reason);
        // Assigning a null list takes the listener out of the list that is calling it at this
        // moment.
        if (probe.detachInCallback)
            probe.listener.Assign(nullptr, &probe, &Heard);
    }
    void Join(ChangeListenerList& list) { listener.Assign(&list, this, &Heard); }
};

// Listeners that log to a shared record, so that one freed by another's callback can still be
// checked for not having been called.
struct Neighbours
{
    // The listener is part of the member, so freeing the member also destroys the listener, which
    // takes it out of the list.
    struct Member
    {
        Neighbours* owner;
        int id;
        ChangeListener listener;
    };
    ChangeListenerList* list = nullptr;
    std::unique_ptr<Member> members[3];
    std::vector<int> log;
    // No member has the id -1, so nothing is freed unless a test sets both fields.
    int destroyer = -1;
    int victim = -1;
    bool rejoin = false;

    static void Heard(void* userData, int)
    {
        Member& member = *static_cast<Member*>(userData);
        // The owner is fetched first because the member may free itself below; from then on only
        // owner may be touched. That is why rejoin, which uses member again, is not combined with
        // a member that frees itself.
        Neighbours& owner = *member.owner;
        owner.log.push_back(member.id);
        if (member.id == owner.destroyer)
            owner.members[owner.victim].reset();
        if (owner.rejoin)
            member.listener.Assign(owner.list, &member, &Heard);
    }
    void Join(ChangeListenerList& into)
    {
        list = &into;
        for (int i = 0; i < 3; ++i)
        {
            // Each member has its own heap allocation, so the address given as user data stays
            // valid until that member is reset.
            members[i].reset(new Member{this, i, {}});
            members[i]->listener.Assign(&into, members[i].get(), &Heard);
        }
    }
};
} // namespace

TEST(ChangeListenerList, AListenerDestroyedByAnotherCallbackIsNotCalled)
{
    struct Case
    {
        int destroyer;
        int victim;
        std::vector<int> heard;
    };
    // A victim is missing from the log only if its turn had not come: 0 freeing 2 leaves {0, 1},
    // while 2 freeing 0 comes too late and all three are logged. In {1, 1} a listener frees itself
    // while running, and 2 must still be reached.
    const Case cases[] = {{0, 2, {0, 1}}, {0, 1, {0, 2}}, {2, 0, {0, 1, 2}}, {1, 1, {0, 1, 2}}};
    for (const bool destroying : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << (destroying ? "destroy " : "notify ") << c.destroyer << " frees "
                                            << c.victim);
            // Declared before the list so that it outlives it: the list's destructor still calls
            // the remaining members, which write to this log.
            Neighbours neighbours;
            ChangeListenerList list;
            neighbours.Join(list);
            neighbours.destroyer = c.destroyer;
            neighbours.victim = c.victim;
            if (destroying)
                list.Destroy();
            else
                list.Notify(ChangeListener::kModified);
            EXPECT_EQ(c.heard, neighbours.log);
            // Three joined and one was freed, which leaves 2 after Notify; Destroy leaves none.
            EXPECT_EQ(destroying ? 0u : 2u, list.GetCount());
        }
}

TEST(ChangeListenerList, ListenersRejoiningADyingListStayDetached)
{
    Neighbours neighbours;
    {
        ChangeListenerList list;
        neighbours.Join(list);
        neighbours.rejoin = true;
    }
    // Each member is logged just once, so trying to rejoin during destruction neither causes a
    // second call nor keeps the loop going.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), neighbours.log);
    for (const auto& member : neighbours.members)
        EXPECT_EQ(nullptr, member->listener.GetList());
}

TEST(ChangeListenerList, AListenerDetachingItselfLeavesTheOthersNotified)
{
    // Removing the first, middle and last listener in turn covers each position at which the
    // running loop could skip a neighbour or call one twice.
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
        // One listener also detaches itself while the list is being destroyed; it must still be
        // called once, like the others.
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
    // Joins with b's list and user data but no callback. If the assignment below copied it, b
    // would hear nothing.
    same.Assign(&second, &b, nullptr);
    b.listener = same;
    // The two entries are b's own listener and same.
    EXPECT_EQ(2u, second.GetCount());
    second.Notify(ChangeListener::kModified);
    EXPECT_EQ(std::vector<int>{0}, b.heard);

    // Another user data: a leaves its list and joins second under b's registration.
    a.listener = b.listener;
    EXPECT_EQ(0u, first.GetCount());
    EXPECT_EQ(&second, a.listener.GetList());
    // Now b.listener, same and a.listener are all registered here, two of them with one callback
    // and user data; equal registrations are not merged.
    EXPECT_EQ(3u, second.GetCount());

    // A destroyed listener leaves its list.
    {
        ChangeListener temporary;
        // The int only supplies another address. Heard would cast it to a Probe, so first must not
        // be notified while temporary is in it.
        temporary.Assign(&first, &other, &Probe::Heard);
        EXPECT_EQ(1u, first.GetCount());
    }
    EXPECT_EQ(0u, first.GetCount());
}
