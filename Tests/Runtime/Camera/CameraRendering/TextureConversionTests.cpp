/*
 * Exercises ConvertTexture, which draws the source into a pooled temporary render texture and then
 * copies the result into the destination. The fixture raises the device capabilities for the
 * conversion, registers two shaders by name and installs the conversion; teardown removes it
 * again. The tests watch the work from outside: the dynamic vertex buffer counts the quads, the
 * device records the copies, and the temporary is found again among the live objects after it went
 * back to the pool.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureConversion.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"

namespace
{
int32_t LinearColorSpace()
{
    return 1;
}

class TextureConversionTest : public CameraRenderingTest
{
protected:
    void SetUp() override
    {
        CameraRenderingTest::SetUp();
        MakeEveryFormatRenderable();
        GetGraphicsCapsForUpdate().copyTextureSupport |= 16;
        GetGraphicsCapsForUpdate().shaderCaps |= kShaderCapsCubeArray;
        GetGraphicsCapsForUpdate().maxTextureArraySlices = 12;
        // The context must exist before the script mapper is put in it, and the shaders must be
        // registered under their names before a conversion looks them up.
        InitializeManagerContext();
        m_Mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
        for (const char* name : {"Hidden/BlitCopy", "Hidden/ConvertTexture"})
            m_Mapper->AddShader(MakeShader(name, 1).GetInstanceID(), core::string(name));
        ClearBlitMaterials();
        InstallRenderTextureConversion();
    }
    void TearDown() override
    {
        RemoveRenderTextureConversion();
        SetActiveColorSpaceQuery(nullptr);
        ClearBlitMaterials();
        CleanupRenderBufferManager();
        // The slot is emptied before the base class tears down, so the context does not keep a
        // pointer to a mapper that may be gone.
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        CameraRenderingTest::TearDown();
    }
    template <class T> static T& NewTexture()
    {
        Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemTexture, kCreateObjectDefault);
        object->ResetFields();
        return static_cast<T&>(*object);
    }
    // The pooled temporary the conversion drew into and gave back.
    static RenderTexture* PooledTemporary()
    {
        dynamic_array<Object*> found(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::RenderTexture, found, false);
        // Exactly one live render texture is accepted. None or several give null, so the callers'
        // null check also catches a stale temporary from an earlier conversion.
        return found.size() == 1 ? static_cast<RenderTexture*>(found[0]) : nullptr;
    }
    // Each string is source ID, element, mip, destination ID, element, mip, in call order.
    std::vector<std::string> CopyArguments() const
    {
        std::vector<std::string> copies;
        for (const RecordedGfxCall& call : device.GetCalls())
            if (call.name == "CopyTextureElement")
                copies.push_back(call.arguments);
        return copies;
    }

    // The cast relies on the test device handing out a CountingDynamicVBO.
    size_t QuadDraws()
    {
        return static_cast<CountingDynamicVBO*>(device.GetDynamicVBO())->draws.size();
    }
    void ForgetQuadDraws() { static_cast<CountingDynamicVBO*>(device.GetDynamicVBO())->draws.clear(); }

    ScriptMapper* m_Mapper = nullptr;
};
} // namespace

TEST_F(TextureConversionTest, TwoDimensionalSourceIsDrawnOnceAndEveryLevelCopiedIntoTheDestination)
{
    Texture2D& src = NewTexture<Texture2D>();
    Texture2D& dst = NewTexture<Texture2D>();
    ASSERT_TRUE(src.InitTexture(8, 8, kTexFormatRGB24, 0));
    // The chain for 8x4 is 8x4, 4x2, 2x1 and 1x1, hence four levels and four copies below.
    ASSERT_TRUE(dst.InitTexture(8, 4, kTexFormatRGBA32, kTextureCreateMipChain));
    ASSERT_EQ(4, dst.GetMipmapCount());
    // Linear rendering with an sRGB destination reads and writes the temporary as sRGB.
    SetActiveColorSpaceQuery(&LinearColorSpace);
    dst.SetStoredColorSpace(1);
    // Starting from false makes the later pair of recorded calls, true and then false, show both
    // the switch and the restore.
    device.sRGBWrite = false;
    device.ClearCalls();

    EXPECT_TRUE(ConvertTexture(&src, 0, &dst, 0));

    EXPECT_EQ(1u, QuadDraws());
    RenderTexture* temporary = PooledTemporary();
    ASSERT_NE(nullptr, temporary);
    // Nothing is lent out any more, so the temporary is back in the pool, yet the object still
    // exists and its description can be read.
    EXPECT_EQ(0u, GetRenderBufferManager().GetLentCount());
    const RenderTextureDesc& desc = temporary->GetDesc();
    EXPECT_EQ(8, desc.width);
    EXPECT_EQ(4, desc.height);
    EXPECT_EQ(0, desc.depthBufferFormat);
    EXPECT_EQ(kTexDim2D, desc.dimension);
    EXPECT_NE(0u, desc.flags & kRTCreationMipMap);
    EXPECT_EQ(0u, desc.flags & kRTCreationAutoGenerateMips);
    EXPECT_NE(0u, desc.flags & kRTCreationSRGB);
    const std::string t = std::to_string(temporary->GetTextureID());
    const std::string d = std::to_string(dst.GetTextureID());
    EXPECT_EQ((std::vector<std::string>{t + ",0,0," + d + ",0,0", t + ",0,1," + d + ",0,1", t + ",0,2," + d + ",0,2",
                                        t + ",0,3," + d + ",0,3"}),
              CopyArguments());
    // The device's sRGB-write state was set for the draw and put back afterwards.
    const RecordedGfxCall* first = device.FindCall("SetSRGBWrite", 0);
    const RecordedGfxCall* second = device.FindCall("SetSRGBWrite", 1);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ("true", first->arguments);
    EXPECT_EQ("false", second->arguments);
    EXPECT_FALSE(device.sRGBWrite);
}

TEST_F(TextureConversionTest, CubeSourcesDrawEveryFaceIntoACubeAndOneFaceIntoACubeArrayElement)
{
    struct Case
    {
        bool intoArray;
        int32_t srcElement, dstElement;
        size_t draws;
    };
    // A cube destination gets all six faces drawn but just the requested one, 2, copied. A cube
    // array element gets one draw, and face 4 goes to element 3.
    const Case cases[] = {{false, 2, 2, 6}, {true, 4, 3, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.intoArray ? "cube array" : "cube");
        Cubemap& src = NewTexture<Cubemap>();
        ASSERT_TRUE(src.InitTexture(8, 8, kTexFormatRGBA32));
        Texture* dst = nullptr;
        if (c.intoArray)
        {
            CubemapArray& array = NewTexture<CubemapArray>();
            // One cube takes six slices, which fits the limit of 12 set in SetUp.
            ASSERT_TRUE(array.InitTexture(8, 8, 1, kTexFormatRGBAHalf, false));
            dst = &array;
        }
        else
        {
            Cubemap& cube = NewTexture<Cubemap>();
            ASSERT_TRUE(cube.InitTexture(8, 8, kTexFormatRGBAHalf));
            dst = &cube;
        }
        // Empties the pool so that the temporary of the previous case is not found next to the new
        // one, which would make PooledTemporary return null.
        CleanupRenderBufferManager();
        ForgetQuadDraws();
        device.ClearCalls();

        EXPECT_TRUE(ConvertTexture(&src, c.srcElement, dst, c.dstElement));

        EXPECT_EQ(c.draws, QuadDraws());
        RenderTexture* temporary = PooledTemporary();
        ASSERT_NE(nullptr, temporary);
        EXPECT_EQ(kTexDimCube, temporary->GetDesc().dimension);
        EXPECT_EQ((std::vector<std::string>{std::to_string(temporary->GetTextureID()) + "," +
                                            std::to_string(c.srcElement) + ",0," +
                                            std::to_string(dst->GetTextureID()) + "," +
                                            std::to_string(c.dstElement) + ",0"}),
                  CopyArguments());
        DeleteObject(dst);
        DeleteObject(&src);
    }
}
