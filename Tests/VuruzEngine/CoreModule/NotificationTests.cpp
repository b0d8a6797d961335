/*
 * Checks that releasing a notification holder gives up its one reference to the platform object,
 * whether the release is called directly or comes from a finaliser, and that two reference dates
 * have the right tick counts. CountedNotification writes each deletion and its thread into
 * s_Deleted, and the tests read that record through TakeDeleted. Holders are built by
 * NewLocalHolder and NewRemoteHolder and handed over as integers, the form in which the managed
 * objects store them.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#include "Platform/Foundation/PlatformNotification.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/LocalNotification.h"
#include "VuruzEngine/CoreModule/NotificationHelper.h"
#include "VuruzEngine/CoreModule/RemoteNotification.h"
#include "VuruzEngine/CoreModule/WallClock.h"

namespace
{
// A platform notification that notes its deletion, by id, with the deleting thread.
std::mutex s_DeletedMutex;
// One entry per deletion, so a second deletion of the same id would show as a longer list instead
// of overwriting the first.
std::map<int, std::vector<std::thread::id>> s_Deleted;

class CountedNotification : public PlatformNotification
{
public:
    explicit CountedNotification(int id) : m_Id(id) {}

protected:
    // Protected, so tests end a notification's life through Release and not with delete. It can
    // run on the finaliser thread while the test thread is active, hence the lock.
    ~CountedNotification() override
    {
        std::lock_guard<std::mutex> lock(s_DeletedMutex);
        s_Deleted[m_Id].push_back(std::this_thread::get_id());
    }

private:
    int m_Id;
};

// Returns the deletions noted since the last call and leaves the record empty, so successive
// checks in one test do not see each other's entries.
std::map<int, std::vector<std::thread::id>> TakeDeleted()
{
    std::lock_guard<std::mutex> lock(s_DeletedMutex);
    std::map<int, std::vector<std::thread::id>> deleted;
    deleted.swap(s_Deleted);
    return deleted;
}

LocalNotificationHolder* NewLocalHolder(PlatformNotification* notification)
{
    LocalNotificationHolder* holder = VZ_NEW(LocalNotificationHolder, kMemDefault)();
    // No Retain here: the holder takes over the reference the notification was created with. A
    // caller that wants to use the object after the holder is destroyed must retain it first.
    holder->notification = notification;
    return holder;
}

RemoteNotificationHolder* NewRemoteHolder(PlatformNotification* notification)
{
    RemoteNotificationHolder* holder = VZ_NEW(RemoteNotificationHolder, kMemDefault)();
    holder->notification = notification;
    // Longer than any short-string buffer, so the texts own heap memory that the release must free.
    holder->alertBody = "a remote notification body long enough to live on the heap";
    holder->alertTitle = "a remote notification title long enough to live on the heap";
    holder->soundName = "a remote notification sound name long enough to live on the heap";
    return holder;
}

class NotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearStackBelowCaller();
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        // The record is global and outlives the fixture, so anything an earlier test left in it is
        // thrown away.
        TakeDeleted();
    }
};

TEST_F(NotificationTest, ReleaseDropsTheHolderReferenceAndNullFreesNothing)
{
    const RaisedException raised = RaisedBy([] {
        NotificationHelper_DestroyLocal(0);
        NotificationHelper_DestroyRemote(0);
    });
    EXPECT_FALSE(raised.Raised()) << raised.klass;

    // Someone else still holds the object: only the holder's reference goes.
    CountedNotification* shared = new CountedNotification(1);
    // The count is now 2, one from creation and one from this call. Destroying the holder takes it
    // to 1, and the Release below takes it to 0 and deletes the object.
    shared->Retain();
    NotificationHelper_DestroyLocal(reinterpret_cast<intptr_t>(NewLocalHolder(shared)));
    EXPECT_EQ(1, shared->GetRetainCount());
    EXPECT_TRUE(TakeDeleted().empty());
    shared->Release();
    EXPECT_EQ(1u, TakeDeleted().count(1));

    // The holder's reference was the last one.
    NotificationHelper_DestroyLocal(reinterpret_cast<intptr_t>(NewLocalHolder(new CountedNotification(2))));
    NotificationHelper_DestroyRemote(reinterpret_cast<intptr_t>(NewRemoteHolder(new CountedNotification(3))));
    const std::map<int, std::vector<std::thread::id>> deleted = TakeDeleted();
    ASSERT_EQ(2u, deleted.size());
    EXPECT_EQ(1u, deleted.at(2).size());
    EXPECT_EQ(1u, deleted.at(3).size());

    // A holder whose platform object is already gone is still freed.
    NotificationHelper_DestroyRemote(reinterpret_cast<intptr_t>(NewRemoteHolder(nullptr)));
}

// Unreachable notifications are released by their finalisers, on the runtime's finaliser thread.
TEST_F(NotificationTest, UnreachableNotificationsAreReleasedByTheFinalizer)
{
    ASSERT_TRUE(VO2ROD_CLASS(VuruzEngine_iOS_LocalNotification)->hasFinalizer);
    ASSERT_TRUE(VO2ROD_CLASS(VuruzEngine_iOS_RemoteNotification)->hasFinalizer);
    std::vector<uint32_t> weak;
    // The objects are created on another thread so that this thread's stack never holds their
    // addresses, which could keep them reachable during the collection.
    OnShortLivedThread([&] {
        for (int id = 10; id < 14; ++id)
        {
            // Ids 10 and 12 become local notifications, 11 and 13 remote ones, so both finalisers
            // are exercised twice.
            const bool local = id % 2 == 0;
            ScriptingObject* object = scripting_object_new(local ? VO2ROD_CLASS(VuruzEngine_iOS_LocalNotification)
                                                                 : VO2ROD_CLASS(VuruzEngine_iOS_RemoteNotification));
            CountedNotification* notification = new CountedNotification(id);
            const intptr_t holder = local ? reinterpret_cast<intptr_t>(NewLocalHolder(notification))
                                          : reinterpret_cast<intptr_t>(NewRemoteHolder(notification));
            if (local)
                reinterpret_cast<VuruzEngine_iOS_LocalNotification*>(object)->notificationWrapper = holder;
            else
                reinterpret_cast<VuruzEngine_iOS_RemoteNotification*>(object)->notificationWrapper = holder;
            // A weak handle does not keep its object alive; its target reads as null once the
            // object is collected.
            weak.push_back(scripting_gchandle_new_weakref(object, false));
        }
    });
    CollectOnClearedStack();
    // Collection only makes the finalisers due. Without this wait the deletions could still be
    // missing when TakeDeleted reads them.
    scripting_gc_wait_for_pending_finalizers();
    int kept = 0;
    for (uint32_t handle : weak)
    {
        kept += scripting_gchandle_get_target(handle) != nullptr ? 1 : 0;
        scripting_gchandle_free(handle);
    }
    EXPECT_EQ(0, kept);
    const std::map<int, std::vector<std::thread::id>> deleted = TakeDeleted();
    ASSERT_EQ(4u, deleted.size());
    for (const auto& entry : deleted)
    {
        ASSERT_EQ(1u, entry.second.size()) << "notification " << entry.first << " released once";
        // A deletion on the test's own thread would mean that something other than the finaliser
        // thread had released the holder.
        EXPECT_NE(std::this_thread::get_id(), entry.second[0]) << "notification " << entry.first;
    }
}

// Both are computed from calendar dates by their class constructors.
TEST_F(NotificationTest, ReferenceDatesHaveTheirTickCounts)
{
    // A tick is 100 nanoseconds, so this value and the epoch below lie 978307200 seconds, or
    // exactly 11323 days, apart.
    EXPECT_EQ(631139040000000000, LocalNotification_GetReferenceDateTicks());
    System_DateTime epoch = WallClock_get_epoch();
    EXPECT_EQ(621355968000000000, DateTime_get_Ticks(&epoch));
    EXPECT_EQ(kDateTimeKindUtc, DateTime_get_Kind(&epoch));
    System_DateTime now = WallClock_get_now();
    EXPECT_EQ(kDateTimeKindLocal, DateTime_get_Kind(&now));
    // This compares raw ticks of a local and a UTC time. The zone offset is at most hours, far too
    // small to affect the result.
    EXPECT_GT(DateTime_get_Ticks(&now), DateTime_get_Ticks(&epoch));
}
} // namespace
