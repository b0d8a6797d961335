/*
 * Checks how script classes map to int16 callback keys and what playable nodes do with those keys
 * when a graph runs. The cache is first asked directly, then reset under a live node, and last
 * exercised by whole frames whose script callbacks are read back from the director call log.
 */
#include "Tests/Runtime/Director/DirectorTestSupport.h"

namespace
{
class ScriptCallbackCacheTest : public DirectorFixture
{
};

TEST_F(ScriptCallbackCacheTest, OnlyOverridesBelowTheBehaviourBaseCount)
{
    ScriptCallbackCache& cache = GetDirectorManager().GetScriptCallbackCache();
    ScriptingClassPtr base = VO2ROD_CLASS(DirectorTests_PlayableBehaviour);
    const int16_t key = cache.Lookup(VO2ROD_CLASS(DirectorTests_OnlyPrepareFrame), base);
    EXPECT_GT(key, 0);
    const ScriptCallbackRecord& record = cache.GetRecord(key);
    for (int m = 0; m < kScriptPlayableMethodCount; ++m)
        EXPECT_EQ(m == kScriptPrepareFrame, record.methods[m] != nullptr) << ScriptCallbackCache::GetMethodName(m);

    // A negative answer is cached as well: the first -1 costs one search, the repeat costs none,
    // so the counter stays at searches + 1.
    const int32_t searches = cache.GetSearchCount();
    EXPECT_EQ(-1, cache.Lookup(VO2ROD_CLASS(DirectorTests_NoCallbacks), base));
    EXPECT_EQ(searches + 1, cache.GetSearchCount());
    EXPECT_EQ(-1, cache.Lookup(VO2ROD_CLASS(DirectorTests_NoCallbacks), base));
    EXPECT_EQ(searches + 1, cache.GetSearchCount());
    EXPECT_EQ(key, cache.Lookup(VO2ROD_CLASS(DirectorTests_OnlyPrepareFrame), base));
}

TEST_F(ScriptCallbackCacheTest, NodesKeyedBeforeAResetGetNoCallbacks)
{
    PlayableGraph* graph = PlayableGraph::Create("Reset");
    Playable* before = NewNode(*graph, VO2ROD_CLASS(DirectorTests_OnlyPrepareFrame));
    NewOutput(*graph, before);
    const int16_t oldKey = before->GetScriptCallbackKey();
    ASSERT_GT(oldKey, 0);
    // The node keeps oldKey across the reset. The next frame has to treat that key as stale and
    // call nothing, though the class does override PrepareFrame.
    GetDirectorManager().ResetScriptCallbackCache();
    Frame(*graph, 0.1);
    EXPECT_TRUE(DirectorCallLog().empty());

    Playable* after = NewNode(*graph, VO2ROD_CLASS(DirectorTests_OnlyPrepareFrame));
    EXPECT_NE(oldKey, after->GetScriptCallbackKey());
    // After this reset new keys carry 1 in their low two bits. They must still be positive,
    // because -1 is the answer for a class without callbacks.
    EXPECT_EQ(1, after->GetScriptCallbackKey() & 3);
    EXPECT_GT(after->GetScriptCallbackKey(), 0);
}

TEST_F(ScriptCallbackCacheTest, TheFirstVisitNotifiesPlayOnceAndTheFrameArgsCarryTheOutput)
{
    PlayableGraph* graph = PlayableGraph::Create("Args");
    Playable* node = NewNode(*graph, VO2ROD_CLASS(DirectorTests_Recorder));
    TestOutput* output = NewOutput(*graph, node);
    Frame(*graph, 0.5);
    Frame(*graph, 0.5);
    // Two frames give three entries: play is notified once, ahead of the first PrepareFrame, and
    // the second frame adds only its own PrepareFrame.
    EXPECT_EQ(std::vector<std::string>({"OnBehaviourPlay:0.500", "PrepareFrame:0.500", "PrepareFrame:0.500"}),
              DirectorCallLog());

    PlayableFrameContext context;
    context.output = output;
    context.effectiveState = kPlayablePlaying;
    context.evaluationType = kPlayableEvaluationEvaluate;
    const PlayableFrameArgs args = BuildPlayableFrameArgs(*node, context, 0.5);
    EXPECT_EQ(output->GetHandle(), args.output);
    EXPECT_EQ(kFrameArgsEvaluate | kFrameArgsPlaying, args.flags);
}
} // namespace
