/*
 * Exercises the connect settings object and the service settings nested in it: defaults, the tie
 * between purchasing and analytics, reset, and the stored layout. The fixture puts a fresh object
 * in the manager slot, through which the free getters find it. Layout tests build the expected
 * bytes by hand and compare them with what the writer produces, then read them back. The last test
 * writes a reduced set of fields to stand for older data and checks that the converting reader
 * keeps defaults for the rest.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
VuruzConnectSettings* MakeSettings()
{
    // The object is built through its type record, so the types must be registered first. The
    // caller owns the result and ends it with DeleteObject.
    Object* object = Produce(&TypeRecords::VuruzConnectSettings, &TypeRecords::VuruzConnectSettings, 0, kMemManager,
                             kCreateObjectDefault);
    EXPECT_NE(object, nullptr);
    return static_cast<VuruzConnectSettings*>(object);
}

// The manager in its slot for the test's lifetime, as the player's start-up leaves it.
class ConnectSettingsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Types come up once for the suite, and before the manager context, since each test's
        // SetUp needs both.
        RestartTestEngine(EngineStart::kTypes);
        InitializeManagerContext();
    }
    void SetUp() override
    {
        m_Settings = MakeSettings();
        // Without this the free getters, such as GetVuruzAnalyticsSettings, would not reach the
        // object under test.
        SetManagerPtrInContext(ManagerContext::kVuruzConnectSettings, m_Settings);
    }
    void TearDown() override
    {
        // The slot is emptied before the object is deleted, so it never holds a pointer to freed
        // memory.
        SetManagerPtrInContext(ManagerContext::kVuruzConnectSettings, nullptr);
        DeleteObject(m_Settings);
    }
    VuruzConnectSettings* m_Settings = nullptr;
};

// Little-endian bytes the way the stream writer lays the fields out.
struct Bytes
{
    std::vector<uint8_t> data;
    Bytes& Flag(bool value)
    {
        data.push_back(value ? 1 : 0);
        return *this;
    }
    Bytes& Word(uint32_t value)
    {
        // Lowest byte first: Word(10) appends 0A 00 00 00.
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Bytes& Text(const std::string& text)
    {
        // A string is its length, then its bytes without a terminator, then padding. "ev" becomes
        // 02 00 00 00 65 76 00 00, and an empty string is just four zero bytes.
        Word(static_cast<uint32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return Align();
    }
    Bytes& Align()
    {
        // Padding counts from the start of the whole buffer, not of the current field, and adds
        // nothing when the size is already a multiple of four.
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
};
} // namespace

TEST_F(ConnectSettingsTest, FreshSettingsAreOffAndListTheServicesInOrder)
{
    EXPECT_EQ(GetVuruzConnectSettingsPtr(), m_Settings);
    EXPECT_FALSE(m_Settings->GetEnabled());
    const VuruzAnalyticsSettings& analytics = GetVuruzAnalyticsSettings();
    EXPECT_FALSE(analytics.GetEnabled());
    EXPECT_TRUE(analytics.m_InitializeOnStartup);
    EXPECT_EQ(GetCrashReportingSettings().m_LogBufferSize, 10u);
    // The addresses are compared, so the list must point at the nested members themselves, in this
    // order.
    const std::vector<BaseConnectSettings*> expected = {
        &m_Settings->m_CrashReportingSettings, &m_Settings->m_VuruzPurchasingSettings,
        &m_Settings->m_VuruzAnalyticsSettings, &m_Settings->m_VuruzAdsSettings,
        &m_Settings->m_PerformanceReportingSettings};
    const std::vector<BaseConnectSettings*> services(m_Settings->GetServices().begin(), m_Settings->GetServices().end());
    EXPECT_EQ(services, expected);
    for (BaseConnectSettings* service : services)
        EXPECT_EQ(service->GetOwner(), m_Settings);
}

TEST_F(ConnectSettingsTest, PurchasingNeedsAnalytics)
{
    struct Case
    {
        bool analyticsBefore, purchasingBefore;
        void (*change)();
        bool analyticsAfter, purchasingAfter;
    };
    // SetEnabled carries the dependency: turning purchasing on turns analytics on, and turning
    // analytics off turns purchasing off. The opposite moves leave the other service alone.
    // SetEnabledLocal and StoreEnabled change one flag and may leave purchasing on without
    // analytics.
    const Case cases[] = {
        {false, false, [] { GetVuruzPurchasingSettings().SetEnabled(true); }, true, true},
        {true, true, [] { GetVuruzAnalyticsSettings().SetEnabled(false); }, false, false},
        {false, false, [] { GetVuruzAnalyticsSettings().SetEnabled(true); }, true, false},
        {true, true, [] { GetVuruzPurchasingSettings().SetEnabled(false); }, true, false},
        {false, false, [] { GetVuruzPurchasingSettings().SetEnabledLocal(true); }, false, true},
        {true, true, [] { GetVuruzAnalyticsSettings().SetEnabledLocal(false); }, false, true},
        {false, false, [] { GetVuruzPurchasingSettings().StoreEnabled(true); }, false, true},
        {true, true, [] { GetVuruzAnalyticsSettings().StoreEnabled(false); }, false, true},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        // StoreEnabled sets the starting state because it has no effect on the other service; with
        // SetEnabled the order of these two lines would matter.
        GetVuruzAnalyticsSettings().StoreEnabled(c.analyticsBefore);
        GetVuruzPurchasingSettings().StoreEnabled(c.purchasingBefore);
        c.change();
        EXPECT_EQ(GetVuruzAnalyticsSettings().GetEnabled(), c.analyticsAfter) << row;
        EXPECT_EQ(GetVuruzPurchasingSettings().GetEnabled(), c.purchasingAfter) << row;
        ++row;
    }
}

TEST_F(ConnectSettingsTest, ResetKeepsTheAddressesButNotTheGameId)
{
    // Every field checked below is first moved off its default, so a reset that skipped one would
    // show. The nested settings are reset along with the outer object: the log buffer goes from 50
    // back to 10.
    m_Settings->m_Enabled = true;
    m_Settings->m_TestInitMode = 3;
    m_Settings->m_EventUrl = "https://events";
    m_Settings->m_CrashReportingSettings.m_EventUrl = "https://crash";
    m_Settings->m_CrashReportingSettings.m_LogBufferSize = 50;
    m_Settings->m_VuruzAdsSettings.m_GameId = "game";
    m_Settings->m_VuruzAnalyticsSettings.StoreEnabled(true);
    m_Settings->m_VuruzAnalyticsSettings.m_InitializeOnStartup = false;
    m_Settings->ResetFields();
    EXPECT_FALSE(m_Settings->m_Enabled);
    EXPECT_EQ(m_Settings->m_TestInitMode, 0);
    // Both addresses survive, the outer one and the one in crash reporting, while the game id is
    // cleared.
    EXPECT_STREQ(m_Settings->m_EventUrl.c_str(), "https://events");
    EXPECT_STREQ(m_Settings->m_CrashReportingSettings.m_EventUrl.c_str(), "https://crash");
    EXPECT_EQ(m_Settings->m_CrashReportingSettings.m_LogBufferSize, 10u);
    EXPECT_TRUE(m_Settings->m_VuruzAdsSettings.m_GameId.empty());
    EXPECT_FALSE(m_Settings->m_VuruzAnalyticsSettings.GetEnabled());
    EXPECT_TRUE(m_Settings->m_VuruzAnalyticsSettings.m_InitializeOnStartup);
}

TEST_F(ConnectSettingsTest, StoredBytesFollowTheFieldTable)
{
    VuruzConnectSettings& s = *m_Settings;
    s.m_Enabled = true;
    s.m_EventOldUrl = "o";
    s.m_EventUrl = "ev";
    s.m_TestInitMode = 2;
    s.m_CrashReportingSettings.m_EventUrl = "c";
    s.m_CrashReportingSettings.StoreEnabled(true);
    s.m_VuruzPurchasingSettings.StoreEnabled(true);
    s.m_VuruzAnalyticsSettings.StoreEnabled(true);
    s.m_VuruzAdsSettings.m_GameId = "g1";
    s.m_PerformanceReportingSettings.StoreEnabled(true);

    Bytes expected;
    // The outer fields come first: two flags padded to four bytes, three strings, of which the
    // config address is empty, and the init mode. That makes 4 + 8 + 8 + 4 + 4 = 28 bytes.
    expected.Flag(true).Flag(false).Align().Text("o").Text("ev").Text("").Word(2).Align();
    // The nested blocks follow in the same order as GetServices. The 10 here is the untouched
    // default of the log buffer size.
    expected.Text("c").Flag(true).Align().Word(10).Align();
    expected.Flag(true).Flag(false).Align();
    // Three flags and one byte of padding: enabled, test mode, and initialize on startup, which is
    // on by default.
    expected.Flag(true).Flag(false).Flag(true).Align();
    // The flags of the ads block were not set above, so these are its defaults; its game id
    // follows after the padding.
    expected.Flag(false).Flag(true).Flag(false).Align().Text("g1");
    expected.Flag(true).Align();
    const ObjectBody body = MakeObjectBody(s);
    EXPECT_EQ(body.bytes, expected.data);

    // Back through both readers.
    for (const bool converting : {false, true})
    {
        // A fresh object for each reader, so no value can be left over from the source or from the
        // other pass.
        VuruzConnectSettings* read = MakeSettings();
        StoredBytes stored(body.bytes);
        // The converting reader is given the type tree that describes the bytes; the binary one
        // relies on the layout alone.
        if (converting)
            stored.ReadConverting(*read, *body.tree);
        else
            stored.ReadBinary(*read);
        // Writing the object again and comparing bytes covers every stored field at once, without
        // a list of members here.
        EXPECT_EQ(MakeObjectBody(*read).bytes, body.bytes) << converting;
        DeleteObject(read);
    }
}

namespace
{
// Data of a build whose connect settings had no performance reporting yet.
struct OlderAnalyticsSettings
{
    VuruzAnalyticsSettings* settings;
    // Takes the name of the current type, so the tree written from this stand-alone struct
    // describes the block as that type.
    static const char* GetTypeString() { return "VuruzAnalyticsSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(settings->m_Enabled, "m_Enabled");
        transfer.Transfer(settings->m_TestMode, "m_TestMode");
        transfer.Transfer(settings->m_InitializeOnStartup, "m_InitializeOnStartup");
        transfer.Align();
    }
};
struct OlderConnectSettings
{
    // Borrowed, not owned: the struct chooses which fields of a live object are written and in
    // what order.
    VuruzConnectSettings* s;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(s->m_Enabled, "m_Enabled");
        transfer.Transfer(s->m_TestMode, "m_TestMode");
        transfer.Align();
        transfer.Transfer(s->m_EventOldUrl, "m_EventOldUrl");
        transfer.Transfer(s->m_EventUrl, "m_EventUrl");
        transfer.Transfer(s->m_ConfigUrl, "m_ConfigUrl");
        transfer.Transfer(s->m_TestInitMode, "m_TestInitMode");
        transfer.Align();
        // The wrapper is passed under the member's usual name. Crash reporting, purchasing and ads
        // are not written either, so their values after reading are defaults too.
        OlderAnalyticsSettings analytics{&s->m_VuruzAnalyticsSettings};
        transfer.Transfer(analytics, "VuruzAnalyticsSettings");
    }
};
} // namespace

TEST_F(ConnectSettingsTest, OlderDataWithoutPerformanceReportingLeavesItOff)
{
    m_Settings->m_ConfigUrl = "https://config";
    m_Settings->m_VuruzAnalyticsSettings.StoreEnabled(true);
    OlderConnectSettings older{m_Settings};
    // This struct has no type string of its own, so the name is given here.
    const ObjectBody body = MakeObjectBody(older, "VuruzConnectSettings");
    VuruzConnectSettings* read = MakeSettings();
    StoredBytes stored(body.bytes);
    // Blocks are absent from these bytes, so the reader needs the tree to find analytics right
    // after the outer fields.
    stored.ReadConverting(*read, *body.tree);
    EXPECT_STREQ(read->m_ConfigUrl.c_str(), "https://config");
    EXPECT_TRUE(read->m_VuruzAnalyticsSettings.GetEnabled());
    EXPECT_FALSE(read->m_PerformanceReportingSettings.GetEnabled());
    EXPECT_EQ(read->m_CrashReportingSettings.m_LogBufferSize, 10u);
    DeleteObject(read);
}
