/*
 * Checks the object that forwards plug-in callbacks to the profiler: its four slots each for
 * category and marker callbacks, the marker event records it links into the profiler, and their
 * delayed release. A fake profiler installs itself as the global registry while it lives, and
 * tests drive it with NewMarker and Frame. It must be created before the ProfilerCallbacks object
 * and outlive it, because that object registers a frame callback when it is created and takes its
 * registrations back when it is destroyed. Declaring the fake first gives that order.
 */
#include <gtest/gtest.h>
#include <map>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>
#include "Runtime/GfxDevice/PluginInterfaceRegistry.h"
#include "Runtime/GfxDevice/ProfilerCallbacks.h"
#include "Runtime/Profiler/ProfilerCategory.h"

namespace
{
// A profiler with the parts the plug-in interface talks to: callback lists, marker chains and a
// frame step. It calls category and marker callbacks at registration as the real one does.
class FakeProfiler : public ProfilerRegistry
{
public:
    // There is one global registry, so only one fake may live at a time; the destructor clears the
    // pointer for tests that need no profiler.
    FakeProfiler() { SetProfilerRegistry(this); }
    ~FakeProfiler() override { SetProfilerRegistry(nullptr); }

    bool CreateMarker(ProfilerMarkerRecord&) override { return false; }
    bool RegisterCategoryCreatedCallback(ProfilerCategoryCreatedCallback callback, void* userData) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        categoryCallbacks.push_back({callback, userData});
        // The built-in ids are reported during registration, with the mutex still held. The
        // callback must not call back into the fake, since std::mutex cannot be locked twice by
        // one thread.
        for (uint16_t i = 0; i < kProfilerCategoryCount; ++i)
            callback(i, userData);
        return true;
    }
    bool UnregisterCategoryCreatedCallback(ProfilerCategoryCreatedCallback callback, void* userData) override
    {
        // Remove takes the lock itself, so locking here as well would block the thread on its own
        // mutex.
        return Remove(categoryCallbacks, callback, userData);
    }
    bool RegisterMarkerCreatedCallback(ProfilerMarkerCreatedCallback callback, void* userData) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        markerCallbacks.push_back({callback, userData});
        // Markers that already exist are replayed, so a callback registered late still learns of
        // them. As above, this runs under the lock.
        for (const ProfilerMarkerDesc* marker : markers)
            callback(marker, userData);
        return true;
    }
    bool UnregisterMarkerCreatedCallback(ProfilerMarkerCreatedCallback callback, void* userData) override
    {
        return Remove(markerCallbacks, callback, userData);
    }
    bool LinkMarkerEventRecord(const ProfilerMarkerDesc* marker, ProfilerMarkerEventRecord& record) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Records go in at the head, so a chain lists the newest first. For a marker not seen
        // before, the map yields a null head, which ends the chain.
        record.next = chains[marker];
        chains[marker] = &record;
        return true;
    }
    bool UnlinkMarkerEventRecord(const ProfilerMarkerDesc* marker, ProfilerMarkerEventRecord& record) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Walks the links and not the records, so the head and a record in the middle are removed
        // in the same way. A record that is not in the chain gives false.
        for (ProfilerMarkerEventRecord** link = &chains[marker]; *link != nullptr; link = &(*link)->next)
        {
            if (*link == &record)
            {
                *link = record.next;
                return true;
            }
        }
        return false;
    }
    bool RegisterFrameCallback(ProfilerFrameCallback callback, void* userData) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        frameCallbacks.push_back({callback, userData});
        return true;
    }
    bool UnregisterFrameCallback(ProfilerFrameCallback callback, void* userData) override
    {
        return Remove(frameCallbacks, callback, userData);
    }
    bool RegisterThreadCreatedCallback(ProfilerThreadCreatedCallback callback, void* userData) override
    {
        // Reports one made-up thread and stores nothing, which is why the matching unregister has
        // nothing to remove. The descriptor is a local, valid only during the call.
        ProfilerThreadDesc thread = {7, "Group", "Worker"};
        callback(&thread, userData);
        return true;
    }
    bool UnregisterThreadCreatedCallback(ProfilerThreadCreatedCallback, void*) override { return true; }

    void NewMarker(const ProfilerMarkerDesc* marker)
    {
        // The list is copied under the lock and called after its release, so a callback may
        // register or unregister without blocking. The marker is stored in the same locked step,
        // so a callback registered later gets it by replay.
        std::vector<std::pair<ProfilerMarkerCreatedCallback, void*>> callbacks;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            markers.push_back(marker);
            callbacks = markerCallbacks;
        }
        for (const auto& c : callbacks)
            c.first(marker, c.second);
    }
    void Frame()
    {
        // Copied for the same reason as in NewMarker: frame callbacks run without the lock and may
        // use the fake.
        std::vector<std::pair<ProfilerFrameCallback, void*>> callbacks;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            callbacks = frameCallbacks;
        }
        for (const auto& c : callbacks)
            c.first(c.second);
    }
    // Returns the functions and not the records, so the result stays valid after a record has been
    // freed.
    std::vector<ProfilerMarkerEventCallback> Chain(const ProfilerMarkerDesc* marker)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<ProfilerMarkerEventCallback> callbacks;
        for (ProfilerMarkerEventRecord* r = chains[marker]; r != nullptr; r = r->next)
            callbacks.push_back(r->callback);
        return callbacks;
    }
    size_t MarkerCallbackCount()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return markerCallbacks.size();
    }

    // Tests read these lists directly, without the lock, and do so only when no other thread is
    // registering.
    std::vector<std::pair<ProfilerCategoryCreatedCallback, void*>> categoryCallbacks;
    std::vector<std::pair<ProfilerMarkerCreatedCallback, void*>> markerCallbacks;
    std::vector<std::pair<ProfilerFrameCallback, void*>> frameCallbacks;
    std::vector<const ProfilerMarkerDesc*> markers;
    // Holds only the head of each chain. The records belong to whoever linked them and are never
    // freed here.
    std::map<const ProfilerMarkerDesc*, ProfilerMarkerEventRecord*> chains;

