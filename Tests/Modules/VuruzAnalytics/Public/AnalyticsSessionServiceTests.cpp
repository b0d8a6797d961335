#include <gtest/gtest.h>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "Modules/VuruzAnalytics/Public/AnalyticsSessionService.h"
#include "Modules/VuruzAnalytics/Public/LegacyAnalyticsValues.h"
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Platform/Foundation/PlayerPrefs.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
uint64_t s_Now = 0;
std::string s_Documents;

uint64_t TestClock()
{
    return s_Now;
}

core::string TestDocuments()
{
    return s_Documents.c_str();
}

struct Notice
{
    int32_t state;
    uint64_t sessionId;
    uint64_t elapsed;
    uint64_t count;
    int32_t reason;
};

struct ScriptNotice
{
    int32_t state;
    bool sessionChanged;
};
std::vector<ScriptNotice> s_ScriptNotices;

void RecordScripts(int32_t state, int64_t, int64_t, bool sessionChanged)
{
    s_ScriptNotices.push_back({state, sessionChanged});
}

// Preferences in a file of a temporary home, the test's clock, a documents folder of its own, and the
// session listeners recorded.
class AnalyticsSessionServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Store.reset(new FileDefaultsStore((m_Home / "prefs").c_str()));
        m_SavedStore = PlayerPrefs::SetStore(m_Store.get());
        s_Now = 1000;
        s_Documents = m_Home / "Documents";
        ShellPathFunctions paths = {};
        paths.documentsPath = &TestDocuments;
        m_SavedPaths = SetShellPathFunctions(paths);
        AnalyticsSessionService::SetClockFunction(&TestClock);
        AnalyticsSessionService::SetScriptingNotifyFunction(&RecordScripts);
        s_ScriptNotices.clear();
        GetGlobalCallbacks().analyticsSessionEvent.Register(&Record, this);
    }
    void TearDown() override
    {
        GetGlobalCallbacks().analyticsSessionEvent.Unregister(&Record, this);
        AnalyticsSessionService::SetScriptingNotifyFunction(nullptr);
        AnalyticsSessionService::SetClockFunction(nullptr);
        SetShellPathFunctions(m_SavedPaths);
        PlayerPrefs::SetStore(m_SavedStore);
    }
    static void Record(void* self, int32_t state, uint64_t id, uint64_t elapsed, uint64_t count, int32_t reason)
    {
        static_cast<AnalyticsSessionServiceTest*>(self)->m_Notices.push_back({state, id, elapsed, count, reason});
    }
    void WriteValuesFile(const std::string& folder, const std::string& text)
    {
        const std::string path = s_Documents + "/Vuruz/" + folder;
        ASSERT_TRUE(CreateDirectoryRecursive(path.c_str()));
        std::ofstream(path + "/values") << text;
    }

    TemporaryFolder m_Home;
    std::unique_ptr<FileDefaultsStore> m_Store;
    PreferencesStore* m_SavedStore = nullptr;
    ShellPathFunctions m_SavedPaths = {};
    std::vector<Notice> m_Notices;
};
} // namespace

TEST_F(AnalyticsSessionServiceTest, StartCountsTheSessionAndStoresIt)
{
    PlayerPrefs::SetString(kPrefsPlayerSessionCount, "4");
    PlayerPrefs::SetString(kPrefsPlayerSessionId, "77");
    AnalyticsSessionService service;
    service.ChangeState(kAnalyticsSessionStarted, kSessionReasonSceneLoaded);
    ASSERT_EQ(m_Notices.size(), 1u);
    EXPECT_EQ(m_Notices[0].state, 1);
    EXPECT_EQ(m_Notices[0].count, 5u);
    EXPECT_EQ(m_Notices[0].reason, 5);
    EXPECT_NE(service.GetSessionId(), 0u);
    EXPECT_EQ(service.GetSessionId() >> 63, 0u);
    EXPECT_EQ(service.GetPreviousSessionId(), 77u);
    EXPECT_EQ(GetPlayerPrefsUInt64(kPrefsPlayerSessionCount, 0), 5u);
    EXPECT_EQ(GetPlayerPrefsUInt64(kPrefsPlayerSessionId, 0), service.GetSessionId());
    ASSERT_EQ(s_ScriptNotices.size(), 1u);
    EXPECT_TRUE(s_ScriptNotices[0].sessionChanged);
    // Flushed: a fresh store over the same file sees the count.
    FileDefaultsStore reopened((m_Home / "prefs").c_str());
    core::string stored;
    EXPECT_TRUE(reopened.GetString(kPrefsPlayerSessionCount, stored));
    EXPECT_STREQ(stored.c_str(), "5");
}

