/*
 * Exercises the script calls for immediate-mode projection, render textures and 2D textures
 * against a recording device. Creation calls bind a native object to a managed wrapper, Keep hands
 * that object to the fixture, and the tests then change it through the wrapper and inspect it
 * natively. Device and capability settings are shared by the whole process, so SetUp and TearDown
 * replace and restore them around each test. Refused operations must leave the earlier state in
 * place, with no stray object and no half-applied size.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
class RenderingBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InstallInternalCallTable();
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // Textures may own device surfaces, so they are deleted before the device is taken away.
        for (Object* object : m_Made)
            DeleteObject(object);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        ResetGraphicsCaps();
    }
    // A managed object for a creation call to bind; the bindings take its class on trust.
    static ScriptingObjectPtr NewWrapper() { return scripting_object_new(VO2ROD_CLASS(VuruzEngine_Object)); }
    // Registers the bound object for deletion and returns it typed. The cast is unchecked, so T
    // has to match the kind of object the creation call made. An unbound wrapper gives null.
    template <class T> T* Keep(ScriptingObjectPtr wrapper)
    {
        T* object = static_cast<T*>(GetCachedPtrFromScriptingWrapper(wrapper));
        if (object != nullptr)
            m_Made.push_back(object);
        return object;
    }
    // Counts the live Texture2D objects. Tests compare two counts instead of expecting zero,
    // because other textures may already exist.
    static size_t CountTextures()
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(Texture2D::GetStaticType(), objects, false);
        return objects.size();
    }
    // Compares bit by bit, without tolerance, so even 0 and -0 count as different. That works here
    // because both matrices should come from the same computation.
    static bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
    {
        return std::memcmp(a.GetPtr(), b.GetPtr(), sizeof(float) * 16) == 0;
    }

    RecordingGfxDevice m_Device;
    std::vector<Object*> m_Made;
};
} // namespace

TEST_F(RenderingBindingsTest, LoadOrthoSetsTheFlatProjectionForEveryEye)
{
    Matrix4x4f expected;
    expected.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    InternalCalls::GL_LoadOrtho();
    EXPECT_TRUE(SameMatrix(identity, m_Device.GetViewMatrix()));
    const Matrix4x4f projection = m_Device.GetProjectionMatrix();
    EXPECT_TRUE(SameMatrix(expected, projection));
    // Without single-pass stereo only the ordinary matrices are set, which also means the call
    // count below starts from zero.
    EXPECT_EQ(0u, m_Device.CountCalls("SetStereoMatrix"));

    m_Device.SetSinglePassStereo(kSinglePassStereoInstancing);
    InternalCalls::GL_LoadOrtho();
    // Six calls for the left and right eye make three for each. The loop reads back two of them,
    // projection and view.
    EXPECT_EQ(6u, m_Device.CountCalls("SetStereoMatrix"));
    for (int32_t eye = kStereoEyeLeft; eye <= kStereoEyeRight; ++eye)
    {
        Matrix4x4f matrix;
        m_Device.GetStereoMatrix(eye, kStereoMatrixProjection, matrix);
        // The eyes get the same projection the device reported in the mono case, not one shifted
        // for each eye.
        EXPECT_TRUE(SameMatrix(projection, matrix)) << eye;
        m_Device.GetStereoMatrix(eye, kStereoMatrixView, matrix);
        EXPECT_TRUE(SameMatrix(identity, matrix)) << eye;
    }
    m_Device.SetSinglePassStereo(kSinglePassStereoNone);
}

TEST_F(RenderingBindingsTest, RenderTexturesFromScriptsAndTheirDepth)
{
    ScriptingObjectPtr wrapper = NewWrapper();
    InternalCalls::RenderTexture_Internal_Create(wrapper);
    RenderTexture* texture = Keep<RenderTexture>(wrapper);
    ASSERT_NE(nullptr, texture);
    EXPECT_NE(0u, texture->GetDesc().flags & kRTCreationCreatedFromScript);
    struct Case
    {
        int32_t bits;
        int32_t format;
    };
    // Depth bits map to a format by range, not by exact match: 1 and 16 give 1, 24 and 32 give 2,
    // and zero or a negative count gives 0. One texture is used throughout, so each case also has
    // to overwrite the last.
    for (const Case& c : {Case{24, 2}, Case{16, 1}, Case{1, 1}, Case{0, 0}, Case{-8, 0}, Case{32, 2}})
    {
        InternalCalls::RenderTexture_set_depth(wrapper, c.bits);
        EXPECT_EQ(c.format, texture->GetDesc().depthBufferFormat) << c.bits;
    }
}

TEST_F(RenderingBindingsTest, Texture2DCreationLeavesNothingBehindWhenItFails)
{
    const size_t before = CountTextures();
    ScriptingObjectPtr refused = NewWrapper();
    {
        TestLogRecorder quiet;
        // The format 0 is refused here, and the next call is refused for its negative width. Both
        // return 0 instead of raising an exception.
        EXPECT_EQ(0, InternalCalls::Texture2D_Internal_CreateImpl(refused, 4, 4, 0, 0, 0));
        EXPECT_EQ(0, InternalCalls::Texture2D_Internal_CreateImpl(refused, -4, 4, kFormatRGBA8_SRGB, 0, 0));
    }
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(refused));
    // An equal count shows that a refused creation did not leave an unbound texture alive.
    EXPECT_EQ(before, CountTextures());

    ScriptingObjectPtr wrapper = NewWrapper();
    ASSERT_EQ(1, InternalCalls::Texture2D_Internal_CreateImpl(wrapper, 8, 4, kFormatRGBA8_SRGB, 0, 0));
    Texture2D* texture = Keep<Texture2D>(wrapper);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(8, texture->GetDataWidth());
    EXPECT_EQ(4, texture->GetDataHeight());
    // No colour space is passed in; the value 1 follows from the sRGB format.
    EXPECT_EQ(1, texture->GetColorSpace());
}

TEST_F(RenderingBindingsTest, ScriptsSizeDescribeCreateAndActivateRenderTextures)
{
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    // Sampling and rendering are enabled for all formats, so creation below cannot be refused for
    // lack of format support. ResetGraphicsCaps in TearDown undoes this.
    for (uint32_t& usage : caps.formatUsage)
        usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageRender);
    caps.npotRenderTextureSupport = 2;
    caps.maxRenderTextureSize = 4096;

    ScriptingObjectPtr wrapper = NewWrapper();
    InternalCalls::RenderTexture_Internal_Create(wrapper);
    RenderTexture* texture = Keep<RenderTexture>(wrapper);
    ASSERT_NE(nullptr, texture);
    InternalCalls::RenderTexture_set_width(wrapper, 96);
    InternalCalls::RenderTexture_set_height(wrapper, 40);
    InternalCalls::RenderTexture_set_format(wrapper, 2);
    InternalCalls::RenderTexture_SetSRGBReadWrite(wrapper, 1);
    EXPECT_EQ(96, InternalCalls::RenderTexture_get_width(wrapper));
    EXPECT_EQ(40, InternalCalls::RenderTexture_get_height(wrapper));
    // The descriptor is copied into native memory of the same layout, so it can be compared as a
    // whole with the texture's own.
    RenderTextureDesc read;
    InternalCalls::RenderTexture_GetDescriptor_Injected(wrapper, &read);
    EXPECT_EQ(texture->GetDesc(), read);
    EXPECT_EQ(2, read.colorFormat);
    EXPECT_NE(0u, read.flags & kRTCreationSRGB);

    ASSERT_EQ(1, InternalCalls::RenderTexture_Create(wrapper));
    EXPECT_TRUE(texture->IsCreated());
    {
        TestLogRecorder log;
        // Once the surfaces exist the size is fixed. The setter logs one error and returns, and
        // the width read afterwards is still 96.
        InternalCalls::RenderTexture_set_width(wrapper, 128);
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ("Setting width of already created render texture is not supported!", log.Entries()[0].message);
    }
    EXPECT_EQ(96, InternalCalls::RenderTexture_get_width(wrapper));

    // The active texture is the one whose surface the device has bound.
    m_Device.activeColorSurfaces[0] = texture->GetColorSurface();
    // The very same managed object must come back, not a second wrapper for the texture.
    EXPECT_EQ(wrapper, InternalCalls::RenderTexture_GetActive());
    m_Device.activeColorSurfaces[0] = nullptr;
    // With no colour surface bound, the depth surface alone is enough to identify the texture.
    m_Device.activeDepthSurface = texture->GetDepthSurface();
    EXPECT_EQ(wrapper, InternalCalls::RenderTexture_GetActive());
    m_Device.activeDepthSurface = nullptr;
    // With neither surface bound there is no active texture, and the script gets null.
    EXPECT_EQ(nullptr, InternalCalls::RenderTexture_GetActive());

    // A description set from a script is taken whole and marks the texture as the script's.
    ScriptingObjectPtr described = NewWrapper();
    InternalCalls::RenderTexture_Internal_Create(described);
    RenderTexture* second = Keep<RenderTexture>(described);
    ASSERT_NE(nullptr, second);
    RenderTextureDesc desc;
    // A zero width is accepted when the description is set and rejected only by Create.
    desc.width = 0;
    desc.height = 16;
    desc.flags = 0;
    InternalCalls::RenderTexture_SetRenderTextureDescriptor_Injected(described, &desc);
    // The description had no flags, so equality shows that the script mark is the only one added.
    EXPECT_EQ(kRTCreationCreatedFromScript, second->GetDesc().flags);
    TestLogRecorder log;
    EXPECT_EQ(0, InternalCalls::RenderTexture_Create(described));
    EXPECT_FALSE(second->IsCreated());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("RenderTexture.Create failed: width & height must be larger than 0", log.Entries()[0].message);
}
