#include "Tests/Modules/Physics2D/Solver/p2TestSupport.h"
#include <algorithm>
#include <set>
#include <utility>
#include <vector>
#include "Modules/Physics2D/Solver/p2BroadPhase.h"
#include "Modules/Physics2D/Solver/p2DynamicTree.h"

namespace
{
p2AABB Box(float x, float y, float hx, float hy)
{
    p2AABB aabb;
    aabb.lowerBound.Set(x - hx, y - hy);
    aabb.upperBound.Set(x + hx, y + hy);
    return aabb;
}

struct CollectQuery
{
    std::vector<int> ids;
    bool QueryCallback(int id)
    {
        ids.push_back(id);
        return true;
    }
};

struct RayCollector
{
    float answer;
    std::vector<int> ids;
    float RayCastCallback(const p2RayCastInput&, int id)
    {
        ids.push_back(id);
        return answer;
    }
};

struct PairCollector
{
    std::vector<std::pair<intptr_t, intptr_t>> pairs;
    void AddPair(void* a, void* b)
    {
        pairs.emplace_back(reinterpret_cast<intptr_t>(a), reinterpret_cast<intptr_t>(b));
    }
};

void* Tag(intptr_t value)
{
    return reinterpret_cast<void*>(value);
}
}

using p2DynamicTreeTest = p2SolverTest;
using p2BroadPhaseTest = p2SolverTest;

TEST_F(p2DynamicTreeTest, QueriesOverTenThousandBoxesEqualABruteForceScan)
{
    p2TestRandom random(12345);
    p2DynamicTree tree;
    std::vector<int> ids;
    for (int i = 0; i < 10000; ++i)
    {
        float x = random.Range(-500.0f, 500.0f), y = random.Range(-500.0f, 500.0f);
        ids.push_back(tree.CreateProxy(Box(x, y, random.Range(0.1f, 3.0f), random.Range(0.1f, 3.0f)), Tag(i)));
    }
    // Move a part of them so removal and re-insertion shape the tree too.
    for (int i = 0; i < 2000; ++i)
    {
        int id = ids[i * 5];
        float x = random.Range(-500.0f, 500.0f), y = random.Range(-500.0f, 500.0f);
        tree.MoveProxy(id, Box(x, y, 1.0f, 1.0f), p2Vec2(random.Range(-1, 1), random.Range(-1, 1)));
    }
    ASSERT_TRUE(tree.Validate());
    EXPECT_LT(tree.GetHeight(), 40);

    for (int q = 0; q < 1000; ++q)
    {
        p2AABB query = Box(random.Range(-500.0f, 500.0f), random.Range(-500.0f, 500.0f), random.Range(0.5f, 20.0f),
                           random.Range(0.5f, 20.0f));
        CollectQuery found;
        tree.Query(&found, query);
        std::vector<int> expected;
        for (int id : ids)
        {
            if (p2TestOverlap(tree.GetFatAABB(id), query))
                expected.push_back(id);
        }
        std::sort(found.ids.begin(), found.ids.end());
        ASSERT_EQ(found.ids, expected) << q;
    }
}

TEST_F(p2DynamicTreeTest, IdsSurvivePoolGrowthPastSixteen)
{
    p2DynamicTree tree;
    EXPECT_EQ(tree.GetNodeCapacity(), 16);
    std::vector<int> ids;
    for (int i = 0; i < 40; ++i)
        ids.push_back(tree.CreateProxy(Box(static_cast<float>(i) * 3.0f, 0, 1, 1), Tag(i + 1)));
    EXPECT_GE(tree.GetNodeCapacity(), 79);
    EXPECT_EQ(tree.GetNodeCount(), 79);
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_EQ(tree.GetUserData(ids[i]), Tag(i + 1));
        const p2AABB& fat = tree.GetFatAABB(ids[i]);
        EXPECT_FLOAT_EQ(fat.lowerBound.x, static_cast<float>(i) * 3.0f - 1.1f);
        EXPECT_FLOAT_EQ(fat.upperBound.y, 1.1f);
    }
    ASSERT_TRUE(tree.Validate());
    for (int i = 0; i < 40; i += 2)
        tree.DestroyProxy(ids[i]);
    ASSERT_TRUE(tree.Validate());
    for (int i = 1; i < 40; i += 2)
        EXPECT_EQ(tree.GetUserData(ids[i]), Tag(i + 1));
}

