/*
 * Turns a blend tree and the current parameter values into a list of weighted clips and one
 * blended duration. EvaluateBlendTree starts the root at weight 1 and passes over the nodes in
 * index order, splitting each node's weight among its children by the blend type's rule and
 * writing leaves to the output. The caller first creates an input, an output sized by the leaf
 * count and a workspace sized by the node count, all reusable between evaluations. The workspace
 * is scratch memory, so evaluations running at the same time need separate ones. The Destroy
 * functions must get the allocator that was used for creation.
 */
#include "Runtime/Animation/animcore/BlendTreeEvaluation.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Animation/animcore/AnimationSetClipTable.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace animcore
{
namespace
{
// Stop minus start time of the clip's muscle constant; 0 when the table, the entry or the constant
// is missing.
float ClipLength(const AnimationSetClipTable* table, uint32_t clipIndex)
{
    if (table == nullptr || clipIndex >= table->clipCount || table->clips == nullptr)
        return 0.0f;
    const ClipMuscleConstant* muscle = table->clips[clipIndex].muscleClip;
    return muscle != nullptr ? muscle->m_StopTime - muscle->m_StartTime : 0.0f;
}

// Null means either a zero count or a failed allocation. CreateBlendTreeWorkspace rules out the
// zero count first, so there it means failure.
template <class T> T* AllocateZeroed(uint32_t count, memory::RuntimeBaseAllocator& allocator)
{
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(sizeof(T) * count, 4);
    if (memory != nullptr)
        std::memset(memory, 0, sizeof(T) * count);
    return static_cast<T*>(memory);
}

// The parameter's float value; false when it is not a float parameter of the values.
bool ReadFloatParameter(const BlendTreeInput& input, uint32_t id, float& value)
{
    // The ID leads to an entry, and the entry's type and index lead to the float array. On failure
    // value is untouched, so callers set it beforehand.
    const int32_t entry = FindValueIndex(input.m_ValuesConstant, id);
    if (entry < 0 || input.m_Values == nullptr)
        return false;
    const ValueConstant& constant = input.m_ValuesConstant->m_ValueArray[entry];
    if (constant.m_Type != kFloatType || constant.m_Index >= input.m_Values->m_FloatCount)
        return false;
    value = input.m_Values->m_FloatValues[constant.m_Index];
    return true;
}

// Linear blend between the two thresholds around x. With thresholds 0, 1, 3 and x = 1.5, child 0
// gets 0 because threshold 1 is already below x, child 1 gets (1.5 - 3) / (1 - 3) = 0.75 and child
// 2 gets (1.5 - 1) / (3 - 1) = 0.25.
void Compute1D(const Blend1dDataConstant& data, float* weights, float x)
{
    const uint32_t n = data.m_ChildCount;
    const float* t = data.m_ChildThresholdArray.Get();
    if (n == 0)
        return;
    // Clamping gives the end child full weight when x lies outside the thresholds; with 0, 1, 3 an
    // x of 5 is treated as 3.
    x = std::max(x, t[0]);
    x = std::min(x, t[n - 1]);
    for (uint32_t i = 0; i < n; ++i)
    {
        float d;
        if (x >= t[i])
        {
            if (i == n - 1)
            {
                weights[i] = 1.0f;
                continue;
            }
            // The next threshold is also below x, so x lies outside this child's span.
            if (t[i + 1] < x)
            {
                weights[i] = 0.0f;
                continue;
            }
            d = t[i + 1];
        }
        else
        {
            if (i == 0)
            {
                weights[i] = 1.0f;
                continue;
            }
            if (x < t[i - 1])
            {
                weights[i] = 0.0f;
                continue;
            }
            d = t[i - 1];
        }
        // Here d is the threshold on the other side of x. Equal neighbouring thresholds would
        // divide by zero, so the child takes 1.
        weights[i] = t[i] == d ? 1.0f : (x - d) / (t[i] - d);
    }
}

bool IsOrigin(const Vector2f& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

// Blends the two children whose directions enclose the input, and gives what is left to the child
// at the origin. Writes one weight per position, so weights needs that much room;
// ComputeBlendChildWeights checks it.
void ComputeSimpleDirectional(const Blend2dDataConstant& data, uint32_t childCount, float* weights, float x, float y)
{
    const uint32_t n = data.m_ChildPositionCount;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    if (n == 0 || childCount == 0)
        return;
    // Early returns below rely on this: children not assigned a weight stay at 0.
    std::fill(weights, weights + n, 0.0f);
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    // The input has no direction here, so the child at the origin takes everything or, without
    // one, the children share equally.
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (IsOrigin(p[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        std::fill(weights, weights + n, 1.0f / static_cast<float>(n));
        return;
    }
    int32_t centre = -1, sideA = -1, sideB = -1;
    float bestA = -100000.0f, bestB = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (IsOrigin(p[i]))
        {
            // Two centres leave the blend undefined.
            if (centre >= 0)
                return;
            centre = static_cast<int32_t>(i);
            continue;
        }
        // Not zero, because children at the origin were handled above.
        const float length = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y);
        const float ux = p[i].x / length, uy = p[i].y / length;
        const float dot = ux * x + uy * y;
        // The sign tells on which side of the child's direction the input lies. The input's length
        // is the same for all children, so the largest dot on a side marks the closest direction
        // there.
        const float cross = ux * y - uy * x;
        if (cross > 0.0f)
        {
            if (dot > bestA)
            {
                bestA = dot;
                sideA = static_cast<int32_t>(i);
            }
        }
        else if (dot > bestB)
        {
            bestB = dot;
            sideB = static_cast<int32_t>(i);
        }
    }
    // Stays 1 unless both sides are found, and then everything goes to the centre or is shared.
    float h = 1.0f;
    if (sideA >= 0 && sideB >= 0)
    {
        const Vector2f& a = p[sideA];
        const Vector2f& b = p[sideB];
        // Solves input = wa * a + wb * b. For a = (1, 0), b = (0, 1) and input (0.25, 0.5), wa is
        // 0.25, wb is 0.5 and h, the rest, is 0.25.
        const float det = a.x * b.y - a.y * b.x;
        float wa = (b.y * x - b.x * y) / det;
        float wb = (a.x * y - a.y * x) / det;
        h = 1.0f - wa - wb;
        // The input lies beyond the line through both children, so their weights are scaled back
        // to a sum of 1: input (1, 1) in the example above gives 0.5 each and no rest.
        if (h < 0.0f)
        {
            h = 0.0f;
            const float sum = wa + wb;
            wa /= sum;
            wb /= sum;
        }
        else if (h > 1.0f)
        {
            h = 1.0f;
            wa = wb = 0.0f;
        }
        weights[sideA] = wa;
        weights[sideB] = wb;
    }
    // Without a centre the rest is added evenly to all children, on top of what the two sides
    // already have.
    if (centre >= 0)
        weights[centre] = h;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += h / static_cast<float>(n);
}

// Scales weights to a sum of 1, for example 0.6 and 0.2 to 0.75 and 0.25. If all are 0 the
// children share equally, so a freeform blend does not lose its parent's weight.
void NormaliseOrShare(float* weights, uint32_t n)
{
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        sum += weights[i];
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / static_cast<float>(n);
}

// The pair and neighbour data must cover every child for the walks below to stay inside.
bool FreeformDataFits(const Blend2dDataConstant& data, bool polar)
{
    // Held in 64 bits so that n * n cannot wrap: 65536 children would give 0 in 32 bits and pass
    // the check.
    const uint64_t n = data.m_ChildPositionCount;
    if (data.m_ChildPairVectorCount < n * n || data.m_ChildPairAvgMagInvCount < n * n ||
        data.m_ChildNeighborListCount < n || (polar && data.m_ChildMagnitudeCount < n))
        return false;
    return true;
}

// Weighs children by direction and distance from the origin. A child starts from a weight based on
// angle, and each listed neighbour may lower it according to how far the input has moved from the
// child toward that neighbour. The smallest result counts, and the weights are then normalised.
void ComputeFreeformPolar(const Blend2dDataConstant& data, BlendTreeWorkspace& workspace, float* weights, float x,
                          float y)
{
    const uint32_t n = data.m_ChildPositionCount;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const float* m = data.m_ChildMagnitudeArray.Get();
    const Vector2f* v = data.m_ChildPairVectorArray.Get();
    const float* k = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    const bool inputAtOrigin = x == 0.0f && y == 0.0f;
    const float g = std::sqrt(x * x + y * y);
    float(*points)[2] = workspace.m_ChildPoints;
    for (uint32_t i = 0; i < n; ++i)
    {
        // Children at the origin, and an input at the origin, have no direction and use angle 0.
        float angle = 0.0f;
        if (!inputAtOrigin && !IsOrigin(p[i]))
        {
            const float length = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y);
            float cosine = (p[i].x * x + p[i].y * y) / (length * g);
            // Rounding can push the cosine slightly past 1, for which acos returns NaN.
            cosine = std::min(1.0f, std::max(-1.0f, cosine));
            angle = std::acos(cosine);
            // acos loses the side; the cross product's sign restores it, so turns either way from
            // the child differ.
            if (p[i].x * y - p[i].y * x < 0.0f)
                angle = -angle;
        }
        points[i][0] = angle;
        points[i][1] = g - m[i];
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        // The factor is 1 / pi: a child straight ahead starts at 1, one at a right angle at 0.5
        // and one directly opposite at 0.
        float w = 1.0f - std::fabs(points[i][0]) * 0.31830987f;
        const MotionNeighborList& list = neighbours[i];
        for (uint32_t e = 0; e < list.m_Count; ++e)
        {
            const uint32_t j = list.m_NeighborArray[e];
            if (j >= n)
                continue;
            const Vector2f& pair = v[j * n + i];
            const float kk = k[j * n + i];
            float a = points[i][0];
            float c = pair.x;
            // A child at the origin has no angle of its own, so the stored pair angle is replaced
            // by the input's angle to the other child. For two children off the origin, an input
            // at the origin uses the pair's own angle instead.
            if (IsOrigin(p[i]))
                c = points[j][0];
            else if (IsOrigin(p[j]))
                c = points[i][0];
            else if (pair.x == 0.0f || inputAtOrigin)
                a = pair.x;
            const float denominator = pair.y * pair.y + c * c;
            // The two children do not differ in angle or magnitude, so there is nothing to blend
            // between and the division below would fail.
            if (denominator == 0.0f)
                continue;
            // Projects the input's offset from child i, as magnitude and angle, onto the pair: 1
            // at the child itself, falling as the input moves toward the neighbour. A result of 0
            // or less rules the child out, whatever the remaining neighbours give.
            const float h = 1.0f - (pair.y * (g - m[i]) * kk + c * a) / denominator;
            if (h <= 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::min(w, h);
        }
        weights[i] = w;
    }
    NormaliseOrShare(weights, n);
}

// Like the polar version but on plain x and y offsets, with no starting weight by angle.
void ComputeFreeformCartesian(const Blend2dDataConstant& data, BlendTreeWorkspace& workspace, float* weights, float x,
                              float y)
{
    const uint32_t n = data.m_ChildPositionCount;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const Vector2f* v = data.m_ChildPairVectorArray.Get();
    const float* k = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    float(*points)[2] = workspace.m_ChildPoints;
    for (uint32_t i = 0; i < n; ++i)
    {
        points[i][0] = x - p[i].x;
        points[i][1] = y - p[i].y;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0f;
        const MotionNeighborList& list = neighbours[i];
        for (uint32_t e = 0; e < list.m_Count; ++e)
        {
            const uint32_t j = list.m_NeighborArray[e];
            // Skips the child itself and indices outside the position array.
            if (j == i || j >= n)
                continue;
            const Vector2f& pair = v[j * n + i];
            // For an offset of (0.5, 0), a pair vector of (2, 0) and a factor of 0.25, h is 1 - 1
            // * 0.25 = 0.75.
            const float h = 1.0f - (points[i][0] * pair.x + points[i][1] * pair.y) * k[j * n + i];
            if (h < 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::min(w, h);
        }
        weights[i] = w;
    }
    NormaliseOrShare(weights, n);
}
} // namespace

// Both pointers start null and are for the caller to set; the record does not own what they point
// to.
BlendTreeInput* CreateBlendTreeInput(memory::RuntimeBaseAllocator& allocator)
{
    BlendTreeInput* input = allocator.Construct<BlendTreeInput>();
    if (input != nullptr)
        *input = BlendTreeInput{nullptr, nullptr};
    return input;
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::RuntimeBaseAllocator& allocator)
{
    // Frees the record alone, leaving the values and their description to their owner.
    allocator.DeallocateIfNotNull(input);
}

// Returns a complete output or null. GetBlendTreeLeafCount gives a sufficient leafCount; with
// fewer entries EvaluateBlendTree drops the leaves that no longer fit. Zero is valid and gives an
// output without leaves.
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCount, memory::RuntimeBaseAllocator& allocator)
{
    void* storage = allocator.Allocate(sizeof(BlendTreeOutput), 8);
    if (storage == nullptr)
        return nullptr;
    BlendTreeOutput* output = static_cast<BlendTreeOutput*>(storage);
    *output = BlendTreeOutput{nullptr, 0, 0.0f};
    if (leafCount != 0)
    {
        output->m_Leaves = static_cast<BlendTreeLeaf*>(allocator.Allocate(sizeof(BlendTreeLeaf) * leafCount, 4));
        if (output->m_Leaves == nullptr)
        {
            // The record is useless without its leaves, so it is released rather than leaked.
            allocator.Deallocate(output);
            return nullptr;
        }
        for (uint32_t i = 0; i < leafCount; ++i)
            output->m_Leaves[i] = BlendTreeLeaf{0.0f, 0, 1.0f, 0, 0.0f, 0};
        output->m_LeafCapacity = leafCount;
    }
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::RuntimeBaseAllocator& allocator)
{
    if (output == nullptr)
        return;
    // The leaves go first, since their pointer is read from the record freed next.
    allocator.DeallocateIfNotNull(output->m_Leaves);
    allocator.Deallocate(output);
}

// nodeCount bounds both the nodes evaluated and the children weighed per node, so it should be the
// tree's full node count.
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::RuntimeBaseAllocator& allocator)
{
    void* storage = allocator.Allocate(sizeof(BlendTreeWorkspace), 8);
    if (storage == nullptr)
        return nullptr;
    BlendTreeWorkspace* workspace = static_cast<BlendTreeWorkspace*>(storage);
    *workspace = BlendTreeWorkspace{nullptr, nullptr, nullptr, nullptr, 0};
    if (nodeCount == 0)
        return workspace;
    workspace->m_NodeWeights = AllocateZeroed<float>(nodeCount, allocator);
    workspace->m_ChildWeights = AllocateZeroed<float>(nodeCount, allocator);
    workspace->m_NeighborScratch = AllocateZeroed<int32_t>(nodeCount, allocator);
    // Not zeroed, unlike the others: both freeform blends write a point for each child before
    // reading it.
    workspace->m_ChildPoints = static_cast<float(*)[2]>(allocator.Allocate(sizeof(float[2]) * nodeCount, 4));
    if (workspace->m_NodeWeights == nullptr || workspace->m_ChildWeights == nullptr ||
        workspace->m_NeighborScratch == nullptr || workspace->m_ChildPoints == nullptr)
    {
        // Works on a partly built workspace because the pointers began as null and null ones are
        // skipped.
        DestroyBlendTreeWorkspace(workspace, allocator);
        return nullptr;
    }
    workspace->m_NodeCapacity = nodeCount;
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::RuntimeBaseAllocator& allocator)
{
    if (workspace == nullptr)
        return;
    allocator.DeallocateIfNotNull(workspace->m_NodeWeights);
    allocator.DeallocateIfNotNull(workspace->m_ChildWeights);
    allocator.DeallocateIfNotNull(workspace->m_NeighborScratch);
    allocator.DeallocateIfNotNull(workspace->m_ChildPoints);
    allocator.Deallocate(workspace);
}

// Counts the leaves reachable from the root, each once even if several parents list it. The
// visited marks also end the walk if children lead back to an earlier node.
uint32_t GetBlendTreeLeafCount(const BlendTreeConstant& tree)
{
    const uint32_t nodeCount = tree.m_NodeCount;
    if (nodeCount == 0 || tree.m_NodeArray.IsNull())
        return 0;
    // Visited marks and a stack of node indices; a node is pushed at most once.
    dynamic_array<uint32_t> stack(kMemTempAlloc);
    dynamic_array<uint8_t> visited(kMemTempAlloc);
    visited.resize_initialized(nodeCount);
    // A size mismatch means the marks could not be allocated; the count is then 0.
    if (visited.size() != nodeCount)
        return 0;
    stack.push_back(0);
    visited[0] = 1;
    uint32_t leaves = 0;
    while (!stack.empty())
    {
        const uint32_t index = stack.back();
        stack.pop_back();
        const BlendTreeNodeConstant* node = tree.m_NodeArray[index].Get();
        if (node == nullptr)
            continue;
        if (node->m_ClipID != BlendTreeNodeConstant::kNoClip)
            ++leaves;
        const uint32_t* children = node->m_ChildIndices.Get();
        for (uint32_t c = 0; children != nullptr && c < node->m_ChildCount; ++c)
        {
            const uint32_t child = children[c];
            // Marking at the time of the push, not the pop, keeps a node from being on the stack
            // twice.
            if (child < nodeCount && visited[child] == 0)
            {
                visited[child] = 1;
                stack.push_back(child);
            }
        }
    }
    return leaves;
}

// Returns false, leaving childWeights untouched, when the blend data is missing or does not fit,
// or when the type is not handled here; EvaluateBlendTree deals with direct blends itself. The
// array needs room for m_NodeCapacity floats, as the checks below use that as the limit.
bool ComputeBlendChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights,
                              float x, float y)
{
    const uint32_t capacity = workspace.m_NodeCapacity;
    switch (node.m_BlendType)
    {
    case kBlendTree1D:
    {
        const Blend1dDataConstant* data = node.m_Blend1dData.Get();
        // The blend functions write as many weights as the data has children, not the node, so it
        // is the data's count that must fit.
        if (data == nullptr || data->m_ChildCount > capacity)
            return false;
        Compute1D(*data, childWeights, x);
        return true;
    }
    case kBlendTreeSimpleDirectional2D:
    {
        const Blend2dDataConstant* data = node.m_Blend2dData.Get();
        if (data == nullptr || data->m_ChildPositionCount > capacity)
            return false;
        ComputeSimpleDirectional(*data, node.m_ChildCount, childWeights, x, y);
        return true;
    }
    case kBlendTreeFreeformDirectional2D:
    case kBlendTreeFreeformCartesian2D:
    {
        const bool polar = node.m_BlendType == kBlendTreeFreeformDirectional2D;
        const Blend2dDataConstant* data = node.m_Blend2dData.Get();
        if (data == nullptr || data->m_ChildPositionCount > capacity || !FreeformDataFits(*data, polar))
            return false;
        if (data->m_ChildPositionCount == 0)
            return true;
        if (polar)
            ComputeFreeformPolar(*data, workspace, childWeights, x, y);
        else
            ComputeFreeformCartesian(*data, workspace, childWeights, x, y);
        return true;
    }
    default:
        return false;
    }
}

