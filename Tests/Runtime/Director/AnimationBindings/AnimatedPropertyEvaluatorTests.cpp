#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/AnimatedPropertyEvaluator.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimcoreAnimation.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/Director/Core/PlayableOutput.h"
#include "Tests/Runtime/Director/AnimationBindings/BindingTestSupport.h"

namespace
{
class SinkOutput : public PlayableOutput
{
public:
    explicit SinkOutput(PlayableGraph* graph) : PlayableOutput(ComputePlayableOutputNameHash("Sink"), graph) {}
    int32_t GetAcceptedPlayableKind() const override { return 0; }
    void GetEvaluationCallbacks(std::vector<PlayableEvaluationRequest>&) const override {}
    void OnSourceChanged() override {}
};

AnimationCurve Line(float from, float to)
{
    Keyframe keys[2] = {Keyframe(0.0f, from), Keyframe(1.0f, to)};
    keys[0].outSlope = keys[1].inSlope = to - from;
    AnimationCurve curve;
    curve.AssignKeys(keys, keys + 2);
    return curve;
}

AnimationCurve Constant(float value)
{
    Keyframe key(0.0f, value);
    // A slope that evaluation would follow: one key is read as it is.
    key.inSlope = key.outSlope = 3.0f;
    AnimationCurve curve;
    curve.AssignKeys(&key, &key + 1);
    return curve;
}

class AnimatedPropertyEvaluatorTest : public BindingFixture
{
protected:
    void SetUp() override
    {
        BindingFixture::SetUp();
        DestroyDirectorManager();
        GetDirectorManager().SetPlayableBehaviourClass(VO2ROD_CLASS(BindingTests_PlayableBehaviour));
        Object* object =
            Produce(AnimationClip::GetStaticType(), AnimationClip::GetStaticType(), 0, kMemAnimation, kCreateObjectDefault);
        object->ResetFields();
        m_Clip = static_cast<AnimationClip*>(object);
        m_ClipID = object->GetInstanceID();
        Add("volume", Line(0.0f, 2.0f));
        Add("muted", Constant(-0.002f));
        Add("settings.gain", Constant(5.0f));
        Add("precise", Line(0.0f, 1.0f));
        // None of these is a float or bool field below the behaviour base.
        Add("count", Constant(7.0f));
        Add("baseGain", Constant(7.0f));
        Add("settings.nope", Constant(7.0f));
        Add("missing", Constant(7.0f));
    }
    void TearDown() override
    {
        DestroyDirectorManager();
        if (Object* clip = InstanceIDToObjectMap::find(m_ClipID))
            DeleteObject(clip);
        BindingFixture::TearDown();
    }
    void Add(const char* attribute, const AnimationCurve& curve)
    {
        FloatCurve floatCurve;
        floatCurve.attribute = attribute;
        floatCurve.path = "Ignored/Path";
        floatCurve.classID = &TypeRecords::Transform;
        floatCurve.curve = curve;
        m_Clip->GetFloatCurves().push_back(floatCurve);
    }

    AnimcoreAnimation m_Animation;
    AnimationClip* m_Clip = nullptr;
    int32_t m_ClipID = 0;
};

TEST_F(AnimatedPropertyEvaluatorTest, EachCurveDrivesTheFieldItsAttributeNames)
{
    IAnimatedPropertyEvaluator* evaluator =
        m_Animation.CreateAnimatedPropertyEvaluator(*m_Clip, VO2ROD_CLASS(BindingTests_Mixer));
    ASSERT_NE(nullptr, evaluator);
    EXPECT_EQ(4u, static_cast<AnimatedPropertyEvaluator*>(evaluator)->GetPropertyCount());

    BindingTests_Mixer* mixer = reinterpret_cast<BindingTests_Mixer*>(scripting_object_new(VO2ROD_CLASS(BindingTests_Mixer)));
    mixer->count = 1;
    mixer->base.baseGain = 1.0f;
    evaluator->Evaluate(mixer, 0.25f);
    EXPECT_FLOAT_EQ(0.5f, mixer->volume);
    EXPECT_TRUE(mixer->muted);
    EXPECT_EQ(5.0f, mixer->settings.gain);
    EXPECT_EQ(0.0f, mixer->settings.pan);
    EXPECT_DOUBLE_EQ(0.25, mixer->precise);
    EXPECT_EQ(1, mixer->count);
    EXPECT_EQ(1.0f, mixer->base.baseGain);
    // No object: nothing is written and nothing is read.
    evaluator->Evaluate(nullptr, 0.75f);
    EXPECT_FLOAT_EQ(0.5f, mixer->volume);

    m_Animation.DestroyAnimatedPropertyEvaluator(&evaluator);
    EXPECT_EQ(nullptr, evaluator);
}

TEST_F(AnimatedPropertyEvaluatorTest, OnlyAClipMakesAnEvaluator)
{
    GameObject& gameObject = NewGameObject("NotAClip");
    EXPECT_EQ(nullptr, m_Animation.CreateAnimatedPropertyEvaluator(gameObject, VO2ROD_CLASS(BindingTests_Mixer)));
}

TEST_F(AnimatedPropertyEvaluatorTest, APlayableEvaluatesItsBehaviourAtItsLocalTime)
{
    PlayableGraph* graph = PlayableGraph::Create("Evaluated");
    Playable* node = VZ_NEW(Playable, kMemDirector)(kPlayableKindAny, VO2ROD_CLASS(BindingTests_Mixer));
    graph->AddPlayable(node);
    SinkOutput* output = VZ_NEW(SinkOutput, kMemDirector)(graph);
    graph->AddOutput(output);
    output->SetSourcePlayable(node);
    node->SetPropertyEvaluator(m_Animation.CreateAnimatedPropertyEvaluator(*m_Clip, VO2ROD_CLASS(BindingTests_Mixer)));
    BindingTests_Mixer* mixer = reinterpret_cast<BindingTests_Mixer*>(node->GetManagedBehaviour());
    ASSERT_NE(nullptr, mixer);

    for (float expected : {0.5f, 1.0f})
    {
        graph->IncrementFrameId();
        graph->PrepareFrame(kPlayableEvaluationUpdate, 0, 0, false, 0.25);
        EXPECT_FLOAT_EQ(expected, mixer->volume);
    }
    // The node frees its evaluator through the animation module when it is destroyed.
    graph->DestroyPlayable(node->GetHandle());
    graph->ProcessPendingDestroys();
    EXPECT_EQ(0, graph->GetPlayableCount());
    PlayableGraph::Destroy(graph->GetHandle());
    GetDirectorManager().PrepareGraphs();
}
} // namespace
