/*
 * Tests single nodes and their links: connecting and disconnecting ports, the pooled records that
 * hold those ports, and the local time of a node. A connection is stored on both sides, as an
 * input port of the parent and an output port of the source, and the tests check that the two stay
 * in step, also after a refusal. The time tests call UpdateTime directly or run whole frames to
 * follow wrap modes, seeks, delays and lead times.
 */
#include <cmath>
#include "Tests/Runtime/Director/DirectorTestSupport.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

namespace
{
class PlayableTest : public DirectorFixture
{
protected:
    // The graph is made only after the base class has put a fresh director manager in place.
    void SetUp() override
    {
        DirectorFixture::SetUp();
        m_Graph = PlayableGraph::Create("Test");
    }
    PlayableGraph* m_Graph = nullptr;
};

// The exception must not be null, since its message field is read directly.
std::string Message(ScriptingExceptionPtr exception)
{
    return ScriptingStringToCppString(reinterpret_cast<System_Exception*>(exception)->_message).c_str();
}

TEST_F(PlayableTest, ANewNodeHasNoInputsAndOneFreeOutput)
{
    Playable* node = NewNode(*m_Graph);
    EXPECT_EQ(0, node->GetInputCount());
    ASSERT_EQ(1, node->GetOutputCount());
    EXPECT_EQ(nullptr, node->GetOutput(0));
    EXPECT_EQ(kPlayablePlaying, node->GetPlayState());
    EXPECT_TRUE(node->HasFlag(kPlayableTopologyChanged));
    // Asking for the weight of a port that does not exist gives -1, which no existing port can
    // hold, as negative weights are ignored.
    EXPECT_FLOAT_EQ(-1.0f, node->GetInputWeight(0));
}

TEST_F(PlayableTest, ConnectInputAppendsKeepsOrRefusesByPort)
{
    Playable* node = NewNode(*m_Graph);
    Playable* a = NewNode(*m_Graph);
    Playable* b = NewNode(*m_Graph);
    // Input port -1 appends a new port with weight 1. The -1 for the source's output is recorded
    // as port 0.
    ASSERT_TRUE(node->ConnectInput(a, -1, -1));
    ASSERT_EQ(1, node->GetInputCount());
    EXPECT_FLOAT_EQ(1.0f, node->GetInputWeight(0));
    EXPECT_EQ(0, node->GetInput(0).sourceOutputPort);
    node->SetInputWeight(0, 0.25f);
    // The negative weight is ignored, so 0.25 stays. Connecting b to the existing port 0 then
    // changes only the source and keeps that weight.
    node->SetInputWeight(0, -1.0f);
    ASSERT_TRUE(node->ConnectInput(b, 0, 0));
    EXPECT_EQ(b, node->GetInput(0).source);
    EXPECT_FLOAT_EQ(0.25f, node->GetInputWeight(0));

    const std::string before = m_Log.Text();
    // With one input, port 1 lies past the end and is not added, and -2 is not taken as a request
    // to append. Both are refused without a log message.
    EXPECT_FALSE(node->ConnectInput(a, 1, 0));
    EXPECT_FALSE(node->ConnectInput(a, -2, 0));
    EXPECT_EQ(1, node->GetInputCount());
    EXPECT_EQ(before, m_Log.Text());
}

TEST_F(PlayableTest, ConnectingATakenOutputLogsAndLeavesTheSourceAlone)
{
    Playable* source = NewNode(*m_Graph);
    Playable* first = NewNode(*m_Graph);
    Playable* second = NewNode(*m_Graph);
    // Output port -1 picks the source's free port, here 0.
    ASSERT_TRUE(Playable::Connect(source, -1, first, -1));
    EXPECT_EQ(first, source->GetOutput(0));
    // The second parent gains no input port, since the taken output is found before anything is
    // changed there.
    EXPECT_FALSE(Playable::Connect(source, 0, second, -1));
    EXPECT_EQ(1u, m_Log.Count("Cannot connect output 0, it is already connected, the tree topology will be invalid. "
                              "Disconnect it first"));
    EXPECT_EQ(first, source->GetOutput(0));
    EXPECT_EQ(0, second->GetInputCount());

    // A refused input rolls the source's output back.
    Playable* other = NewNode(*m_Graph);
    // The parent has no inputs, so port 4 does not exist and the connection fails on the input
    // side.
    EXPECT_FALSE(Playable::Connect(other, 0, second, 4));
    EXPECT_EQ(nullptr, other->GetOutput(0));
    // The node has one output, so port 3 is refused with a message; outputs do not grow on demand
    // here.
    EXPECT_FALSE(other->ConnectOutput(second, 3));
    EXPECT_EQ(1u, m_Log.Count("attempting to explicitely set an output connection to a non-existing port"));
}

TEST_F(PlayableTest, DisconnectResetsThePortAndFreesTheSourceOutput)
{
    Playable* node = NewNode(*m_Graph);
    Playable* a = NewNode(*m_Graph);
    Playable* b = NewNode(*m_Graph);
    ASSERT_TRUE(Playable::Connect(a, 0, node, -1));
    ASSERT_TRUE(Playable::Connect(b, 0, node, -1));
    node->SetInputWeight(1, 0.5f);
    // Port 1 goes back to no source, output port -1 and weight 1, but it stays in the list: a
    // missing port would report a weight of -1. Port 0 and its source are untouched.
    Playable::Disconnect(node, 1);
    EXPECT_EQ(nullptr, node->GetInput(1).source);
    EXPECT_EQ(-1, node->GetInput(1).sourceOutputPort);
    EXPECT_FLOAT_EQ(1.0f, node->GetInputWeight(1));
    EXPECT_EQ(nullptr, b->GetOutput(0));
    EXPECT_EQ(node, a->GetOutput(0));

    // A port out of range only logs a message. Inputs and outputs each have their own text.
    Playable::Disconnect(node, 5);
    EXPECT_EQ(1u, m_Log.Count("Attempt to disconnect invalid input (5)"));
    node->DisconnectOutput(-1);
    EXPECT_EQ(1u, m_Log.Count("Attempt to disconnect invalid output (-1)"));
}

TEST_F(PlayableTest, PortCountsGrowZeroFilledAndRefuseNegatives)
{
    Playable* node = NewNode(*m_Graph);
    // Ports made by setting the count start with weight 0 and source port 0, unlike a connected
    // port, which starts with weight 1, or a disconnected one, which has source port -1.
    node->SetInputCount(3);
    ASSERT_EQ(3, node->GetInputCount());
    EXPECT_FLOAT_EQ(0.0f, node->GetInputWeight(2));
    EXPECT_EQ(0, node->GetInput(2).sourceOutputPort);
    // Past the pooled capacity of the first classes.
    node->SetInputCount(40);
    EXPECT_EQ(40, node->GetInputCount());

    // A negative count is reported through the exception argument and changes nothing: the inputs
    // stay at 40 and the outputs at 1.
    ScriptingExceptionPtr exception = nullptr;
    node->SetInputCount(-1, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("Playable Input Count cannot be a negative number.", Message(exception));
    EXPECT_EQ(40, node->GetInputCount());
    exception = nullptr;
    node->SetOutputCount(-3, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("Playable Output Count cannot be a negative number.", Message(exception));
    EXPECT_EQ(1, node->GetOutputCount());
}

TEST_F(PlayableTest, PortsSurviveEveryGrowthOfTheirRecord)
{
    Playable* node = NewNode(*m_Graph);
    // Past every size class, and twice past the largest, which then doubles in place.
    std::vector<Playable*> sources;
    for (int32_t i = 0; i < 150; ++i)
    {
        sources.push_back(NewNode(*m_Graph));
        ASSERT_TRUE(Playable::Connect(sources.back(), 0, node, -1));
        // Each connection appends, so the new port has index i. Its weight is different from all
        // others, for example 149.5 at port 149, so a port that moved to the wrong place while
        // growing would show.
        node->SetInputWeight(i, 0.5f + static_cast<float>(i));
    }
    // Growing the outputs must keep the inputs intact as well, because both arrays belong to the
    // same record.
    node->SetOutputCount(70);
    ASSERT_EQ(150, node->GetInputCount());
    ASSERT_EQ(70, node->GetOutputCount());
    for (int32_t i = 0; i < 150; ++i)
    {
        EXPECT_EQ(sources[static_cast<size_t>(i)], node->GetInput(i).source);
        EXPECT_EQ(0, node->GetInput(i).sourceOutputPort);
        EXPECT_FLOAT_EQ(0.5f + static_cast<float>(i), node->GetInputWeight(i));
        EXPECT_EQ(node, sources[static_cast<size_t>(i)]->GetOutput(0));
    }
    for (int32_t o = 0; o < 70; ++o)
        EXPECT_EQ(nullptr, node->GetOutput(o));

    // Destroyed nodes give their records back: building the same again allocates nothing.
    PlayableConnectionsPool& pool = GetDirectorManager().GetConnectionsPool();
    // The counts are noted while the nodes are still alive. If the rebuilt nodes take only
    // returned records, no class count rises.
    int32_t allocated[PlayableConnectionsPool::kClassCount];
    for (int c = 0; c < PlayableConnectionsPool::kClassCount; ++c)
        allocated[c] = pool.GetAllocatedCount(c);
    for (Playable* source : sources)
        m_Graph->DestroyPlayable(source->GetHandle());
    m_Graph->DestroyPlayable(node->GetHandle());
    // The records go back only when the queued destroys are carried out, so this must run before
    // the rebuild.
    m_Graph->ProcessPendingDestroys();
    Playable* again = NewNode(*m_Graph);
    for (int32_t i = 0; i < 150; ++i)
        ASSERT_TRUE(Playable::Connect(NewNode(*m_Graph), 0, again, -1));
    again->SetOutputCount(70);
    for (int c = 0; c < PlayableConnectionsPool::kClassCount; ++c)
        EXPECT_EQ(allocated[c], pool.GetAllocatedCount(c)) << "class " << c;
}

// While a record waits in the pool, the free stack's link writes over its arrays and counts: a
// record taken back, of any class and after its arrays moved to the heap, starts empty with its
// arrays in its own block again.
TEST_F(PlayableTest, ARecordTakenBackFromThePoolStartsEmptyWithItsPortsInItsBlock)
{
    PlayableConnectionsPool& pool = GetDirectorManager().GetConnectionsPool();
    Playable* source = NewNode(*m_Graph);
    struct Case
    {
        int sizeClass;
        int32_t growths; // past the last class, each doubles the arrays on the heap
    };
    const Case cases[] = {{0, 0}, {2, 0}, {PlayableConnectionsPool::kClassCount - 1, 0},
                          {PlayableConnectionsPool::kClassCount - 1, 2}};
    for (const Case& c : cases)
    {
        PlayableConnections* record = pool.Take(c.sizeClass);
        // Grow returns the record to go on with, and the pointer passed in must not be used
        // afterwards. Two growths past the last class leave the arrays on the heap.
        for (int32_t g = 0; g < c.growths; ++g)
            record = pool.Grow(record);
        ASSERT_EQ(c.growths > 0, record->ownsHeapArrays != 0) << "class " << c.sizeClass;
        // Fills the ports with values that are not empty and sets both counts to full, so anything
        // left over would be noticed in the next use.
        for (int32_t i = 0; i < record->inputCapacity; ++i)
            record->inputs[i] = PlayableInputPort{source, 0.5f, 3};
        record->inputCount = record->inputCapacity;
        record->outputCount = record->outputCapacity;
        pool.Release(record);

        PlayableConnections* again = pool.Take(c.sizeClass);
        SCOPED_TRACE(testing::Message() << "class " << c.sizeClass << ", growths " << c.growths);
        EXPECT_EQ(c.sizeClass, again->sizeClass);
        EXPECT_EQ(0, again->inputCount);
        EXPECT_EQ(0, again->outputCount);
        EXPECT_EQ(0, again->ownsHeapArrays);
        // A record of class 0 reserves 4 ports each way and one of class 2 reserves 16, since the
        // number doubles with the class.
        const int32_t reserved = 4 << c.sizeClass;
        EXPECT_EQ(reserved, again->inputCapacity);
        EXPECT_EQ(reserved, again->outputCapacity);
        EXPECT_EQ(again->InlineInputs(), again->inputs);
        // The outputs begin right behind the last reserved input, in the same block.
        EXPECT_EQ(reinterpret_cast<Playable**>(again->InlineInputs() + reserved), again->outputs);
        // Writes the last slot of both arrays, at the far end of the reserved space.
        again->inputs[reserved - 1] = PlayableInputPort{nullptr, 1.0f, -1};
        again->outputs[reserved - 1] = nullptr;
        pool.Release(again);
    }
}

TEST_F(PlayableTest, UpdateTimeFollowsTheWrapMode)
{
    // Looping subtracts the duration: 2.5 plus 1 is 3.5, which wraps to 0.5 at a duration of 3. A
    // loop of zero length stays at 0 and still counts as looped. Hold and none both stop at the
    // duration, so 2.5 becomes 2, and differ only in the flag they set.
    const struct
    {
        int32_t mode;
        double duration, time, delta, expected;
        uint32_t flagsSet;
    } cases[] = {
        {kPlayableWrapLoop, 3.0, 2.5, 1.0, 0.5, kPlayableLooped},
        {kPlayableWrapLoop, 0.0, 0.0, 0.5, 0.0, kPlayableLooped},
        {kPlayableWrapLoop, 3.0, 1.0, 1.0, 2.0, 0},
        {kPlayableWrapHold, 2.0, 1.5, 1.0, 2.0, kPlayableHeldAtDuration},
        {kPlayableWrapHold, 2.0, 1.0, 0.5, 1.5, 0},
        {kPlayableWrapNone, 2.0, 1.5, 1.0, 2.0, kPlayableDone},
        {kPlayableWrapNone, 2.0, 0.5, 1.0, 1.5, 0},
    };
    for (const auto& c : cases)
    {
        Playable* node = NewNode(*m_Graph);
        node->SetWrapMode(c.mode);
        node->SetDuration(c.duration);
        node->SetTime(c.time);
        node->UpdateTime(0.0); // consumes the seek
        node->UpdateTime(c.delta);
        EXPECT_NEAR(c.expected, node->GetTime(), 1e-12) << c.mode << " " << c.time;
        // Only the three flags for reaching the end are compared, so others that the update sets
        // do not disturb the match.
        const uint32_t watched = kPlayableLooped | kPlayableHeldAtDuration | kPlayableDone;
        EXPECT_EQ(c.flagsSet, node->GetFlags() & watched) << c.mode << " " << c.time;
        EXPECT_TRUE(node->HasFlag(kPlayableTimeAdvanced));
        // The previous time is the one before the last update, here the time that was set.
        EXPECT_NEAR(c.time, node->GetPreviousTime(), 1e-12);
    }
}

// The first update brings the time to 1, and the seek to 5 keeps that 1 as the previous time. The
// next update uses up the seek instead of adding its delta, so the time is 5 and not 6, and it
// does not count as advanced.
TEST_F(PlayableTest, ASeekInTheSameFrameWinsOverTheUpdate)
{
    Playable* node = NewNode(*m_Graph);
    node->UpdateTime(1.0);
    node->SetTime(5.0);
    EXPECT_DOUBLE_EQ(1.0, node->GetPreviousTime());
    node->UpdateTime(1.0);
    EXPECT_DOUBLE_EQ(5.0, node->GetTime());
    EXPECT_FALSE(node->HasFlag(kPlayableTimeSet));
    EXPECT_FALSE(node->HasFlag(kPlayableTimeAdvanced));
}

TEST_F(PlayableTest, ANegativeLeadTimeIsStoredAsZeroWithAWarning)
{
    Playable* node = NewNode(*m_Graph);
    node->SetLeadTime(0.25f);
    EXPECT_FLOAT_EQ(0.25f, node->GetLeadTime());
    node->SetLeadTime(-1.0f);
    EXPECT_FLOAT_EQ(0.0f, node->GetLeadTime());
    EXPECT_EQ(1u, m_Log.Count("Can't set a negative lead time (-1.00), value clamped to 0.0f."));
}

TEST_F(PlayableTest, ADelayedChildStartsPlayingWithThePartOfTheFrameAfterItsDelay)
{
    Playable* root = NewNode(*m_Graph);
    Playable* child = NewNode(*m_Graph);
    ASSERT_TRUE(Playable::Connect(child, 0, root, -1));
    NewOutput(*m_Graph, root);
    child->SetDelay(0.5);
    Frame(*m_Graph, 0.2);
    EXPECT_EQ(kPlayableDelayed, child->GetPlayState());
    EXPECT_DOUBLE_EQ(0.0, child->GetTime());
    Frame(*m_Graph, 0.2);
    EXPECT_EQ(kPlayableDelayed, child->GetPlayState());
    EXPECT_DOUBLE_EQ(0.0, child->GetTime());
    Frame(*m_Graph, 0.2);
    EXPECT_EQ(kPlayablePlaying, child->GetPlayState());
    EXPECT_NEAR(0.1, child->GetTime(), 1e-9);
    EXPECT_NEAR(0.6, root->GetTime(), 1e-9);
}

TEST_F(PlayableTest, PrepareDataIsSentOnlyWithinTheLeadTime)
{
    Playable* root = NewNode(*m_Graph);
    Playable* child = NewNode(*m_Graph, VO2ROD_CLASS(DirectorTests_Recorder));
    ASSERT_TRUE(Playable::Connect(child, 0, root, -1));
    NewOutput(*m_Graph, root);
    child->SetDelay(0.9);
    child->SetLeadTime(0.25f);
    std::vector<int> framesWithData;
    for (int frame = 1; frame <= 5; ++frame)
    {
        // Cleared for every frame, so that a logged call can be tied to the frame that sent it.
        DirectorCallLog().clear();
        Frame(*m_Graph, 0.2);
        // The name is matched as a prefix because frame callbacks carry their delta after it.
        for (const std::string& call : DirectorCallLog())
            if (call.rfind("PrepareData", 0) == 0)
                framesWithData.push_back(frame);
    }
    // Remaining delays 0.7, 0.5, 0.3, 0.1, then playing.
    EXPECT_EQ(std::vector<int>{4}, framesWithData);
}
} // namespace
