/*
 * Tests the graph's block arena alone, then the nodes that a graph builds on it. The arena hands
 * out aligned blocks, counts the live ones, reuses freed ones and returns null at its bound, after
 * which a graph takes node memory from the heap. Destroying nodes is queued on the graph and
 * carried out by ProcessPendingDestroys, which has to cope with both sources of memory.
 */
#include <cstdint>
#include <vector>
#include "Tests/Runtime/Director/DirectorTestSupport.h"

namespace
{
// The mask works only for a power of two: for 16 it is 15, and the low four address bits must be
// zero.
bool AlignedTo(const void* pointer, uintptr_t alignment)
{
    return (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0;
}

TEST(PlayableGraphArena, ReusesAFreedBlockOfItsSizeAndStartsOverWhenNoneIsLive)
{
    PlayableGraphArena arena;
    void* first = arena.Allocate(40, 16);
    void* second = arena.Allocate(40, 8);
    void* other = arena.Allocate(100, 4);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ASSERT_NE(nullptr, other);
    EXPECT_TRUE(AlignedTo(first, 16));
    EXPECT_TRUE(arena.Owns(second));
    EXPECT_EQ(3, arena.GetLiveCount());

    int onStack = 0;
    // A pointer from elsewhere, or null, is turned down and leaves the live count at 3.
    EXPECT_FALSE(arena.Release(&onStack));
    EXPECT_FALSE(arena.Release(nullptr));
    EXPECT_EQ(3, arena.GetLiveCount());

    EXPECT_TRUE(arena.Release(second));
    // A request for 36 bytes gets the freed 40-byte block, so reuse does not need the exact size.
    // The pointer in second is live again, which is why the loop below may release it.
    EXPECT_EQ(second, arena.Allocate(36, 8));
    for (void* block : {first, second, other})
        EXPECT_TRUE(arena.Release(block));
    EXPECT_EQ(0, arena.GetLiveCount());
    // With no live block left the arena begins again from its start, so the first address comes
    // back.
    EXPECT_EQ(first, arena.Allocate(40, 16));
    EXPECT_TRUE(arena.Release(first));
}

TEST(PlayableGraphArena, GivesNullOnceItsBoundIsReached)
{
    PlayableGraphArena arena;
    std::vector<void*> blocks;
    while (void* block = arena.Allocate(1000, 16))
    {
        blocks.push_back(block);
        // Blocks of 1000 bytes cannot outnumber the bound divided by 1000, and the assertion also
        // ends the loop if null never comes.
        ASSERT_LT(blocks.size(), PlayableGraphArena::kMaxBytes / 1000);
    }
    EXPECT_FALSE(blocks.empty());
    EXPECT_LE(arena.GetCapacity(), PlayableGraphArena::kMaxBytes);
    EXPECT_EQ(nullptr, arena.Allocate(8, 32));
    for (void* block : blocks)
        EXPECT_TRUE(arena.Release(block));
}

class PlayableGraphMemoryTest : public DirectorFixture
{
};

TEST_F(PlayableGraphMemoryTest, NodesFromTheArenaAndFromTheHeapAreDestroyedAlike)
{
    PlayableGraph* graph = PlayableGraph::Create("Test");
    // Past the arena's bound the nodes come from the heap.
    std::vector<Playable*> nodes;
    // The quotient is the highest number of nodes the bound could hold, so the two extra ones
    // force at least the last node onto the heap.
    for (size_t made = 0; made < PlayableGraphArena::kMaxBytes / sizeof(Playable) + 2; ++made)
    {
        Playable* node = graph->NewPlayable<Playable>(kPlayableKindAny);
        graph->AddPlayable(node);
        nodes.push_back(node);
    }
    EXPECT_TRUE(graph->GetArena().Owns(nodes.front()));
    EXPECT_FALSE(graph->GetArena().Owns(nodes.back()));
    // Every other node becomes an input of the first, which is destroyed first, so the destroys
    // also have connections to undo.
    for (size_t i = 1; i < nodes.size(); ++i)
        ASSERT_TRUE(Playable::Connect(nodes[i], 0, nodes[0], -1));
    for (Playable* node : nodes)
        graph->DestroyPlayable(node->GetHandle());
    graph->ProcessPendingDestroys();
    EXPECT_EQ(0, graph->GetPlayableCount());
    EXPECT_EQ(0, graph->GetArena().GetLiveCount());
}

TEST_F(PlayableGraphMemoryTest, NodesStartACacheLineWhereverTheirMemoryComesFrom)
{
    PlayableGraph* graph = PlayableGraph::Create("Test");
    std::vector<Playable*> nodes;
    std::vector<void*> odd;
    const auto make = [&] {
        Playable* node = graph->NewPlayable<Playable>(kPlayableKindAny);
        graph->AddPlayable(node);
        nodes.push_back(node);
        return node;
    };
    // Small evaluation blocks between the nodes leave the arena's cursor off the line; past the
    // arena's bound the nodes come from the heap.
    while (graph->GetArena().Owns(make()))
        if (void* block = graph->GetArena().Allocate(24, 8))
            odd.push_back(block);
    // The loop stopped on its first heap node. This second one leaves two of them at the end of
    // the list.
    make();
    // A freed node's block is taken again by the next node of its size.
    Playable* freed = nodes[1];
    graph->DestroyPlayable(freed->GetHandle());
    graph->ProcessPendingDestroys();
    // The destroyed pointer leaves the list before its block is handed out again; otherwise the
    // same node would be listed, and later destroyed, twice.
    nodes.erase(nodes.begin() + 1);
    make();
    for (Playable* node : nodes)
        EXPECT_TRUE(AlignedTo(node, PlayableGraphArena::kNodeAlignment));
    // The newest node took the freed arena block although the node made before it had to go to the
    // heap.
    EXPECT_TRUE(graph->GetArena().Owns(nodes.back()));
    EXPECT_FALSE(graph->GetArena().Owns(nodes[nodes.size() - 2]));
    for (void* block : odd)
        EXPECT_TRUE(graph->GetArena().Release(block));
    for (Playable* node : nodes)
        graph->DestroyPlayable(node->GetHandle());
    graph->ProcessPendingDestroys();
    EXPECT_EQ(0, graph->GetPlayableCount());
}
} // namespace
