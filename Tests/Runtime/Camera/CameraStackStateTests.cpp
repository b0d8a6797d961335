/*
 * Checks where a stack of cameras draws: the back buffer, the camera's target texture or an
 * intermediate texture. The surroundings are replaced by services that read file-level statics, so
 * a test picks a situation by setting the statics and the camera, builds the stacks from the
 * render manager's lists and begins the first one. The tests then make a camera current before
 * asking for its targets. Temporaries come from a small pool the test fills, and lists record
 * which textures were taken and returned.
 */
#include <gtest/gtest.h>
#include <map>
#include <vector>
#include "Runtime/Camera/CameraStackState.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
int32_t s_AntiAliasing = 1;
bool s_TierHDR = true;
bool s_Effects = false;
std::map<Object*, int32_t> s_Formats;
std::vector<Object*> s_Pool;
std::vector<Object*> s_Taken;
std::vector<Object*> s_Returned;

constexpr int32_t kFormat8Bit = 0;
constexpr int32_t kFormatHalf = 2;

bool Multisamples()
{
    return true;
}
int32_t QualityAntiAliasing()
{
    return s_AntiAliasing;
}
bool TierHDR()
{
    return s_TierHDR;
}
bool Effects(const Camera&)
{
    return s_Effects;
}
int32_t TextureFormat(Object* texture)
{
    // A texture without an entry reads as 0, the 8-bit format, because the map inserts a zero.
    return s_Formats[texture];
}
bool IsHDRFormat(int32_t format)
{
    return format == kFormatHalf;
}
CameraStackTextureDesc s_LastRequest;
Object* TakeTemporary(const CameraStackTextureDesc& request)
{
    // Recorded before the pool is checked, so a request that fails can be inspected too.
    s_LastRequest = request;
    if (s_Pool.empty())
        return nullptr;
    Object* texture = s_Pool.back();
    s_Pool.pop_back();
    s_Taken.push_back(texture);
    return texture;
}
void ReturnTemporary(Object* texture)
{
    // The texture is listed but not put back into s_Pool, so a second request cannot be served by
    // a texture that was released.
    s_Returned.push_back(texture);
}

class CameraStackTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        s_AntiAliasing = 1;
        s_TierHDR = true;
        s_Effects = false;
        s_Formats.clear();
        s_Pool.clear();
        s_Taken.clear();
        s_Returned.clear();
        CameraStackServices services = {};
        services.deviceSupportsMultisampling = &Multisamples;
        services.getQualityAntiAliasing = &QualityAntiAliasing;
        services.tierUsesHDR = &TierHDR;
        services.cameraHasImageEffects = &Effects;
        services.getTextureColorFormat = &TextureFormat;
        services.isHDRFormat = &IsHDRFormat;
        services.getTemporary = &TakeTemporary;
        services.releaseTemporary = &ReturnTemporary;
        SetCameraStackServices(services);
    }
    void TearDown() override
    {
        SetCameraStackServices({});
        CameraTest::TearDown();
    }

    // The stack of the on-screen or off-screen cameras, begun as the frame's first.
    int32_t TargetTypeOf(bool offScreen, CameraStackState& state)
    {
        std::vector<CameraStack> stacks;
        BuildCameraStacks(offScreen ? GetRenderManager().GetOffscreenCameras() : GetRenderManager().GetOnscreenCameras(),
                          stacks);
        // A fatal assertion cannot be used in a function that returns a value, so an empty result
        // is reported here and ends in -1.
        EXPECT_EQ(1u, stacks.size());
        if (stacks.empty())
            return -1;
        state.BeginStack(stacks[0], true);
        return state.GetTargetType();
    }
};
} // namespace

TEST_F(CameraStackTest, PlainCameraDrawsIntoTheBackBufferAndForcedIntoATextureItDoesNot)
{
    // A camera at its reset defaults; the tier does not render HDR.
    s_TierHDR = false;
    Camera& camera = NewCamera("Cam");
    {
        CameraStackState state;
        EXPECT_EQ(kCameraStackBackBuffer, TargetTypeOf(false, state));
        state.SetCurrentCamera(&camera);
        EXPECT_EQ(nullptr, state.GetRenderTarget());
        EXPECT_FALSE(state.NeedsBackgroundCopy());
    }
    camera.SetForceIntoRenderTexture(true);
    Object& intermediate = NewTexture(64, 64);
    s_Pool = {&intermediate};
    CameraStackState state;
    EXPECT_EQ(kCameraStackIntermediate, TargetTypeOf(false, state));
    state.SetCurrentCamera(&camera);
    EXPECT_EQ(&intermediate, state.GetIntermediateTarget());
    EXPECT_EQ(&intermediate, state.GetRenderTarget());
    // The last camera's final effects write into its own target: the back buffer.
    EXPECT_EQ(nullptr, state.GetEffectsDestination());
    state.ReleaseTemporaries();
    EXPECT_EQ(std::vector<Object*>{&intermediate}, s_Returned);
}

