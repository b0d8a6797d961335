/*
 * Tests the state that the device base class keeps itself: view, projection and world matrices
 * with the values derived from them, stereo settings, built-in shader values, identifiers and the
 * list of live buffers. A recording device stands under the tests, so calls and resulting state
 * can both be inspected. Setting the view refreshes the view-projection matrix and resets the
 * world, while setting the projection leaves the view-projection matrix as it was until it is
 * updated, so the order of the setters matters. Graphics capabilities and identifier counters are
 * shared by the process, which some tests have to allow for.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include "Runtime/GfxDevice/FullScreenOrthoMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDAllocator.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// The sixteen elements all differ, so one that is swapped, missed or given the wrong sign shows up
// in a comparison.
Matrix4x4f MakeMatrix(float first)
{
    float values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = first + static_cast<float>(i);
    return Matrix4x4f(values);
}

// An invertible affine view: rotation-free scale and translation.
Matrix4x4f MakeView()
{
    Matrix4x4f view;
    view.SetIdentity();
    view.Get(0, 0) = 2.0f;
    view.Get(1, 1) = 4.0f;
    view.Get(2, 2) = -1.0f;
    view.Get(0, 3) = 3.0f;
    view.Get(1, 3) = -5.0f;
    view.Get(2, 3) = 7.0f;
    return view;
}

Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // MultiplyMatrices4x4 writes its result into the first argument, so a copy keeps a unchanged.
    Matrix4x4f result = a;
    MultiplyMatrices4x4(result, b);
    return result;
}

bool SameBits(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // There is no tolerance, and 0.0 differs from -0.0. Expected values must therefore come from
    // the same operations in the same order as the device uses.
    return std::memcmp(a.GetPtr(), b.GetPtr(), sizeof(Matrix4x4f)) == 0;
}

class GfxDeviceBaseStateTest : public ::testing::Test
{
protected:
    // The depth test changes usesReverseZ in the process-wide capabilities, which would otherwise
    // reach later tests.
    void TearDown() override { ResetGraphicsCaps(); }

    RecordingGfxDevice device;
};

TEST_F(GfxDeviceBaseStateTest, InvertingTwiceFlipsOnceAndTellsShadersThroughProjectionParams)
{
    device.SetViewMatrix(MakeView());
    device.SetProjectionMatrix(MakeMatrix(1.0f));
    // This one is a copy, while the later references to the device projection and the built-in
    // values follow the device as it changes.
    const Matrix4x4f before = device.GetDeviceProjectionMatrix();
    device.ClearMatrixChangeBits();
    device.SetStateDirty(false);

    device.SetInvertProjectionMatrix(true);
    device.SetInvertProjectionMatrix(true);
    const Matrix4x4f& after = device.GetDeviceProjectionMatrix();
    // Elements 5 and 13 change sign and the other fourteen stay. kProjectionInvertY in
    // CalculateDeviceProjectionMatrix works differently and negates all of row 1. A second flip
    // would restore the signs, so this also proves that repeating the call has no effect.
    for (int i = 0; i < 16; ++i)
    {
        const bool flips = i == 5 || i == 13;
        EXPECT_EQ(flips ? -before.m_Data[i] : before.m_Data[i], after.m_Data[i]) << i;
    }
    const DeviceBuiltinValues& builtins = device.GetBuiltinValues();
    EXPECT_EQ(-1.0f, builtins.vectors[kShaderVecProjectionParams].x);
    EXPECT_TRUE(SameBits(Product(after, MakeView()), builtins.matrices[kShaderMatMatrixVP]));
    EXPECT_TRUE(device.IsStateDirty());
    EXPECT_EQ(uint32_t(GfxDevice::kProjectionMatrixChanged), device.GetMatrixChangeBits());

    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(1.0f, builtins.vectors[kShaderVecProjectionParams].x);
    EXPECT_TRUE(SameBits(before, device.GetDeviceProjectionMatrix()));
}

TEST_F(GfxDeviceBaseStateTest, ViewResetsTheWorldAndDerivesItsInverseAndTheViewProjection)
{
    device.SetProjectionMatrix(MakeMatrix(1.0f));
    // A world matrix other than the identity is needed here, or the reset done by SetViewMatrix
    // could not be seen.
    device.SetWorldMatrix(MakeMatrix(0.5f));
    device.ClearMatrixChangeBits();
    device.GetBuiltinValuesForUpdate().dirty = false;

    const Matrix4x4f view = MakeView();
    device.SetViewMatrix(view);
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(SameBits(identity, device.GetWorldMatrix()));
    EXPECT_TRUE(SameBits(view, device.GetWorldViewMatrix()));
    const DeviceBuiltinValues& builtins = device.GetBuiltinValues();
    EXPECT_TRUE(CompareApproximately(identity, Product(builtins.matrices[kShaderMatMatrixInvV], view), 1e-6f));
    EXPECT_TRUE(SameBits(Product(device.GetDeviceProjectionMatrix(), view), builtins.matrices[kShaderMatMatrixVP]));
    EXPECT_TRUE(builtins.dirty);
    EXPECT_EQ(uint32_t(GfxDevice::kViewMatrixChanged), device.GetMatrixChangeBits());

    // A singular view has a zero inverse.
    Matrix4x4f singular;
    singular.SetZero();
    device.SetViewMatrix(singular);
    Matrix4x4f zero;
    zero.SetZero();
    EXPECT_TRUE(SameBits(zero, builtins.matrices[kShaderMatMatrixInvV]));
}

TEST_F(GfxDeviceBaseStateTest, ViewProjectionKeepsTheOldProjectionUntilUpdated)
{
    const Matrix4x4f view = MakeView();
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(MakeMatrix(1.0f));
    device.UpdateViewProjectionMatrix();
    const Matrix4x4f first = device.GetBuiltinValues().matrices[kShaderMatMatrixVP];

    // SetProjectionMatrix stores the new projection but leaves the view-projection matrix alone.
    // Whoever changes the projection after the view has to call UpdateViewProjectionMatrix before
    // shaders read the product.
    device.SetProjectionMatrix(MakeMatrix(-8.0f));
    EXPECT_TRUE(SameBits(first, device.GetBuiltinValues().matrices[kShaderMatMatrixVP]));
    EXPECT_TRUE(SameBits(MakeMatrix(-8.0f), device.GetProjectionMatrix()));
    device.UpdateViewProjectionMatrix();
    EXPECT_TRUE(SameBits(Product(device.GetDeviceProjectionMatrix(), view),
                         device.GetBuiltinValues().matrices[kShaderMatMatrixVP]));
}

TEST_F(GfxDeviceBaseStateTest, WorldViewIsRecomputedAfterTheWorldChanges)
{
    const Matrix4x4f view = MakeView();
    device.SetViewMatrix(view);
    // Reading the product before the world changes gives the device a chance to keep it; the
    // second read then fails if the kept value is not dropped.
    EXPECT_TRUE(SameBits(view, device.GetWorldViewMatrix()));
    const Matrix4x4f world = MakeMatrix(0.25f);
    device.SetWorldMatrix(world);
    EXPECT_TRUE(SameBits(Product(view, world), device.GetWorldViewMatrix()));
}

TEST_F(GfxDeviceBaseStateTest, DeviceProjectionFollowsDepthRangeReversedDepthAndInvertY)
{
    struct Case
    {
        bool openGLRange;
        bool reversedZ;
        bool invertY;
    };
    const Case cases[] = {
        {true, false, true}, {true, true, false}, {false, false, false}, {false, false, true}, {false, true, true},
    };
    const Matrix4x4f source = MakeMatrix(1.0f);
    for (const Case& c : cases)
    {
        GetGraphicsCapsForUpdate().usesReverseZ = c.reversedZ;
        Matrix4x4f m = source;
        const uint32_t flags = (c.openGLRange ? uint32_t(GfxDevice::kProjectionOpenGLDepthRange) : 0u) |
                               (c.invertY ? uint32_t(GfxDevice::kProjectionInvertY) : 0u);
        device.CalculateDeviceProjectionMatrix(m, flags);
        for (int column = 0; column < 4; ++column)
        {
            for (int row = 0; row < 4; ++row)
            {
                // Expected values come from the unchanged source, as m is converted in place.
                // Outside the OpenGL range, row 2 becomes half of itself plus half of row 3, which
                // maps depths from -w to w onto 0 to w. With 3 in row 2 and 4 in row 3 that is
                // 3.5; reversed depth gives -1.5 + 2 = 0.5.
                float expected = source.Get(row, column);
                if (c.openGLRange)
                {
                    // invertY is ignored on this path.
                    if (row == 2 && c.reversedZ)
                        expected = -expected;
                }
                else if (row == 1 && c.invertY)
                    expected = -expected;
                else if (row == 2)
                    expected = (c.reversedZ ? -0.5f : 0.5f) * expected + 0.5f * source.Get(3, column);
                EXPECT_EQ(expected, m.Get(row, column))
                    << c.openGLRange << c.reversedZ << c.invertY << " row " << row << " column " << column;
            }
        }
    }
}

TEST_F(GfxDeviceBaseStateTest, SinglePassStereoStoresTheViewAndProjectionForBothEyes)
{
    device.SetViewMatrix(MakeView());
    EXPECT_EQ(0u, device.CountCalls("SetStereoMatrix"));

    device.SetSinglePassStereoActive(true);
    device.ClearCalls();
    device.SetViewMatrix(MakeView());
    device.SetProjectionMatrix(MakeMatrix(1.0f));
    // Each setter makes one call per eye. The second argument is 1 for the view and 0 for the
    // projection, so the order of the four calls follows the order of the setters.
    ASSERT_EQ(4u, device.CountCalls("SetStereoMatrix"));
    EXPECT_EQ("0,1,{}", device.FindCall("SetStereoMatrix", 0)->arguments);
    EXPECT_EQ("1,1,{}", device.FindCall("SetStereoMatrix", 1)->arguments);
    EXPECT_EQ("0,0,{}", device.FindCall("SetStereoMatrix", 2)->arguments);
    EXPECT_EQ("1,0,{}", device.FindCall("SetStereoMatrix", 3)->arguments);
}

TEST_F(GfxDeviceBaseStateTest, OnlySideBySideStereoRestrictsTheEyesOfAPass)
{
    EXPECT_TRUE(device.IsStereoEyeEnabled(0, false, false));
    device.SetSinglePassStereo(kSinglePassStereoSideBySide);
    struct Case
    {
        uint32_t mask;
        bool rightPass;
        bool flipped;
        bool enabled;
    };
    // Mask bit 1 belongs to the left pass and bit 2 to the right, and flipped swaps the two. With
    // mask 1, the right pass is off, but flipped it uses the left bit and is on. A mask of 0 turns
    // both passes off in this mode, yet restricts nothing in the others tested.
    const Case cases[] = {
        {1, false, false, true}, {1, true, false, false}, {2, true, false, true}, {2, false, false, false},
        {1, true, true, true},   {2, false, true, true},  {2, true, true, false}, {0, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.enabled, device.IsStereoEyeEnabled(c.mask, c.rightPass, c.flipped))
            << c.mask << c.rightPass << c.flipped;
    device.SetSinglePassStereo(kSinglePassStereoInstancing);
    EXPECT_TRUE(device.IsStereoEyeEnabled(0, true, false));
}

TEST_F(GfxDeviceBaseStateTest, ConstructedBuiltinsHaveLightPositionsAtXOne)
{
    const DeviceBuiltinValues& builtins = device.GetBuiltinValues();
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        const bool lightPosition = i >= kShaderVecLightPosition0 && i < kShaderVecLightPosition0 + 8;
        EXPECT_EQ(lightPosition ? 1.0f : 0.0f, builtins.vectors[i].x) << i;
        EXPECT_EQ(0.0f, builtins.vectors[i].w) << i;
    }
    EXPECT_EQ(1, builtins.textures[0].reserved[0]);
    EXPECT_EQ(-1, builtins.textures[kShaderTexCount - 1].builtinName);
}

// Identifiers

TEST(TextureIDAllocatorTest, StartsAtElevenIgnoresZeroAndReusesLate)
{
    TextureIDAllocator allocator;
    const TextureID first = allocator.Create();
    EXPECT_EQ(11u, first.m_ID);
    EXPECT_EQ(12u, allocator.Create().m_ID);
    allocator.Free(TextureID(0));
    allocator.Free(TextureID(5));
    allocator.Free(first);
    // The freed identifier waits behind the reuse delay.
    std::vector<TextureID> others;
    // As many new identifiers as the delay are created without the freed one coming back. Once
    // these are freed too, it must return within kReuseDelay + 1 further creations; that bound
    // also keeps the search below from running on.
    for (int i = 0; i < TextureIDAllocator::kReuseDelay; ++i)
    {
        const TextureID id = allocator.Create();
        ASSERT_NE(first, id);
        others.push_back(id);
    }
    for (const TextureID& id : others)
        allocator.Free(id);
    bool reused = false;
    for (int i = 0; i <= TextureIDAllocator::kReuseDelay && !reused; ++i)
        reused = allocator.Create() == first;
    EXPECT_TRUE(reused);
}

// The process-wide counters are checked in a freshly started process, where nothing asked before.
TEST(GfxDeviceIdentifiersDeathTest, FirstTextureIdIsElevenAndFirstBufferIdIsOne)
{
    // In this style the child process runs the test program afresh, so its counters have not been
    // advanced by tests that ran earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // && evaluates from left to right, which fixes the order of creation. The tracked texture gets
    // 12 because it draws on the same counter as the untracked one, while buffers count separately
    // from 1.
    EXPECT_EXIT(
        {
            RecordingGfxDevice device;
            const bool ok = device.CreateTextureID().m_ID == 11 && device.CreateBufferID() == 1 &&
                            device.CreateBufferID() == 2 && device.CreateTrackedTextureID().m_ID == 12;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(GfxDeviceBaseStateTest, TrackedTextureIdsAreKept)
{
    const TextureID id = device.CreateTrackedTextureID();
    // Other tests may have advanced the shared counter, so only the lower limit is certain here.
    EXPECT_LE(11u, id.m_ID);
    EXPECT_EQ(1u, device.GetTrackedTextureIDCount());
    EXPECT_NE(id, device.CreateTextureID());
    EXPECT_EQ(1u, device.GetTrackedTextureIDCount());
}

TEST(GfxDeviceLiveBuffersTest, RegisteringPutsABufferFirstAndUnregisteringUnlinksIt)
{
    const GfxBufferDesc desc;
    // The links live inside the buffers. Both are declared outside the inner block so that they
    // outlive the device and its list head.
    RecordingGfxBuffer a(desc);
    RecordingGfxBuffer b(desc);
    {
        RecordingGfxDevice device;
        EXPECT_EQ(nullptr, device.GetFirstLiveBuffer());
        device.RegisterLiveBuffer(&a);
        device.RegisterLiveBuffer(&b);
        // Registering a buffer that is already first must not link it to itself; the order stays
        // b, a. Registering a again below moves it to the front instead of entering it twice.
        device.RegisterLiveBuffer(&b);
        EXPECT_EQ(&b, device.GetFirstLiveBuffer());
        EXPECT_EQ(&a, device.GetNextLiveBuffer(&b));
        EXPECT_EQ(nullptr, device.GetNextLiveBuffer(&a));

        device.RegisterLiveBuffer(&a);
        EXPECT_EQ(&a, device.GetFirstLiveBuffer());
        EXPECT_EQ(&b, device.GetNextLiveBuffer(&a));
        EXPECT_EQ(nullptr, device.GetNextLiveBuffer(&b));

        device.UnregisterLiveBuffer(&a);
        EXPECT_FALSE(a.GetLiveLink().IsLinked());
        EXPECT_EQ(nullptr, a.GetLiveLink().previous);
        EXPECT_EQ(&b, device.GetFirstLiveBuffer());
        EXPECT_EQ(nullptr, device.GetNextLiveBuffer(&b));
        // The buffer is no longer linked, so a second removal must leave b in place.
        device.UnregisterLiveBuffer(&a);
        EXPECT_EQ(&b, device.GetFirstLiveBuffer());
    }
    // The device went first; its list head must not be reached from the buffer any more.
    EXPECT_FALSE(b.GetLiveLink().IsLinked());
}
} // namespace

TEST_F(GfxDeviceBaseStateTest, FullScreenOrthoMatricesSpanTheUnitSquare)
{
    struct Case
    {
        float nearPlane, farPlane;
    };
    const Case cases[] = {{-1.0f, 100.0f}, {0.0f, 50.0f}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.farPlane);
        // Both matrices start as something other than the identity, so the checks below prove that
        // the function replaced them.
        device.SetViewMatrix(MakeView());
        device.SetWorldMatrix(MakeMatrix(3.0f));
        SetFullScreenOrthoMatrices(device, test.nearPlane, test.farPlane);
        Matrix4x4f ortho;
        // The bounds 0 to 1 put x = 0 at -1 and x = 1 at 1 in clip space, and the same for y, so a
        // unit quad covers the target.
        ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, test.nearPlane, test.farPlane);
        EXPECT_TRUE(SameBits(ortho, device.GetProjectionMatrix()));
        EXPECT_TRUE(SameBits(Matrix4x4f::identity, device.GetViewMatrix()));
        // Setting the view starts objects from the identity again.
        EXPECT_TRUE(SameBits(Matrix4x4f::identity, device.GetWorldMatrix()));
    }

}