TEST_F(AnalyticsSessionServiceTest, ResumeAfterThirtyMinutesKeepsTheSessionOneMillisecondMoreDoesNot)
{
    for (const uint64_t pause : {kSessionResumeTimeoutMs, kSessionResumeTimeoutMs + 1})
    {
        AnalyticsSessionService service;
        service.ChangeState(kAnalyticsSessionStarted, kSessionReasonSceneLoaded);
        const uint64_t first = service.GetSessionId();
        const uint64_t count = service.GetSessionCount();
        s_Now += 250;
        service.ChangeState(kAnalyticsSessionPaused, kSessionReasonPaused);
        EXPECT_EQ(service.GetSessionElapsedTime(), 250u);
        s_Now += pause;
        EXPECT_EQ(service.GetSessionElapsedTime(), 250u);
        s_ScriptNotices.clear();
        service.ChangeState(kAnalyticsSessionResumed, kSessionReasonResumed);
        const bool kept = pause == kSessionResumeTimeoutMs;
        EXPECT_EQ(service.GetSessionId() == first, kept) << pause;
        EXPECT_EQ(service.GetSessionCount(), kept ? count : count + 1) << pause;
        ASSERT_EQ(s_ScriptNotices.size(), 1u);
        EXPECT_EQ(s_ScriptNotices[0].sessionChanged, !kept);
        s_Now += 40;
        EXPECT_EQ(service.GetSessionElapsedTime(), kept ? 290u : 40u);
    }
}

TEST_F(AnalyticsSessionServiceTest, OnlyAStartLeavesStoppedAndAQuitWhileStoppedIsAnnounced)
{
    AnalyticsSessionService service;
    service.ChangeState(kAnalyticsSessionResumed, kSessionReasonResumed);
    service.ChangeState(kAnalyticsSessionPaused, kSessionReasonPaused);
    EXPECT_EQ(service.GetState(), kAnalyticsSessionStopped);
    EXPECT_TRUE(m_Notices.empty());
    service.ChangeState(kAnalyticsSessionStopped, kSessionReasonPlayerQuit);
    ASSERT_EQ(m_Notices.size(), 1u);
    EXPECT_EQ(m_Notices[0].reason, 2);
    EXPECT_TRUE(s_ScriptNotices.empty());

    service.ChangeState(kAnalyticsSessionStarted, kSessionReasonSceneLoaded);
    s_Now += 100;
    service.ChangeState(kAnalyticsSessionPaused, kSessionReasonPaused);
    s_Now += 5000;
    service.ChangeState(kAnalyticsSessionStopped, kSessionReasonPlayerQuit);
    EXPECT_EQ(m_Notices.back().elapsed, 100u);
    EXPECT_EQ(m_Notices.back().state, 0);
}

TEST_F(AnalyticsSessionServiceTest, EngineNoticesDriveTheStates)
{
    AnalyticsSessionService service;
    service.RegisterGlobalCallbacks();
    service.RegisterGlobalCallbacks();
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.beforeSceneAwake.Invoke(1, nullptr, 1);
    EXPECT_EQ(service.GetState(), kAnalyticsSessionStopped);
    callbacks.beforeSceneAwake.Invoke(1, nullptr, 2);
    const uint64_t first = service.GetSessionId();
    callbacks.beforeSceneAwake.Invoke(2, nullptr, 2);
    EXPECT_EQ(service.GetSessionId(), first);
    callbacks.playerPauseChanged.Invoke(true);
    callbacks.beforeSceneAwake.Invoke(3, nullptr, 4);
    EXPECT_NE(service.GetSessionId(), first);
    callbacks.playerQuit.Invoke();
    service.UnregisterGlobalCallbacks();
    callbacks.beforeSceneAwake.Invoke(4, nullptr, 2);
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (const Notice& notice : m_Notices)
        seen.emplace_back(notice.state, notice.reason);
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {2, 0}, {1, 5}, {0, 2}}));
}

