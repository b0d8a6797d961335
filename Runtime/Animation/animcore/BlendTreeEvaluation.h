#pragma once
// Turns a state's blend tree and the current parameter values into weighted leaves (clip index,
// weight, time scale, mirror, cycle offset) and a duration. All scratch comes from a workspace
// sized once for the controller's largest tree; the evaluation itself allocates nothing.
#include <cstdint>
#include "Runtime/Animation/animcore/BlendTreeConstant.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/ValueArray.h"

namespace animcore
{
// The per-clip part of the controller's animation-set bindings.
struct AnimationSetClipTable;

enum BlendTreeKind : uint32_t
{
    kBlendTree1D = 0,
    kBlendTreeSimpleDirectional2D = 1,
    kBlendTreeFreeformDirectional2D = 2,
    kBlendTreeFreeformCartesian2D = 3,
    kBlendTreeDirect = 4
};

struct BlendTreeInput
{
    const ValueArrayConstant* m_ValuesConstant;
    const ValueArray* m_Values;
};

struct BlendTreeLeaf
{
    float m_Weight;
    // -1: the evaluation left this entry empty.
    int32_t m_ClipIndex;
    float m_InverseDuration;
    uint8_t m_Mirror;
    float m_CycleOffset;
    // Position among all leaves of the tree in node order, weighted or not.
    int32_t m_LeafOrdinal;
};

struct BlendTreeOutput
{
    BlendTreeLeaf* m_Leaves;
    uint32_t m_LeafCapacity;
    float m_Duration;
};

struct BlendTreeWorkspace
{
    float* m_NodeWeights;
    float* m_ChildWeights;
    int32_t* m_NeighborScratch;
    float (*m_ChildPoints)[2];
    // The node count the arrays were made for.
    uint32_t m_NodeCapacity;
};

BlendTreeInput* CreateBlendTreeInput(memory::RuntimeBaseAllocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::RuntimeBaseAllocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCount, memory::RuntimeBaseAllocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::RuntimeBaseAllocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::RuntimeBaseAllocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::RuntimeBaseAllocator& allocator);

// The leaves reachable from node 0; each leaf node counts once, so shared or cyclic child links in
// hostile data cannot inflate it.
uint32_t GetBlendTreeLeafCount(const BlendTreeConstant& tree);

// One weight per entry of the kind's data (thresholds, positions), written to childWeights; x and y
// are the node's parameter values. Direct nodes take their weights in the walk instead. False when
// the node's data does not fit its children or the workspace.
bool ComputeBlendChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights,
                              float x, float y);

// Fills output from the parameter values; the clip table gives each leaf's clip length.
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSetClipTable* clipTable);

// For trees built at run time; constants read from assets go with their chained allocator.
void DestroyBlendTreeNodeConstant(BlendTreeNodeConstant* node, memory::RuntimeBaseAllocator& allocator);
void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::RuntimeBaseAllocator& allocator);
} // namespace animcore
