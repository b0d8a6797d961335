/*
 * Checks that a muscle clip survives writing and reading, that clips which can't be sampled are
 * turned away, and that data of older versions is converted. BuildValidClip makes one known clip
 * inside a StoredMuscleClip; the tests alter it, write it to bytes and read it into a fresh
 * StoredMuscleClip, either directly or through a type tree. Rejection shows in the size: it reads
 * back as 0, and GetValidMuscleClip then returns null. A last group checks EulerToQuaternion by
 * itself.
 */
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <vector>
#include "Runtime/Animation/animcore/ClipSampling.h"
#include "Runtime/Animation/animcore/DenseClipBuilder.h"
#include "Runtime/Animation/animcore/StreamedClipBuilder.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

using namespace animcore;

namespace
{
// The two fields as an animation clip holds them.
struct StoredMuscleClip
{
    // Null until a read or BuildValidClip sets it. It lies in the allocator below, so it is not
    // deleted and must not be used after this struct is gone.
    ClipMuscleConstant* constant = nullptr;
    uint32_t size = 0;
    memory::ChainedAllocator allocator;

    static const char* GetTypeString() { return "AnimationClip"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferMuscleClip(transfer, constant, size, allocator);
    }
};

// Two streamed curves, one dense, two constants; channel 7 on the last curve.
void BuildValidClip(StoredMuscleClip& stored)
{
    memory::ChainedAllocator& allocator = stored.allocator;
    // Built by placement new in allocator memory, aligned to 16 bytes.
    stored.constant = new (allocator.Allocate(sizeof(ClipMuscleConstant), 16)) ClipMuscleConstant();
    Clip* clip = CreateClip(allocator);
    stored.constant->m_Clip.Set(clip);
    AnimationCurve curve;
    // The curve rises from 1 to 3 within one second, so its middle is 2; the sampling check below
    // counts on that.
    curve.AddKey(Keyframe(0.0f, 1.0f));
    curve.AddKey(Keyframe(1.0f, 3.0f));
    StreamedClipBuilder* builder = CreateStreamedClipBuilder(2, 0);
    AddFloatCurve(*builder, 0, curve);
    AddFloatCurve(*builder, 1, curve);
    BuildStreamedClip(*builder, clip->m_StreamedClip, allocator);
    // The finished data is in the allocator's memory by now, so the builder can go.
    DestroyStreamedClipBuilder(builder);
    InitDenseClip(clip->m_DenseClip, 1, allocator, 0.0f, 1.0f, 30.0f);
    SampleFloatCurve(clip->m_DenseClip, 0, curve);
    CreateFloatBlobArray(clip->m_ConstantClip.curveCount, clip->m_ConstantClip.data, 2, allocator);
    // Curves are numbered streamed first (0 and 1), then dense (2), then constant (3 and 4), so 4
    // is the last valid index.
    stored.constant->m_IndexArray[7] = 4;
    // Start, stop and reference values for each of the five curves.
    ResizeBlobArray(stored.constant->m_ValueArrayCount, stored.constant->m_ValueArrayDelta, 5, &allocator);
    ResizeBlobArray(stored.constant->m_ValueArrayReferencePoseCount, stored.constant->m_ValueArrayReferencePose, 5,
                    &allocator);
    // Not a measured size, just a non-zero value that a valid clip must bring back unchanged.
    stored.size = 4096;
}

class ClipMuscleConstantTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

TEST_F(ClipMuscleConstantTest, DefaultsAndRoundTrip)
{
    StoredMuscleClip stored;
    BuildValidClip(stored);
    // The fields set here differ from their defaults, so a reader that skipped them would be
    // noticed.
    stored.constant->m_LoopBlend = true;
    stored.constant->m_StopTime = 2.5f;
    stored.constant->m_DeltaPose.m_DoFArray[54] = 0.25f;
    const std::vector<uint8_t> bytes = WriteStream(stored);

    StoredMuscleClip read;
    ASSERT_TRUE(ReadStream(bytes, read));
    ASSERT_NE(nullptr, GetValidMuscleClip(read.constant, read.size));
    EXPECT_EQ(4096u, read.size);
    EXPECT_TRUE(read.constant->m_LoopBlend);
    EXPECT_FALSE(read.constant->m_LoopTime);
    EXPECT_TRUE(read.constant->m_StartAtOrigin);
    EXPECT_TRUE(read.constant->m_KeepOriginalPositionY);
    EXPECT_EQ(2.5f, read.constant->m_StopTime);
    EXPECT_EQ(0.25f, read.constant->m_DeltaPose.m_DoFArray[54]);
    EXPECT_EQ(4, read.constant->m_IndexArray[7]);
    // Entries that were not set hold -1, meaning no curve.
    EXPECT_EQ(-1, read.constant->m_IndexArray[199]);
    const Clip& clip = *read.constant->m_Clip;
    // Two streamed, one dense and two constant curves.
    EXPECT_EQ(5u, ClipCurveCount(clip));

    // The read clip samples like the built one.
    ClipMemory* memory = CreateClipMemory(clip, read.allocator);
    ClipOutput* output = CreateClipOutput(clip, read.allocator);
    EvaluateClip(clip, 0.5f, *memory, *output);
    // Output 0 is the first streamed curve and output 2 the dense one, so both ways of storing the
    // curve are sampled.
    EXPECT_NEAR(2.0f, output->m_Values[0], 1e-5f);
    EXPECT_NEAR(2.0f, output->m_Values[2], 1e-5f);

    // A writer with no constant writes a default one.
    StoredMuscleClip empty;
    const std::vector<uint8_t> defaults = WriteStream(empty);
    StoredMuscleClip readDefaults;
    // Both constant pointers start out null here: the write supplies a default record, and the
    // read allocates one for it.
    ASSERT_TRUE(ReadStream(defaults, readDefaults));
    ASSERT_NE(nullptr, readDefaults.constant);
    EXPECT_EQ(1.0f, readDefaults.constant->m_StopTime);
}

// A stored muscle clip that sampling would read outside of has no valid muscle clip: size 0.
TEST_F(ClipMuscleConstantTest, UnsampleableClipsReadAsNoMuscleClip)
{
    struct Case
    {
        const char* name;
        std::function<void(ClipMuscleConstant&)> corrupt;
    };
    // The streamed data is a row of frames: a time, a key count, then the keys, which begin with
    // their curve index. So data[1] is the first key count and data[2] the first curve index. The
    // last frame has time +infinity and no keys, which makes it two entries long: dropping one
    // entry cuts its header in half, dropping two removes it. Index entries may be -1 or 0 to 4
    // for five curves, and both value arrays need at least five elements.
    const Case cases[] = {
        {"valid", [](ClipMuscleConstant&) {}},
        {"frame runs past data", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.data[1] = 1000; }},
        {"frame header past data", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.dataSize -= 1; }},
        {"no +infinity end", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.dataSize -= 2; }},
        {"end frame with keys",
         [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.data[c.m_Clip->m_StreamedClip.dataSize - 1] = 1; }},
        {"key curve index is curveCount",
         [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.data[2] = c.m_Clip->m_StreamedClip.curveCount; }},
        {"sample array short", [](ClipMuscleConstant& c) { c.m_Clip->m_DenseClip.m_SampleArraySize -= 1; }},
        {"dense curves without frames", [](ClipMuscleConstant& c) { c.m_Clip->m_DenseClip.m_FrameCount = 0; }},
        {"index entry is the curve count", [](ClipMuscleConstant& c) { c.m_IndexArray[150] = 5; }},
        {"index entry below -1", [](ClipMuscleConstant& c) { c.m_IndexArray[3] = -2; }},
        {"value deltas short of the curves", [](ClipMuscleConstant& c) { c.m_ValueArrayCount = 4; }},
        {"reference pose short of the curves", [](ClipMuscleConstant& c) { c.m_ValueArrayReferencePoseCount = 3; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoredMuscleClip stored;
        BuildValidClip(stored);
        // The damage is done in memory before writing, so the bytes are well formed and hold a
        // clip with bad contents.
        c.corrupt(*stored.constant);
        const std::vector<uint8_t> bytes = WriteStream(stored);
        StoredMuscleClip read;
        // The read itself succeeds in every row; only the size tells whether the clip was
        // accepted.
        ASSERT_TRUE(ReadStream(bytes, read));
        const bool valid = std::strcmp(c.name, "valid") == 0;
        EXPECT_EQ(valid ? 4096u : 0u, read.size);
        EXPECT_EQ(valid, GetValidMuscleClip(read.constant, read.size) != nullptr);

        // The converting read makes the same decision.
        TypeTree tree;
        GenerateTree(stored, tree);
        StoredMuscleClip converted;
        ASSERT_TRUE(ReadConverting(tree, bytes, converted));
        EXPECT_EQ(valid ? 4096u : 0u, converted.size);
    }
}

