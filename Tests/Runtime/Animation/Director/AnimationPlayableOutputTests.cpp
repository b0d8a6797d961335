/*
 * Checks the output that joins a graph to its animation target: the phases it requests callbacks
 * for, the playable it finds behind a passthrough, and when it lets go of its target. No pose is
 * evaluated; a recording target counts how often the output registers and unregisters. The targets
 * are locals while the graph lives until teardown, so each test makes sure the output has dropped
 * its target before it returns.
 */
#include "Tests/Runtime/Animation/Director/AnimationPlayableTestSupport.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimationPlayableOutput.h"

namespace
{
// Takes the Animator's place. The output reads updateMode to pick its phases, and the counters
// show each registration. The object is borrowed and serves as the identity that a destruction
// notice is matched against.
class RecordingTarget : public IAnimationOutputTarget
{
public:
    explicit RecordingTarget(Object* object) : m_Object(object) {}
    int32_t GetUpdateMode() const override { return updateMode; }
    void AddBoundOutput(AnimationPlayableOutput&) override { ++added; }
    void RemoveBoundOutput(AnimationPlayableOutput&) override { ++removed; }
    void OnBoundOutputChanged(AnimationPlayableOutput&) override { ++changed; }
    Object* GetTargetObject() override { return m_Object; }

    int32_t updateMode = 0;
    int added = 0, removed = 0, changed = 0;

private:
    Object* m_Object;
};

class AnimationPlayableOutputTest : public AnimationPlayableTest
{
protected:
    AnimationPlayableOutput* NewOutput()
    {
        // The phase test hashes the same literal, so the two spellings have to stay alike.
        AnimationPlayableOutput* output = VZ_NEW(AnimationPlayableOutput, kMemDirector)("AnimatorOuput", m_Graph);
        m_Graph->AddOutput(output);
        return output;
    }
};
} // namespace

TEST_F(AnimationPlayableOutputTest, CallbackPhasesFollowTheUpdateMode)
{
    AnimationPlayableOutput* output = NewOutput();
    EXPECT_EQ(ComputePlayableOutputNameHash("AnimatorOuput"), output->GetNameHash());
    // The clip has no role as animation here; the target just needs some Object to stand for.
    RecordingTarget target(&NewClip());
    // Of these cases, mode 1 alone moves the pair to phases 0 and 1. Modes 0 and 2 use 3 and 4,
    // and so does an output without a target. The first request is the beginning of the pair, the
    // second its end.
    const struct
    {
        bool withTarget;
        int32_t mode;
        int32_t begin, end;
    } cases[] = {{false, 0, 3, 4}, {true, 0, 3, 4}, {true, 1, 0, 1}, {true, 2, 3, 4}};
    for (const auto& c : cases)
    {
        target.updateMode = c.mode;
        output->SetTarget(c.withTarget ? &target : nullptr);
        std::vector<PlayableEvaluationRequest> requests;
        output->GetEvaluationCallbacks(requests);
        ASSERT_EQ(2u, requests.size());
        EXPECT_EQ(c.begin, requests[0].phase) << c.mode;
        EXPECT_EQ(c.end, requests[1].phase) << c.mode;
        EXPECT_NE(nullptr, requests[0].callback);
    }
    // Unhooks the local target before it goes out of scope, as the output outlives this function.
    output->SetTarget(nullptr);
}

TEST_F(AnimationPlayableOutputTest, SourcesResolveThroughPassthroughsOrToNothing)
{
    AnimationPlayableOutput* output = NewOutput();
    AnimationPlayable* through = Add<AnimationPlayable>();
    through->SetFlag(kPlayablePassThrough, true);
    through->SetInputCount(2);
    AnimationClipPlayable* clip = Add<AnimationClipPlayable>();
    // Connected to input 1, so input 0 stays empty and the source port decides whether anything is
    // found.
    ASSERT_TRUE(Playable::Connect(clip, 0, through, 1));
    RecordingTarget target(&NewClip());
    output->SetTarget(&target);
    EXPECT_EQ(1, target.added);

    output->SetSourcePlayable(through);
    EXPECT_EQ(nullptr, output->GetResolvedSource()) << "port 0 of the passthrough is empty";
    output->SetSourcePort(1);
    EXPECT_EQ(clip, output->GetResolvedSource());
    // SetTarget registers once; setting the source playable and then the port each remove the
    // output and add it again. That makes 1 + 2 = 3 additions and 2 removals.
    EXPECT_EQ(3, target.added) << "each change registers the output again";
    EXPECT_EQ(2, target.removed);
    output->SetSourcePlayable(clip);
    EXPECT_EQ(clip, output->GetResolvedSource());
    output->SetTarget(nullptr);
}

TEST_F(AnimationPlayableOutputTest, OnlyTheTargetsDestructionClearsIt)
{
    AnimationPlayableOutput* output = NewOutput();
    Object& animator = NewClip();
    Object& other = NewClip();
    RecordingTarget target(&animator);
    output->SetTarget(&target);
    // Destruction notices may concern objects that have nothing to do with this output, so it has
    // to compare the object with its target's before clearing anything.
    output->OnObjectDestroyed(&other);
    EXPECT_EQ(&target, output->GetTarget());
    output->OnObjectDestroyed(&animator);
    EXPECT_EQ(nullptr, output->GetTarget());
    EXPECT_EQ(1, target.removed);
}