// Relies on parents having lower indices than their children: a child visited before its parent
// would still have weight 0. Nodes that the root does not reach keep weight 0 and add no leaves.
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSetClipTable* clipTable)
{
    // A clip index of -1 marks an unused entry. The other fields keep values from the previous
    // evaluation, so readers must check the index first.
    for (uint32_t i = 0; i < output.m_LeafCapacity; ++i)
        output.m_Leaves[i].m_ClipIndex = -1;
    output.m_Duration = 0.0f;
    // Nodes beyond the workspace's capacity are left out.
    const uint32_t nodeCount = std::min(tree.m_NodeCount, workspace.m_NodeCapacity);
    if (nodeCount == 0 || tree.m_NodeArray.IsNull())
    {
        output.m_Duration = 1.0f;
        return;
    }
    float* nodeWeights = workspace.m_NodeWeights;
    float* childWeights = workspace.m_ChildWeights;
    std::fill(nodeWeights, nodeWeights + nodeCount, 0.0f);
    nodeWeights[0] = 1.0f;

    uint32_t filled = 0;
    int32_t ordinal = 0;
    float duration = 0.0f, weightSum = 0.0f;
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[i].Get();
        if (node == nullptr)
            continue;
        const float weight = nodeWeights[i];
        if (node->m_ClipID != BlendTreeNodeConstant::kNoClip)
        {
            // Weighted leaves are packed at the front of the output.
            if (weight > 0.0f && filled < output.m_LeafCapacity)
            {
                BlendTreeLeaf& leaf = output.m_Leaves[filled++];
                leaf.m_Weight = weight;
                leaf.m_ClipIndex = static_cast<int32_t>(node->m_ClipID);
                leaf.m_InverseDuration = node->m_Duration != 0.0f ? 1.0f / node->m_Duration : 1.0f;
                leaf.m_Mirror = node->m_Mirror ? 1 : 0;
                leaf.m_CycleOffset = node->m_CycleOffset;
                leaf.m_LeafOrdinal = ordinal;
                const float length = ClipLength(clipTable, node->m_ClipID);
                // Sums clip lengths by weight: 2 seconds at 0.25 and 1 second at 0.75 give 1.25.
                // The absolute value keeps a negative m_Duration from shortening the total.
                duration += std::fabs(length * node->m_Duration) * weight;
                weightSum += weight;
            }
            // Counts leaves of weight 0 too, so a clip keeps its ordinal while its position in the
            // output changes with the weights.
            ++ordinal;
        }
        const uint32_t childCount = node->m_ChildCount;
        const uint32_t* children = node->m_ChildIndices.Get();
        if (childCount == 0 || children == nullptr)
            continue;
        const uint32_t usable = std::min(childCount, workspace.m_NodeCapacity);
        // The array is shared by all nodes, and a failed blend leaves it untouched, so old weights
        // must be cleared here.
        std::fill(childWeights, childWeights + usable, 0.0f);
        // Each child is driven by its own parameter; negative values weigh 0.
        if (node->m_BlendType == kBlendTreeDirect)
        {
            const BlendDirectDataConstant* direct = node->m_BlendDirectData.Get();
            float sum = 0.0f;
            for (uint32_t c = 0; c < usable; ++c)
            {
                float value = 0.0f;
                if (direct != nullptr && c < direct->m_ChildBlendEventIDCount)
                {
                    const uint32_t id = direct->m_ChildBlendEventIDArray[c];
                    if (id == 0xFFFFFFFF || !ReadFloatParameter(input, id, value))
                        value = 0.0f;
                }
                childWeights[c] = value > 0.0f ? value : 0.0f;
                sum += value;
            }
            // Values 1, 1 and 2 become 0.25, 0.25 and 0.5, while 0.2 and 0.3 stay as they are
            // because their sum is below 1.
            if (direct != nullptr && direct->m_NormalizedBlendValues && sum > 1.0f)
                for (uint32_t c = 0; c < usable; ++c)
                    childWeights[c] /= sum;
        }
        else
        {
            float x = 0.0f, y = 0.0f;
            const bool twoDimensional = node->m_BlendType != kBlendTree1D;
            const bool found = ReadFloatParameter(input, node->m_BlendEventID, x) &&
                               (!twoDimensional || ReadFloatParameter(input, node->m_BlendEventYID, y));
            // A missing parameter or an unknown kind leaves every child at 0.
            if (found)
                ComputeBlendChildWeights(*node, workspace, childWeights, x, twoDimensional ? y : 0.0f);
        }
        // A child's weight is its share of the parent's. It is assigned rather than added, so a
        // node listed by several parents keeps the last one's value.
        for (uint32_t c = 0; c < usable; ++c)
            if (children[c] < nodeCount)
                nodeWeights[children[c]] = childWeights[c] * weight;
    }
    // With no weighted leaf the duration falls back to 1, not 0. A sum below 1 is averaged out, so
    // 0.6 at a total weight of 0.5 gives 1.2; a sum above 1, possible with direct blends, is not
    // divided.
    if (weightSum == 0.0f)
        duration = 1.0f;
    else if (weightSum < 1.0f)
        duration /= weightSum;
    output.m_Duration = duration;
}