TEST_F(p2DynamicTreeTest, MoveWithinTheFatBoxKeepsTheLeafBeyondItReinsertsStretched)
{
    p2DynamicTree tree;
    int id = tree.CreateProxy(Box(0, 0, 1, 1), nullptr);
    EXPECT_FALSE(tree.MoveProxy(id, Box(0.05f, -0.05f, 1, 1), p2Vec2(0.05f, -0.05f)));
    ASSERT_TRUE(tree.MoveProxy(id, Box(0.5f, -0.2f, 1, 1), p2Vec2(0.5f, -0.2f)));
    const p2AABB& fat = tree.GetFatAABB(id);
    EXPECT_FLOAT_EQ(fat.lowerBound.x, -0.5f - 0.1f);
    EXPECT_FLOAT_EQ(fat.upperBound.x, 1.5f + 0.1f + 1.0f);
    EXPECT_FLOAT_EQ(fat.lowerBound.y, -1.2f - 0.1f - 0.4f);
    EXPECT_FLOAT_EQ(fat.upperBound.y, 0.8f + 0.1f);
}

TEST_F(p2DynamicTreeTest, RayCastVisitsEveryCrossedLeafOrStopsAtTheFirst)
{
    p2DynamicTree tree;
    std::set<int> onRay;
    for (int i = 0; i < 20; ++i)
        onRay.insert(tree.CreateProxy(Box(static_cast<float>(i) * 2.0f, 0, 0.5f, 0.5f), nullptr));
    for (int i = 0; i < 20; ++i)
        tree.CreateProxy(Box(static_cast<float>(i) * 2.0f, 5.0f, 0.5f, 0.5f), nullptr);

    p2RayCastInput input;
    input.p1.Set(-5, 0);
    input.p2.Set(50, 0);
    input.maxFraction = 1.0f;
    RayCollector ignore{-1.0f, {}};
    tree.RayCast(&ignore, input);
    EXPECT_EQ(std::set<int>(ignore.ids.begin(), ignore.ids.end()), onRay);
    EXPECT_EQ(ignore.ids.size(), onRay.size());

    RayCollector stop{0.0f, {}};
    tree.RayCast(&stop, input);
    EXPECT_EQ(stop.ids.size(), 1u);

    // Clipping to a leaf's fraction keeps later leaves beyond it out.
    RayCollector clip{(4.0f + 5.0f) / 55.0f, {}};
    tree.RayCast(&clip, input);
    EXPECT_LT(clip.ids.size(), onRay.size());
}

TEST_F(p2BroadPhaseTest, TwoMovedOverlappingProxiesGiveOnePair)
{
    p2BroadPhase broadPhase;
    int a = broadPhase.CreateProxy(Box(0, 0, 1, 1), Tag(1));
    int b = broadPhase.CreateProxy(Box(10, 0, 1, 1), Tag(2));
    broadPhase.CreateProxy(Box(30, 0, 1, 1), Tag(3));
    PairCollector first;
    broadPhase.UpdatePairs(&first);
    EXPECT_TRUE(first.pairs.empty());
    EXPECT_EQ(broadPhase.GetMoveCount(), 0);

    broadPhase.MoveProxy(a, Box(4, 0, 1, 1), p2Vec2(4, 0));
    broadPhase.MoveProxy(b, Box(5, 0, 1, 1), p2Vec2(-5, 0));
    EXPECT_EQ(broadPhase.GetMoveCount(), 2);
    PairCollector second;
    broadPhase.UpdatePairs(&second);
    ASSERT_EQ(second.pairs.size(), 1u);
    std::pair<intptr_t, intptr_t> pair = second.pairs[0];
    if (pair.first > pair.second)
        std::swap(pair.first, pair.second);
    EXPECT_EQ(pair, std::make_pair(intptr_t(1), intptr_t(2)));
}

