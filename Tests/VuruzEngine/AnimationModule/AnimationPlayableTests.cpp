/*
 * Checks how the managed animation playable structs accept, refuse and compare handles. A test
 * creates native playables that report a chosen managed class, turns them into managed handles and
 * passes those to the wrappers' constructors. Errors are caught as managed exceptions and compared
 * by class name. A live handle must match the wrapper's type, while null and disposed handles
 * pass.
 */
#include <gtest/gtest.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/AnimationModule/AnimationPlayables.h"

namespace
{
// Engine playables of a graph whose nodes answer the managed class they are given, so each stands
// for the engine playable that the wrapper of that class names.
class AnimationPlayableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallInternalCallTable();
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        // Starts from a new director manager, so the graph made next shares nothing with earlier
        // tests.
        DestroyDirectorManager();
        m_Graph = PlayableGraph::Create("Animation");
    }
    void TearDown() override { DestroyDirectorManager(); }

    ManagedPlayableHandle NewPlayable(ScriptingClassPtr klass)
    {
        // The class passed here is what the type checks compare against, so a plain Playable can
        // pose as any kind.
        Playable* node = VZ_NEW(Playable, kMemDirector)(kPlayableKindAny, klass);
        m_Graph->AddPlayable(node);
        const HPlayable handle = node->GetHandle();
        // The managed handle is the node's address together with its version. The version is what
        // tells a live node from one that has been destroyed at the same address.
        return ManagedPlayableHandle{reinterpret_cast<intptr_t>(handle.node), handle.version};
    }

    PlayableGraph* m_Graph = nullptr;
};

TEST_F(AnimationPlayableTest, AWrapperRefusesALivePlayableOfAnotherType)
{
    ManagedPlayableHandle clip = NewPlayable(VO2ROD_CLASS(VuruzEngine_Animations_AnimationClipPlayable));
    EXPECT_TRUE(PlayableHandle_IsPlayableOfType<VuruzEngine_Animations_AnimationClipPlayable>(&clip));
    EXPECT_FALSE(PlayableHandle_IsPlayableOfType<VuruzEngine_Animations_AnimationMixerPlayable>(&clip));

    VuruzEngine_Animations_AnimationMixerPlayable mixer = {};
    // The handle is alive but names a clip, so the constructor raises before it stores anything
    // and the zeroed struct stays zero.
    RaisedException raised = RaisedBy([&] { Animations_AnimationMixerPlayable_ctor(&mixer, clip); });
    EXPECT_EQ("System.InvalidCastException", raised.klass);
    EXPECT_EQ(0, mixer.m_Handle.m_Handle) << "nothing stored";

    ManagedPlayableHandle own = NewPlayable(VO2ROD_CLASS(VuruzEngine_Animations_AnimationMixerPlayable));
    // The same constructor with a handle of its own type raises nothing, which shows that the type
    // alone caused the refusal.
    EXPECT_FALSE(RaisedBy([&] { Animations_AnimationMixerPlayable_ctor(&mixer, own); }).Raised());
    EXPECT_TRUE(PlayableHandle_op_Equality(own, Animations_AnimationMixerPlayable_GetHandle(&mixer)));
}

