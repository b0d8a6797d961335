/*
 * Checks controllers that reuse the state machine of a base controller and replace some of its
 * clips. The helpers build a base with one state and an override from pairs of original and
 * replacement; both end with AwakeFromLoad, after base, clips and pairs are set. From there the
 * tests follow the pairs through the resulting clip table, a playing graph, and the stored form
 * read by two readers. That table is a cache which the playable relies on for clip lengths, so
 * clearing it calls for RefreshClips on the playable.
 */
#include "Tests/Runtime/Animation/Director/AnimationPlayableTestSupport.h"
#include <cstring>
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"
#include "Tools/DataTool/AnimatorController/AnimatorOverrideControllerWriter.h"

namespace
{
class AnimatorOverrideControllerTest : public AnimationPlayableTest
{
protected:
    // Creates an object with reset fields but does not awake it, so callers can fill it first or
    // read stored bytes into it.
    template <class T> static T& New()
    {
        Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemAnimation, kCreateObjectDefault);
        object->ResetFields();
        return static_cast<T&>(*object);
    }
    // One state playing clip 0 of the list.
    AnimatorController& Base(const std::vector<AnimationClip*>& clips)
    {
        AnimatorControllerDescription description;
        AnimatorControllerDescription::Layer layer;
        AnimatorControllerDescription::State state;
        state.name = "A";
        state.clip = 0;
        layer.states = {state};
        description.layers = {layer};
        AnimatorController& controller = New<AnimatorController>();
        std::string error;
        EXPECT_TRUE(FillAnimatorController(description, controller, error)) << error;
        dynamic_array<PPtr<AnimationClip>> list;
        for (AnimationClip* clip : clips)
            list.push_back(PPtr<AnimationClip>(clip));
        controller.SetClipList(list);
        controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return controller;
    }
    // A null base is allowed, and a null second clip in a pair stands for an override without a
    // replacement.
    AnimatorOverrideController& Override(RuntimeAnimatorController* base,
                                         std::vector<std::pair<AnimationClip*, AnimationClip*>> pairs)
    {
        AnimatorOverrideController& controller = New<AnimatorOverrideController>();
        controller.SetBaseController(base);
        dynamic_array<AnimationClipOverride> clips;
        for (const auto& pair : pairs)
            clips.push_back(AnimationClipOverride{PPtr<AnimationClip>(pair.first), PPtr<AnimationClip>(pair.second)});
        controller.SetClips(clips);
        controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return controller;
    }

    // The stored body: an empty name, a null base, then the pair count and the pairs as given.
    static std::vector<uint8_t> Body(int32_t storedCount, size_t pairBytes)
    {
        // The parts are 4 bytes of name length, 12 of base reference and 4 of count, so the count
        // sits at offset 16 and the pairs start at 20. The count is given apart from the pair
        // bytes so that the two can disagree.
        std::vector<uint8_t> bytes(4 + 12 + 4 + pairBytes, 0);
        std::memcpy(bytes.data() + 16, &storedCount, 4);
        return bytes;
    }
};
} // namespace

TEST_F(AnimatorOverrideControllerTest, StoredPairCountsTheStreamCannotHoldAreRefusedLikeATruncatedFile)
{
    // A pair is two references of 12 bytes, so 48 bytes hold exactly two pairs. A count of 3 would
    // need 72 bytes, and the largest one about 51 GB. A count of zero with no bytes behind it is
    // valid.
    const struct
    {
        int32_t count;
        size_t pairBytes;
        bool refused;
        size_t pairs;
    } cases[] = {
        {2, 48, false, 2},
        {0, 0, false, 0},
        {-1, 48, true, 0},
        {3, 48, true, 0},
        {0x7FFFFFFF, 48, true, 0},
    };
    for (const auto& c : cases)
    {
        AnimatorOverrideController& controller = New<AnimatorOverrideController>();
        TestLogRecorder log;
        StoredBytes(Body(c.count, c.pairBytes)).ReadBinary(controller);
        bool corrupted = false;
        for (const auto& entry : log.Entries())
            corrupted = corrupted || entry.message.find("is corrupted!") != std::string::npos;
        EXPECT_EQ(c.refused, corrupted) << c.count;
        EXPECT_EQ(c.pairs, controller.GetClips().size()) << c.count;
        if (c.refused)
        {
            // Zero capacity shows that the count was rejected before memory was requested for it,
            // not after a failed read.
            EXPECT_EQ(0u, controller.GetClips().capacity()) << "nothing reserved for " << c.count;
        }
    }
}