TEST_F(p2BroadPhaseTest, ProxyDestroyedBeforeTheUpdateGivesNoPair)
{
    p2BroadPhase broadPhase;
    broadPhase.CreateProxy(Box(0, 0, 1, 1), Tag(1));
    int b = broadPhase.CreateProxy(Box(0.5f, 0, 1, 1), Tag(2));
    broadPhase.TouchProxy(b);
    broadPhase.DestroyProxy(b);
    EXPECT_EQ(broadPhase.GetMoveCount(), 1);
    EXPECT_EQ(broadPhase.GetProxyCount(), 1);
    PairCollector pairs;
    broadPhase.UpdatePairs(&pairs);
    EXPECT_TRUE(pairs.pairs.empty());
}

TEST_F(p2BroadPhaseTest, SmallMovesAreNotBufferedLargeOnesAre)
{
    p2BroadPhase broadPhase;
    int a = broadPhase.CreateProxy(Box(0, 0, 1, 1), Tag(1));
    PairCollector ignored;
    broadPhase.UpdatePairs(&ignored);
    broadPhase.MoveProxy(a, Box(0.05f, 0, 1, 1), p2Vec2(0.05f, 0));
    EXPECT_EQ(broadPhase.GetMoveCount(), 0);
    broadPhase.MoveProxy(a, Box(0.25f, 0, 1, 1), p2Vec2(0.2f, 0));
    EXPECT_EQ(broadPhase.GetMoveCount(), 1);
}

TEST_F(p2BroadPhaseTest, PairUpdateMatchesABruteForceLoop)
{
    p2TestRandom random(777);
    p2BroadPhase broadPhase;
    const int kCount = 2000;
    std::vector<int> ids;
    for (int i = 0; i < kCount; ++i)
        ids.push_back(broadPhase.CreateProxy(Box(random.Range(0, 200), random.Range(0, 200), 0.5f, 0.5f), Tag(i)));
    PairCollector initial;
    broadPhase.UpdatePairs(&initial);

    std::set<int> moved;
    for (int i = 0; i < 200; ++i)
    {
        int index = static_cast<int>(random.Range(0, kCount - 1));
        moved.insert(index);
        broadPhase.MoveProxy(ids[index], Box(random.Range(0, 200), random.Range(0, 200), 0.5f, 0.5f), p2Vec2(0, 0));
    }
    std::set<std::pair<intptr_t, intptr_t>> expected;
    for (int i : moved)
    {
        for (int j = 0; j < kCount; ++j)
        {
            if (j != i && broadPhase.TestOverlap(ids[i], ids[j]))
                expected.insert(std::make_pair(std::min(ids[i], ids[j]), std::max(ids[i], ids[j])));
        }
    }
    PairCollector pairs;
    broadPhase.UpdatePairs(&pairs);
    std::set<std::pair<intptr_t, intptr_t>> found;
    for (auto& p : pairs.pairs)
    {
        // User data equals the proxy index here, and ids were handed out in creation order.
        auto key = std::make_pair(std::min(p.first, p.second), std::max(p.first, p.second));
        EXPECT_TRUE(found.insert(key).second) << "pair reported twice";
    }
    std::set<std::pair<intptr_t, intptr_t>> expectedTags;
    for (auto& p : expected)
    {
        intptr_t a = reinterpret_cast<intptr_t>(broadPhase.GetUserData(static_cast<int>(p.first)));
        intptr_t b = reinterpret_cast<intptr_t>(broadPhase.GetUserData(static_cast<int>(p.second)));
        expectedTags.insert(std::make_pair(std::min(a, b), std::max(a, b)));
    }
    EXPECT_EQ(found, expectedTags);
    EXPECT_FALSE(found.empty());
}
