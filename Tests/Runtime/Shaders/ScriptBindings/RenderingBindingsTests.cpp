#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Utilities/LogRecordCollector.h"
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
        for (Object* object : m_Made)
            DeleteObject(object);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
    }
    // A managed object for a creation call to bind; the bindings take its class on trust.
    static ScriptingObjectPtr NewWrapper() { return scripting_object_new(VO2ROD_CLASS(VuruzEngine_Object)); }
    template <class T> T* Keep(ScriptingObjectPtr wrapper)
    {
        T* object = static_cast<T*>(GetCachedPtrFromScriptingWrapper(wrapper));
        if (object != nullptr)
            m_Made.push_back(object);
        return object;
    }
    static size_t CountTextures()
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(Texture2D::GetStaticType(), objects, false);
        return objects.size();
    }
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
    EXPECT_EQ(0u, m_Device.CountCalls("SetStereoMatrix"));

    m_Device.SetSinglePassStereo(kSinglePassStereoInstancing);
    InternalCalls::GL_LoadOrtho();
    EXPECT_EQ(6u, m_Device.CountCalls("SetStereoMatrix"));
    for (int32_t eye = kStereoEyeLeft; eye <= kStereoEyeRight; ++eye)
    {
        Matrix4x4f matrix;
        m_Device.GetStereoMatrix(eye, kStereoMatrixProjection, matrix);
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
        LogRecordCollector quiet;
        EXPECT_EQ(0, InternalCalls::Texture2D_Internal_CreateImpl(refused, 4, 4, 0, 0, 0));
        EXPECT_EQ(0, InternalCalls::Texture2D_Internal_CreateImpl(refused, -4, 4, kFormatRGBA8_SRGB, 0, 0));
    }
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(refused));
    EXPECT_EQ(before, CountTextures());

    ScriptingObjectPtr wrapper = NewWrapper();
    ASSERT_EQ(1, InternalCalls::Texture2D_Internal_CreateImpl(wrapper, 8, 4, kFormatRGBA8_SRGB, 0, 0));
    Texture2D* texture = Keep<Texture2D>(wrapper);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(8, texture->GetDataWidth());
    EXPECT_EQ(4, texture->GetDataHeight());
    EXPECT_EQ(1, texture->GetColorSpace());
}
