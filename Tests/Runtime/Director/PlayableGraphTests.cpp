/*
 * Tests a graph as a whole: the life of node handles, the walk of a frame from outputs down to
 * inputs, and the choice of an output's source. Destroying a node only queues it; outputs and
 * parents stop seeing it at once, while its handle stays valid until the pending destroy step runs
 * in PrepareGraphs. The last tests look at the same handles through the calls that managed code
 * makes, where an error arrives as a thrown exception.
 */
#include "Tests/Runtime/Director/DirectorTestSupport.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/Director/Core/PlayableHandleChecks.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

namespace
{
class PlayableGraphTest : public DirectorFixture
{
protected:
    // The base set-up has to come first, since it replaces the director manager and gives the new
    // one its clock and behaviour class before the graph is made.
    void SetUp() override
    {
        DirectorFixture::SetUp();
        m_Graph = PlayableGraph::Create("Test");
    }
    PlayableGraph* m_Graph = nullptr;
};

// Joins namespace and name with a dot, as in System.ArgumentException, so one comparison checks
// both.
std::string ClassName(ScriptingObjectPtr object)
{
    ScriptingClassPtr klass = scripting_object_get_class(object);
    return std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass);
}

// Reads the message field straight from the object, so the caller must first make sure that the
// exception is not null.
std::string Message(ScriptingExceptionPtr exception)
{
    return ScriptingStringToCppString(reinterpret_cast<System_Exception*>(exception)->_message).c_str();
}

