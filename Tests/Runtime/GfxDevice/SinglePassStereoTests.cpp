/*
 * Checks how SinglePassStereo turns matrix, viewport, mode and draw requests into calls on a back
 * end and a device. Both are fakes that append text lines to a call list, and tests compare such a
 * list with the expected sequence, so the order of calls counts as well as their absence. The
 * fixture runs init and then empties the lists, leaving a test with what it caused itself. Values
 * are also read from the block's constant-set images by byte offset. Eye arguments are 0 for left,
 * 1 for right and 2 for both, while active-eye masks add 1 for left and 2 for right.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/ISinglePassStereoDevice.h"
#include "Runtime/GfxDevice/SinglePassStereo.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Records the back end's side as one line per call.
class RecordingStereoImpl : public ISinglePassStereoImpl
{
public:
    // The base-class flag decides the eye index layout at init: false gives a 16-byte buffer per
    // eye, true a 32-byte buffer for both.
    explicit RecordingStereoImpl(bool combinedEyeIndices = false) { m_EyeIndicesInOneBuffer = combinedEyeIndices; }

    void SetViewport(const GfxRectInt& r) override { Log("SetViewport " + Rect(r)); }
    void OnScissorRectsChanged(const GfxRectInt& l, const GfxRectInt& r) override
    {
        Log("OnScissorRectsChanged " + Rect(l) + " " + Rect(r));
    }
    void SetScissor(const GfxRectInt& r) override { Log("SetScissor " + Rect(r)); }
    void SetActiveEye(int32_t eye, bool switched) override
    {
        Log("SetActiveEye " + std::to_string(eye) + (switched ? " switched" : ""));
    }
    void InitStereoConstants(int32_t set, const char* name, const Vector4f* offsets) override
    {
        // Name and offsets arrive as pointers and are turned into text during the call, so neither
        // is kept. offsets must hold two vectors, one per eye.
        Log("InitStereoConstants " + std::to_string(set) + " " + name + " " + Vec(offsets[0]) + " " + Vec(offsets[1]));
    }
    void UploadStereoConstants(int32_t set, const void* image) override
    {
        Log("UploadStereoConstants " + std::to_string(set));
        // Keeps the bytes so that a test can check the upload itself. The copy reads
        // kStereoConstantSetSize bytes whatever the set, so image has to be at least that long.
        std::memcpy(uploadedImage, image, sizeof(uploadedImage));
    }
    void SetStereoConstantMatrix(int32_t set, int32_t offset, const Matrix4x4f& m) override
    {
        // Only element 0 is logged, in the six-decimal form of std::to_string, so 10 reads as
        // 10.000000. A matrix that differs elsewhere gives the same line.
        Log("Matrix " + std::to_string(set) + " " + std::to_string(offset) + " " + std::to_string(m[0]));
    }
    void SetStereoConstantVector(int32_t set, int32_t offset, const float v[4]) override
    {
        Log("Vector " + std::to_string(set) + " " + std::to_string(offset) + " " +
            Vec(Vector4f(v[0], v[1], v[2], v[3])));
    }
    void DrawStereo(const StereoDrawArguments&, bool instanced) override
    {
        Log(std::string("DrawStereo") + (instanced ? " instanced" : ""));
    }

    std::vector<std::string> calls;
    uint8_t uploadedImage[kStereoConstantSetSize] = {};

private:
    void Log(const std::string& s) { calls.push_back(s); }
    static std::string Rect(const GfxRectInt& r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
               std::to_string(r.height);
    }
    static std::string Vec(const Vector4f& v)
    {
        char text[64];
        // %g drops trailing zeros, hence (0.5,1,0,0). A float takes at most 12 characters, as in
        // -1.17549e-38, so four of them with commas, brackets and terminator need 54 of the 64
        // bytes.
        std::snprintf(text, sizeof(text), "(%g,%g,%g,%g)", v.x, v.y, v.z, v.w);
        return text;
    }
};

class FakeStereoDevice : public ISinglePassStereoDevice
{
public:
    // Negating element 0 tells the device projection apart from the one passed in: 2 becomes -2,
    // which shows which of the two was returned or uploaded.
    void CalculateStereoDeviceProjection(Matrix4x4f& m) override { m[0] *= -1.0f; }
    void LinkStereoConstantBuffers(const char* l, const char* r, const char* c, int32_t size) override
    {
        calls.push_back(std::string("Link ") + l + " " + r + " " + c + " " + std::to_string(size));
    }
    void WriteNamedConstantBuffer(const char* name, const void* data, size_t size) override
    {
        int32_t first = 0;
        // Logs the first 32 bits of the data as an integer, which for the per-eye buffers is the
        // eye index. data must hold at least four bytes.
        std::memcpy(&first, data, sizeof(first));
        calls.push_back(std::string("Write ") + name + " " + std::to_string(size) + " " + std::to_string(first));
    }
    // The block falls back to this viewport when it returns to mode 0.
    GfxRectInt GetStereoBaseViewport() override { return {0, 0, 640, 480}; }
    int32_t GetStereoRendererType() override { return rendererType; }
    void MarkStereoStateDirty() override { ++dirtyCount; }
    bool IsScissorEnabled() override { return scissorEnabled; }
    bool IsStereoClaimedByPlugin() override { return false; }

    std::vector<std::string> calls;
    // With 16, init writes and links eye index buffers; with 21 it links the globals alone.
    int32_t rendererType = 16;
    int dirtyCount = 0;
    bool scissorEnabled = false;
};

// Element 0 carries the value to recognise and elements 12 to 14 the translation, so Filled(10)
// has the position (11,12,13). As the rest is the identity, element 0 of an inverse is 1/first,
// and element 0 of a product is the product of the two firsts.
Matrix4x4f Filled(float first)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m[0] = first;
    m[12] = first + 1.0f;
    m[13] = first + 2.0f;
    m[14] = first + 3.0f;
    return m;
}

float SetFloat(const SinglePassStereo& block, int32_t set, int32_t offset)
{
    float value;
    // Copies the bytes because reading a byte image through a float pointer would break the
    // aliasing rules. The caller must keep offset + 4 within the set.
    std::memcpy(&value, block.GetConstantSet(set) + offset, sizeof(value));
    return value;
}

class SinglePassStereoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitSinglePassStereo(block, &impl, &device);
        // Init has made its own calls by now; left in, they would head the list in each exact
        // comparison.
        impl.calls.clear();
        device.calls.clear();
        device.dirtyCount = 0;
    }

    // The block is given pointers to both fakes, so they are declared before it: members are
    // destroyed in reverse order, and the fakes outlive the block.
    RecordingStereoImpl impl;
    FakeStereoDevice device;
    SinglePassStereo block;
    StereoDrawArguments draw;
};
} // namespace

TEST(SinglePassStereoInit, SetsUpConstantSetsAndPerEyeIndexBuffers)
{
    RecordingStereoImpl impl;
    FakeStereoDevice device;
    SinglePassStereo block;
    EXPECT_TRUE(block.GetEyeRestricted());
    InitSinglePassStereo(block, &impl, &device);
    EXPECT_EQ(impl.calls, (std::vector<std::string>{
                              "InitStereoConstants 0 VuruzStereoGlobals (1,1,0,0) (1,1,0,0)",
                              "InitStereoConstants 1 VuruzStereoGlobals_LeftRight (0.5,1,0,0) (0.5,1,0.5,0)",
                          }));
    // Buffers are written before they are linked. The last number of a Write line is the first
    // integer of the data, 0 for left and 1 for right.
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{
                  "Link VuruzStereoGlobals_LeftRight VuruzStereoGlobals_LeftRight VuruzStereoGlobals 1088",
                  "Write VuruzStereoEyeIndex 16 0",
                  "Write VuruzEyeIndex_Left 16 0",
                  "Write VuruzEyeIndex_Right 16 1",
                  "Link VuruzEyeIndex_Left VuruzEyeIndex_Right VuruzStereoEyeIndex 16",
              }));
    EXPECT_EQ(block.GetMode(), 0);
    EXPECT_EQ(block.GetCurrentEye(), 2);
    EXPECT_EQ(block.GetActiveEyeMask(), 3);
    EXPECT_FALSE(block.GetMatricesSaved());
    // The offset vectors are in the image too: the left eye's starts at 1056 and the right eye's
    // at 1072, so 1072 + 8 is the right eye's z component. The right vector ends at 1088, the size
    // passed to the link call.
    EXPECT_EQ(SetFloat(block, 1, 1072), 0.5f);
    EXPECT_EQ(SetFloat(block, 1, 1072 + 8), 0.5f);
    EXPECT_EQ(SetFloat(block, 0, 1056), 1.0f);
}

TEST(SinglePassStereoInit, CombinedEyeIndexBuffer)
{
    RecordingStereoImpl impl(true);
    FakeStereoDevice device;
    SinglePassStereo block;
    InitSinglePassStereo(block, &impl, &device);
    // Both indices share one buffer, so the same name is linked for either eye, at 32 bytes
    // instead of 16. The final 0 in a Write line shows just the first integer.
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{
                  "Link VuruzStereoGlobals_LeftRight VuruzStereoGlobals_LeftRight VuruzStereoGlobals 1088",
                  "Write VuruzStereoEyeIndices 32 0",
                  "Write VuruzStereoEyeIndices_LeftRight 32 0",
                  "Link VuruzStereoEyeIndices_LeftRight VuruzStereoEyeIndices_LeftRight "
                  "VuruzStereoEyeIndices 32",
              }));
}

TEST(SinglePassStereoInit, RendererWithoutEyeIndexBuffersOnlyLinksTheGlobals)
{
    RecordingStereoImpl impl;
    FakeStereoDevice device;
    // Has to be set before init, which is when the renderer type is looked at.
    device.rendererType = 21;
    SinglePassStereo block;
    InitSinglePassStereo(block, &impl, &device);
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{
                  "Link VuruzStereoGlobals_LeftRight VuruzStereoGlobals_LeftRight VuruzStereoGlobals 1088",
              }));
}

TEST_F(SinglePassStereoTest, UnsupportedMatrixKindsAreReportedAndChangeNothing)
{
    TestLogRecorder log;
    // 42 marks the output: finding it again shows that a refused get leaves the caller's matrix as
    // it was.
    Matrix4x4f out = Filled(42.0f);
    block.GetStereoMatrix(0, 2, out);
    EXPECT_EQ(out[0], 42.0f);
    block.SetStereoMatrix(0, 3, Filled(5.0f));
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "Trying to get an unsupported stereo matrix.");
    EXPECT_EQ(log.Entries()[1].message, "Trying to set an unsupported stereo matrix.");
    EXPECT_TRUE(impl.calls.empty());
}

TEST_F(SinglePassStereoTest, BothEyesViewWritesTheLeftEntryIntoSetZero)
{
    // Gives the right eye its own value first, so that the later check can show a set for eye 2
    // leaving it at 9.
    block.SetStereoMatrix(1, kStereoMatrixView, Filled(9.0f));
    impl.calls.clear();
    block.SetStereoMatrix(2, kStereoMatrixView, Filled(3.0f));
    Matrix4x4f left, right;
    block.GetStereoMatrix(0, kStereoMatrixView, left);
    block.GetStereoMatrix(1, kStereoMatrixView, right);
    EXPECT_EQ(left[0], 3.0f);
    EXPECT_EQ(right[0], 9.0f);
    // View, inverse view and view-projection of the left entry, in set 0.
    ASSERT_EQ(impl.calls.size(), 3u);
    // rfind from position 0 is a prefix test: it returns 0 just when the line starts with this
    // text, so the logged value is left open.
    EXPECT_EQ(impl.calls[0].rfind("Matrix 0 128 ", 0), 0u);
    EXPECT_EQ(impl.calls[1].rfind("Matrix 0 256 ", 0), 0u);
    EXPECT_EQ(impl.calls[2].rfind("Matrix 0 384 ", 0), 0u);
    EXPECT_EQ(SetFloat(block, 0, 128), 3.0f);
    EXPECT_NEAR(SetFloat(block, 0, 256), 1.0f / 3.0f, 1e-6f);
}

TEST_F(SinglePassStereoTest, FollowCameraSetsBothEyesViews)
{
    // With the flag on, a set for eye 2 replaces the right entry as well as the left.
    block.SetFollowCamera(true);
    block.SetStereoMatrix(2, kStereoMatrixView, Filled(4.0f));
    Matrix4x4f right;
    block.GetStereoMatrix(1, kStereoMatrixView, right);
    EXPECT_EQ(right[0], 4.0f);
    EXPECT_EQ(SetFloat(block, 0, 192), 4.0f);
}

TEST_F(SinglePassStereoTest, ProjectionStoresTheDeviceProjectionAndViewProjectionFollowsIt)
{
    block.SetStereoMatrix(1, kStereoMatrixProjection, Filled(2.0f));
    // Setting the view updates the combined matrix. Its element 0 is -2 * 3 = -6, so it is built
    // from the device projection and not from the 2 that the getter returns.
    block.SetStereoMatrix(1, kStereoMatrixView, Filled(3.0f));
    Matrix4x4f projection, viewProjection;
    block.GetStereoMatrix(1, kStereoMatrixProjection, projection);
    block.GetStereoMatrix(1, kStereoMatrixViewProjection, viewProjection);
    EXPECT_EQ(projection[0], 2.0f);
    // The uploaded projection is the device's (the fake flips the first element).
    EXPECT_EQ(SetFloat(block, 1, 64), -2.0f);
    EXPECT_EQ(viewProjection[0], -6.0f);
    // Right-eye slots follow the left ones by 64 bytes, the size of a 4x4 float matrix: 0 + 64 for
    // the projection, 384 + 64 for the view-projection.
    EXPECT_EQ(SetFloat(block, 1, 448), -6.0f);
}

TEST_F(SinglePassStereoTest, CameraToWorldAlsoUploadsTheEyePosition)
{
    block.SetStereoMatrix(1, kStereoMatrixCameraToWorld, Filled(10.0f));
    // One set causes two writes: the matrix, then its translation from elements 12 to 14 with 1 as
    // the w component.
    EXPECT_EQ(impl.calls, (std::vector<std::string>{"Matrix 1 960 10.000000", "Vector 1 1040 (11,12,13,1)"}));
}

TEST_F(SinglePassStereoTest, SettingTheCurrentModeDoesNothing)
{
    block.SetSinglePassStereo(0);
    EXPECT_TRUE(impl.calls.empty());
    EXPECT_EQ(device.dirtyCount, 0);

    // In mode 0 the eye's viewport is just stored. It reaches the back end on the switch to mode
    // 1, which makes eye 0 current.
    block.SetStereoViewport(0, {0, 0, 320, 480}, false);
    block.SetSinglePassStereo(1);
    EXPECT_EQ(impl.calls, (std::vector<std::string>{"SetViewport 0,0,320,480"}));
    EXPECT_EQ(block.GetCurrentEye(), 0);
    EXPECT_EQ(device.dirtyCount, 1);
    block.SetSinglePassStereo(1);
    EXPECT_EQ(impl.calls.size(), 1u);

    block.SetSinglePassStereo(0);
    EXPECT_EQ(impl.calls.back(), "SetViewport 0,0,640,480");
    EXPECT_EQ(block.GetCurrentEye(), 2);
}

TEST_F(SinglePassStereoTest, PerEyeModeDrawsOnlyTheActiveEyes)
{
    block.SetStereoViewport(0, {0, 0, 320, 480}, false);
    block.SetStereoViewport(1, {320, 0, 320, 480}, false);
    block.SetSinglePassStereo(1);
    // Mask 1 leaves the left eye alone. It is already current after the mode switch, so the draw
    // needs no viewport or eye change.
    block.SetStereoActiveEye(1);
    impl.calls.clear();
    block.Draw(draw);
    EXPECT_EQ(impl.calls, (std::vector<std::string>{"DrawStereo"}));
    EXPECT_EQ(block.GetCurrentEye(), 0);

    block.SetStereoActiveEye(3);
    impl.calls.clear();
    block.Draw(draw);
    // The left eye is drawn with the state in place, and viewport and eye are switched before the
    // second draw. Nothing switches back, so eye 1 stays current after the draw.
    EXPECT_EQ(impl.calls, (std::vector<std::string>{"DrawStereo", "SetViewport 320,0,320,480",
                                                    "SetActiveEye 1 switched", "DrawStereo"}));
    EXPECT_EQ(block.GetCurrentEye(), 1);
}

TEST_F(SinglePassStereoTest, DrawCountsByMode)
{
    // Modes 2 and 3 submit a single draw while both eyes are active, and mode 2 asks for
    // instancing. In mode 4 Draw passes nothing to the back end.
    block.SetSinglePassStereo(2);
    impl.calls.clear();
    block.Draw(draw);
    EXPECT_EQ(impl.calls, (std::vector<std::string>{"DrawStereo instanced"}));
    block.SetSinglePassStereo(3);
    impl.calls.clear();
    block.Draw(draw);
    EXPECT_EQ(impl.calls, (std::vector<std::string>{"DrawStereo"}));
    block.SetSinglePassStereo(4);
    impl.calls.clear();
    block.Draw(draw);
    EXPECT_TRUE(impl.calls.empty());
}

TEST_F(SinglePassStereoTest, OneEyeInstancedDrawMutesTheOtherEyeAndPrepareRestoresIt)
{
    block.SetStereoMatrix(0, kStereoMatrixProjection, Filled(7.0f));
    block.SetSinglePassStereo(2);
    block.SetStereoActiveEye(2);
    impl.calls.clear();
    block.BeforeDrawCall();
    EXPECT_TRUE(block.GetEyeRestricted());
    // The left eye is muted by uploading zeros to its projection and view-projection slots, 0 and
    // 384 in set 1. The viewport is empty because this test stores none.
    EXPECT_EQ(impl.calls, (std::vector<std::string>{"Matrix 1 0 0.000000", "Matrix 1 384 0.000000",
                                                    "SetViewport 0,0,0,0", "SetActiveEye 0"}));
    // The image keeps the real matrix, which PrepareStereoDrawCall uploads again.
    impl.calls.clear();
    block.PrepareStereoDrawCall();
    // -7 is the device form of 7. The view-projection is 0 because no view was set for this eye,
    // not because the eye is still muted.
    EXPECT_EQ(impl.calls,
              (std::vector<std::string>{"Matrix 1 0 -7.000000", "Matrix 1 384 0.000000", "SetViewport 0,0,0,0"}));

    block.SetStereoActiveEye(1);
    block.BeforeDrawCall();
    EXPECT_FALSE(block.GetEyeRestricted());
}

TEST_F(SinglePassStereoTest, SavedSetComesBackOnRestore)
{
    block.SetStereoMatrix(1, kStereoMatrixView, Filled(5.0f));
    block.SaveStereoMatrices();
    EXPECT_TRUE(block.GetMatricesSaved());
    block.SetStereoMatrix(1, kStereoMatrixView, Filled(6.0f));
    impl.calls.clear();
    block.RestoreStereoMatrices();
    EXPECT_FALSE(block.GetMatricesSaved());
    // The whole set returns in one upload, with no call per matrix. Image and uploaded bytes must
    // then agree at 192, the right eye's view.
    EXPECT_EQ(impl.calls, (std::vector<std::string>{"UploadStereoConstants 1"}));
    EXPECT_EQ(SetFloat(block, 1, 192), 5.0f);
    float uploaded;
    std::memcpy(&uploaded, impl.uploadedImage + 192, sizeof(uploaded));
    EXPECT_EQ(uploaded, 5.0f);
}

TEST_F(SinglePassStereoTest, ScissorRectsApplyTheCurrentEyes)
{
    block.SetSinglePassStereo(1);
    impl.calls.clear();
    block.SetStereoScissorRects({1, 2, 3, 4}, {5, 6, 7, 8});
    // The back end hears of both rectangles first, then the current eye's one is applied. Mode 1
    // starts with eye 0, so that is the left one, even though the fake reports scissoring as
    // disabled.
    EXPECT_EQ(impl.calls, (std::vector<std::string>{"OnScissorRectsChanged 1,2,3,4 5,6,7,8", "SetScissor 1,2,3,4"}));
}

TEST_F(SinglePassStereoTest, EyeOutsideTheTablesIsIgnored)
{
    // Matrix calls take eyes 0 to 2, so 3 and -1 lie just outside on either side.
    block.SetStereoMatrix(3, kStereoMatrixView, Filled(1.0f));
    block.SetStereoMatrix(-1, kStereoMatrixView, Filled(1.0f));
    block.SetStereoViewport(7, {1, 1, 1, 1}, false);
    EXPECT_TRUE(impl.calls.empty());
}