private:
    // Function and user data must both match, so one function registered with several counters
    // counts as several entries. The answer is true even when nothing matched, so callers cannot
    // learn from it whether an entry existed.
    template <typename Callback>
    bool Remove(std::vector<std::pair<Callback, void*>>& list, Callback callback, void* userData)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (list[i].first == callback && list[i].second == userData)
            {
                list.erase(list.begin() + i);
                break;
            }
        }
        return true;
    }

    std::mutex m_Mutex;
};

// Turns a number into a marker pointer that serves only as a key; there is no descriptor behind
// it, so it must not be dereferenced.
const ProfilerMarkerDesc* MarkerAt(uintptr_t address)
{
    return reinterpret_cast<const ProfilerMarkerDesc*>(address);
}

// The call count is atomic because registrations may run on several threads. The id list is not,
// and only the category callback, used on a single thread, writes to it.
struct Counter
{
    std::atomic<int> calls{0};
    std::vector<uint16_t> ids;
};

void CountCategory(const ProfilerCategoryDesc* category, void* userData)
{
    Counter* counter = static_cast<Counter*>(userData);
    counter->ids.push_back(category->id);
    ++counter->calls;
}

void CountMarker(const ProfilerMarkerDesc*, void* userData)
{
    ++static_cast<Counter*>(userData)->calls;
}

// Two empty functions that are told apart only by their address.
void MarkerEventA(const ProfilerMarkerDesc*, uint16_t, uint16_t, const void*, void*) {}
void MarkerEventB(const ProfilerMarkerDesc*, uint16_t, uint16_t, const void*, void*) {}

