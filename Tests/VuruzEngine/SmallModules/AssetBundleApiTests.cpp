/*
 * Checks that AssetBundle_LoadFromMemory passes its byte array on with a checksum of 0 and returns
 * the engine's object as it is. One test puts a recording function in the internal-call slot; the
 * other leaves the registered function in place.
 */
#include <gtest/gtest.h>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/AssetBundleModule/AssetBundle.h"

namespace
{
struct Recorded
{
    ScriptingArrayPtr binary = nullptr;
    // Starts at 1 so that the expected 0 has to come from the call.
    uint32_t crc = 1;
    int calls = 0;
} s_Recorded;
ScriptingObjectPtr s_Answer = nullptr;

ScriptingObjectPtr RecordLoadFromMemory(ScriptingArrayPtr binary, uint32_t crc)
{
    s_Recorded.binary = binary;
    s_Recorded.crc = crc;
    ++s_Recorded.calls;
    return s_Answer;
}

class AssetBundleApiTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }
};

TEST_F(AssetBundleApiTest, LoadFromMemoryAsksForNoChecksumAndGivesTheEnginesBundle)
{
    ScopedInternalCallSlot<Binding::AssetBundle_LoadFromMemory_Internal> load{&RecordLoadFromMemory};
    // The record is global and the fixture does not reset it, so the test does so before counting
    // calls.
    s_Recorded = Recorded();
    ScriptingArrayPtr bytes = scripting_array_new(scripting_class_from_full_name("System.Byte"), 1, 4);
    // Any managed object will do as the bundle, because the test compares its address and never
    // uses it as one.
    s_Answer = reinterpret_cast<ScriptingObjectPtr>(scripting_string_new("bundle"));
    EXPECT_EQ(reinterpret_cast<VuruzEngine_AssetBundle*>(s_Answer), AssetBundle_LoadFromMemory(bytes));
    EXPECT_EQ(bytes, s_Recorded.binary);
    EXPECT_EQ(0u, s_Recorded.crc);
    EXPECT_EQ(1, s_Recorded.calls);
    s_Answer = nullptr;
}

// Through the registered table: without bytes the engine makes no load.
TEST_F(AssetBundleApiTest, EmptyBytesGiveNull)
{
    EXPECT_EQ(nullptr,
              AssetBundle_LoadFromMemory(scripting_array_new(scripting_class_from_full_name("System.Byte"), 1, 0)));
}
} // namespace