TEST_F(PlayableGraphTest, ADestroyedNodeIsGoneAfterThePendingDestroyStep)
{
    Playable* root = NewNode(*m_Graph);
    Playable* child = NewNode(*m_Graph, VO2ROD_CLASS(DirectorTests_Recorder));
    ASSERT_TRUE(Playable::Connect(child, 0, root, -1));
    // The child is now held in two places, as the root's input and as the output's source, and the
    // destroy has to cut both.
    TestOutput* output = NewOutput(*m_Graph, child);
    // The handle is copied while the node is alive, because the node pointer must not be used once
    // the destroy has run.
    const HPlayable handle = child->GetHandle();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr type = GetPlayableTypeObject(handle, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ(scripting_class_get_type_object(VO2ROD_CLASS(DirectorTests_Recorder)), type);

    m_Graph->DestroyPlayable(handle);
    // Queued, not yet gone: the output already skips it.
    EXPECT_TRUE(IsPlayableHandleValid(handle));
    EXPECT_EQ(nullptr, output->GetSourcePlayable());
    EXPECT_EQ(nullptr, root->GetInput(0).source);
    // The queued node still counts.
    EXPECT_EQ(2, m_Graph->GetPlayableCount());

    GetDirectorManager().PrepareGraphs();
    EXPECT_FALSE(IsPlayableHandleValid(handle));
    EXPECT_EQ(1, m_Graph->GetPlayableCount());
    // The exact match also shows that the child received no frame callback on the way.
    EXPECT_EQ(std::vector<std::string>{"OnPlayableDestroy"}, DirectorCallLog());
    // The unchecked getter gives null too, so the stored source was really cleared and not just
    // hidden by a validity check.
    EXPECT_EQ(nullptr, output->GetSourcePlayableUnchecked());

    // Reset before each call, so an exception left from an earlier one cannot satisfy the check.
    exception = nullptr;
    EXPECT_EQ(nullptr, GetPlayableTypeObject(handle, &exception));
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("System.ArgumentException", ClassName(exception));
    EXPECT_EQ("The Playable is invalid. It has either been Disposed or was never created.", Message(exception));

    exception = nullptr;
    EXPECT_TRUE(IsPlayableHandleValid(HPlayable()) == false);
    // A handle that never named a node raises ArgumentNullException, whereas the stale one above
    // raised ArgumentException.
    EXPECT_EQ(nullptr, GetPlayableTypeObject(HPlayable(), &exception));
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("System.ArgumentNullException", ClassName(exception));
}

TEST_F(PlayableGraphTest, ABehaviourEvaluatingItsOwnGraphIsRefusedOnce)
{
    Playable* node = NewNode(*m_Graph, VO2ROD_CLASS(DirectorTests_Recursive));
    NewOutput(*m_Graph, node);
    Frame(*m_Graph, 0.1);
    // The inner evaluation is turned down with one message and the outer frame carries on, so the
    // callback is logged a single time.
    EXPECT_EQ(std::vector<std::string>{"PrepareFrame"}, DirectorCallLog());
    EXPECT_EQ(1u, m_Log.Count("A PlayableGraph is being directly or indirectly evaluated recursively."));
    // The guard is released on the way out: the next frame prepares again.
    Frame(*m_Graph, 0.1);
    // The call log is not cleared between the frames, so two entries mean one for each frame.
    EXPECT_EQ(2u, DirectorCallLog().size());
}

// Both outputs lead to the same node in one frame. A second visit would log the callback twice and
// bring the times to 0.5, for the shared node and for the leaf below it.
TEST_F(PlayableGraphTest, ANodeReachedFromTwoOutputsIsPreparedOnce)
{
    Playable* shared = NewNode(*m_Graph, VO2ROD_CLASS(DirectorTests_OnlyPrepareFrame));
    Playable* leaf = NewNode(*m_Graph);
    ASSERT_TRUE(Playable::Connect(leaf, 0, shared, -1));
    NewOutput(*m_Graph, shared);
    NewOutput(*m_Graph, shared);
    Frame(*m_Graph, 0.25);
    EXPECT_EQ(std::vector<std::string>{"PrepareFrame:0.250"}, DirectorCallLog());
    EXPECT_DOUBLE_EQ(0.25, shared->GetTime());
    EXPECT_DOUBLE_EQ(0.25, leaf->GetTime());
}

// The frame still reaches the child below the paused root, but it sends OnBehaviourPause instead
// of PrepareFrame, and neither node's time moves.
TEST_F(PlayableGraphTest, APausedNodeKeepsItsTimeButItsInputsAreWalkedAsPaused)
{
    Playable* root = NewNode(*m_Graph);
    Playable* child = NewNode(*m_Graph, VO2ROD_CLASS(DirectorTests_Recorder));
    ASSERT_TRUE(Playable::Connect(child, 0, root, -1));
    NewOutput(*m_Graph, root);
    root->Pause();
    Frame(*m_Graph, 0.5);
    EXPECT_DOUBLE_EQ(0.0, root->GetTime());
    EXPECT_DOUBLE_EQ(0.0, child->GetTime());
    EXPECT_EQ(std::vector<std::string>{"OnBehaviourPause:0.500"}, DirectorCallLog());
}

// Takes its memory through the graph, unlike NewNode, so a node made after a destroy can land in
// the freed arena block. The source test below depends on that reuse.
Playable* NewArenaNode(PlayableGraph& graph)
{
    Playable* node = graph.NewPlayable<Playable>(kPlayableKindAny);
    graph.AddPlayable(node);
    return node;
}

// A prepared frame keeps what the output's source handle resolved to; whatever happens to handles
// afterwards, the output answers as its handle does.
TEST_F(PlayableGraphTest, AnOutputsSourceAnswersAsItsHandleAfterAPreparedFrame)
{
    enum Change
    {
        kDestroySource,
        // The other graph's pending destroy step clears only its own outputs.
        kDestroySourceOfAnotherGraph,
        kDestroyAnotherGraphsNode,
        kReplaceSource,
        kClearSource,
    };
    for (const Change change :
         {kDestroySource, kDestroySourceOfAnotherGraph, kDestroyAnotherGraphsNode, kReplaceSource, kClearSource})
    {
        SCOPED_TRACE(static_cast<int>(change));
        PlayableGraph* graph = PlayableGraph::Create("Sources");
        PlayableGraph* other = PlayableGraph::Create("Other");
        Playable* source = NewArenaNode(*graph);
        Playable* replacement = NewArenaNode(*graph);
        Playable* stranger = NewArenaNode(*other);
        // After the swap the output on this graph has a source that lives in the other one.
        if (change == kDestroySourceOfAnotherGraph)
            std::swap(source, stranger);
        TestOutput* output = NewOutput(*graph, source);
        // This first frame lets the output resolve its source, so each change below meets a result
        // that was already kept.
        Frame(*graph, 0.1);
        ASSERT_EQ(source, output->GetSourcePlayable());

        Playable* expected = source;
        switch (change)
        {
            case kDestroySource:
            case kDestroySourceOfAnotherGraph:
                // The destroy goes through the source's own graph, which after the swap is not the
                // output's graph.
                source->GetGraph()->DestroyPlayable(source->GetHandle());
                expected = nullptr;
                break;
            case kDestroyAnotherGraphsNode:
                // The output has no link to this node, so its source must stay as it was.
                other->DestroyPlayable(stranger->GetHandle());
                break;
            case kReplaceSource:
                output->SetSourcePlayable(replacement);
                expected = replacement;
                break;
            case kClearSource:
                output->SetSourcePlayable(nullptr);
                expected = nullptr;
                break;
        }
        // Checked before the pending destroy step as well: a source that is only queued must
        // already read as null.
        EXPECT_EQ(expected, output->GetSourcePlayable());
        // The destroys free their nodes here; a new node may take a freed block and its handle node.
        GetDirectorManager().PrepareGraphs();
        Playable* newcomer = NewArenaNode(*graph);
        Playable* otherNewcomer = NewArenaNode(*other);
        EXPECT_EQ(expected, output->GetSourcePlayable());
        EXPECT_EQ(expected, output->GetSourcePlayableUnchecked());

        Frame(*graph, 0.1);
        EXPECT_EQ(expected, output->GetSourcePlayable());
        // The new nodes hang on no output, so their time stays at zero. If the output took a
        // newcomer for its old source, the frame would advance it.
        EXPECT_DOUBLE_EQ(0.0, newcomer->GetTime());
        EXPECT_DOUBLE_EQ(0.0, otherNewcomer->GetTime());
        if (expected != nullptr)
        {
            // Two frames for the first source, one for its replacement.
            EXPECT_DOUBLE_EQ(expected == source ? 0.2 : 0.1, expected->GetTime());
        }
        PlayableGraph::Destroy(graph->GetHandle());
        PlayableGraph::Destroy(other->GetHandle());
        // Runs the pending destroy step again, so that the next round starts without these two
        // graphs.
        GetDirectorManager().PrepareGraphs();
    }
}

TEST_F(PlayableGraphTest, AGraphWithoutOutputsWarns)
{
    // The node is connected to no output, and a frame reaches nodes only through outputs.
    NewNode(*m_Graph);
    Frame(*m_Graph, 0.1);
    EXPECT_EQ(1u, m_Log.Count("PlayableGraph being evaluated with no outputs. Playables will not be updated"));
}

TEST_F(PlayableGraphTest, AnOutputRefusesANodeOfAnotherKind)
{
    // Made without a source, so that the changed flag is still clear when the refusal is checked.
    TestOutput* output = NewOutput(*m_Graph, nullptr);
    EXPECT_FALSE(output->SetSourcePlayable(NewNode(*m_Graph, nullptr, 1)));
    EXPECT_FALSE(output->IsSourceChanged());
    EXPECT_TRUE(output->SetSourcePlayable(NewNode(*m_Graph, nullptr, 0)));
    EXPECT_TRUE(output->SetSourcePlayable(NewNode(*m_Graph, nullptr, kPlayableKindAny)));
    EXPECT_TRUE(output->IsSourceChanged());
    // Two accepted sources add up to one pending change. The first call reports it and clears it,
    // and the second finds nothing to report, so the counter stays at 1.
    output->ApplySourceChange();
    output->ApplySourceChange();
    EXPECT_EQ(1, output->sourceChanges);
    // The hash covers the exact characters, so the spelling of this string and the expected value
    // belong together.
    EXPECT_EQ(static_cast<int32_t>(0x2e09c37cu), ComputePlayableOutputNameHash("AnimatorOuput"));
}
} // namespace

