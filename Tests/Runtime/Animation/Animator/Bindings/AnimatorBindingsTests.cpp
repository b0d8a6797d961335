/*
 * Checks the native functions behind the scripts' Animator calls directly, without running any
 * managed code or an animation graph. Inputs are built by hand: scripting strings for names, null
 * or wrapped objects for the animator, and instance IDs for clips. Calls that might raise a
 * managed exception go through RaisedBy, which returns the exception so that its class and message
 * can be compared.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"

namespace
{
class AnimatorBindingsTest : public BehaviourFixture
{
};

// Gives the hash expected for a name by feeding its bytes, without the terminating zero, to the
// runtime's CRC. The cast keeps the bits, so a CRC above 0x7FFFFFFF becomes a negative int,
// matching the signed result of the call under test.
int32_t Crc(const char* text)
{
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, text, text + std::strlen(text));
    return static_cast<int32_t>(Crc32End(crc));
}
} // namespace

TEST_F(AnimatorBindingsTest, NamesHashToTheirCrcAndNothingHashesToZero)
{
    EXPECT_EQ(0, InternalCalls::Animator_StringToHash(nullptr));
    EXPECT_EQ(0, InternalCalls::Animator_StringToHash(scripting_string_new("")));
    EXPECT_EQ(Crc("Go"), InternalCalls::Animator_StringToHash(scripting_string_new("Go")));
    EXPECT_EQ(Crc("Base Layer.Idle"), InternalCalls::Animator_StringToHash(scripting_string_new("Base Layer.Idle")));
}

TEST_F(AnimatorBindingsTest, ANullAnimatorRaisesAnEmptyNullReference)
{
    const struct
    {
        const char* call;
        // Each call is wrapped so that it runs inside RaisedBy, not while the table is being
        // built.
        std::function<void()> invoke;
    } cases[] = {
        {"SetFloatString", [] { InternalCalls::Animator_SetFloatString(nullptr, scripting_string_new("a"), 1.0f); }},
        {"SetTriggerID", [] { InternalCalls::Animator_SetTriggerID(nullptr, 3); }},
        {"GetLayerWeight", [] { InternalCalls::Animator_GetLayerWeight(nullptr, 0); }},
        {"set_speed", [] { InternalCalls::Animator_set_speed(nullptr, 1.0f); }},
        {"Update", [] { InternalCalls::Animator_Update(nullptr, 0.1f); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        RaisedException exception = RaisedBy(c.invoke);
        // An assert, because the class and message below mean something only once an exception was
        // caught.
        ASSERT_TRUE(exception.Raised());
        EXPECT_EQ("System.NullReferenceException", exception.klass);
        EXPECT_EQ("", exception.message);
    }
}

TEST_F(AnimatorBindingsTest, ClipRecordsResolveOnlyAnimationClips)
{
    // Three IDs must give null: one of a live object of the wrong class, zero, and one that no
    // object is expected to have.
    GameObject& gameObject = NewGameObject("NotAClip");
    EXPECT_EQ(nullptr, InternalCalls::AnimatorClipInfo_InstanceIDToAnimationClipPPtr(gameObject.GetInstanceID()))
        << "an object of another class is no clip";
    EXPECT_EQ(nullptr, InternalCalls::AnimatorClipInfo_InstanceIDToAnimationClipPPtr(0));
    EXPECT_EQ(nullptr, InternalCalls::AnimatorClipInfo_InstanceIDToAnimationClipPPtr(987654321));
    Object* clip = Produce(AnimationClip::GetStaticType(), AnimationClip::GetStaticType(), 0, kMemAnimation,
                           kCreateObjectDefault);
    clip->ResetFields();
    ScriptingObjectPtr wrapper = InternalCalls::AnimatorClipInfo_InstanceIDToAnimationClipPPtr(clip->GetInstanceID());
    // The lookup must hand back the clip's one existing wrapper, not a second object for the same
    // clip.
    EXPECT_EQ(GetOrCreateScriptingWrapper(clip), wrapper);
    // The clip belongs to no GameObject, so the test destroys it itself.
    DestroyObjectChecked(clip, false);
}

TEST_F(AnimatorBindingsTest, AnAnimatorWithoutOutputsAnswersItsFailureValues)
{
    GameObject& gameObject = NewGameObject("Hero");
    // No controller is assigned, so the animator has no layers and no parameters to answer from.
    Animator& animator = *static_cast<Animator*>(AddComponent(gameObject, Animator::GetStaticType(), nullptr, nullptr));
    ScriptingObjectPtr self = GetOrCreateScriptingWrapper(&animator);
    ASSERT_NE(nullptr, self);
    RaisedException exception = RaisedBy([&] {
        InternalCalls::Animator_SetIntegerString(self, scripting_string_new("Count"), 2);
        // The 2 written just before is not kept, as there is no "Count" parameter; neither the
        // write nor the read may raise.
        EXPECT_EQ(0, InternalCalls::Animator_GetIntegerString(self, scripting_string_new("Count")));
        EXPECT_EQ(-1.0f, InternalCalls::Animator_GetLayerWeight(self, 0));
        EXPECT_EQ(0, InternalCalls::Animator_get_layerCount(self));
        EXPECT_EQ(0, InternalCalls::Animator_get_hasBoundPlayables(self));
        InternalCalls::Animator_set_speed(self, -1.0f);
    });
    EXPECT_FALSE(exception.Raised());
    // The speed of -1 set above reads back as 0, so negative speeds are clamped here.
    EXPECT_EQ(0.0f, animator.GetSpeed());
}