TEST_F(AnimationPlayableTest, NullAndDisposedHandlesAreTakenWithoutTheTypeTest)
{
    ManagedPlayableHandle clip = NewPlayable(VO2ROD_CLASS(VuruzEngine_Animations_AnimationClipPlayable));
    // Turns the managed pair back into the native handle, the reverse of NewPlayable.
    m_Graph->DestroyPlayable(HPlayable{reinterpret_cast<DirectorHandleNode*>(clip.m_Handle), clip.m_Version});
    // After the manager's pass, clip still carries its old address and version. It is not null,
    // yet it no longer names a live playable.
    GetDirectorManager().PrepareGraphs();
    const ManagedPlayableHandle handles[] = {PlayableHandle_get_Null(), clip};
    for (const ManagedPlayableHandle& handle : handles)
    {
        // Neither wrapper is of the clip's type, so a type test on the disposed handle would raise
        // here. That nothing is raised shows the test is kept for valid handles.
        VuruzEngine_Animations_AnimationOffsetPlayable offset = {};
        EXPECT_FALSE(RaisedBy([&] { Animations_AnimationOffsetPlayable_ctor(&offset, handle); }).Raised());
        VuruzEngine_Animations_AnimatorControllerPlayable controller = {};
        EXPECT_FALSE(RaisedBy([&] { Animations_AnimatorControllerPlayable_ctor(&controller, handle); }).Raised());
    }
    VuruzEngine_Animations_AnimationOffsetPlayable fromNull = {};
    Animations_AnimationOffsetPlayable_ctor(&fromNull, PlayableHandle_get_Null());
    // A wrapper built from the null handle equals the type's own Null, as equality looks only at
    // the handle.
    EXPECT_TRUE(Animations_AnimationOffsetPlayable_Equals(&fromNull, Animations_AnimationOffsetPlayable_get_Null()));

    // The type query itself refuses both.
    ManagedPlayableHandle disposed = clip;
    // Constructors have to check validity before they ask for the type, because the query raises
    // on both handles: an argument exception for the disposed one and a null argument exception
    // for the null one.
    RaisedException raised = RaisedBy([&] { PlayableHandle_GetPlayableType(&disposed); });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_EQ("The Playable is invalid. It has either been Disposed or was never created.", raised.message);
    ManagedPlayableHandle null = PlayableHandle_get_Null();
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([&] { PlayableHandle_GetPlayableType(&null); }).klass);
}

TEST_F(AnimationPlayableTest, WrappersOfEveryTypeCompareTheirHandles)
{
    // Both have the same type, so only the handles can make the wrappers differ.
    ManagedPlayableHandle a = NewPlayable(VO2ROD_CLASS(VuruzEngine_Animations_AnimationPosePlayable));
    ManagedPlayableHandle b = NewPlayable(VO2ROD_CLASS(VuruzEngine_Animations_AnimationPosePlayable));
    VuruzEngine_Animations_AnimationPosePlayable first = {}, again = {}, other = {};
    Animations_AnimationPosePlayable_ctor(&first, a);
    Animations_AnimationPosePlayable_ctor(&again, a);
    Animations_AnimationPosePlayable_ctor(&other, b);
    EXPECT_TRUE(Animations_AnimationPosePlayable_Equals(&first, again));
    EXPECT_FALSE(Animations_AnimationPosePlayable_Equals(&first, other));
    // Filled in as a plain struct, without the constructor and its type test. That is why a handle
    // to a pose playable can sit in this wrapper; the comparison does not look at the type.
    VuruzEngine_Animations_AnimationRemoveScalePlayable removeScale = {a};
    EXPECT_TRUE(Animations_AnimationRemoveScalePlayable_Equals(&removeScale, {a}));
    EXPECT_FALSE(Animations_AnimationRemoveScalePlayable_Equals(&removeScale, {b}));
}

TEST_F(AnimationPlayableTest, AControllerPlayableTakesOneHandleOfItsOwnType)
{
    ManagedPlayableHandle first = NewPlayable(VO2ROD_CLASS(VuruzEngine_Animations_AnimatorControllerPlayable));
    ManagedPlayableHandle second = NewPlayable(VO2ROD_CLASS(VuruzEngine_Animations_AnimatorControllerPlayable));
    ManagedPlayableHandle mixer = NewPlayable(VO2ROD_CLASS(VuruzEngine_Animations_AnimationMixerPlayable));

    VuruzEngine_Animations_AnimatorControllerPlayable controller = {};
    Animations_AnimatorControllerPlayable_ctor(&controller, first);
    // The second handle has the right type, so the refusal comes from the wrapper already holding
    // a valid one. It is raised before the assignment, and the first handle stays.
    EXPECT_EQ("System.InvalidOperationException",
              RaisedBy([&] { Animations_AnimatorControllerPlayable_SetHandle(&controller, second); }).klass);
    EXPECT_TRUE(PlayableHandle_op_Equality(first, Animations_AnimatorControllerPlayable_GetHandle(&controller)));

    VuruzEngine_Animations_AnimatorControllerPlayable fromMixer = {};
    // An empty wrapper gets past that rule and fails on the type instead, hence the different
    // exception.
    EXPECT_EQ("System.InvalidCastException",
              RaisedBy([&] { Animations_AnimatorControllerPlayable_ctor(&fromMixer, mixer); }).klass);
}
} // namespace