TEST_F(CameraStackTest, TargetTypeByCameraAndSettings)
{
    struct Case
    {
        const char* name;
        int32_t antiAliasing;
        bool allowMSAA;
        bool hdr;
        bool effects;
        int32_t path;
        int32_t expected;
    };
    // Each row sets all the varied settings, so rows do not depend on their order. HDR needs the
    // tier's consent as well, which SetUp grants. With 4 samples the stack stays on the back
    // buffer while the camera allows MSAA; once it does not, the stack needs an intermediate
    // texture.
    const Case cases[] = {
        {"plain", 1, true, false, false, 1, kCameraStackBackBuffer},
        {"antialiased back buffer, MSAA allowed", 4, true, false, false, 1, kCameraStackBackBuffer},
        {"antialiased back buffer, no camera allows MSAA", 4, false, false, false, 1, kCameraStackIntermediate},
        {"HDR", 1, true, true, false, 1, kCameraStackIntermediate},
        {"image effect", 1, true, false, true, 1, kCameraStackIntermediate},
        {"vertex lit", 1, true, false, false, 0, kCameraStackBackBuffer},
    };
    Camera& camera = NewCamera("Cam");
    for (const Case& c : cases)
    {
        s_AntiAliasing = c.antiAliasing;
        s_Effects = c.effects;
        camera.SetAllowMSAA(c.allowMSAA);
        camera.SetAllowHDR(c.hdr);
        camera.SetRenderingPath(c.path);
        CameraStackState state;
        EXPECT_EQ(c.expected, TargetTypeOf(false, state)) << c.name;
    }
}

TEST_F(CameraStackTest, HDRCameraRendersDirectlyOnlyIntoAnHDRTarget)
{
    Object& target = NewTexture(32, 32);
    Camera& camera = NewCamera("Cam");
    camera.SetTargetTexture(&target);
    for (bool half : {false, true})
    {
        // The camera allows HDR by default and the tier agrees, so the format of the target
        // decides: the 8-bit one forces an intermediate texture and the half one is drawn into
        // directly. The final target is the camera's own texture either way.
        s_Formats[&target] = half ? kFormatHalf : kFormat8Bit;
        CameraStackState state;
        EXPECT_EQ(half ? kCameraStackTargetTexture : kCameraStackIntermediate, TargetTypeOf(true, state)) << half;
        state.SetCurrentCamera(&camera);
        if (half)
        {
            EXPECT_EQ(&target, state.GetRenderTarget());
        }
        EXPECT_EQ(&target, state.GetFinalTarget());
    }
}

TEST_F(CameraStackTest, BuiltinTemporariesArePooledPerStack)
{
    Camera& camera = NewCamera("Cam");
    Object& gbuffer = NewTexture(64, 64);
    s_Pool = {&gbuffer};
    CameraStackState state;
    TargetTypeOf(false, state);
    state.SetCurrentCamera(&camera);
    EXPECT_EQ(nullptr, state.FindBuiltinTemporary(10));
    EXPECT_EQ(&gbuffer, state.GetBuiltinTemporary(10, 64, 64, 2, 0, 0, 0, 1));
    // A G-buffer or depth target leaves the depth-compare state alone: with compare on, a shader's plain
    // read of the depth gives 0.
    EXPECT_EQ(2, s_LastRequest.shadowSamplingMode);
    // Other sizes do not matter once it exists.
    EXPECT_EQ(&gbuffer, state.GetBuiltinTemporary(10, 128, 16, 0, 3, 0, 0, 1));
    EXPECT_EQ(&gbuffer, state.FindBuiltinTemporary(10));
    // Two gets for type 10 took one texture from the pool: the type is the key, and the second
    // request's size and formats are ignored.
    EXPECT_EQ(1u, s_Taken.size());
    {
        TestLogRecorder log;
        // The pool is empty by now, so a type not seen before fails: null comes back and the error
        // names the request.
        EXPECT_EQ(nullptr, state.GetBuiltinTemporary(14, 64, 32, 2, 5, 0, 0, 1));
        EXPECT_EQ(1u, log.Count("Failed to create temporary builtin render texture (type 14 size 64x32 color format 5 "
                                "depth format 2)"));
    }
    state.ReleaseTemporaries();
    EXPECT_EQ(std::vector<Object*>{&gbuffer}, s_Returned);
    EXPECT_EQ(nullptr, state.FindBuiltinTemporary(10));
}

TEST_F(CameraStackTest, FirstCameraThatKeepsTheBackgroundCopiesIt)
{
    // The depths 0 and 1 put both cameras into one stack in this order.
    Camera& first = NewCamera("First", 0.0f);
    Camera& second = NewCamera("Second", 1.0f);
    first.SetForceIntoRenderTexture(true);
    for (int32_t clear : {1, 2, 3, 4})
    {
        first.SetClearFlags(clear);
        CameraStackState state;
        ASSERT_EQ(kCameraStackIntermediate, TargetTypeOf(false, state));
        state.SetCurrentCamera(&first);
        // Clear flags 3 and 4 leave the colors in place, so the intermediate texture first needs
        // what is already on the target. The second camera draws over the first one's result and
        // needs no copy.
        EXPECT_EQ(clear >= 3, state.NeedsBackgroundCopy()) << clear;
        EXPECT_FALSE(state.IsLastCamera());
        state.SetCurrentCamera(&second);
        EXPECT_FALSE(state.NeedsBackgroundCopy());
        EXPECT_TRUE(state.IsLastCamera());
    }
}
