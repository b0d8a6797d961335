/*
 * Checks what the managed Animator API hands to the engine and what it makes of the answers. Most
 * tests put a recorder in place of an internal call, invoke the managed method and read the
 * arguments back from s_Recorded. That record is shared by all recorders and reset before each
 * test, while its call count also shows when the engine was not asked. The last test leaves the
 * calls alone and uses a real animator.
 */
#include <gtest/gtest.h>
#include <limits>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/AnimationModule/AnimatorClipInfo.h"
#include "VuruzEngine/AnimationModule/AnimatorStateInfo.h"
#include "VuruzEngine/AnimationModule/Animator.h"

namespace
{
struct Recorded
{
    int calls = 0;
    int32_t hash = 0;
    int32_t layer = 0;
    float time = 0.0f;
    // Starts at -1, as does current, because 0 and 1 are both real arguments and could not show
    // that nothing was recorded.
    int32_t which = -1;
    ScriptingBool current = -1;
} s_Recorded;

void RecordPlay(ScriptingObjectPtr, int32_t hash, int32_t layer, float time)
{
    ++s_Recorded.calls;
    // Replaces the whole record, so the count raised just above is carried over, and which and
    // current go back to unset.
    s_Recorded = {s_Recorded.calls, hash, layer, time, -1, -1};
}

// Tells the two states apart through the hash word the managed side reads.
void RecordStateInfo(ScriptingObjectPtr, int32_t, int32_t which, void* info)
{
    ++s_Recorded.calls;
    s_Recorded.which = which;
    // Writes this one word and leaves the rest of the struct as the caller passed it, which the
    // speed check below depends on.
    static_cast<VuruzEngine_AnimatorStateInfo*>(info)->m_FullPath = 70 + which;
}

int32_t RecordClipCount(ScriptingObjectPtr, int32_t, ScriptingBool current)
{
    ++s_Recorded.calls;
    s_Recorded.current = current;
    // An arbitrary count that the test expects to get back unchanged.
    return 3;
}

void RecordClipInfos(ScriptingObjectPtr, int32_t, ScriptingBool current, ScriptingObjectPtr)
{
    ++s_Recorded.calls;
    // The list is left untouched, as only the flag is of interest.
    s_Recorded.current = current;
}

ScriptingObjectPtr RecordClipLookUp(int32_t id)
{
    ++s_Recorded.calls;
    // The ID is kept in hash, which this call has no other use for.
    s_Recorded.hash = id;
    return nullptr;
}

class AnimatorApiTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        InstallInternalCallTable();
        BehaviourFixture::SetUp();
        // The record is global and would otherwise carry counts from one test into the next.
        s_Recorded = Recorded();
        // This wrapper has no engine animator behind it, which is enough for the recorders since
        // they ignore the object.
        m_Animator = reinterpret_cast<VuruzEngine_Animator*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Animator)));
    }

    VuruzEngine_Animator* m_Animator = nullptr;
};

TEST_F(AnimatorApiTest, PlayByNameSendsTheNameHashOnEveryLayerFromWhereTheStateLeftOff)
{
    ScopedInternalCallSlot<Binding::Animator_Play> play(&RecordPlay);
    Animator_Play(m_Animator, scripting_string_new("Run"));
    EXPECT_EQ(1, s_Recorded.calls);
    EXPECT_EQ(static_cast<int32_t>(0x683BE220), s_Recorded.hash) << "CRC-32 of \"Run\"";
    // With only a name given, layer -1 and a time of negative infinity are sent, the values that
    // stand for no particular layer and no given start time.
    EXPECT_EQ(-1, s_Recorded.layer);
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), s_Recorded.time);

    Animator_Play(m_Animator, scripting_string_new("Run"), 2, 0.25f);
    EXPECT_EQ(static_cast<int32_t>(0x683BE220), s_Recorded.hash);
    // Given explicitly, layer and time reach the engine as they are.
    EXPECT_EQ(2, s_Recorded.layer);
    EXPECT_EQ(0.25f, s_Recorded.time);
}

TEST_F(AnimatorApiTest, NamesHashToTheCrc32OfTheirBytes)
{
    const struct
    {
        const char* name;
        // Kept unsigned like the usual form of a CRC-32 and cast for the comparison, because the
        // API returns a signed int.
        uint32_t hash;
    } cases[] = {{"abc", 0x352441C2u}, {"Go", 0x23ECB7F4u}, {"", 0u}, {nullptr, 0u}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        // A null name is passed on as a null reference, which has to hash to 0 without raising.
        ScriptingString* name = c.name != nullptr ? scripting_string_new(c.name) : nullptr;
        EXPECT_EQ(static_cast<int32_t>(c.hash), Animator_StringToHash(name));
    }
}