// No fake exists here, so there is no registry to forward to. The calls answer -1 and do not run
// the callback, which the zero count confirms.
TEST(ProfilerCallbacksTest, EveryCallFailsWithoutAProfiler)
{
    ProfilerCallbacks callbacks;
    Counter counter;
    EXPECT_EQ(-1, callbacks.RegisterCreateCategoryCallback(&CountCategory, &counter));
    EXPECT_EQ(-1, callbacks.RegisterCreateMarkerCallback(&CountMarker, &counter));
    EXPECT_EQ(-1, callbacks.UnregisterCreateMarkerCallback(&CountMarker, &counter));
    EXPECT_EQ(-1, callbacks.RegisterMarkerEventCallback(MarkerAt(16), &MarkerEventA, nullptr));
    EXPECT_EQ(-1, callbacks.RegisterFrameCallback(nullptr, nullptr));
    EXPECT_EQ(-1, callbacks.RegisterCreateThreadCallback(nullptr, nullptr));
    EXPECT_EQ(0, counter.calls.load());

    // The process's table answers the same before its object exists and after.
    RegisterProfilerCallbacksInterface();
    ProfilerCallbacksInterface* table = static_cast<ProfilerCallbacksInterface*>(
        GetPluginInterfaces()->GetInterfaceSplit(0x572FDB38CE3C4B1Full, 0xA6071A9A7C4F52D8ull));
    ASSERT_EQ(&GetProfilerCallbacksInterface(), table);
    EXPECT_EQ(-1, table->RegisterCreateCategoryCallback(&CountCategory, &counter));
    EXPECT_EQ(-1, table->UnregisterFrameCallback(nullptr, nullptr));
}

// A fresh callback receives ids 0 to 28 in order, 29 calls in all. The fifth registration is
// refused before any replay, so its counter stays at 0 until the second slot is freed and the same
// callback gets all 29.
TEST(ProfilerCallbacksTest, FourCategorySlotsEachSeeingTheBuiltInCategories)
{
    FakeProfiler profiler;
    ProfilerCallbacks callbacks;
    Counter counters[5];
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, callbacks.RegisterCreateCategoryCallback(&CountCategory, &counters[i]));
    EXPECT_EQ(29, counters[0].calls.load());
    std::vector<uint16_t> ids(29);
    for (uint16_t i = 0; i < 29; ++i)
        ids[i] = i;
    EXPECT_EQ(ids, counters[0].ids);
    EXPECT_EQ(-1, callbacks.RegisterCreateCategoryCallback(&CountCategory, &counters[4]));
    EXPECT_EQ(0, counters[4].calls.load());

    // For categories, removing a pair that was never registered fails, unlike the marker case
    // further down.
    EXPECT_EQ(-1, callbacks.UnregisterCreateCategoryCallback(&CountCategory, &counters[4]));
    EXPECT_EQ(0, callbacks.UnregisterCreateCategoryCallback(&CountCategory, &counters[1]));
    EXPECT_EQ(3u, profiler.categoryCallbacks.size());
    // The freed second slot is taken again.
    EXPECT_EQ(0, callbacks.RegisterCreateCategoryCallback(&CountCategory, &counters[4]));
    EXPECT_EQ(29, counters[4].calls.load());
}

void CheckDescriptor(const ProfilerCategoryDesc* category, void*)
{
    const ProfilerCategoryInfo* info = GetProfilerCategoryInfo(category->id);
    // The ASSERT leaves only this callback and not the test, but it still keeps the lines below
    // from reading a null record.
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(0, category->flags);
    EXPECT_EQ(info->colorValue, category->color);
    EXPECT_STREQ(info->name, category->name);
}

TEST(ProfilerCallbacksTest, CategoryDescriptorsCarryTheTableValues)
{
    FakeProfiler profiler;
    ProfilerCallbacks callbacks;
    // The comparison happens inside the callback: registering replays the built-in categories, so
    // this one call checks them all.
    EXPECT_EQ(0, callbacks.RegisterCreateCategoryCallback(&CheckDescriptor, nullptr));
}