TEST_F(AnimatorOverrideControllerTest, TheFirstPairOfAClipWinsAndEmptyOverridesKeepTheOriginal)
{
    AnimationClip& x = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& y = FloatClip({{0, 6}, {1, 6}});
    AnimationClip& z = FloatClip({{0, 7}, {1, 7}});
    AnimationClip& w = FloatClip({{0, 8}, {1, 8}});
    // Clip x is listed twice and has two competing pairs, while y has a pair without a
    // replacement. One table thus covers duplicates in the list, duplicates among the pairs and an
    // empty override.
    AnimatorController& base = Base({&x, &y, &x});
    AnimatorOverrideController& controller = Override(&base, {{&x, &z}, {&x, &w}, {&y, nullptr}});
    const dynamic_array<AnimationClip*>& clips = controller.GetAnimationClips();
    // The table keeps the length and order of the base list, because states address clips by
    // position.
    ASSERT_EQ(3u, clips.size());
    EXPECT_EQ(&z, clips[0]);
    EXPECT_EQ(&y, clips[1]);
    EXPECT_EQ(&z, clips[2]) << "both positions of a clip listed twice";
    const dynamic_array<PPtr<Motion>> references = controller.GetClipReferences();
    EXPECT_EQ(2u, references.size()) << "originals sorted, duplicates removed";
    // The override has no constant of its own here: it returns the base's pointer, so both share
    // one state machine.
    EXPECT_EQ(base.GetControllerConstant(true), controller.GetControllerConstant(true));
    EXPECT_NE(nullptr, controller.GetAnimationSetBindings());
}

TEST_F(AnimatorOverrideControllerTest, WithoutABaseThePairsAreDropped)
{
    AnimationClip& x = FloatClip({{0, 2}, {1, 2}});
    // With no base there is no original to replace, so even a well-formed pair is gone after
    // loading. The getters below have to answer with null, empty or false and not reach through
    // the missing base.
    AnimatorOverrideController& controller = Override(nullptr, {{&x, &x}});
    EXPECT_TRUE(controller.GetClips().empty());
    EXPECT_EQ(nullptr, controller.GetControllerConstant(true));
    EXPECT_STREQ("", controller.GetNameForID(1));
    EXPECT_FALSE(controller.GetMultiThreadedStateMachine());
    EXPECT_TRUE(controller.GetAnimationClips().empty());
}

TEST_F(AnimatorOverrideControllerTest, AControllerPlayableOfTheOverridePlaysTheReplacement)
{
    AnimationClip& x = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& y = FloatClip({{0, 6}, {1, 6}});
    AnimatorController& base = Base({&x});
    AnimatorOverrideController& controller = Override(&base, {{&x, &y}});
    // Only the replacement is bound. The 6 read at the end can therefore come from y alone, as x
    // would give 2.
    Bind({&y});
    AnimatorControllerPlayable* playable = Add<AnimatorControllerPlayable>();
    playable->SetController(&controller);
    ASSERT_TRUE(playable->IsValid());
    playable->UpdateController(0.1f);
    Evaluate(*playable);
    ASSERT_TRUE(Written());
    EXPECT_EQ(6.0f, Value());
}

namespace
{
uint32_t Word(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t word = 0;
    // Copying the bytes avoids a misaligned read through a cast pointer.
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}
} // namespace