// Index of the first node with this type. A miss returns 0, which is also the index of the first
// node, so pass a type that is known to be in the tree.
uint16_t FindNode(const TypeTree& tree, const char* type)
{
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
        if (std::strcmp(TypeTreeIterator(&tree, i).Type(), type) == 0)
            return static_cast<uint16_t>(i);
    return 0;
}

// Index entries from 48 on sit three places lower in data older than version 3, and version 1 data
// also ends up with loop time set.
TEST_F(ClipMuscleConstantTest, OlderVersionsMoveIndexEntriesAndLoopTime)
{
    StoredMuscleClip stored;
    BuildValidClip(stored);
    stored.constant->m_IndexArray[7] = -1;
    // A pattern of 1, -1, -1 gives entries 51 to 53 values that differ from the 0, 2, 4 moved into
    // them, so a missing move can't pass.
    for (int i = 0; i < kHumanChannelCount; ++i)
        stored.constant->m_IndexArray[i] = i % 3 == 0 ? 1 : -1;
    // Entries 48 to 50 should turn up at 51 to 53 and entry 196 at 199, while 48 to 50 keep their
    // own values too.
    stored.constant->m_IndexArray[48] = 0;
    stored.constant->m_IndexArray[49] = 2;
    stored.constant->m_IndexArray[50] = 4;
    stored.constant->m_IndexArray[196] = 3;
    stored.constant->m_LoopBlend = true;
    // Stored as false, so a true value after reading can only come from the conversion.
    stored.constant->m_LoopTime = false;
    const std::vector<uint8_t> bytes = WriteStream(stored);
    struct Case
    {
        int16_t version;
        bool moved;
        bool loopTime;
    };
    // Version 3 reads as stored, version 2 moves the entries, and version 1 moves them and changes
    // the loop time.
    for (const Case c : {Case{3, false, false}, Case{2, true, false}, Case{1, true, true}})
    {
        SCOPED_TRACE(c.version);
        TypeTree tree;
        GenerateTree(stored, tree);
        // The bytes are the same in each round; only the version in the tree makes the reader
        // treat them as older data.
        tree.Nodes()[FindNode(tree, "ClipMuscleConstant")].m_Version = c.version;
        StoredMuscleClip read;
        ASSERT_TRUE(ReadConverting(tree, bytes, read));
        const int32_t* index = read.constant->m_IndexArray;
        EXPECT_EQ(0, index[48]);
        EXPECT_EQ(2, index[49]);
        EXPECT_EQ(4, index[50]);
        EXPECT_EQ(c.moved ? 0 : stored.constant->m_IndexArray[51], index[51]);
        EXPECT_EQ(c.moved ? 2 : stored.constant->m_IndexArray[52], index[52]);
        EXPECT_EQ(c.moved ? 4 : stored.constant->m_IndexArray[53], index[53]);
        EXPECT_EQ(c.moved ? 3 : stored.constant->m_IndexArray[199], index[199]);
        EXPECT_EQ(c.loopTime, read.constant->m_LoopTime);
    }
}