// The node, its data records and their arrays must each be a separate allocation from this
// allocator, because they are freed one by one. Inner arrays go before the record that holds their
// pointers.
void DestroyBlendTreeNodeConstant(BlendTreeNodeConstant* node, memory::RuntimeBaseAllocator& allocator)
{
    if (node == nullptr)
        return;
    allocator.DeallocateIfNotNull(node->m_ChildIndices.Get());
    if (Blend1dDataConstant* data = node->m_Blend1dData.Get())
    {
        allocator.DeallocateIfNotNull(data->m_ChildThresholdArray.Get());
        allocator.Deallocate(data);
    }
    if (Blend2dDataConstant* data = node->m_Blend2dData.Get())
    {
        allocator.DeallocateIfNotNull(data->m_ChildPositionArray.Get());
        allocator.DeallocateIfNotNull(data->m_ChildMagnitudeArray.Get());
        allocator.DeallocateIfNotNull(data->m_ChildPairVectorArray.Get());
        allocator.DeallocateIfNotNull(data->m_ChildPairAvgMagInvArray.Get());
        if (MotionNeighborList* lists = data->m_ChildNeighborListArray.Get())
        {
            // Each list owns its own index array, so these go before the array of lists.
            for (uint32_t i = 0; i < data->m_ChildNeighborListCount; ++i)
                allocator.DeallocateIfNotNull(lists[i].m_NeighborArray.Get());
            allocator.Deallocate(lists);
        }
        allocator.Deallocate(data);
    }
    if (BlendDirectDataConstant* data = node->m_BlendDirectData.Get())
    {
        allocator.DeallocateIfNotNull(data->m_ChildBlendEventIDArray.Get());
        allocator.Deallocate(data);
    }
    allocator.Deallocate(node);
}

// Frees the nodes, then the array of pointers to them, then the tree. A node must not sit in two
// slots, or it would be freed twice.
void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::RuntimeBaseAllocator& allocator)
{
    if (tree == nullptr)
        return;
    if (OffsetPtr<BlendTreeNodeConstant>* nodes = tree->m_NodeArray.Get())
    {
        for (uint32_t i = 0; i < tree->m_NodeCount; ++i)
            DestroyBlendTreeNodeConstant(nodes[i].Get(), allocator);
        allocator.Deallocate(nodes);
    }
    allocator.Deallocate(tree);
}
} // namespace animcore