TEST_F(AnimatorOverrideControllerTest, TheToolWritesTheStoredLayoutAndBothReadersReadIt)
{
    AnimationClip& x = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& y = FloatClip({{0, 6}, {1, 6}});
    AnimatorController& base = Base({&x});
    AnimatorOverrideControllerDescription description;
    description.name = "";
    description.controller = {0, InstanceIDReferenceHooks::PathIDOf(base)};
    description.clips = {{{0, InstanceIDReferenceHooks::PathIDOf(x)}, {0, InstanceIDReferenceHooks::PathIDOf(y)}}};
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeAnimatorOverrideControllerBody(description, body, error)) << error;
    // Name (empty), base reference, one pair of references.
    ASSERT_EQ(4u + 12u + 4u + 24u, body.bytes.size());
    EXPECT_EQ(0u, Word(body.bytes, 0));
    EXPECT_EQ(static_cast<uint32_t>(InstanceIDReferenceHooks::PathIDOf(base)), Word(body.bytes, 8));
    EXPECT_EQ(1u, Word(body.bytes, 16));
    EXPECT_EQ(static_cast<uint32_t>(InstanceIDReferenceHooks::PathIDOf(x)), Word(body.bytes, 24));
    EXPECT_EQ(static_cast<uint32_t>(InstanceIDReferenceHooks::PathIDOf(y)), Word(body.bytes, 36));

    InstanceIDReferenceHooks references;
    // The converting reader follows the type tree delivered with the body, the binary one expects
    // the current layout. Both must yield the same base and pair.
    for (bool converting : {false, true})
    {
        AnimatorOverrideController& read = New<AnimatorOverrideController>();
        if (converting)
            StoredBytes(body.bytes).ReadConverting(read, *body.tree);
        else
            StoredBytes(body.bytes).ReadBinary(read);
        // The clip table is asked for after this step, as with controllers built in memory.
        read.AwakeFromLoad(kAwakeFromLoadDidLoad);
        EXPECT_EQ(&base, read.GetBaseController()) << converting;
        ASSERT_EQ(1u, read.GetClips().size()) << converting;
        ASSERT_EQ(1u, read.GetAnimationClips().size());
        EXPECT_EQ(&y, read.GetAnimationClips()[0]) << converting;
    }
}

TEST_F(AnimatorOverrideControllerTest, AStateMachineUpdateAfterTheClipTableIsClearedReadsNoFreedTable)
{
    AnimationClip& x = FloatClip({{0, 2}, {2, 2}});
    AnimationClip& y = FloatClip({{0, 6}, {2, 6}});
    AnimatorController& base = Base({&x});
    AnimatorOverrideController& controller = Override(&base, {{&x, &y}});
    AnimatorControllerPlayable* playable = Add<AnimatorControllerPlayable>();
    playable->SetController(&controller);
    ASSERT_TRUE(playable->IsValid());
    // Reads the normalised time of the current state on layer 0, where 1 is one full length of the
    // state. The times used are exact in binary, which allows comparison without a tolerance.
    const auto stateTime = [playable] {
        AnimatorStateInfo info{};
        EXPECT_TRUE(playable->GetAnimatorStateInfo(0, 0, info));
        return info.normalizedTime;
    };
    // The state plays the 2-second clip: half a second is a quarter of it.
    playable->UpdateController(0.5f);
    EXPECT_EQ(0.25f, stateTime());

    // Drops the clip table while the playable is still using the controller. The next update has
    // to notice this and must not use a pointer to the old table.
    controller.ClearCaches();
    playable->UpdateController(0.5f);
    // The step of 0.5 s now counts as half a state instead of a quarter: 0.25 + 0.5 / 1 = 0.75.
    EXPECT_EQ(0.75f, stateTime()) << "without the table the clip has no length: the state lasts 1 second";

    // Makes the playable fetch the clips again without restarting the state, so the time continues
    // from 0.75: 0.75 + 0.5 / 2 = 1.
    playable->RefreshClips();
    playable->UpdateController(0.5f);
    EXPECT_EQ(1.0f, stateTime()) << "the rebuilt table gives the length back";
}
