#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/MemoryProfiler.h"

// The snapshot's subscribers: one fills the texts "ab" and "c", one leaves the record as it is, one
// notes each finished snapshot.
struct MemoryProfilerTests_Subscriber
{
    ScriptingObject header;
};
namespace
{
std::vector<std::string> s_Finished;

void Subscriber_SetTexts(VuruzEngine_Profiling_Memory_Experimental_MetaData* data)
{
    data->content = scripting_string_new("ab");
    data->platform = scripting_string_new("c");
}

void Subscriber_LeaveAlone(VuruzEngine_Profiling_Memory_Experimental_MetaData*) {}

void Subscriber_Finished(ScriptingString* path, bool result)
{
    s_Finished.push_back(scripting_string_to_utf8(path) + (result ? " ok" : " failed"));
}
} // namespace
VO2ROD_CLASS_BEGIN(MemoryProfilerTests_Subscriber, "MemoryProfilerTests.dll", "MemoryProfilerTests", "Subscriber",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
const char* const metaData = "VuruzEngine.Profiling.Memory.Experimental.MetaData";
VO2ROD_METHOD("SetTexts", Subscriber_SetTexts, "System.Void", metaData, flags);
VO2ROD_METHOD("LeaveAlone", Subscriber_LeaveAlone, "System.Void", metaData, flags);
VO2ROD_METHOD("Finished", Subscriber_Finished, "System.Void", "System.String,System.Boolean", flags);
VO2ROD_CLASS_END()

namespace
{
class MemoryProfilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        s_Finished.clear();
    }
    void TearDown() override
    {
        Statics()->createMetaData = nullptr;
        Statics()->snapshotFinished = nullptr;
    }
    static VuruzEngine_Profiling_Memory_Experimental_MemoryProfiler_StaticFields* Statics()
    {
        return VO2ROD_STATICS(VuruzEngine_Profiling_Memory_Experimental_MemoryProfiler);
    }
    static System_MulticastDelegate* Handler(const char* method)
    {
        ScriptingMethodPtr target =
            scripting_class_get_method_from_name(VO2ROD_CLASS(MemoryProfilerTests_Subscriber), method, -1);
        return ManagedDelegate::Create(VO2ROD_CLASS(System_Action), nullptr, target);
    }
    static std::vector<uint8_t> Bytes(ScriptingArray* block)
    {
        const uint8_t* data = vo2rod_collections::Elements<uint8_t>(block);
        return std::vector<uint8_t>(data, data + block->length);
    }
};
} // namespace

TEST_F(MemoryProfilerTest, TheMetadataBlockHoldsTheSubscribersTexts)
{
    EXPECT_TRUE(Bytes(MemoryProfiler_PrepareMetadata()).empty());

    Statics()->createMetaData = Handler("SetTexts");
    EXPECT_EQ((std::vector<uint8_t>{2, 0, 0, 0, 'a', 0, 'b', 0, 1, 0, 0, 0, 'c', 0, 0, 0, 0, 0}),
              Bytes(MemoryProfiler_PrepareMetadata()));

    // Null texts count as empty ones.
    Statics()->createMetaData = Handler("LeaveAlone");
    EXPECT_EQ(std::vector<uint8_t>(12, 0), Bytes(MemoryProfiler_PrepareMetadata()));
}

TEST_F(MemoryProfilerTest, AFinishedSnapshotRunsItsCallbackOnce)
{
    MemoryProfiler_FinalizeSnapshot(scripting_string_new("none.snap"), true);
    EXPECT_TRUE(s_Finished.empty());

    Statics()->snapshotFinished = Handler("Finished");
    MemoryProfiler_FinalizeSnapshot(scripting_string_new("first.snap"), true);
    MemoryProfiler_FinalizeSnapshot(scripting_string_new("second.snap"), false);
    EXPECT_EQ(std::vector<std::string>{"first.snap ok"}, s_Finished);
    EXPECT_EQ(nullptr, Statics()->snapshotFinished);
}
