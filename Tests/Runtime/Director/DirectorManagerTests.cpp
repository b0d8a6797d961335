#include <atomic>
#include "Tests/Runtime/Director/DirectorTestSupport.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
class DirectorManagerTest : public DirectorFixture
{
};

std::vector<int32_t>& CallbackPhases()
{
    static std::vector<int32_t> s_Phases;
    return s_Phases;
}
void RecordPhase(PlayableOutput* const*, int32_t count, int32_t phase)
{
    for (int32_t i = 0; i < count; ++i)
        CallbackPhases().push_back(phase);
}

TEST_F(DirectorManagerTest, PlayThenDestroyBeforeAStepNeverStartsTheGraph)
{
    PlayableGraph* graph = PlayableGraph::Create("Short");
    NewOutput(*graph, NewNode(*graph, VO2ROD_CLASS(DirectorTests_Recorder)));
    const HPlayableGraph handle = graph->GetHandle();
    graph->Play();
    PlayableGraph::Destroy(handle);
    EXPECT_FALSE(handle.IsValid());
    GetDirectorManager().ExecutePhase(2);
    EXPECT_EQ(std::vector<std::string>({"OnBehaviourPause:0.000", "OnPlayableDestroy"}), DirectorCallLog());
    EXPECT_TRUE(GetDirectorManager().GetPlayingGraphs().IsEmpty());
    EXPECT_TRUE(GetDirectorManager().GetStoppedGraphs().IsEmpty());
}

TEST_F(DirectorManagerTest, PlayThenStopStartsThenPausesBeforeStopping)
{
    PlayableGraph* graph = PlayableGraph::Create("Short");
    NewOutput(*graph, NewNode(*graph, VO2ROD_CLASS(DirectorTests_Recorder)));
    graph->Play();
    graph->Stop();
    GetDirectorManager().ExecutePhase(2);
    EXPECT_EQ(std::vector<std::string>({"OnGraphStart", "OnBehaviourPlay:0.000", "OnBehaviourPause:0.000", "OnGraphStop"}),
              DirectorCallLog());
    EXPECT_EQ(graph, GetDirectorManager().GetStoppedGraphs().First());
    EXPECT_TRUE(GetDirectorManager().GetPlayingGraphs().IsEmpty());
}

TEST_F(DirectorManagerTest, APlayingGraphIsPreparedInItsPhaseWithTheFrameDelta)
{
    CallbackPhases().clear();
    PlayableGraph* graph = PlayableGraph::Create("Game");
    graph->SetUpdateMode(kGraphUpdateGameTime);
    graph->SetPhase(3);
    Playable* node = NewNode(*graph);
    TestOutput* output = NewOutput(*graph, node, &RecordPhase, 4);
    graph->Play();
    m_Clock.deltaTime = 0.25f;
    DirectorManager& director = GetDirectorManager();
    director.SampleTime();
    director.ExecutePhase(2);
    EXPECT_EQ(1u, director.GetJobListSize(3));
    EXPECT_DOUBLE_EQ(0.0, node->GetTime());
    director.ExecutePhase(3);
    EXPECT_DOUBLE_EQ(0.25, node->GetTime());
    EXPECT_TRUE(CallbackPhases().empty());
    director.ExecutePhase(4);
    EXPECT_EQ(std::vector<int32_t>{4}, CallbackPhases());
    EXPECT_EQ(1, output->sourceChanges);
    // Same frame id: a second pass of the phase does not advance the node again.
    director.ExecutePhase(3);
    EXPECT_DOUBLE_EQ(0.25, node->GetTime());
    director.SampleTime();
    director.ExecutePhase(3);
    EXPECT_DOUBLE_EQ(0.5, node->GetTime());
}

TEST_F(DirectorManagerTest, AnOutputHearsOfEachNewSourceAtThePrepareAfterIt)
{
    PlayableGraph* graph = PlayableGraph::Create("Game");
    graph->SetUpdateMode(kGraphUpdateGameTime);
    graph->SetPhase(3);
    TestOutput* output = NewOutput(*graph, NewNode(*graph));
    graph->Play();
    // A stopped graph's output keeps its change pending until the output goes.
    PlayableGraph* idle = PlayableGraph::Create("Idle");
    NewOutput(*idle, NewNode(*idle));
    DirectorManager& director = GetDirectorManager();
    const auto frame = [&director] {
        director.SampleTime();
        director.ExecutePhase(3);
    };
    frame();
    EXPECT_EQ(1, output->sourceChanges);
    frame();
    EXPECT_EQ(1, output->sourceChanges);
    output->SetSourcePlayable(NewNode(*graph));
    frame();
    EXPECT_EQ(2, output->sourceChanges);
    EXPECT_TRUE(PlayableOutput::AnySourceChanged());
    PlayableGraph::Destroy(idle->GetHandle());
    frame();
    EXPECT_FALSE(PlayableOutput::AnySourceChanged());
    output->SetSourcePlayable(NewNode(*graph));
    frame();
    EXPECT_EQ(3, output->sourceChanges);
}

