#include <gtest/gtest.h>
#include <string>
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Runtime/Allocator/MemoryMacros.h"

// A response nested far deeper than any section ends cleanly: the levels past the store's depth are
// kept as null, and what lies above them stays readable.
TEST(RemoteSettingsDepthTest, DeepNestingIsCutInsteadOfExhaustingTheStack)
{
    RemoteSettingsStore* store = VZ_NEW(RemoteSettingsStore, kMemCloudService)();
    const std::string response =
        "{\"prefs\":{\"speed\":2},\"deep\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    store->Ingest(core::string_ref(response.data(), response.size()), true, true, 200);
    RemoteValue prefs;
    ASSERT_TRUE(store->CopyValue(core::string("prefs"), prefs));
    EXPECT_EQ(2, prefs.GetMembers().at(core::string("speed")).GetInt32());
    RemoteValue deep;
    ASSERT_TRUE(store->CopyValue(core::string("deep"), deep));
    size_t levels = 0;
    for (const RemoteValue* at = &deep; at->GetKind() == RemoteValue::kArray; at = &at->GetItems()[0])
        ++levels;
    EXPECT_EQ(RemoteSettingsStore::kMaxDepth, levels);
    store->Release();
}
