#include <map>
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsWatcher.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

namespace
{
std::map<const RemoteSettingsWatcher*, int> s_Updates;

void CountUpdate(RemoteSettingsWatcher& watcher)
{
    ++s_Updates[&watcher];
}

class RemoteSettingsWatcherTest : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        s_Updates.clear();
        m_Store = VZ_NEW(RemoteSettingsStore, kMemCloudService)();
    }
    void TearDown() override
    {
        m_Store->Release();
        WebRequestTest::TearDown();
    }
    void Ingest(const char* response) { m_Store->Ingest(core::string_ref(response), true, true, 304); }
    static void RunPosted() { GetBackgroundJobQueue()->ExecuteMainThreadJobs(); }

    RemoteSettingsStore* m_Store = nullptr;
};

TEST_F(RemoteSettingsWatcherTest, OnlyAnObjectSectionPostsAnUpdate)
{
    Ingest(R"({"prefs":{"speed":2}})");
    RemoteSettingsWatcher watcher(core::string("prefs"), &CountUpdate, 0);
    watcher.Attach(m_Store);
    RunPosted();
    EXPECT_EQ(1, s_Updates[&watcher]) << "the section already held is told at attach";
    EXPECT_TRUE(watcher.IsUpdatedFromServer());

    struct Case
    {
        const char* response;
        int updates;
        bool found;
    };
    const Case cases[] = {
        {R"({"prefs":{"speed":3}})", 1, true},
        {R"({"prefs":7})", 0, false},
        {R"({"connect":{}})", 0, false},
        {"not json", 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.response);
        s_Updates.clear();
        Ingest(c.response);
        RunPosted();
        EXPECT_EQ(c.updates, s_Updates[&watcher]);
        Mutex::AutoLock lock(m_Store->GetLock());
        EXPECT_EQ(c.found, watcher.GetCurrentSection() != nullptr);
    }
}

TEST_F(RemoteSettingsWatcherTest, ASectionOnlyWatcherRelaysNoStoreNotices)
{
    RemoteSettingsWatcher all(core::string("prefs"), &CountUpdate, 0);
    RemoteSettingsWatcher sectionOnly(core::string("prefs"), &CountUpdate, 1);
    all.Attach(m_Store);
    sectionOnly.Attach(m_Store);
    // A second store is ignored.
    RemoteSettingsStore* other = VZ_NEW(RemoteSettingsStore, kMemCloudService)();
    all.Attach(other);
    EXPECT_EQ(m_Store, all.GetStore());
    other->Release();

    Ingest(R"({"prefs":{}})");
    RunPosted();
    EXPECT_EQ(1, s_Updates[&all]);
    EXPECT_EQ(1, s_Updates[&sectionOnly]);
    EXPECT_EQ(304, all.GetServerResponse());
    EXPECT_TRUE(all.IsCompletedFromServer());
    EXPECT_EQ(0, sectionOnly.GetServerResponse());

    all.Detach();
    all.Detach();
    EXPECT_EQ(nullptr, all.GetStore());
    Ingest(R"({"prefs":{"again":true}})");
    RunPosted();
    EXPECT_EQ(1, s_Updates[&all]);
    EXPECT_EQ(2, s_Updates[&sectionOnly]);
}

TEST_F(RemoteSettingsWatcherTest, AnUpdatePostedForAGoneWatcherDoesNothing)
{
    {
        RemoteSettingsWatcher watcher(core::string("prefs"), &CountUpdate, 0);
        watcher.Attach(m_Store);
        Ingest(R"({"prefs":{}})");
    }
    RunPosted();
    EXPECT_TRUE(s_Updates.empty());
}
} // namespace
