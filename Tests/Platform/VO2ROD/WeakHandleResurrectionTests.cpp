#include <gtest/gtest.h>
#include <gc/gc.h>
#include <sys/stat.h>
#include <atomic>
#include <cstdlib>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
// Its finalizer stores the object in a strong handle: the object comes back to life.
struct ResurrectionTests_Phoenix
{
    ScriptingObject header;
    int32_t id;
};

std::atomic<uint32_t> s_RevivedHandle{0};
// Only the running test's phoenix comes back: one that an earlier run left to the collector for a
// while may be finalized during a later run, and simply dies.
std::atomic<int32_t> s_WantedId{0};

void Phoenix_Finalize(ResurrectionTests_Phoenix* self)
{
    if (self->id == s_WantedId.load())
        s_RevivedHandle.store(scripting_gchandle_new(&self->header, false));
}
} // namespace

VO2ROD_DECLARE_CLASS(ResurrectionTests_Phoenix);
VO2ROD_CLASS_BEGIN(ResurrectionTests_Phoenix, "VuruzResurrectionTests.dll", "ResurrectionTests", "Phoenix",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_FIELD(id, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("Finalize", Phoenix_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()

namespace
{
// Independent of the other files' start-up: every image compiled into this program is listed.
void StartRuntimeWithEveryImage()
{
    if (vo2rod_is_initialized())
        return;
    std::string error;
    ASSERT_TRUE(ClassRegistry::Get().Link(error)) << error;
    std::vector<std::string> names;
    for (const ScriptingImage* image : ClassRegistry::Get().GetImages())
        names.push_back(image->name);
    const std::string data = NewTemporaryFolder("vo2rod-resurrection");
    ASSERT_FALSE(data.empty());
    ASSERT_EQ(0, mkdir((data + "/Metadata").c_str(), 0755));
    ASSERT_TRUE(MetadataFile::Write(data + "/" + MetadataFile::kRelativePath, MetadataFile::DescribeCompiledImages(names)));
    vo2rod_set_data_dir(data.c_str());
    ASSERT_TRUE(vo2rod_init("VO2ROD Root Domain")) << vo2rod_get_startup_error();
}

// Objects expected to be reclaimed follow the shape TestClasses.h describes.
class WeakHandleResurrection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartRuntimeWithEveryImage();
        ClearStackBelowCaller();
    }
};

struct Handles
{
    uint32_t shortWeak = 0;
    uint32_t longWeak = 0;
};

Handles MakePhoenixOnShortLivedThread(int32_t id)
{
    Handles handles;
    OnShortLivedThread([&] {
        ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(ResurrectionTests_Phoenix));
        reinterpret_cast<ResurrectionTests_Phoenix*>(object)->id = id;
        handles.shortWeak = scripting_gchandle_new_weakref(object, false);
        handles.longWeak = scripting_gchandle_new_weakref(object, true);
    });
    return handles;
}
} // namespace

TEST_F(WeakHandleResurrection, OnlyTheTrackingHandleFollowsAResurrectedTarget)
{
    static int32_t s_Run = 0;
    const int32_t id = 40 + ++s_Run;
    s_WantedId.store(id);
    s_RevivedHandle.store(0);
    const Handles handles = MakePhoenixOnShortLivedThread(id);
    CollectOnClearedStack();
    scripting_gc_wait_for_pending_finalizers();

    const uint32_t revived = s_RevivedHandle.load();
    ASSERT_NE(0u, revived) << "the finalizer did not run";
    ScriptingObject* phoenix = scripting_gchandle_get_target(revived);
    ASSERT_NE(nullptr, phoenix);
    EXPECT_EQ(id, reinterpret_cast<ResurrectionTests_Phoenix*>(phoenix)->id);
    // The short handle let go when the target first became unreachable; the tracking one still
    // reads the revived object, also after another collection.
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(handles.shortWeak));
    EXPECT_EQ(phoenix, scripting_gchandle_get_target(handles.longWeak));
    GC_gcollect();
    EXPECT_EQ(phoenix, scripting_gchandle_get_target(handles.longWeak));

    scripting_gchandle_free(handles.shortWeak);
    scripting_gchandle_free(handles.longWeak);
    scripting_gchandle_free(revived);
}

TEST_F(WeakHandleResurrection, TrackingHandleClearsWhenTheTargetIsGoneForGood)
{
    uint32_t longWeak = 0;
    OnShortLivedThread([&] {
        // No finalizer: nothing can bring the object back.
        longWeak = scripting_gchandle_new_weakref(scripting_object_new(VO2ROD_CLASS(System_Object)), true);
    });
    CollectOnClearedStack();
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(longWeak));
    scripting_gchandle_free(longWeak);
}

TEST_F(WeakHandleResurrection, HandleKindsKeepSeparateSlots)
{
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(System_Object));
    const uint32_t shortWeak = scripting_gchandle_new_weakref(object, false);
    const uint32_t longWeak = scripting_gchandle_new_weakref(object, true);
    const uint32_t strong = scripting_gchandle_new(object, false);
    EXPECT_NE(shortWeak, longWeak);
    EXPECT_EQ(object, scripting_gchandle_get_target(longWeak));
    // Freeing one kind leaves the others readable.
    scripting_gchandle_free(shortWeak);
    EXPECT_EQ(object, scripting_gchandle_get_target(longWeak));
    EXPECT_EQ(object, scripting_gchandle_get_target(strong));
    scripting_gchandle_free(longWeak);
    EXPECT_EQ(object, scripting_gchandle_get_target(strong));
    scripting_gchandle_free(strong);
    // A null target gives a handle that reads null.
    const uint32_t empty = scripting_gchandle_new_weakref(nullptr, true);
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(empty));
    scripting_gchandle_free(empty);
}