TEST_F(AnalyticsSessionServiceTest, WipeOfEveryPreferenceKeepsTheThreeKeys)
{
    PlayerPrefs::SetString(kPrefsCloudUserId, "abc");
    SetPlayerPrefsUInt64(kPrefsPlayerSessionId, 12);
    PlayerPrefs::SetString("other", "x");
    AnalyticsSessionService service;
    service.RegisterGlobalCallbacks();
    // As the scripting API wipes.
    PlayerPrefs::GetNotificationList().Invoke(0);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::GetNotificationList().Invoke(1);
    service.UnregisterGlobalCallbacks();
    EXPECT_STREQ(PlayerPrefs::GetString(kPrefsCloudUserId, "").c_str(), "abc");
    EXPECT_EQ(GetPlayerPrefsUInt64(kPrefsPlayerSessionId, 0), 12u);
    // A count of zero is not written back.
    EXPECT_FALSE(PlayerPrefs::HasKey(kPrefsPlayerSessionCount));
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
}

TEST_F(AnalyticsSessionServiceTest, StoredNumbersReadAsDecimalText)
{
    const std::pair<const char*, uint64_t> cases[] = {
        {"42", 42}, {"  +7", 7}, {"-3", 0}, {"abc", 0}, {"18446744073709551615", 18446744073709551615ull}};
    for (const auto& c : cases)
    {
        PlayerPrefs::SetString("n", c.first);
        EXPECT_EQ(GetPlayerPrefsUInt64("n", 99), c.second) << c.first;
    }
    EXPECT_EQ(GetPlayerPrefsUInt64("missing", 99), 99u);
}

TEST_F(AnalyticsSessionServiceTest, CloudUserIdComesFromPreferencesThenTheLegacyFileThenANewOne)
{
    {
        PlayerPrefs::SetString(kPrefsCloudUserId, "stored");
        AnalyticsSessionService service;
        EXPECT_STREQ(service.GetCloudUserId().c_str(), "stored");
    }
    {
        PlayerPrefs::SetString(kPrefsCloudUserId, "00000000000000000000000000000000");
        WriteValuesFile("/Cloud/Analytics", "{\"userid\":\"legacy\"}");
        AnalyticsSessionService service;
        EXPECT_STREQ(service.GetCloudUserId().c_str(), "legacy");
        EXPECT_STREQ(PlayerPrefs::GetString(kPrefsCloudUserId, "").c_str(), "legacy");
    }
    {
        PlayerPrefs::SetString(kPrefsCloudUserId, "00000000000000000000000000000000");
        WriteValuesFile("/Analytics", "{}");
        AnalyticsSessionService service;
        const std::string id = service.GetCloudUserId().c_str();
        ASSERT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_NE(id, "00000000000000000000000000000000");
        EXPECT_EQ(PlayerPrefs::GetString(kPrefsCloudUserId, "").c_str(), id);
    }
}

TEST(LegacyAnalyticsValuesTest, TheFirstQuotedUserIdUpToTheNextQuote)
{
    const std::pair<const char*, const char*> cases[] = {
        {"{\"userid\":\"abc\"}", "abc"},
        {"{\"userid\" : \"abc\"}", ""},
        {"{\"userid\":\"\"}", ""},
        {"{\"userid\":\"", ""},
        {"{\"userid\":\"abc", ""},
        {"x\"userid\":\"one\",\"userid\":\"two\"", "one"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FindAnalyticsValuesUserId(c.first).c_str(), c.second) << c.first;
}