#include "Platform/VO2ROD/ManagedException.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"

namespace
{
// Mirrors what the managed side passes by pointer: the handle's node address as an integer, then
// its version.
struct ManagedHandle
{
    intptr_t handle;
    int32_t version;
};

ManagedHandle ToManaged(const HPlayable& handle)
{
    return ManagedHandle{reinterpret_cast<intptr_t>(handle.node), handle.version};
}

// The call reports its error by throwing, so the text is fetched in the handler. The fallback text
// differs from the real message, and a call that raises nothing therefore fails the comparison.
std::string RaisedMessage(ManagedHandle handle)
{
    try
    {
        InternalCalls::Playables_PlayableHandle_GetPlayableType_Injected(&handle);
    }
    catch (const ManagedException& raised)
    {
        return Message(raised.GetException());
    }
    return "<nothing raised>";
}

TEST_F(PlayableGraphTest, TheManagedHandleCallsSeeTheDestroyAfterThePendingDestroyStep)
{
    Playable* node = NewNode(*m_Graph);
    NewOutput(*m_Graph, node);
    const ManagedHandle handle = ToManaged(node->GetHandle());
    // The call takes a pointer to a handle that it may write, so it gets a copy and the original
    // stays const.
    ManagedHandle copy = handle;
    EXPECT_TRUE(InternalCalls::Playables_PlayableHandle_IsValid_Injected(&copy));
    m_Graph->DestroyPlayable(node->GetHandle());
    GetDirectorManager().PrepareGraphs();
    EXPECT_FALSE(InternalCalls::Playables_PlayableHandle_IsValid_Injected(&copy));
    EXPECT_EQ("The Playable is invalid. It has either been Disposed or was never created.", RaisedMessage(handle));
}
} // namespace