// The first marker reaches a, b and c once by replay. With a removed, the second marker raises b
// and c to 2 and leaves a at 1, so the remaining entries still point to their own counters. Adding
// a and d then fills the four slots.
TEST(ProfilerCallbacksTest, UnregisteringOneMarkerCallbackLeavesTheOthersTheirOwnCalls)
{
    FakeProfiler profiler;
    ProfilerCallbacks callbacks;
    Counter a, b, c, d;
    profiler.NewMarker(MarkerAt(16));
    EXPECT_EQ(0, callbacks.RegisterCreateMarkerCallback(&CountMarker, &a));
    EXPECT_EQ(0, callbacks.RegisterCreateMarkerCallback(&CountMarker, &b));
    EXPECT_EQ(0, callbacks.RegisterCreateMarkerCallback(&CountMarker, &c));
    EXPECT_EQ(1, a.calls.load());
    EXPECT_EQ(0, callbacks.UnregisterCreateMarkerCallback(&CountMarker, &a));
    // Not registered: still success.
    EXPECT_EQ(0, callbacks.UnregisterCreateMarkerCallback(&CountMarker, &d));
    profiler.NewMarker(MarkerAt(32));
    EXPECT_EQ(1, a.calls.load());
    EXPECT_EQ(2, b.calls.load());
    EXPECT_EQ(2, c.calls.load());
    EXPECT_EQ(0, callbacks.RegisterCreateMarkerCallback(&CountMarker, &a));
    EXPECT_EQ(0, callbacks.RegisterCreateMarkerCallback(&CountMarker, &d));
    // All four slots are taken, so this call fails and the profiler's count stays at 4.
    EXPECT_EQ(-1, callbacks.RegisterCreateMarkerCallback(&CountMarker, &d));
    EXPECT_EQ(4u, profiler.MarkerCallbackCount());
}