TEST(EulerToQuaternion, SingleAxisAnglesAndWrapping)
{
    // Sine and cosine of 45 degrees, the half angle of a 90 degree turn.
    const float h = 0.70710677f;
    struct Case
    {
        float degrees[3];
        int order;
        float expected[4];
    };
    // Angles are not wrapped before halving. 450 degrees is the same turn as 90, but its half
    // angle of 225 gives a negative sine and cosine, so the result is the negated quaternion.
    const Case cases[] = {
        {{90.0f, 0.0f, 0.0f}, 0, {h, 0.0f, 0.0f, h}},
        {{0.0f, 90.0f, 0.0f}, 0, {0.0f, h, 0.0f, h}},
        {{0.0f, 0.0f, 90.0f}, 0, {0.0f, 0.0f, h, h}},
        {{450.0f, 0.0f, 0.0f}, 0, {-h, 0.0f, 0.0f, -h}}, // half angle 225 degrees
        {{-90.0f, 0.0f, 0.0f}, 3, {-h, 0.0f, 0.0f, h}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.degrees[0] << " " << c.degrees[1] << " order " << c.order);
        const float4 q = EulerToQuaternion(float3(c.degrees[0], c.degrees[1], c.degrees[2]), c.order);
        // The sign is part of the expectation: q and -q would be the same rotation but do not both
        // pass.
        EXPECT_NEAR(c.expected[0], q.x, 1e-5f);
        EXPECT_NEAR(c.expected[1], q.y, 1e-5f);
        EXPECT_NEAR(c.expected[2], q.z, 1e-5f);
        EXPECT_NEAR(c.expected[3], q.w, 1e-5f);
    }
}
} // namespace
