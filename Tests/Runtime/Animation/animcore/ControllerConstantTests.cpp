/*
 * Builds small animation controllers in memory, stores them, reads them back, and checks that the
 * values and the memory layout survive. BuildController fills one known controller and
 * ExpectController checks selected values from it, so the two have to be changed together. The
 * Stored structs and ReadAsStored imitate data written in older formats: a value is serialized, a
 * type tree is generated from the same value, the tree may be edited, and the bytes are then read
 * through it into the current type. The last tests cover defaults, destruction, truncated input
 * and byte equality of blob copies. Blocks live in chained allocators, so an allocator must
 * outlive the records read into it.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/ControllerConstant.h"
#include "Runtime/Animation/animcore/CopyBlob.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Fuzz/ControllerConstantFuzzInput.h"
#include "Tests/Runtime/Animation/animcore/BlockTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

using namespace animcore;
using animcore::memory::ChainedAllocator;

namespace
{
// Sizes the pointer array to n and constructs a record for each slot, so no slot is left without a
// target. The first record is returned because the callers that use the result add exactly one and
// fill it in. With n == 0 there is no slot to read, hence the null result.
template <class T> T* Add(uint32_t& count, OffsetPtr<OffsetPtr<T>>& array, uint32_t n, ChainedAllocator& allocator)
{
    ResizeBlobArray(count, array, n, &allocator);
    for (uint32_t i = 0; i < n; ++i)
        array[i].Set(allocator.Construct<T>());
    return n != 0 ? array[0].Get() : nullptr;
}

// Node i takes the i-th clip ID and nothing else is set, so the nodes have no children.
// LeafTree({40, 41}) gives two nodes with m_ClipID 40 and 41.
BlendTreeConstant* LeafTree(std::initializer_list<uint32_t> clipIDs, ChainedAllocator& allocator)
{
    BlendTreeConstant* tree = allocator.Construct<BlendTreeConstant>();
    Add(tree->m_NodeCount, tree->m_NodeArray, static_cast<uint32_t>(clipIDs.size()), allocator);
    uint32_t i = 0;
    for (uint32_t id : clipIDs)
        tree->m_NodeArray[i++]->m_ClipID = id;
    return tree;
}

// One layer over one state machine with one state of one blend tree, and two parameters.
ControllerConstant* BuildController(ChainedAllocator& allocator)
{
    ControllerConstant* controller = allocator.Construct<ControllerConstant>();
    LayerConstant* layer = Add(controller->m_LayerCount, controller->m_LayerArray, 1, allocator);
    layer->m_StateMachineIndex = 0;
    // The values written here and below are mostly unusual ones, so that a field which is skipped
    // or read from the wrong place shows up as a mismatch. Index 2 also stays below the
    // synchronized layer count of 3 set on the machine.
    layer->m_StateMachineSynchronizedLayerIndex = 2;
    layer->m_BodyMask.word2 = 0x7FFFF;
    layer->m_LayerBlendingMode = 1;
    layer->m_DefaultWeight = 0.75f;
    layer->m_SkeletonMask.Set(allocator.Construct<SkeletonMask>());
    ResizeBlobArray(layer->m_SkeletonMask->m_Count, layer->m_SkeletonMask->m_Data, 1, &allocator);
    layer->m_SkeletonMask->m_Data[0].m_PathHash = 0xABCD;
    layer->m_SkeletonMask->m_Data[0].m_Weight = 0.5f;

    StateMachineConstant* machine = Add(controller->m_StateMachineCount, controller->m_StateMachineArray, 1, allocator);
    machine->m_SynchronizedLayerCount = 3;
    machine->m_DefaultState = 0;
    StateConstant* state = Add(machine->m_StateConstantCount, machine->m_StateConstantArray, 1, allocator);
    state->m_NameID = 11;
    state->m_PathID = 77;
    state->m_Speed = 2.0f;
    state->m_CycleOffset = 0.25f;
    TransitionConstant* transition =
        Add(state->m_TransitionConstantCount, state->m_TransitionConstantArray, 1, allocator);
    transition->m_DestinationState = 30001;
    ConditionConstant* condition =
        Add(transition->m_ConditionConstantCount, transition->m_ConditionConstantArray, 1, allocator);
    condition->m_EventID = 99;
    condition->m_EventThreshold = 0.5f;
    // Three entries but one tree: the test looks at the middle entry, where -1 checks that the
    // sign survives storage.
    ResizeBlobArray(state->m_BlendTreeConstantIndexCount, state->m_BlendTreeConstantIndexArray, 3, &allocator);
    state->m_BlendTreeConstantIndexArray[1] = -1;
    ResizeBlobArray(state->m_BlendTreeConstantCount, state->m_BlendTreeConstantArray, 1, &allocator);
    state->m_BlendTreeConstantArray[0].Set(LeafTree({40, 41}, allocator));

    controller->m_Values.Set(allocator.Construct<ValueArrayConstant>());
    // One parameter is a float and the other a trigger, while the defaults hold one float and one
    // bool. Values are kept in one array per kind, so both parameters carry 0 in their last field
    // rather than 0 and 1.
    ValueArrayConstant& values = *controller->m_Values;
    ResizeBlobArray(values.m_Count, values.m_ValueArray, 2, &allocator);
    values.m_ValueArray[0] = ValueConstant{0x1234, kFloatType, 0};
    values.m_ValueArray[1] = ValueConstant{0x5678, kTriggerType, 0};
    controller->m_DefaultValues.Set(allocator.Construct<ValueArray>());
    ValueArray& defaults = *controller->m_DefaultValues;
    ResizeBlobArray(defaults.m_FloatCount, defaults.m_FloatValues, 1, &allocator);
    defaults.m_FloatValues[0] = 3.5f;
    ResizeBlobArray(defaults.m_BoolCount, defaults.m_BoolValues, 1, &allocator);
    defaults.m_BoolValues[0] = true;
    return controller;
}

// A failed ASSERT leaves only this helper, and the calling test goes on. The count and null
// assertions come before the indexing they protect, so keep that order when adding checks.
void ExpectController(const ControllerConstant& controller)
{
    ASSERT_EQ(1u, controller.m_LayerCount);
    const LayerConstant& layer = *controller.m_LayerArray[0];
    EXPECT_EQ(2u, layer.m_StateMachineSynchronizedLayerIndex);
    EXPECT_EQ(0x7FFFFu, layer.m_BodyMask.word2);
    EXPECT_EQ(1, layer.m_LayerBlendingMode);
    ASSERT_NE(nullptr, layer.m_SkeletonMask.Get());
    EXPECT_EQ(0xABCDu, layer.m_SkeletonMask->m_Data[0].m_PathHash);
    ASSERT_EQ(1u, controller.m_StateMachineCount);
    const StateMachineConstant& machine = *controller.m_StateMachineArray[0];
    EXPECT_EQ(3u, machine.m_SynchronizedLayerCount);
    ASSERT_EQ(1u, machine.m_StateConstantCount);
    const StateConstant& state = *machine.m_StateConstantArray[0];
    EXPECT_EQ(77u, state.m_PathID);
    EXPECT_EQ(0.25f, state.m_CycleOffset);
    EXPECT_EQ(30001u, state.m_TransitionConstantArray[0]->m_DestinationState);
    EXPECT_EQ(0.5f, state.m_TransitionConstantArray[0]->m_ConditionConstantArray[0]->m_EventThreshold);
    ASSERT_EQ(3u, state.m_BlendTreeConstantIndexCount);
    EXPECT_EQ(-1, state.m_BlendTreeConstantIndexArray[1]);
    // Reaches through state, tree pointer, node pointer and clip ID in one expression, so it
    // covers nested pointer arrays. Node 1 holds 41, the second ID given to LeafTree.
    EXPECT_EQ(41u, state.m_BlendTreeConstantArray[0]->m_NodeArray[1]->m_ClipID);
    ASSERT_NE(nullptr, controller.m_Values.Get());
    EXPECT_EQ(kTriggerType, controller.m_Values->m_ValueArray[1].m_Type);
    ASSERT_NE(nullptr, controller.m_DefaultValues.Get());
    EXPECT_EQ(3.5f, controller.m_DefaultValues->m_FloatValues[0]);
    EXPECT_TRUE(controller.m_DefaultValues->m_BoolValues[0]);
}

// Changes a name in the type tree and leaves the stored bytes alone, which makes the data look as
// if it had been written when the field was called something else. The assertion catches a current
// name that is no longer in the tree; without it a renamed field could turn a test into one that
// checks nothing.
void Rename(TypeTree& tree, const char* current, const char* stored)
{
    const TypeTreeIterator node = FindNode(tree.Root(), current);
    ASSERT_FALSE(node.IsNull()) << current;
    tree.AssignNameString(node, stored);
}

// A state as stored by versions 1 and 2: the current fields, then the leaf infos after the bools.
struct StoredOldState
{
    // The test overwrites this with 3, 2 and 1. The layout stays the same for each of them, so
    // differences in the result come from the version number alone.
    int32_t version = 2;
    StateConstant state;
    uint32_t infoCount = 0;
    OffsetPtr<LeafInfoConstant> infos;

    // Reports the name of the current type, so the generated tree describes a StateConstant and
    // not this helper struct.
    static const char* GetTypeString() { return "StateConstant"; }
    // The order of these calls is the order of the bytes and of the tree nodes. It has to stay
    // that of the old format, even if the current StateConstant later moves or drops a field.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        StateConstant& s = state;
        transfer.SetVersion(version);
        TransferBlobArray(transfer, s.m_TransitionConstantCount, s.m_TransitionConstantArray, "m_TransitionConstantArray");
        TransferBlobArray(transfer, s.m_BlendTreeConstantIndexCount, s.m_BlendTreeConstantIndexArray,
                          "m_BlendTreeConstantIndexArray");
        TransferBlobArray(transfer, s.m_BlendTreeConstantCount, s.m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
        transfer.Transfer(s.m_NameID, "m_NameID");
        transfer.Transfer(s.m_PathID, "m_PathID");
        transfer.Transfer(s.m_FullPathID, "m_FullPathID");
        transfer.Transfer(s.m_TagID, "m_TagID");
        transfer.Transfer(s.m_SpeedParamID, "m_SpeedParamID");
        transfer.Transfer(s.m_MirrorParamID, "m_MirrorParamID");
        transfer.Transfer(s.m_CycleOffsetParamID, "m_CycleOffsetParamID");
        transfer.Transfer(s.m_TimeParamID, "m_TimeParamID");
        transfer.Transfer(s.m_Speed, "m_Speed");
        transfer.Transfer(s.m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(s.m_IKOnFeet, "m_IKOnFeet");
        transfer.Transfer(s.m_WriteDefaultValues, "m_WriteDefaultValues");
        transfer.Transfer(s.m_Loop, "m_Loop");
        transfer.Transfer(s.m_Mirror, "m_Mirror");
        TransferBlobArray(transfer, infoCount, infos, "m_LeafInfoArray");
        transfer.Align();
    }
};

// A version-1 node: the current fields, then the thresholds on the node itself.
struct StoredVersionOneNode
{
    // Only the fields named in Transfer reach the stream. The node's m_Blend1dData is not among
    // them, so any such data found after reading was made by the reader.
    BlendTreeNodeConstant node;
    uint32_t thresholdCount = 0;
    OffsetPtr<float> thresholds;

    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        BlendTreeNodeConstant& n = node;
        transfer.SetVersion(1);
        transfer.Transfer(n.m_BlendType, "m_BlendType");
        transfer.Transfer(n.m_BlendEventID, "m_BlendEventID");
        transfer.Transfer(n.m_BlendEventYID, "m_BlendEventYID");
        TransferBlobArray(transfer, n.m_ChildCount, n.m_ChildIndices, "m_ChildIndices");
        transfer.Transfer(n.m_ClipID, "m_ClipID");
        transfer.Transfer(n.m_Duration, "m_Duration");
        transfer.Transfer(n.m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(n.m_Mirror, "m_Mirror");
        // Padding after m_Mirror has to come before the threshold array, because the array follows
        // the aligned end of the older fields.
        transfer.Align();
        TransferBlobArray(transfer, thresholdCount, thresholds, "m_ChildThresholdArray");
    }
};

// Writes value, generates its tree, lets edit change the stored tree, then converting-reads into T.
template <class T, class Stored, class Edit>
T* ReadAsStored(Stored& value, ChainedAllocator& allocator, Edit edit)
{
    // Bytes and tree come from the same value, so they agree until edit runs. The edit is applied
    // after the bytes are written and therefore changes how they are interpreted, not what they
    // contain.
    const std::vector<uint8_t> bytes = WriteBlockStream(value);
    TypeTree tree;
    GenerateBlockTree(value, tree);
    edit(tree);
    // The result belongs to the caller's allocator and is valid as long as that is. The check
    // below is an EXPECT because a fatal gtest assertion cannot be used in a function that returns
    // a value.
    T* read = allocator.Construct<T>();
    EXPECT_TRUE(ReadBlockConverting(tree, bytes, *read, allocator));
    return read;
}
} // namespace

class ControllerConstantTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so both calls are repeated within one process and have
    // to tolerate that.
    void SetUp() override
    {
        EnsureCommonStringTable();
        RegisterControllerConstantFieldRenames();
    }
};

// Sends one controller through three routes: the plain stream read, the read converted through a
// type tree, and the blob copy. Each result gets its own allocator, so the records do not share
// storage.
TEST_F(ControllerConstantTest, RoundTripsThroughEveryKindAndTheBlobCopy)
{
    ChainedAllocator allocator;
    ControllerConstant* controller = BuildController(allocator);
    const std::vector<uint8_t> bytes = WriteBlockStream(*controller);
    TypeTree tree;
    GenerateBlockTree(*controller, tree);

    ChainedAllocator streamed;
    ControllerConstant* fromStream = streamed.Construct<ControllerConstant>();
    EXPECT_TRUE(ReadBlockStream(bytes, *fromStream, streamed));
    ExpectController(*fromStream);

    ChainedAllocator converted;
    ControllerConstant* fromTree = converted.Construct<ControllerConstant>();
    EXPECT_TRUE(ReadBlockConverting(tree, bytes, *fromTree, converted));
    ExpectController(*fromTree);

    ChainedAllocator copies;
    size_t size = 0;
    ControllerConstant* copy = CopyBlob(*controller, copies, size);
    // Releases the source before the copy is checked. A pointer in the copy that still led into
    // the source would then refer to released memory. From here on, controller must not be used.
    allocator.Reset();
    ASSERT_NE(nullptr, copy);
    ExpectController(*copy);
}

// Compares the size the blob writer gives a record with its sizeof, since a blob is used in place
// as the record itself. A field added to a struct but not to its Transfer can show up here as a
// difference. The controller has layers and still has to match sizeof(ControllerConstant), so the
// sizes cover the record without its arrays.
TEST_F(ControllerConstantTest, BlobLayoutOfEveryRecordIsItsMemoryLayout)
{
    ChainedAllocator allocator;
    ControllerConstant* controller = BuildController(allocator);
    LayerConstant& layer = *controller->m_LayerArray[0];
    StateMachineConstant& machine = *controller->m_StateMachineArray[0];
    StateConstant& state = *machine.m_StateConstantArray[0];
    TransitionConstant& transition = *state.m_TransitionConstantArray[0];
    BlendTreeNodeConstant& node = *state.m_BlendTreeConstantArray[0]->m_NodeArray[0];
    // BuildController creates none of these five types, so default-constructed ones stand in; the
    // record size does not depend on the contents.
    SelectorStateConstant selector;
    SelectorTransitionConstant selectorTransition;
    Blend2dDataConstant blend2d;
    BlendDirectDataConstant direct;
    LeafInfoConstant leafInfo;
    EXPECT_EQ(sizeof(ControllerConstant), BlobSizeOf(*controller));
    EXPECT_EQ(sizeof(LayerConstant), BlobSizeOf(layer));
    EXPECT_EQ(sizeof(StateMachineConstant), BlobSizeOf(machine));
    EXPECT_EQ(sizeof(StateConstant), BlobSizeOf(state));
    EXPECT_EQ(sizeof(TransitionConstant), BlobSizeOf(transition));
    EXPECT_EQ(sizeof(BlendTreeNodeConstant), BlobSizeOf(node));
    EXPECT_EQ(sizeof(SelectorStateConstant), BlobSizeOf(selector));
    EXPECT_EQ(sizeof(SelectorTransitionConstant), BlobSizeOf(selectorTransition));
    EXPECT_EQ(sizeof(Blend2dDataConstant), BlobSizeOf(blend2d));
    EXPECT_EQ(sizeof(BlendDirectDataConstant), BlobSizeOf(direct));
    EXPECT_EQ(sizeof(LeafInfoConstant), BlobSizeOf(leafInfo));
    EXPECT_EQ(sizeof(ValueArray), BlobSizeOf(*controller->m_DefaultValues));
}

TEST_F(ControllerConstantTest, EarlierFieldNamesLandInTheCurrentFields)
{
    ChainedAllocator source;
    ControllerConstant* controller = BuildController(source);
    ChainedAllocator allocator;
    // Each renamed field has a value that ExpectController checks: one layer, index 2, count 3 and
    // path ID 77. A name the reader did not recognise would leave the field unfilled and fail
    // there.
    ControllerConstant* read = ReadAsStored<ControllerConstant>(*controller, allocator, [](TypeTree& tree) {
        Rename(tree, "m_LayerArray", "m_HumanLayerArray");
        Rename(tree, "m_StateMachineSynchronizedLayerIndex", "m_StateMachineMotionSetIndex");
        Rename(tree, "m_SynchronizedLayerCount", "m_MotionSetCount");
        Rename(tree, "m_PathID", "m_ID");
    });
    ExpectController(*read);
}

TEST_F(ControllerConstantTest, LayerBlendingModeIsFoundOnlyUnderItsLiteralName)
{
    ChainedAllocator source;
    ControllerConstant* controller = BuildController(source);
    ChainedAllocator allocator;
    // The tree stores this field under a name that includes the cast text. With the plain name in
    // its place the reader finds no match, so the stored 1 is dropped and the mode stays 0. The
    // unmatched field must still be stepped over, which the weight check confirms.
    ControllerConstant* read = ReadAsStored<ControllerConstant>(
        *controller, allocator, [](TypeTree& tree) { Rename(tree, "(int&)m_LayerBlendingMode", "m_LayerBlendingMode"); });
    ASSERT_EQ(1u, read->m_LayerCount);
    EXPECT_EQ(0, read->m_LayerArray[0]->m_LayerBlendingMode);
    EXPECT_EQ(0.75f, read->m_LayerArray[0]->m_DefaultWeight) << "the fields after it are still read";
}

TEST_F(ControllerConstantTest, OldStatesTurnLeafClipIDsIntoIndicesAndVersionOneLosesItsCycleOffset)
{
    const uint32_t A = 0x1000, B = 0x2000, C = 0x3000;
    struct Row
    {
        int32_t version;
        float cycleOffset;
        uint32_t clipB;
    };
    // The leaf info lists {A, B} with offset 5, so an ID becomes 5 plus its position: A turns into
    // 5 and B into 6. Version 3 keeps the IDs although the list is stored as well. Version 1 does
    // the same conversion as version 2 and also resets the cycle offset from 0.25 to 0.
    const Row rows[] = {{3, 0.25f, B}, {2, 0.25f, 6}, {1, 0.0f, 6}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.version);
        ChainedAllocator source;
        StoredOldState stored;
        stored.version = row.version;
        stored.state.m_CycleOffset = 0.25f;
        // Two trees share one leaf info, and A sits in the second tree although it is first in the
        // list. This shows that the index follows the position in the list and not the order of
        // the nodes.
        ResizeBlobArray(stored.state.m_BlendTreeConstantCount, stored.state.m_BlendTreeConstantArray, 2, &source);
        stored.state.m_BlendTreeConstantArray[0].Set(LeafTree({B, C}, source));
        stored.state.m_BlendTreeConstantArray[1].Set(LeafTree({A}, source));
        ResizeBlobArray(stored.infoCount, stored.infos, 1, &source);
        ResizeBlobArray(stored.infos[0].m_Count, stored.infos[0].m_IDArray, 2, &source);
        stored.infos[0].m_IDArray[0] = A;
        stored.infos[0].m_IDArray[1] = B;
        stored.infos[0].m_IndexOffset = 5;

        ChainedAllocator allocator;
        // The edit does nothing here, because the old layout already comes from StoredOldState
        // itself.
        StateConstant* state = ReadAsStored<StateConstant>(stored, allocator, [](TypeTree&) {});
        EXPECT_EQ(row.cycleOffset, state->m_CycleOffset);
        ASSERT_EQ(2u, state->m_BlendTreeConstantCount);
        const BlendTreeConstant& first = *state->m_BlendTreeConstantArray[0];
        EXPECT_EQ(row.clipB, first.m_NodeArray[0]->m_ClipID);
        EXPECT_EQ(C, first.m_NodeArray[1]->m_ClipID) << "an ID in no list is kept";
        EXPECT_EQ(row.version <= 2 ? 5u : A, state->m_BlendTreeConstantArray[1]->m_NodeArray[0]->m_ClipID);
    }
}

TEST_F(ControllerConstantTest, VersionOneNodeThresholdsMoveIntoANewOneDimensionalData)
{
    ChainedAllocator source;
    StoredVersionOneNode stored;
    // The thresholds become 0, 0.5 and 1.0, so the last one read back has to be 1.0. The clip ID
    // of 4 checks that moving them leaves the other node fields intact.
    ResizeBlobArray(stored.thresholdCount, stored.thresholds, 3, &source);
    for (uint32_t i = 0; i < 3; ++i)
        stored.thresholds[i] = 0.5f * i;
    stored.node.m_ClipID = 4;
    ChainedAllocator allocator;
    BlendTreeNodeConstant* node = ReadAsStored<BlendTreeNodeConstant>(stored, allocator, [](TypeTree&) {});
    EXPECT_EQ(4u, node->m_ClipID);
    ASSERT_NE(nullptr, node->m_Blend1dData.Get());
    ASSERT_EQ(3u, node->m_Blend1dData->m_ChildCount);
    EXPECT_EQ(1.0f, node->m_Blend1dData->m_ChildThresholdArray[2]);
}

TEST_F(ControllerConstantTest, NewRecordsHaveTheirDefaults)
{
    TransitionConstant transition;
    // Compares the bits of the float, so the default must be exactly the float nearest to 0.9 and
    // not merely close to it. memcpy reads the bits without breaking the aliasing rules.
    uint32_t exitTime = 0;
    std::memcpy(&exitTime, &transition.m_ExitTime, 4);
    EXPECT_EQ(0x3F666666u, exitTime);
    EXPECT_TRUE(transition.m_OrderedInterruption);
    EXPECT_EQ(kLastType, ValueConstant().m_Type);
    BlendTreeNodeConstant node;
    EXPECT_EQ(BlendTreeNodeConstant::kNoClip, node.m_ClipID);
    EXPECT_EQ(0xFFFFFFFFu, node.m_BlendEventID);
    StateConstant state;
    EXPECT_EQ(1.0f, state.m_Speed);
    EXPECT_TRUE(state.m_IKOnFeet && state.m_WriteDefaultValues);
    EXPECT_EQ(1u, ConditionConstant().m_ConditionMode);
}

TEST_F(ControllerConstantTest, DestroyGivesBackThePointerArraysAndTheRecord)
{
    // Records each pointer handed back and keeps the memory in backing. That is what allows the
    // test to read controller->m_LayerArray after the controller has been destroyed.
    struct CountingAllocator : memory::RuntimeBaseAllocator
    {
        ChainedAllocator backing;
        std::vector<void*> freed;
        void* Allocate(size_t size, size_t alignment) override { return backing.Allocate(size, alignment); }
        void Deallocate(void* pointer) override { freed.push_back(pointer); }
    } allocator;
    ControllerConstant* controller = allocator.Construct<ControllerConstant>();
    // Only the array of two pointers is allocated, with no layers behind it. The expected list
    // therefore has two entries, in this order: the array, then the record that holds it.
    ResizeBlobArray(controller->m_LayerCount, controller->m_LayerArray, 2, &allocator);
    DestroyControllerConstantRecord(controller, allocator);
    EXPECT_EQ((std::vector<void*>{controller->m_LayerArray.Get(), controller}), allocator.freed)
        << "the empty state-machine array is skipped";
    // A null record has to be accepted; the call only needs to return.
    DestroyControllerConstantRecord(nullptr, allocator);
}

TEST_F(ControllerConstantTest, EveryPrefixOfAStoredControllerReadsCleanlyInEveryMode)
{
    ChainedAllocator source;
    const std::vector<uint8_t> full = WriteBlockStream(*BuildSeedController(source));
    TypeTree trees[2];
    GenerateControllerTree(trees[0], false);
    GenerateControllerTree(trees[1], true);
    // The mode travels as the first byte of the input: 0 for the plain stream, then converting
    // with the current tree, then converting with the old one. The old-tree bit also picks
    // trees[1] in the calls below.
    const uint8_t modes[] = {0, kControllerFuzzConverting, kControllerFuzzConverting | kControllerFuzzOldTree};

    // The whole stream gives the same block in every mode.
    std::vector<std::vector<uint8_t>> blobs;
    for (uint8_t mode : modes)
    {
        std::vector<uint8_t> input(1, mode);
        input.insert(input.end(), full.begin(), full.end());
        ChainedAllocator allocator;
        ControllerConstant* read =
            ReadControllerConstantInput(input.data(), input.size(), allocator, &trees[(mode & kControllerFuzzOldTree) ? 1 : 0]);
        ASSERT_NE(nullptr, read);
        dynamic_array<uint8_t> blob(kMemTempAlloc);
        // Flattening the result into a blob lets whole controllers be compared byte by byte,
        // although their records lie at different addresses.
        WriteBlob(*read, blob, false);
        blobs.emplace_back(blob.begin(), blob.end());
    }
    EXPECT_EQ(blobs[0], blobs[1]);
    EXPECT_EQ(blobs[0], blobs[2]);

    // Truncated data reports the corrupted file (quietly here) and reads what it holds.
    static int s_Reports = 0;
    // The hook is a lambda without captures, so its counter has to be static to be reachable.
    // Counting proves that the truncated reads were really noticed.
    SetPrintHook([](LogType, const char*, va_list) {
        ++s_Reports;
        return false;
    });
    // Lengths go 0, 3, 6, 9 and so on, which keeps the run short while still cutting at all four
    // positions within a 4-byte word. Length 0 leaves just the mode byte. The full length is left
    // out because the loop above has covered it.
    for (size_t length = 0; length < full.size(); length += 3)
        for (uint8_t mode : modes)
        {
            SCOPED_TRACE(testing::Message() << "length " << length << " mode " << int(mode));
            std::vector<uint8_t> input(1, mode);
            input.insert(input.end(), full.begin(), full.begin() + length);
            ChainedAllocator allocator;
            ControllerConstant* read = ReadControllerConstantInput(input.data(), input.size(), allocator,
                                                                   &trees[(mode & kControllerFuzzOldTree) ? 1 : 0]);
            ASSERT_NE(nullptr, read);
            // Even a cut-off stream has to give a non-null controller that passes this check. The
            // size passed in includes the mode byte, so it is length + 1.
            EXPECT_TRUE(CheckReadControllerConstant(*read, input.size()));
        }
    // Removes the hook again, since it is global and would otherwise swallow the output of later
    // tests.
    SetPrintHook(nullptr);
    EXPECT_GT(s_Reports, 0);
}

TEST_F(ControllerConstantTest, BlobCopyHoldsTheBlobWritersBytes)
{
    // Zero-filled pieces, so that the padding of the records compares equal as well.
    struct ZeroingAllocator : memory::RuntimeBaseAllocator
    {
        ChainedAllocator backing;
        void* Allocate(size_t size, size_t alignment) override
        {
            // Clears the piece before a record is constructed in it, so bytes that no field covers
            // stay zero.
            void* piece = backing.Allocate(size, alignment);
            if (piece != nullptr)
                std::memset(piece, 0, size);
            return piece;
        }
        void Deallocate(void*) override {}
    } allocator;
    ChainedAllocator seed;
    ControllerConstant* built = BuildSeedController(seed);
    // The seed is built with an ordinary allocator, whose padding bytes are not controlled.
    // Storing it and reading it back through the zeroing allocator gives the same controller with
    // known padding.
    const std::vector<uint8_t> stream = WriteBlockStream(*built);
    // The copy is made in a scratch buffer that starts at 32 KB: the second case outgrows it twice.
    for (const uint32_t extraValues : {0u, 6000u})
    {
        SCOPED_TRACE(extraValues);
        ControllerConstant* controller = allocator.Construct<ControllerConstant>();
        ASSERT_TRUE(ReadBlockStream(stream, *controller, allocator));
        if (extraValues != 0)
        {
            // Both lists are replaced together, and the defaults are created from the new constant
            // so that their float array has a slot for each of the 6000 values.
            controller->m_Values.Set(CreateValueArrayConstantOfType(kFloatType, extraValues, allocator));
            controller->m_DefaultValues.Set(CreateValueArray(controller->m_Values.Get(), allocator));
            for (uint32_t i = 0; i < extraValues; ++i)
                controller->m_DefaultValues->m_FloatValues[i] = 0.25f * static_cast<float>(i);
        }

        dynamic_array<uint8_t> written(kMemTempAlloc);
        WriteBlob(*controller, written, false);
        // Checks the test's own setup: starting at 32 KB, a buffer that doubles must grow twice
        // only for more than 64 KB. If the records shrank, the large case could stop covering that
        // growth without anyone noticing.
        EXPECT_EQ(extraValues != 0, written.size() > 64 * 1024);
        ChainedAllocator copies;
        size_t size = 0;
        const uint8_t* copy = reinterpret_cast<const uint8_t*>(CopyBlob(*controller, copies, size));
        ASSERT_NE(nullptr, copy);
        // The sizes are asserted first, because memcmp would read past the shorter block if they
        // differed.
        ASSERT_EQ(written.size(), size);
        EXPECT_EQ(0, std::memcmp(written.data(), copy, size));
    }
}
