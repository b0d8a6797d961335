/*
 * Builds small controller constants in memory and checks the memory, workspace and input records
 * created from them, then the validator that vets such constants. The constant has to be complete
 * before a Create call, since record sizes and starting values are taken from it. Records go back
 * through the matching Destroy function with the allocator that made them, and CountingAllocator
 * shows whether those calls balance. The validation test creates no records: it damages one index
 * at a time in an otherwise valid constant and expects rejection.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Animation/animcore/ControllerConstantValidation.h"
#include "Runtime/Animation/animcore/ControllerMemory.h"
#include "Runtime/Animation/animcore/CopyBlob.h"
#include "Tests/Fixtures/Animation/ControllerTestSupport.h"

using namespace animcore;
using namespace animcore::statemachine;
using namespace controllertest;

namespace
{
// Counts live pieces so that destroy functions are seen to give back everything they made.
struct CountingAllocator : memory::RuntimeBaseAllocator
{
    ChainedAllocator backing;
    int live = 0;
    void* Allocate(size_t size, size_t alignment) override
    {
        ++live;
        return backing.Allocate(size, alignment);
    }
    // Counts calls, null ones included, so a destroy function that passed a null pointer here
    // would push the count below zero and fail the comparison with 0. Nothing returns to backing.
    void Deallocate(void*) override { --live; }
};
} // namespace

TEST(ControllerMemoryTest, MemoryStartsFromTheConstantsDefaults)
{
    ChainedAllocator allocator;
    ControllerConstant controller;
    SetParameters(controller, {{7, kFloatType}, {8, kBoolType}}, allocator);
    controller.m_DefaultValues->m_FloatValues[0] = 2.5f;
    StateMachineConstant* machine = AddLayerWithMachine(controller, allocator);
    AddState(*machine, 1, 0, allocator);
    AddState(*machine, 2, 0, allocator);
    machine->m_DefaultState = 1;
    machine->m_SynchronizedLayerCount = 2;
    // This layer is added without a state machine, which is why the memory below has 2 layers but
    // only 1 state machine record. Its weight of 0.5 differs from the 1.0 of layer 0, so swapped
    // weights would show.
    Append(controller.m_LayerCount, controller.m_LayerArray, allocator)->m_DefaultWeight = 0.5f;

    ControllerMemory* memory = CreateControllerMemory(controller, allocator);
    ASSERT_NE(nullptr, memory);
    ASSERT_EQ(2u, memory->m_LayerCount);
    EXPECT_EQ(1.0f, memory->m_LayerWeights[0]);
    EXPECT_EQ(0.5f, memory->m_LayerWeights[1]);
    EXPECT_EQ(2.5f, memory->m_Values->m_FloatValues[0]);
    ASSERT_EQ(1u, memory->m_StateMachineCount);
    const StateMachineMemory& state = *memory->m_StateMachineMemory[0];
    // The current state is an index into the machine's states: m_DefaultState is 1, which picks
    // the second state added.
    EXPECT_EQ(1u, state.m_CurrentStateIndex);
    EXPECT_EQ(-1, state.m_TransitionIndex);
    EXPECT_EQ(-1, state.m_TransitionSourceStateIndex);
    EXPECT_EQ(1u, state.m_TransitionType);
    EXPECT_EQ(2u, state.m_SynchronizedLayerCount);

    ControllerInput* input = CreateControllerInput(controller, allocator);
    ASSERT_NE(nullptr, input);
    EXPECT_EQ(1.0f, input->m_Speed);
    EXPECT_EQ(0, input->m_Jumps[1].m_TargetStateID);
}

TEST(ControllerMemoryTest, ABlobCopyOfTheMemoryStandsAloneAndReadsBackEqual)
{
    ChainedAllocator allocator;
    ControllerConstant controller;
    SetParameters(controller, {}, allocator);
    for (uint32_t i = 0; i < 3; ++i)
    {
        StateMachineConstant* machine = AddLayerWithMachine(controller, allocator);
        AddState(*machine, 1, 0, allocator);
        machine->m_SynchronizedLayerCount = i + 1;
    }
    ControllerMemory* memory = CreateControllerMemory(controller, allocator);
    ASSERT_NE(nullptr, memory);
    for (uint32_t i = 0; i < 3; ++i)
    {
        StateMachineMemory& state = *memory->m_StateMachineMemory[i];
        state.m_TransitionTime = 0.25f * (i + 1);
        state.m_InTransition = i == 1;
        // Index i is the last entry of an array of i + 1, e.g. index 2 of 3 for the last machine,
        // so a copy that came out one element short would lose it.
        state.m_SynchronizedLayerAutoWeightArray[i] = 0.5f;
    }
    memory->m_FirstEval = 1;

    ChainedAllocator copies;
    size_t size = 0;
    ControllerMemory* copy = CopyBlob(*memory, copies, size);
    ASSERT_NE(nullptr, copy);
    // Scribble over the original so that the copy cannot be reading it.
    DestroyControllerMemory(memory, allocator);
    // From here on, memory and the arrays of controller refer to released storage, so the checks
    // below may read only copy, which lives in the other allocator.
    allocator.Reset();
    EXPECT_EQ(1, copy->m_FirstEval);
    ASSERT_EQ(3u, copy->m_StateMachineCount);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const StateMachineMemory& state = *copy->m_StateMachineMemory[i];
        EXPECT_EQ(0.25f * (i + 1), state.m_TransitionTime);
        EXPECT_EQ(i == 1, state.m_InTransition);
        ASSERT_EQ(i + 1, state.m_SynchronizedLayerCount);
        EXPECT_EQ(0.5f, state.m_SynchronizedLayerAutoWeightArray[i]);
        const uint8_t* area = reinterpret_cast<const uint8_t*>(&state);
        // The machine record must lie inside the copy's single block of size bytes. Equal values
        // alone would not prove that, since a pointer left on old storage may still find the old
        // contents there.
        EXPECT_TRUE(area >= reinterpret_cast<const uint8_t*>(copy) &&
                    area < reinterpret_cast<const uint8_t*>(copy) + size);
    }
    ASSERT_NE(nullptr, copy->m_Values.Get());
    EXPECT_EQ(0u, copy->m_Values->m_FloatCount);
    EXPECT_EQ(3u, copy->m_LayerCount);
    EXPECT_EQ(1.0f, copy->m_LayerWeights[2]);
}

TEST(ControllerMemoryTest, WorkspaceHasOneResetFlagPerBoolOrTriggerAndEveryRecordIsGivenBack)
{
    CountingAllocator counting;
    // The constant is built straight from the backing allocator, so its pieces stay out of the
    // count and live reflects just the records under test.
    ChainedAllocator& allocator = counting.backing;
    ControllerConstant controller;
    SetParameters(controller, {{1, kBoolType}, {2, kFloatType}, {3, kBoolType}, {4, kTriggerType}}, allocator);
    StateMachineConstant* machine = AddLayerWithMachine(controller, allocator);
    StateConstant* state = AddState(*machine, 1, 0, allocator);
    // A second state whose tree has a root over two leaves sizes the outputs.
    BlendTreeConstant* tree = state->m_BlendTreeConstantArray[0].Get();
    // The root gives up its clip because it now blends children. Its child indices 1 and 2 name
    // nodes that the two Append calls below add, so the tree is complete only after them and must
    // not be used earlier.
    tree->m_NodeArray[0]->m_ClipID = BlendTreeNodeConstant::kNoClip;
    Fill(tree->m_NodeArray[0]->m_ChildCount, tree->m_NodeArray[0]->m_ChildIndices, {1u, 2u}, allocator);
    Append(tree->m_NodeCount, tree->m_NodeArray, allocator)->m_ClipID = 0;
    Append(tree->m_NodeCount, tree->m_NodeArray, allocator)->m_ClipID = 0;
    machine->m_SynchronizedLayerCount = 2;

    ControllerWorkspace* workspace = CreateControllerWorkspace(controller, counting);
    ASSERT_NE(nullptr, workspace);
    EXPECT_EQ(3u, workspace->m_TriggerResetFlagCount);
    ASSERT_NE(nullptr, workspace->m_TriggerResetFlags);
    EXPECT_EQ(2u, workspace->m_SynchronizedLayerWeightCount);
    const StateMachineWorkspace& sm = *workspace->m_StateMachineWorkspace[0];
    ASSERT_EQ(2u, sm.m_MotionSetCount);
    EXPECT_EQ(2u, sm.m_OutputEntryCount);
    EXPECT_EQ(3u, sm.m_BlendTreeWorkspaces[1]->m_NodeCapacity);
    EXPECT_EQ(kNoEvent, workspace->m_StateMachineOutput[0]->m_EventCodes[2]);
    ControllerMemory* memory = CreateControllerMemory(controller, counting);
    ControllerInput* input = CreateControllerInput(controller, counting);
    DestroyControllerWorkspace(workspace, counting);
    DestroyControllerMemory(memory, counting);
    DestroyControllerInput(input, counting);
    // Has to be read before the null calls below, which only need to return without crashing.
    EXPECT_EQ(0, counting.live);
    DestroyControllerWorkspace(nullptr, counting);
    DestroyControllerMemory(nullptr, counting);
    DestroyControllerInput(nullptr, counting);

    ControllerConstant noBools;
    SetParameters(noBools, {{2, kFloatType}}, allocator);
    ControllerWorkspace* plain = CreateControllerWorkspace(noBools, allocator);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(nullptr, plain->m_TriggerResetFlags);
    EXPECT_EQ(nullptr, plain->m_StateMachineOutput) << "no state machines, no arrays";
}

TEST(ControllerConstantValidationTest, AnIndexOutsideItsCountInvalidatesTheConstant)
{
    // Each row breaks one index of a valid two-state controller with one blend tree of two leaves.
    enum Fault
    {
        kNone,
        kTransitionToState7,
        kSelectorDestination,
        kMissingSelector,
        kDefaultState,
        kLayerMachine,
        kLayerSlot,
        kBlendTreeIndex,
        kChildIndex,
        kLeafClip,
        kNeighbour,
        kParameterSlot,
        kAnyStateDestination,
        kMoreMotionSetsThanLayers
    };
    // Relies on the enumerators running without gaps from kNone to kMoreMotionSetsThanLayers; one
    // added after the last would not be tested.
    for (int fault = kNone; fault <= kMoreMotionSetsThanLayers; ++fault)
    {
        SCOPED_TRACE(fault);
        ChainedAllocator allocator;
        ControllerConstant controller;
        SetParameters(controller, {{1, kFloatType}, {2, kTriggerType}}, allocator);
        StateMachineConstant* machine = AddLayerWithMachine(controller, allocator);
        StateConstant* a = AddState(*machine, 1, 0, allocator);
        AddState(*machine, 2, 1, allocator);
        TransitionConstant* toB = AddTransition(*a, 1, allocator);
        SelectorStateConstant* entry =
            Append(machine->m_SelectorStateConstantCount, machine->m_SelectorStateConstantArray, allocator);
        SelectorTransitionConstant* toA =
            Append(entry->m_TransitionConstantCount, entry->m_TransitionConstantArray, allocator);
        BlendTreeNodeConstant* root = a->m_BlendTreeConstantArray[0]->m_NodeArray[0].Get();
        root->m_Blend2dData.Set(allocator.Construct<Blend2dDataConstant>());
        TransitionConstant* any =
            Append(machine->m_AnyStateTransitionConstantCount, machine->m_AnyStateTransitionConstantArray, allocator);
        // This is valid although there are only two states: destinations from 30000 on count into
        // the selector states, so 30000 is selector 0. The kMissingSelector row uses 30001, which
        // asks for a second selector where one exists. A plain destination such as 2 is checked
        // against the state count instead.
        any->m_DestinationState = 30000;
        switch (fault)
        {
        case kTransitionToState7:
            toB->m_DestinationState = 7;
            break;
        case kSelectorDestination:
            toA->m_Destination = 2;
            break;
        case kMissingSelector:
            toB->m_DestinationState = 30001;
            break;
        case kDefaultState:
            machine->m_DefaultState = 2;
            break;
        case kLayerMachine:
            controller.m_LayerArray[0]->m_StateMachineIndex = 1;
            break;
        case kLayerSlot:
            controller.m_LayerArray[0]->m_StateMachineSynchronizedLayerIndex = 1;
            break;
        case kBlendTreeIndex:
            a->m_BlendTreeConstantIndexArray[0] = 1;
            break;
        case kChildIndex:
            Fill(root->m_ChildCount, root->m_ChildIndices, {1u}, allocator);
            break;
        case kLeafClip:
            root->m_ClipID = 2;
            break;
        case kNeighbour:
        {
            Blend2dDataConstant& data = *root->m_Blend2dData;
            // One position with one neighbour list is consistent in itself. The fault is the entry
            // 1 in that list, as 0 is the only child.
            Fill(data.m_ChildPositionCount, data.m_ChildPositionArray, {Vector2f(1, 0)}, allocator);
            ResizeBlobArray(data.m_ChildNeighborListCount, data.m_ChildNeighborListArray, 1, &allocator);
            Fill(data.m_ChildNeighborListArray[0].m_Count, data.m_ChildNeighborListArray[0].m_NeighborArray, {1u},
                 allocator);
            break;
        }
        case kParameterSlot:
            // Entry 1 is the trigger, the only parameter of its type, so slot 0 is the only one it
            // can use.
            controller.m_Values->m_ValueArray[1].m_Index = 1;
            break;
        case kAnyStateDestination:
            any->m_DestinationState = 2;
            break;
        case kMoreMotionSetsThanLayers:
            machine->m_SynchronizedLayerCount = 2;
            break;
        default:
            break;
        }
        // The kNone row must pass, otherwise the rejections could come from a fault in the base
        // constant. Clip ID 2 in the kLeafClip row is the first one outside the 2 passed here.
        EXPECT_EQ(fault == kNone, IsControllerConstantValid(controller, 2));
    }
}
