/*
 * Drives the store by feeding JSON text to Ingest and watching what comes out. Listeners
 * registered by section name get a reader, the callbacks from GetUpdatedCallbacks hear how an
 * ingest ended, and the parsed tree can be read back as RemoteValue objects. Calls are recorded
 * through a plain user pointer, so the order and the flags can be compared afterwards. The last
 * test runs Ingest on a second thread and relies on the store's lock covering both the listeners'
 * writes and the settings tree.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/VuruzAnalytics/Public/ConfigValue.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
struct SectionCall
{
    std::string name;
    bool fromNetwork;
    bool present;
};

struct Recorder
{
    std::vector<SectionCall> sections;
    // The two flags are widened to integers so that one row compares as a whole: {1, 0, 200} is a
    // network response that changed nothing.
    std::vector<std::vector<int32_t>> updates; // from network, changed, status
};

void OnSection(void* user, const char* name, JSONRead&, bool fromNetwork, bool present)
{
    static_cast<Recorder*>(user)->sections.push_back({name, fromNetwork, present});
}

void OnUpdated(void* user, bool fromNetwork, bool changed, int32_t status)
{
    static_cast<Recorder*>(user)->updates.push_back({fromNetwork, changed, status});
}

RemoteSettingsStore* NewStore()
{
    // The caller holds the reference and ends it with Release, as the tests here do on their last
    // line.
    return VZ_NEW(RemoteSettingsStore, kMemCloudService)();
}
} // namespace

TEST(RemoteSettingsStoreTest, AnUnchangedResponseAppliesOnceUntilTheHashIsCleared)
{
    RemoteSettingsStore* store = NewStore();
    Recorder recorder;
    store->GetSectionList(core::string("connect")).Register(&OnSection, &recorder);
    store->GetSectionList(core::string("analytics")).Register(&OnSection, &recorder);
    store->GetUpdatedCallbacks().Register(&OnUpdated, &recorder);
    const core::string response = "{\"connect\":{\"enabled\":true}}";

    // The same text goes in four times. The first ingest applies it, and the next two match the
    // remembered hash, so the section listeners stay silent while the updated callbacks still run.
    store->Ingest(response, true, true, 200);
    store->Ingest(response, true, true, 200);
    store->Ingest(response, false, false, 500);
    // Forgetting the hash makes identical text count as changed again, which gives the second
    // round of section calls.
    store->ClearHash();
    store->Ingest(response, false, true, 304);

    EXPECT_EQ(recorder.updates,
              (std::vector<std::vector<int32_t>>{{1, 1, 200}, {1, 0, 200}, {0, 0, 500}, {0, 1, 304}}));
    // Sections in name order, each told whether the response names it.
    ASSERT_EQ(recorder.sections.size(), 4u);
    EXPECT_EQ(recorder.sections[0].name, "analytics");
    EXPECT_FALSE(recorder.sections[0].present);
    EXPECT_EQ(recorder.sections[1].name, "connect");
    EXPECT_TRUE(recorder.sections[1].present);
    // Two applied ingests times two sections make four calls, so index 3 is "connect" in the
    // second round, the one ingested with fromNetwork false.
    EXPECT_FALSE(recorder.sections[3].fromNetwork);
    store->Release();
}

TEST(RemoteSettingsStoreTest, ValuesKeepTheirJsonKinds)
{
    RemoteSettingsStore* store = NewStore();
    // Integers take the first kind that holds them: -5 fits 32 bits, 4000000000 is above
    // 2147483647 and needs 64, and 18446744073709551615 is 2^64 - 1, which fits only the unsigned
    // kind.
    store->Ingest("{\"s\":{\"i\":-5,\"u\":4000000000,\"big\":18446744073709551615,\"l\":-5000000000,\"d\":1.5,"
                  "\"b\":true,\"t\":\"x\",\"n\":null,\"a\":[1,\"two\",[3]]}}",
                  true, true, 200);
    RemoteValue section;
    ASSERT_TRUE(store->CopyValue(core::string("s"), section));
    const RemoteValueMap* members = RemoteSettingsStore::FindObject(store->GetSettings(), core::string("s"));
    ASSERT_NE(members, nullptr);
    // FindObject answers for objects alone: the key "i" exists but holds a number, so the result
    // is null, not an empty map.
    EXPECT_EQ(RemoteSettingsStore::FindObject(*members, core::string("i")), nullptr);
    const RemoteValueMap& m = section.GetMembers();
    const std::pair<const char*, RemoteValue::Kind> kinds[] = {
        {"i", RemoteValue::kInt32},  {"u", RemoteValue::kInt64}, {"big", RemoteValue::kUInt64},
        {"l", RemoteValue::kInt64},  {"d", RemoteValue::kDouble}, {"b", RemoteValue::kBool},
        {"t", RemoteValue::kString}, {"n", RemoteValue::kNull},   {"a", RemoteValue::kArray},
    };
    for (const auto& kind : kinds)
        EXPECT_EQ(m.at(core::string(kind.first)).GetKind(), kind.second) << kind.first;
    EXPECT_EQ(m.at(core::string("i")).GetInt32(), -5);
    EXPECT_EQ(m.at(core::string("u")).GetInt64(), 4000000000);
    EXPECT_EQ(m.at(core::string("big")).GetUInt64(), 18446744073709551615ull);
    EXPECT_TRUE(m.at(core::string("b")).GetBool());
    const RemoteValueArray& items = m.at(core::string("a")).GetItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_STREQ(items[1].GetText().c_str(), "two");
    EXPECT_EQ(items[2].GetItems().at(0).GetInt32(), 3);

    // A later response replaces everything; one that is no object leaves nothing.
    store->Ingest("[1]", true, true, 200);
    EXPECT_TRUE(store->GetSettings().empty());
    store->Release();
}

TEST(RemoteSettingsStoreTest, ArraysShrinkAndGrowInPlace)
{
    RemoteValue value;
    // Element 2 gets a nested object, so shrinking to one item has to drop a whole subtree, not
    // just a plain value.
    value.SetArray(3)[2].SetObject()[core::string("k")].SetText(core::string("v"));
    EXPECT_EQ(value.SetArray(1).size(), 1u);
    RemoteValueArray& grown = value.SetArray(4);
    EXPECT_EQ(grown[3].GetKind(), RemoteValue::kNull);
    // Asking a null value for its members gives an empty map, so readers need not check the kind
    // first.
    EXPECT_TRUE(grown[3].GetMembers().empty());
}

namespace
{
// The client's shape: a "connect" listener merges the section into a record that the main thread
// reads under the store's lock.
struct ConnectListener
{
    ConfigValue config;
    static void OnConnect(void* self, const char*, JSONRead& reader, bool, bool present)
    {
        // A response without the section leaves the record at its last values.
        if (present)
            static_cast<ConnectListener*>(self)->config.Read("connect", reader);
    }
};
} // namespace

TEST(RemoteSettingsStoreTest, RecordsTheWorkerWritesAreReadUnderTheLock)
{
    RemoteSettingsStore* store = NewStore();
    ConnectListener listener;
    store->GetSectionList(core::string("connect")).Register(&ConnectListener::OnConnect, &listener);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
        {
            // One number goes into four places. For i = 7 the end point ends in /7, and the
            // protocol version, the group limit and prefs.k are all 7, so a reader can tell
            // whether they came from one response.
            const std::string text = "{\"connect\":{\"events_end_point\":\"https://host/" + std::to_string(i) +
                                     "\",\"protocol_version\":" + std::to_string(i) + ",\"session\":{\"grouping\":{"
                                     "\"max_num_in_group\":" + std::to_string(i) + "}}},\"prefs\":{\"k\":" +
                                     std::to_string(i) + "}}";
            store->Ingest(text.c_str(), true, true, 200);
        }
        done.store(true);
    });
    int reads = 0;
    // The second condition forces at least one pass even if the worker finishes before this thread
    // first looks.
    while (!done.load() || reads == 0)
    {
        Mutex::AutoLock lock(store->GetLock());
        const int32_t version = listener.config.m_ProtocolVersion;
        // This thread may take the lock before the first response is applied; a negative version
        // is taken to mean that and skipped.
        if (version >= 0)
        {
            // One response's values together, never a mix of two.
            EXPECT_EQ(std::string(listener.config.m_EventsEndPoint.c_str()), "https://host/" + std::to_string(version));
            EXPECT_EQ(listener.config.m_Session.m_Grouping.m_MaxNumInGroup, static_cast<uint32_t>(version));
            // The pointer leads into the store's own tree, which the next Ingest replaces, so it
            // is used while the lock is still held.
            const RemoteValueMap* prefs = RemoteSettingsStore::FindObject(store->GetSettings(), core::string("prefs"));
            ASSERT_NE(prefs, nullptr);
            EXPECT_EQ(prefs->at(core::string("k")).GetInt32(), version);
        }
        ++reads;
    }
    worker.join();
    // After the join nobody else writes, so the record can be read without the lock; the last i
    // was 199.
    EXPECT_EQ(listener.config.m_ProtocolVersion, 199);
    // The listener lives on this stack, so its pointer is taken off the list by the same function
    // and user pair that registered it.
    store->GetSectionList(core::string("connect")).Unregister(&ConnectListener::OnConnect, &listener);
    store->Release();
}