TEST_F(AnimatorApiTest, StateAndClipQueriesAskForTheCurrentOrTheNextState)
{
    ScopedInternalCallSlot<Binding::Animator_GetAnimatorStateInfo> stateInfo(&RecordStateInfo);
    ScopedInternalCallSlot<Binding::Animator_GetAnimatorClipInfoCount> clipCount(&RecordClipCount);
    ScopedInternalCallSlot<Binding::Animator_GetAnimatorClipInfoInternal> clipInfos(&RecordClipInfos);

    VuruzEngine_AnimatorStateInfo current = Animator_GetCurrentAnimatorStateInfo(m_Animator, 0);
    // State queries send 0 for the current state and 1 for the next. The clip queries below send a
    // flag with the opposite sense: 1 for current and 0 for next.
    EXPECT_EQ(0, s_Recorded.which);
    EXPECT_EQ(70, AnimatorStateInfo_get_fullPathHash(&current));
    // The recorder wrote only the hash, so a speed of 0 shows that the struct was cleared before
    // the call.
    EXPECT_EQ(0.0f, AnimatorStateInfo_get_speed(&current)) << "the words the engine left are zero";
    VuruzEngine_AnimatorStateInfo next = Animator_GetNextAnimatorStateInfo(m_Animator, 0);
    EXPECT_EQ(1, s_Recorded.which);
    EXPECT_EQ(71, AnimatorStateInfo_get_fullPathHash(&next));

    EXPECT_EQ(3, Animator_GetCurrentAnimatorClipInfoCount(m_Animator, 0));
    EXPECT_EQ(1, s_Recorded.current);
    Animator_GetNextAnimatorClipInfoCount(m_Animator, 0);
    EXPECT_EQ(0, s_Recorded.current);

    ManagedAnimatorClipInfoList* list = List_New<VuruzEngine_AnimatorClipInfo>(0);
    Animator_GetCurrentAnimatorClipInfo(m_Animator, 0, list);
    EXPECT_EQ(1, s_Recorded.current);
    Animator_GetNextAnimatorClipInfo(m_Animator, 0, list);
    EXPECT_EQ(0, s_Recorded.current);

    // The count is taken after the earlier queries, so any engine call made for the null list
    // would change it.
    const int callsBefore = s_Recorded.calls;
    RaisedException raised = RaisedBy([&] { Animator_GetCurrentAnimatorClipInfo(m_Animator, 0, nullptr); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("clips", raised.parameter);
    EXPECT_EQ(callsBefore, s_Recorded.calls) << "refused before the engine is asked";
}

TEST_F(AnimatorApiTest, AClipInfoWithoutAClipAsksTheEngineNothing)
{
    ScopedInternalCallSlot<Binding::AnimatorClipInfo_InstanceIDToAnimationClipPPtr> lookUp(&RecordClipLookUp);
    // An instance ID of 0 means no clip: the getter answers null without a lookup, and the weight
    // can still be read.
    VuruzEngine_AnimatorClipInfo none = {0, 0.5f};
    EXPECT_EQ(nullptr, AnimatorClipInfo_get_clip(&none));
    EXPECT_EQ(0, s_Recorded.calls);
    EXPECT_EQ(0.5f, AnimatorClipInfo_get_weight(&none));
    VuruzEngine_AnimatorClipInfo some = {42, 1.0f};
    // The result is ignored because the recorder returns null; what counts is that 42 arrived in a
    // single lookup.
    AnimatorClipInfo_get_clip(&some);
    EXPECT_EQ(1, s_Recorded.calls);
    EXPECT_EQ(42, s_Recorded.hash);
}

// The engine's own animator: without a controller every by-name access fails quietly.
TEST_F(AnimatorApiTest, ParameterAccessWithoutAControllerPostsAndRaisesNothing)
{
    GameObject& gameObject = NewGameObject("Hero");
    Animator& animator = *static_cast<Animator*>(AddComponent(gameObject, Animator::GetStaticType(), nullptr, nullptr));
    auto* self = reinterpret_cast<VuruzEngine_Animator*>(GetOrCreateScriptingWrapper(&animator));
    ASSERT_NE(nullptr, self);
    // Recording starts after the component and its wrapper exist, so only the parameter calls can
    // add entries.
    TestLogRecorder log;
    // All accesses share one lambda, so the first to raise would skip the rest and fail the check
    // below.
    RaisedException raised = RaisedBy([&] {
        Animator_SetTrigger(self, scripting_string_new("Go"));
        Animator_SetTriggerById(self, Animator_StringToHash(scripting_string_new("Go")));
        Animator_ResetTrigger(self, scripting_string_new("Go"));
        Animator_SetBool(self, scripting_string_new("Running"), true);
        Animator_SetFloat(self, scripting_string_new("Speed"), 2.0f);
        // With no controller to hold the parameter, the getter falls back to 0.
        EXPECT_EQ(0, Animator_GetInteger(self, scripting_string_new("Count")));
    });
    EXPECT_FALSE(raised.Raised()) << raised.klass << ": " << raised.message;
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}
} // namespace
