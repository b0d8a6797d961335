/*
 * Checks that repeated loads and unloads of the animation module do no harm, that loading
 * registers the older field names, and that a controller tells its listeners about its end once.
 * The module interface is global state shared by the tests, so each module test unloads first and
 * leaves the module unloaded. The listener test needs no module, just a minimal concrete
 * controller.
 */
#include <gtest/gtest.h>
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/IAnimation.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace
{
// Implements the pure interface with null or empty answers, enough to create a controller and use
// its listener list.
class TestController : public RuntimeAnimatorController
{
public:
    TestController() : RuntimeAnimatorController(kMemAnimation, kCreateObjectDefault) {}
    animcore::ControllerConstant* GetControllerConstant(bool) override { return nullptr; }
    AnimationSetBindings* GetAnimationSetBindings() override { return nullptr; }
    const dynamic_array<AnimationClip*>& GetAnimationClips() override { return m_Clips; }
    const char* GetNameForID(uint32_t) const override { return ""; }
    StateMachineBehaviourVector* GetStateMachineBehaviours() override { return nullptr; }
    const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const override
    {
        return nullptr;
    }
    bool GetMultiThreadedStateMachine() const override { return false; }
    dynamic_array<PPtr<Motion>> GetClipReferences() override { return dynamic_array<PPtr<Motion>>(kMemAnimation); }

private:
    // A member because GetAnimationClips returns a reference, which must outlive the call.
    dynamic_array<AnimationClip*> m_Clips{kMemAnimation};
};

// The user data is an array of counters indexed by reason. The test passes rows of two, so a
// reason outside 0 and 1 would write past the row.
void CountReason(void* userData, int reason)
{
    static_cast<int*>(userData)[reason] += 1;
}
} // namespace

TEST(AnimationModule, LoadsOnceAndUnloadsOnlyAfterALoad)
{
    // Clears whatever an earlier test may have left loaded; the unload after the check is then
    // certain to find nothing.
    AnimationModuleUnload();
    ASSERT_EQ(nullptr, GetIAnimation());
    AnimationModuleUnload();
    EXPECT_EQ(nullptr, GetIAnimation()) << "unloading without a load does nothing";

    AnimationModuleLoad();
    IAnimation* first = GetIAnimation();
    ASSERT_NE(nullptr, first);
    AnimationModuleLoad();
    EXPECT_EQ(first, GetIAnimation()) << "a second load creates no second interface";

    AnimationModuleUnload();
    EXPECT_EQ(nullptr, GetIAnimation());
}

// Stored controllers and avatars use older field names; only the module load makes them readable.
TEST(AnimationModule, LoadRegistersTheOlderBlockFieldNames)
{
    AnimationModuleUnload();
    AnimationModuleLoad();
    const FieldRenameTable& renames = GetFieldRenameTable();
    EXPECT_TRUE(renames.Contains("ControllerConstant", "m_LayerArray", "m_HumanLayerArray"));
    EXPECT_TRUE(renames.Contains("AvatarConstant", "m_AvatarSkeleton", "m_Skeleton"));
    EXPECT_TRUE(renames.Contains("AvatarConstant", "m_AvatarSkeletonPose", "m_SkeletonPose"));
    AnimationModuleUnload();
}

TEST(RuntimeAnimatorController, CleanupTellsEachListenerOnceThatItIsDestroyedAndDetachesIt)
{
    int reasons[2][2] = {};
    // Declared outside the controller's scope, so the listeners outlive it and can be inspected
    // after its destruction.
    ChangeListener listeners[2];
    {
        TestController controller;
        // The test class registers no type of its own and reports the one of its base.
        EXPECT_EQ(&TypeRecords::RuntimeAnimatorController, controller.GetType());
        for (int i = 0; i < 2; ++i)
            listeners[i].Assign(&controller.GetChangeListeners(), reasons[i], &CountReason);
        controller.GetChangeListeners().Notify(ChangeListener::kModified);
        // Tells the listeners of the destruction and detaches them. The destructor runs at the end
        // of this scope and must not tell them again.
        controller.MainThreadCleanup();
    }
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(1, reasons[i][ChangeListener::kModified]);
        EXPECT_EQ(1, reasons[i][ChangeListener::kDestroyed]) << "cleanup and destruction together tell once";
        EXPECT_EQ(nullptr, listeners[i].GetList());
    }
}