// Eight threads compete for four slots, and exactly four calls may succeed. No marker exists while
// they register, so the counters stay at 0 until the marker sent afterwards.
TEST(ProfilerCallbacksTest, ConcurrentMarkerRegistrationsNeverPassFourOrMoveEntries)
{
    FakeProfiler profiler;
    ProfilerCallbacks callbacks;
    constexpr int kThreads = 8;
    Counter counters[kThreads];
    std::atomic<int> successes{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        // The index is captured by value, because the loop variable moves on while the threads
        // start; the rest is shared by reference.
        threads.emplace_back(
            [&, i]
            {
                // Holds the threads back until all are created, so that their registrations
                // overlap as much as possible.
                while (!go.load())
                    std::this_thread::yield();
                if (callbacks.RegisterCreateMarkerCallback(&CountMarker, &counters[i]) == 0)
                    ++successes;
            });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(4, successes.load());
    EXPECT_EQ(4u, profiler.MarkerCallbackCount());
    // Every forwarder the profiler holds still reaches exactly its own callback.
    profiler.NewMarker(MarkerAt(48));
    int called = 0;
    for (Counter& counter : counters)
    {
        // A counter above 1 would mean that two forwarders lead to the same callback. Together
        // with the sum of 4, this shows that the four successful threads were each called once.
        EXPECT_LE(counter.calls.load(), 1);
        called += counter.calls.load();
    }
    EXPECT_EQ(4, called);
}

// Removal unlinks a record at once but keeps its memory: after the first frame both records are
// still pending, and the second frame frees them.
TEST(ProfilerCallbacksTest, MarkerEventRecordsAreFreedTwoFramesAfterRemoval)
{
    FakeProfiler profiler;
    ProfilerCallbacks callbacks;
    EXPECT_EQ(0, callbacks.RegisterMarkerEventCallback(MarkerAt(16), &MarkerEventA, nullptr));
    // Carries non-null user data, so that the later removal with null shows that null matches any
    // value.
    EXPECT_EQ(0, callbacks.RegisterMarkerEventCallback(MarkerAt(32), &MarkerEventA, &profiler));
    EXPECT_EQ(0, callbacks.RegisterMarkerEventCallback(MarkerAt(32), &MarkerEventB, nullptr));
    EXPECT_EQ((std::vector<ProfilerMarkerEventCallback>{&MarkerEventB, &MarkerEventA}), profiler.Chain(MarkerAt(32)));

    // Marker 16 has only the other function linked, and removing something that is not there
    // fails.
    EXPECT_EQ(-1, callbacks.UnregisterMarkerEventCallback(MarkerAt(16), &MarkerEventB, nullptr));
    // Null marker and user data: removed from every marker.
    EXPECT_EQ(0, callbacks.UnregisterMarkerEventCallback(nullptr, &MarkerEventA, nullptr));
    EXPECT_TRUE(profiler.Chain(MarkerAt(16)).empty());
    EXPECT_EQ(std::vector<ProfilerMarkerEventCallback>{&MarkerEventB}, profiler.Chain(MarkerAt(32)));
    EXPECT_EQ(2u, callbacks.GetPendingFreeCount());
    profiler.Frame();
    EXPECT_EQ(2u, callbacks.GetPendingFreeCount());
    profiler.Frame();
    EXPECT_EQ(0u, callbacks.GetPendingFreeCount());
    // The rest is freed with the object (checked by the sanitizer builds).
}

int s_ThreadCalls = 0;
void CountFrame(void*) {}
void CountThread(const ProfilerThreadDesc* thread, void*)
{
    // Adds 1 for the expected thread and 100 for any other, so a total of 1 proves a single call
    // with the right descriptor.
    s_ThreadCalls += thread->threadId == 7 ? 1 : 100;
}

TEST(ProfilerCallbacksTest, FrameAndThreadCallbacksReachTheProfiler)
{
    FakeProfiler profiler;
    ProfilerCallbacks callbacks;
    // The object's own frame callback.
    ASSERT_EQ(1u, profiler.frameCallbacks.size());
    EXPECT_EQ(0, callbacks.RegisterFrameCallback(&CountFrame, nullptr));
    EXPECT_EQ(2u, profiler.frameCallbacks.size());
    EXPECT_EQ(0, callbacks.UnregisterFrameCallback(&CountFrame, nullptr));
    // Removing the frame callback a second time still succeeds, and the object's own callback
    // stays registered.
    EXPECT_EQ(0, callbacks.UnregisterFrameCallback(&CountFrame, nullptr));
    EXPECT_EQ(1u, profiler.frameCallbacks.size());
    s_ThreadCalls = 0;
    EXPECT_EQ(0, callbacks.RegisterCreateThreadCallback(&CountThread, nullptr));
    EXPECT_EQ(1, s_ThreadCalls);
}

// One event record is still linked and the other is already unlinked but waits for frames that
// never come. The destructor therefore has to deal with both, besides the category, marker and
// frame callbacks. The fake and the counter sit outside the inner block so that they outlive the
// object.
TEST(ProfilerCallbacksTest, DestructionTakesBackEveryRegistration)
{
    FakeProfiler profiler;
    Counter counter;
    {
        ProfilerCallbacks callbacks;
        EXPECT_EQ(0, callbacks.RegisterCreateCategoryCallback(&CountCategory, &counter));
        EXPECT_EQ(0, callbacks.RegisterCreateMarkerCallback(&CountMarker, &counter));
        EXPECT_EQ(0, callbacks.RegisterMarkerEventCallback(MarkerAt(16), &MarkerEventA, nullptr));
        EXPECT_EQ(0, callbacks.RegisterMarkerEventCallback(MarkerAt(16), &MarkerEventB, nullptr));
        EXPECT_EQ(0, callbacks.UnregisterMarkerEventCallback(MarkerAt(16), &MarkerEventB, nullptr));
    }
    EXPECT_TRUE(profiler.categoryCallbacks.empty());
    EXPECT_EQ(0u, profiler.MarkerCallbackCount());
    EXPECT_TRUE(profiler.frameCallbacks.empty());
    EXPECT_TRUE(profiler.Chain(MarkerAt(16)).empty());
}
} // namespace