TEST_F(DirectorManagerTest, WithoutAudioADspGraphStaysStill)
{
    PlayableGraph* graph = PlayableGraph::Create("Dsp");
    Playable* node = NewNode(*graph);
    NewOutput(*graph, node);
    graph->Play();
    GetDirectorManager().SampleTime();
    GetDirectorManager().ExecutePhase(2);
    GetDirectorManager().SampleTime();
    GetDirectorManager().ExecutePhase(2);
    EXPECT_DOUBLE_EQ(0.0, node->GetTime());
    EXPECT_FLOAT_EQ(0.0f, GetDirectorManager().GetFrameRecord().dspDeltaTime);
}

TEST_F(DirectorManagerTest, TheShutdownCleanUpRunsQueuedCommandsThenForgetsBehaviourClasses)
{
    PlayableGraph* doomed = PlayableGraph::Create("Doomed");
    NewOutput(*doomed, NewNode(*doomed, VO2ROD_CLASS(DirectorTests_Recorder)));
    doomed->Play();
    PlayableGraph::Destroy(doomed->GetHandle());
    PlayableGraph* kept = PlayableGraph::Create("Kept");
    Playable* node = NewNode(*kept, VO2ROD_CLASS(DirectorTests_Recorder));
    NewOutput(*kept, node);
    ASSERT_GT(node->GetScriptCallbackKey(), 0);

    GetGlobalCallbacks().beforeEngineCleanup.Invoke();
    EXPECT_EQ(std::vector<std::string>({"OnBehaviourPause:0.000", "OnPlayableDestroy"}), DirectorCallLog());
    EXPECT_EQ(kept, GetDirectorManager().GetStoppedGraphs().First());
    EXPECT_EQ(nullptr, kept->GetNext());
    // Keys from before the reset select nothing.
    DirectorCallLog().clear();
    kept->Play();
    GetGlobalCallbacks().engineCleanupObjectsDestroyed.Invoke();
    EXPECT_TRUE(DirectorCallLog().empty());
    EXPECT_EQ(0u, GetDirectorManager().GetScriptCallbackCache().GetRecordCount());
}

TEST_F(DirectorManagerTest, ATimeResetGivesTheNextFrameNoDelta)
{
    PlayableGraph* graph = PlayableGraph::Create("Game");
    graph->SetUpdateMode(kGraphUpdateGameTime);
    Playable* node = NewNode(*graph);
    NewOutput(*graph, node);
    graph->Play();
    DirectorManager& director = GetDirectorManager();
    director.SampleTime();
    director.ExecutePhase(2);
    const double before = node->GetTime();
    EXPECT_NEAR(0.1, before, 1e-7);
    GetGlobalCallbacks().afterTimeReset.Invoke();
    director.SampleTime();
    EXPECT_EQ(0.0f, director.GetFrameRecord().deltaTime);
    EXPECT_EQ(0.0f, director.GetFrameRecord().unscaledDeltaTime);
    director.ExecutePhase(2);
    EXPECT_EQ(before, node->GetTime());
    director.SampleTime();
    director.ExecutePhase(2);
    EXPECT_NEAR(0.2, node->GetTime(), 1e-7);
}

// Destroying a chain graph destroys the next one from its node's destroy callback, so each pass of
// the command processing queues the command of the next pass.
std::vector<HPlayableGraph>& Chain()
{
    static std::vector<HPlayableGraph> s_Chain;
    return s_Chain;
}
size_t s_ChainIndex = 0;
void DestroyNextInChain(ScriptingObject*, HPlayable*)
{
    if (s_ChainIndex < Chain().size())
        PlayableGraph::Destroy(Chain()[s_ChainIndex++]);
}
} // namespace

