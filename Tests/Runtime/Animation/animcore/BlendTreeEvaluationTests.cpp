/*
 * Checks blend tree evaluation at three levels: the child weights of a single node, the walk over
 * a whole tree, and the release of a tree's memory. The single-node tests call
 * ComputeBlendChildWeights on hand-built nodes and compare the weight buffer. The walk tests share
 * a fixture that wires parameters, clips, output and workspace together; a test sets float values,
 * calls EvaluateBlendTree and reads the leaves and duration. The last test counts allocations to
 * see that the destroy functions return each one.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Animation/animcore/AnimationSetClipTable.h"
#include "Runtime/Animation/animcore/BlendTreeEvaluation.h"
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Tests/Fixtures/Animation/ControllerTestSupport.h"

using namespace animcore;
using namespace controllertest;

namespace
{
// Parameter ids. The fixture registers kX, kY and 0x300 in that order, which is why tests reach
// them as float values 0, 1 and 2.
constexpr uint32_t kX = 0x100, kY = 0x200;

// Scratch state for one ComputeBlendChildWeights call. The allocator is declared first because
// members initialise in declaration order and the workspace is created from it. Weights start at
// -1, a value none of the tests expects as a result, so an entry that was not written stands out.
struct Weights
{
    ChainedAllocator allocator;
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(16, allocator);
    std::vector<float> weights = std::vector<float>(16, -1.0f);
};

// Builds a 2D node whose children are numbered from 1, leaving index 0 for the node itself as
// root. Child count and position count both follow the positions list, and an empty list gives a
// node with neither.
BlendTreeNodeConstant* Node2d(uint32_t kind, std::initializer_list<Vector2f> positions, ChainedAllocator& allocator)
{
    BlendTreeNodeConstant* node = allocator.Construct<BlendTreeNodeConstant>();
    node->m_BlendType = kind;
    std::vector<uint32_t> children;
    for (uint32_t i = 0; i < positions.size(); ++i)
        children.push_back(i + 1);
    ResizeBlobArray(node->m_ChildCount, node->m_ChildIndices, children.size(), &allocator);
    for (uint32_t i = 0; i < children.size(); ++i)
        node->m_ChildIndices[i] = children[i];
    node->m_Blend2dData.Set(allocator.Construct<Blend2dDataConstant>());
    Fill(node->m_Blend2dData->m_ChildPositionCount, node->m_Blend2dData->m_ChildPositionArray, positions, allocator);
    return node;
}
} // namespace

TEST(BlendTreeEvaluationTest, OneDimensionalThresholdsShareTheWeightBetweenNeighbours)
{
    struct Row
    {
        std::vector<float> thresholds;
        float x;
        std::vector<float> expected;
    };
    // Input 1.5 is halfway between thresholds 1 and 2, so each gets 0.5. Inputs outside the range
    // give the end child full weight. Two equal thresholds hit exactly both get 1, so weights may
    // add up to 2. No thresholds is a valid node that yields no weights.
    const Row rows[] = {{{0, 1, 2}, 1.5f, {0, 0.5f, 0.5f}},
                        {{0, 1, 2}, -3.0f, {1, 0, 0}},
                        {{0, 1, 2}, 7.0f, {0, 0, 1}},
                        {{0, 1, 1, 2}, 1.0f, {0, 1, 1, 0}},
                        {{}, 0.5f, {}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.x);
        // Built anew for each row, so the -1 markers from the previous row's buffer do not carry
        // over.
        Weights w;
        BlendTreeNodeConstant node;
        node.m_Blend1dData.Set(w.allocator.Construct<Blend1dDataConstant>());
        ResizeBlobArray(node.m_Blend1dData->m_ChildCount, node.m_Blend1dData->m_ChildThresholdArray,
                        row.thresholds.size(), &w.allocator);
        for (size_t i = 0; i < row.thresholds.size(); ++i)
            node.m_Blend1dData->m_ChildThresholdArray[i] = row.thresholds[i];
        ASSERT_TRUE(ComputeBlendChildWeights(node, *w.workspace, w.weights.data(), row.x, 0.0f));
        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_FLOAT_EQ(row.expected[i], w.weights[i]) << i;
        // For the row without thresholds this looks at entry 0, so it proves the buffer was left
        // alone entirely.
        EXPECT_EQ(-1.0f, w.weights[row.expected.size()]) << "nothing is written past the thresholds";
    }
}

TEST(BlendTreeEvaluationTest, DirectionalBlendTakesTheNearestSideOnEachHandAndTheCentre)
{
    struct Row
    {
        std::vector<Vector2f> positions;
        Vector2f input;
        std::vector<float> expected;
    };
    // Row by row: (0.5, 0.5) is half of each side child. With a centre child, (0.25, 0) gives 0.25
    // to the side and the remaining 0.75 to the centre. Two children at the origin leave every
    // weight at 0, even for the side the input points to. At the origin without a centre child the
    // weight is split evenly, and with one the centre takes it all, whatever its index.
    const Row rows[] = {
        {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {0.5f, 0.5f}, {0.5f, 0.5f, 0, 0}},
        {{{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {0.25f, 0}, {0.75f, 0.25f, 0, 0, 0}},
        {{{0, 0}, {1, 0}, {0, 0}}, {0.5f, 0}, {0, 0, 0}},
        {{{1, 0}, {0, 1}}, {0, 0}, {0.5f, 0.5f}},
        {{{1, 0}, {0, 0}}, {0, 0}, {0, 1}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.positions.size());
        Weights w;
        // Node2d takes an initializer list while the rows hold vectors, so the node starts empty
        // and its arrays are sized below. Child and position counts must be set to the same
        // number.
        BlendTreeNodeConstant* node = Node2d(kBlendTreeSimpleDirectional2D, {}, w.allocator);
        Blend2dDataConstant& data = *node->m_Blend2dData;
        ResizeBlobArray(data.m_ChildPositionCount, data.m_ChildPositionArray, row.positions.size(), &w.allocator);
        ResizeBlobArray(node->m_ChildCount, node->m_ChildIndices, row.positions.size(), &w.allocator);
        for (size_t i = 0; i < row.positions.size(); ++i)
            data.m_ChildPositionArray[i] = row.positions[i];
        ASSERT_TRUE(ComputeBlendChildWeights(*node, *w.workspace, w.weights.data(), row.input.x, row.input.y));
        // Rows expecting 0 also show that the entry was written, since an untouched one would
        // still read -1.
        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_NEAR(row.expected[i], w.weights[i], 1e-6f) << i;
    }
}

TEST(BlendTreeEvaluationTest, FreeformNodesWhoseChildrenAllEndAtZeroShareTheWeightEqually)
{
    for (uint32_t kind : {kBlendTreeFreeformDirectional2D, kBlendTreeFreeformCartesian2D})
    {
        SCOPED_TRACE(kind);
        Weights w;
        BlendTreeNodeConstant* node = Node2d(kind, {Vector2f(1, 0), Vector2f(0, 1)}, w.allocator);
        Blend2dDataConstant& data = *node->m_Blend2dData;
        // Pair data that rules both children out for the input (2, 0).
        const Vector2f pair = kind == kBlendTreeFreeformCartesian2D ? Vector2f(1, 0) : Vector2f(0, 1);
        // Two children need 2 x 2 = 4 entries, one per ordered pair including a child with itself.
        Fill(data.m_ChildPairVectorCount, data.m_ChildPairVectorArray, {pair, pair, pair, pair}, w.allocator);
        Fill(data.m_ChildPairAvgMagInvCount, data.m_ChildPairAvgMagInvArray, {2.0f, 2.0f, 2.0f, 2.0f}, w.allocator);
        Fill(data.m_ChildMagnitudeCount, data.m_ChildMagnitudeArray, {1.0f, 1.0f}, w.allocator);
        ResizeBlobArray(data.m_ChildNeighborListCount, data.m_ChildNeighborListArray, 2, &w.allocator);
        // Each child names the other as its neighbour: list 0 holds 1 and list 1 holds 0.
        Fill(data.m_ChildNeighborListArray[0].m_Count, data.m_ChildNeighborListArray[0].m_NeighborArray, {1u},
             w.allocator);
        Fill(data.m_ChildNeighborListArray[1].m_Count, data.m_ChildNeighborListArray[1].m_NeighborArray, {0u},
             w.allocator);
        ASSERT_TRUE(ComputeBlendChildWeights(*node, *w.workspace, w.weights.data(), 2.0f, 0.0f));
        // With both children ruled out there is nothing to scale up to a total of 1, so the
        // expected result is an equal share, 1/2 each.
        EXPECT_FLOAT_EQ(0.5f, w.weights[0]);
        EXPECT_FLOAT_EQ(0.5f, w.weights[1]);

        // Pair data that does not cover every pair is refused instead of read past.
        data.m_ChildPairVectorCount = 3;
        // Just the count was lowered, from 4 to 3; the array still has four entries, so the
        // refusal has to come from comparing the count with the number of pairs.
        EXPECT_FALSE(ComputeBlendChildWeights(*node, *w.workspace, w.weights.data(), 2.0f, 0.0f));
    }
}

// Holds a controller with three float parameters and a table of three clips. Tests write the
// parameters through values, which input also points to, so a change is seen by the next
// EvaluateBlendTree call without further setup.
class BlendTreeWalkTest : public ::testing::Test
{
protected:
    // Root of the given kind over three leaves playing clips 0, 1, 2.
    BlendTreeConstant* Tree(uint32_t kind)
    {
        BlendTreeConstant* tree = allocator.Construct<BlendTreeConstant>();
        // The root must be appended first: it takes index 0, and its child list already names
        // nodes 1 to 3, which the loop below adds.
        BlendTreeNodeConstant* root = Append(tree->m_NodeCount, tree->m_NodeArray, allocator);
        root->m_BlendType = kind;
        root->m_BlendEventID = kX;
        Fill(root->m_ChildCount, root->m_ChildIndices, {1u, 2u, 3u}, allocator);
        root->m_Blend1dData.Set(allocator.Construct<Blend1dDataConstant>());
        Fill(root->m_Blend1dData->m_ChildCount, root->m_Blend1dData->m_ChildThresholdArray, {0.0f, 1.0f, 2.0f},
             allocator);
        // Threshold and direct data are both attached, so one builder serves either kind. In
        // direct mode child 0 reads kX, child 1 kY and child 2 0x300.
        root->m_BlendDirectData.Set(allocator.Construct<BlendDirectDataConstant>());
        Fill(root->m_BlendDirectData->m_ChildBlendEventIDCount, root->m_BlendDirectData->m_ChildBlendEventIDArray,
             {kX, kY, 0x300u}, allocator);
        for (uint32_t clip = 0; clip < 3; ++clip)
        {
            BlendTreeNodeConstant* leaf = Append(tree->m_NodeCount, tree->m_NodeArray, allocator);
            leaf->m_ClipID = clip;
            // The last leaf differs in duration and the middle one in mirroring, so a value copied
            // from the wrong leaf shows up in the output.
            leaf->m_Duration = clip == 2 ? 0.5f : 1.0f;
            leaf->m_Mirror = clip == 1;
        }
        return tree;
    }

    void SetUp() override
    {
        // Parameters come first because the value array is created from the layout they produce.
        SetParameters(controller, {{kX, kFloatType}, {kY, kFloatType}, {0x300, kFloatType}}, allocator);
        values = CreateValueArray(controller.m_Values.Get(), allocator);
        input.m_ValuesConstant = controller.m_Values.Get();
        input.m_Values = values;
        output = CreateBlendTreeOutput(3, allocator);
        // Four matches the node count of Tree: the root and three leaves.
        workspace = CreateBlendTreeWorkspace(4, allocator);
        // Clips of 1, 2 and 4 seconds.
        for (uint32_t i = 0; i < 3; ++i)
        {
            muscles[i].m_StartTime = 1.0f;
            // Stop times are 2, 3 and 5. Starting at 1 rather than 0 keeps length and stop time
            // apart, so a duration computed from the stop time alone would not match.
            muscles[i].m_StopTime = 1.0f + static_cast<float>(1u << i);
            clips[i] = AnimationSetClip{nullptr, &muscles[i], nullptr, 0};
        }
        // The table refers to the fixture's own clips array, which in turn points into muscles, so
        // all three have to live equally long.
        tableRecord = AnimationSetClipTable{3, clips, nullptr, -1, -1, 0};
        table = &tableRecord;
    }

    // Declared first and therefore destroyed last, after the members that were set up with it.
    ChainedAllocator allocator;
    ControllerConstant controller;
    ValueArray* values = nullptr;
    BlendTreeInput input{};
    BlendTreeOutput* output = nullptr;
    BlendTreeWorkspace* workspace = nullptr;
    AnimationSetClipTable* table = nullptr;
    ClipMuscleConstant muscles[3];
    AnimationSetClip clips[3];
    AnimationSetClipTable tableRecord{};
};

TEST_F(BlendTreeWalkTest, WeightedLeavesFillTheOutputInNodeOrderWithTheirOrdinalsAndTheDurationFollowsTheClips)
{
    // 1.5 between thresholds 1 and 2 leaves the first leaf at 0 and gives the other two 0.5 each.
    values->m_FloatValues[0] = 1.5f;
    EvaluateBlendTree(*Tree(kBlendTree1D), input, *output, *workspace, table);
    ASSERT_EQ(3u, output->m_LeafCapacity);
    // Weighted leaves are packed to the front, so entry 0 holds clip 1, while the ordinal keeps
    // the leaf's place among all leaves.
    EXPECT_EQ(1, output->m_Leaves[0].m_ClipIndex);
    EXPECT_EQ(1, output->m_Leaves[0].m_LeafOrdinal) << "the unweighted first leaf still takes ordinal 0";
    EXPECT_FLOAT_EQ(0.5f, output->m_Leaves[0].m_Weight);
    EXPECT_EQ(1, output->m_Leaves[0].m_Mirror);
    EXPECT_EQ(2, output->m_Leaves[1].m_ClipIndex);
    EXPECT_EQ(2, output->m_Leaves[1].m_LeafOrdinal);
    // The leaf's duration of 0.5 is stored as its reciprocal, 1 / 0.5 = 2.
    EXPECT_FLOAT_EQ(2.0f, output->m_Leaves[1].m_InverseDuration);
    // A clip index of -1 marks an output entry that no leaf filled.
    EXPECT_EQ(-1, output->m_Leaves[2].m_ClipIndex);
    // 2 s x 1 x 0.5 + 4 s x 0.5 x 0.5.
    EXPECT_FLOAT_EQ(2.0f, output->m_Duration);
}

TEST_F(BlendTreeWalkTest, DirectWeightsComeFromTheirParametersAndNormaliseOnlyAboveOne)
{
    struct Row
    {
        float a, b, c;
        bool normalise;
        float expected[3];
    };
    // 0.8 + 0.6 = 1.4 exceeds 1, so the weights become 4/7 and 3/7, or stay as they are with the
    // flag off. In the third row the negative value gives weight 0 but still counts in the
    // divisor: -0.5 + 0.8 + 0.9 = 1.2. A sum of 0.5 is not scaled up.
    const Row rows[] = {{0.8f, 0.6f, 0.0f, true, {4.0f / 7.0f, 3.0f / 7.0f, 0.0f}},
                        {0.8f, 0.6f, 0.0f, false, {0.8f, 0.6f, 0.0f}},
                        {-0.5f, 0.8f, 0.9f, true, {0.0f, 0.8f / 1.2f, 0.9f / 1.2f}},
                        {0.2f, 0.3f, 0.0f, true, {0.2f, 0.3f, 0.0f}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.a);
        BlendTreeConstant* tree = Tree(kBlendTreeDirect);
        tree->m_NodeArray[0]->m_BlendDirectData->m_NormalizedBlendValues = row.normalise;
        values->m_FloatValues[0] = row.a;
        values->m_FloatValues[1] = row.b;
        values->m_FloatValues[2] = row.c;
        EvaluateBlendTree(*tree, input, *output, *workspace, table);
        // Results are gathered by clip index because leaves without weight are left out and the
        // rest move up. A clip that is absent keeps 0 here.
        float found[3] = {0, 0, 0};
        for (uint32_t i = 0; i < 3; ++i)
            if (output->m_Leaves[i].m_ClipIndex >= 0)
                found[output->m_Leaves[i].m_ClipIndex] = output->m_Leaves[i].m_Weight;
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_NEAR(row.expected[i], found[i], 1e-6f) << i;
    }
}

TEST_F(BlendTreeWalkTest, TreesWithoutWeightOrNodesLastOneSecond)
{
    // No parameter is written beforehand, so every direct weight is expected to be zero.
    EvaluateBlendTree(*Tree(kBlendTreeDirect), input, *output, *workspace, table);
    EXPECT_EQ(1.0f, output->m_Duration);
    EXPECT_EQ(-1, output->m_Leaves[0].m_ClipIndex);
    BlendTreeConstant empty;
    // Overwrites the 1 left by the first call, so the second check passes only if evaluating the
    // empty tree sets the duration itself.
    output->m_Duration = 5.0f;
    EvaluateBlendTree(empty, input, *output, *workspace, table);
    EXPECT_EQ(1.0f, output->m_Duration);
}

TEST_F(BlendTreeWalkTest, AMissingParameterGivesTheChildrenNoWeight)
{
    BlendTreeConstant* tree = Tree(kBlendTree1D);
    // This id is not registered in SetUp. Reading a missing parameter as 0 would hit threshold 0
    // and give the first leaf full weight; the expected -1 excludes that.
    tree->m_NodeArray[0]->m_BlendEventID = 0xDEAD;
    EvaluateBlendTree(*tree, input, *output, *workspace, table);
    EXPECT_EQ(-1, output->m_Leaves[0].m_ClipIndex);
}

TEST_F(BlendTreeWalkTest, LeafCountCountsEachReachableLeafOnceEvenThroughSharedOrCyclicLinks)
{
    BlendTreeConstant* tree = Tree(kBlendTree1D);
    EXPECT_EQ(3u, GetBlendTreeLeafCount(*tree));
    // Leaf 3 also points back at the root and at leaf 1; an unreachable fifth leaf is not counted.
    Fill(tree->m_NodeArray[3]->m_ChildCount, tree->m_NodeArray[3]->m_ChildIndices, {0u, 1u, 9u}, allocator);
    // The new node gets index 4, and no child list names it. Index 9 in leaf 3's list lies beyond
    // the five nodes, so the count must skip it; leaf 3 itself still counts although it now has
    // children.
    Append(tree->m_NodeCount, tree->m_NodeArray, allocator)->m_ClipID = 0;
    EXPECT_EQ(3u, GetBlendTreeLeafCount(*tree));
    BlendTreeConstant empty;
    EXPECT_EQ(0u, GetBlendTreeLeafCount(empty));
}

TEST(BlendTreeRecordsTest, DestroyGivesBackEveryArrayOfARunTimeTree)
{
    // Counts allocations minus deallocations. Deallocate does not look at its pointer, so
    // releasing a null or releasing twice would push live off zero as surely as a leak.
    struct CountingAllocator : memory::RuntimeBaseAllocator
    {
        ChainedAllocator backing;
        int live = 0;
        void* Allocate(size_t size, size_t alignment) override
        {
            ++live;
            return backing.Allocate(size, alignment);
        }
        void Deallocate(void*) override { --live; }
    } counting;
    BlendTreeConstant* tree = counting.Construct<BlendTreeConstant>();
    ResizeBlobArray(tree->m_NodeCount, tree->m_NodeArray, 1, &counting);
    BlendTreeNodeConstant* node = counting.Construct<BlendTreeNodeConstant>();
    tree->m_NodeArray[0].Set(node);
    // One node carries 1D, 2D and direct data together, so a single destroy call has to go through
    // every kind.
    ResizeBlobArray(node->m_ChildCount, node->m_ChildIndices, 2, &counting);
    node->m_Blend1dData.Set(counting.Construct<Blend1dDataConstant>());
    ResizeBlobArray(node->m_Blend1dData->m_ChildCount, node->m_Blend1dData->m_ChildThresholdArray, 2, &counting);
    node->m_Blend2dData.Set(counting.Construct<Blend2dDataConstant>());
    Blend2dDataConstant& data = *node->m_Blend2dData;
    ResizeBlobArray(data.m_ChildPositionCount, data.m_ChildPositionArray, 2, &counting);
    ResizeBlobArray(data.m_ChildNeighborListCount, data.m_ChildNeighborListArray, 2, &counting);
    // Neighbour list 0 stays empty while list 1 owns an array, so both cases are met inside the
    // same outer array.
    ResizeBlobArray(data.m_ChildNeighborListArray[1].m_Count, data.m_ChildNeighborListArray[1].m_NeighborArray, 1,
                    &counting);
    node->m_BlendDirectData.Set(counting.Construct<BlendDirectDataConstant>());
    ResizeBlobArray(node->m_BlendDirectData->m_ChildBlendEventIDCount,
                    node->m_BlendDirectData->m_ChildBlendEventIDArray, 2, &counting);
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(3, counting);
    BlendTreeOutput* output = CreateBlendTreeOutput(2, counting);
    BlendTreeInput* input = CreateBlendTreeInput(counting);
    // Each object goes back to the allocator it was created from, otherwise the count would not
    // balance.
    DestroyBlendTreeConstant(tree, counting);
    DestroyBlendTreeWorkspace(workspace, counting);
    DestroyBlendTreeOutput(output, counting);
    DestroyBlendTreeInput(input, counting);
    EXPECT_EQ(0, counting.live);
    // Made after the count check, these calls test that a null tree or workspace is accepted.
    DestroyBlendTreeConstant(nullptr, counting);
    DestroyBlendTreeWorkspace(nullptr, counting);
}