struct DirectorTests_Chain
{
    DirectorTests_PlayableBehaviour base;
};
VO2ROD_CLASS_BEGIN(DirectorTests_Chain, VUZ_DIRECTOR_TEST_IMAGE, "DirectorTests", "Chain",
                   VO2ROD_DEF(DirectorTests_PlayableBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnPlayableDestroy", DestroyNextInChain, "System.Void", "System.IntPtr", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

namespace
{
TEST_F(DirectorManagerTest, CommandsQueuedInTheLastPassRunAtTheNextStep)
{
    // Destroying graph i sends a destroy callback that destroys graph i + 1: twelve graphs need
    // twelve passes, two more than one step runs.
    Chain().clear();
    s_ChainIndex = 0;
    std::vector<HPlayableGraph> handles;
    for (int i = 0; i < 12; ++i)
    {
        PlayableGraph* graph = PlayableGraph::Create("Chain");
        NewNode(*graph, VO2ROD_CLASS(DirectorTests_Chain));
        handles.push_back(graph->GetHandle());
    }
    for (int i = 1; i < 12; ++i)
        Chain().push_back(handles[i]);
    PlayableGraph::Destroy(handles[0]);
    DirectorManager& director = GetDirectorManager();
    director.PrepareGraphs();
    int left = 0;
    for (PlayableGraph* g = director.GetStoppedGraphs().First(); g != nullptr; g = g->GetNext())
        ++left;
    EXPECT_EQ(2, left);
    director.PrepareGraphs();
    EXPECT_TRUE(director.GetStoppedGraphs().IsEmpty());
}

class DirectorJobs : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        if (!JobQueueIsCreated())
            CreateJobSystems();
    }
};

TEST_F(DirectorJobs, GraphsWithoutBehavioursArePreparedOnWorkersAndOthersOnTheMainThread)
{
    std::vector<Playable*> leaves;
    for (int g = 0; g < 16; ++g)
    {
        PlayableGraph* graph = PlayableGraph::Create("Job");
        graph->SetUpdateMode(kGraphUpdateGameTime);
        Playable* root = NewNode(*graph);
        for (int i = 0; i < 4; ++i)
        {
            Playable* leaf = NewNode(*graph);
            Playable::Connect(leaf, 0, root, -1);
            leaves.push_back(leaf);
        }
        NewOutput(*graph, root);
        graph->Play();
    }
    PlayableGraph* scripted = PlayableGraph::Create("Scripted");
    scripted->SetUpdateMode(kGraphUpdateGameTime);
    Playable* behaviour = NewNode(*scripted, VO2ROD_CLASS(DirectorTests_OnlyPrepareFrame));
    NewOutput(*scripted, behaviour);
    scripted->Play();

    DirectorManager& director = GetDirectorManager();
    m_Clock.deltaTime = 0.125f;
    for (int frame = 0; frame < 4; ++frame)
    {
        director.SampleTime();
        director.ExecutePhase(2);
    }
    EXPECT_EQ(16u, director.GetJobListSize(2));
    EXPECT_EQ(1u, director.GetMainListSize(2));
    // The first step plays the graphs and prepares them in the same phase: four frames of 0.125.
    for (Playable* leaf : leaves)
        EXPECT_DOUBLE_EQ(0.5, leaf->GetTime());
    EXPECT_DOUBLE_EQ(0.5, behaviour->GetTime());
}

TEST_F(DirectorJobs, ABehaviourAddedToAJobGraphMovesItToTheMainList)
{
    PlayableGraph* graph = PlayableGraph::Create("Job");
    graph->SetUpdateMode(kGraphUpdateGameTime);
    Playable* root = NewNode(*graph);
    NewOutput(*graph, root);
    graph->Play();
    DirectorManager& director = GetDirectorManager();
    director.SampleTime();
    director.ExecutePhase(2);
    ASSERT_EQ(1u, director.GetJobListSize(2));
    // Created after Play: the walk on the worker finds it and hands the graph to the main thread.
    Playable* scripted = NewNode(*graph, VO2ROD_CLASS(DirectorTests_OnlyPrepareFrame));
    Playable::Connect(scripted, 0, root, -1);
    director.SampleTime();
    director.ExecutePhase(2);
    EXPECT_TRUE(DirectorCallLog().empty());
    director.SampleTime();
    director.ExecutePhase(2);
    EXPECT_EQ(0u, director.GetJobListSize(2));
    EXPECT_EQ(1u, director.GetMainListSize(2));
    EXPECT_EQ(1u, DirectorCallLog().size());
}
} // namespace
