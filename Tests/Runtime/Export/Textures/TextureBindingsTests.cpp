/*
 * Exercises the texture, pixel, atlas, copy and image file calls of scripts, with a recording
 * graphics device in place of a real one. SetUp brings up the call table, the scripting runtime,
 * the class tables, the texture capabilities and then the device; TearDown deletes the native
 * textures first, while the device is still set. MakeTexture builds a texture with known pixels
 * and binds it to a managed wrapper, and m_Made keeps the native object for deletion. Results are
 * checked in the texture's own bytes, the device's call record, the log or the raised exception.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestCaps.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
// The quoted name is the one MakeTexture gives to unreadable textures; a test that makes a texture
// unreadable later has to rename it to match.
const char* const kNotReadable = "Texture 'locked' is not readable, the texture memory can not be accessed from "
                                 "scripts. You can make the texture readable in the Texture Import Settings.";

class TextureBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InstallInternalCallTable();
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        {
            // The class tables report the managed classes this program lacks; they are not the subject.
            TestLogRecorder quiet;
            // The recorder lives only in this inner scope, so it is gone before a test starts its
            // own.
            ASSERT_NE(nullptr, CreateDefaultTestMonoManager());
        }
        GrantTextureTestCaps();
        // Both device pointers refer to the same recorder, so a call is recorded whichever of the
        // two the engine goes through.
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // Done while the recording device is still installed, so a texture that releases device
        // resources as it goes still has a device to call.
        for (Object* object : m_Made)
            DeleteObject(object);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        ResetGraphicsCaps();
        DestroyTestMonoManager();
    }

    // The wrapper has no native object behind it. Tests use it as the target of a script
    // constructor, or as the wrapper of a destroyed object.
    static ScriptingObjectPtr NewWrapper() { return scripting_object_new(VO2ROD_CLASS(VuruzEngine_Object)); }
    // Takes over the native object that a script constructor bound to the wrapper, so that
    // TearDown deletes it. Call it once per object, since a second entry would be deleted twice.
    // An unbound wrapper gives null and adds nothing. The cast is unchecked, so T has to fit the
    // object.
    template <class T> T* Keep(ScriptingObjectPtr wrapper)
    {
        T* object = static_cast<T*>(GetCachedPtrFromScriptingWrapper(wrapper));
        if (object != nullptr)
            m_Made.push_back(object);
        return object;
    }
    // Counts the live objects of one type; comparing the count before and after a refused creation
    // shows whether anything was left behind.
    template <class T> static size_t Count()
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(T::GetStaticType(), objects, false);
        return objects.size();
    }
    // A bound 2D texture whose pixel i holds (i, 2i, 3i, 255).
    ScriptingObjectPtr MakeTexture(int32_t width, int32_t height, TextureFormat format = kTexFormatRGBA32,
                                   bool readable = true)
    {
        Object* object = Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemBaseObject,
                                 kCreateObjectDefault);
        Texture2D& texture = *static_cast<Texture2D*>(object);
        // Listed straight after creation, so the object is cleaned up even if a later step fails.
        m_Made.push_back(&texture);
        texture.ResetFields();
        EXPECT_TRUE(texture.InitTexture(width, height, format, 0, 1, 1));
        ImageReference image;
        // The fill assumes four bytes per pixel, so textures of other formats keep whatever
        // InitTexture left in them.
        if (format == kTexFormatRGBA32 && texture.GetWritableImageReference(image, 0, 0))
            for (int32_t i = 0; i < width * height; ++i)
            {
                uint8_t* pixel = image.GetImageData() + i * 4;
                // The values wrap at 256: pixel 100 holds (100, 200, 44, 255), because 300 - 256
                // is 44.
                pixel[0] = uint8_t(i);
                pixel[1] = uint8_t(i * 2);
                pixel[2] = uint8_t(i * 3);
                pixel[3] = 255;
            }
        texture.SetName(readable ? "open" : "locked");
        texture.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        // Set only after the pixels are written, so an unreadable texture still holds known bytes
        // that a test can compare natively.
        texture.SetIsReadable(readable);
        ScriptingObjectPtr wrapper = NewWrapper();
        BindScriptingWrapper(wrapper, &texture);
        return wrapper;
    }
    static Texture2D& Native(ScriptingObjectPtr wrapper)
    {
        // Dereferences without a check, so the wrapper must be bound.
        return *static_cast<Texture2D*>(GetCachedPtrFromScriptingWrapper(wrapper));
    }
    static ScriptingArrayPtr Bytes(const std::vector<uint8_t>& bytes)
    {
        ScriptingArrayPtr array = scripting_array_new(GetCommonScriptingClassesIfAvailable()->byteClass, 1, bytes.size());
        // An empty array has no element 0 to point at, and data() of an empty vector may be null,
        // which memcpy does not accept.
        if (!bytes.empty())
            std::memcpy(ScriptingArrayElementPtr(array, 0, 1), bytes.data(), bytes.size());
        return array;
    }
    static std::vector<uint8_t> Vector(ScriptingArrayPtr array)
    {
        // A null array becomes an empty vector, so a caller that must tell the two apart has to
        // check the array itself.
        if (array == nullptr)
            return {};
        const uint32_t length = scripting_array_length_u32(array);
        const uint8_t* data = length != 0 ? static_cast<const uint8_t*>(ScriptingArrayElementPtr(array, 0, 1)) : nullptr;
        return std::vector<uint8_t>(data, data + length);
    }
    size_t CountLogged(const TestLogRecorder& log, const std::string& message) const
    {
        size_t count = 0;
        for (const TestLogRecorder::Entry& entry : log.Entries())
            count += entry.message == message ? 1 : 0;
        return count;
    }

    // The engine's device pointers refer to this member, so TearDown has to clear them before the
    // fixture is destroyed.
    RecordingGfxDevice m_Device;
    std::vector<Object*> m_Made;
};
} // namespace

TEST_F(TextureBindingsTest, ScriptConstructorsBindOnSuccessAndLeaveNothingOnRefusal)
{
    struct Case
    {
        const char* name;
        // Gives the four constructors one signature. The lambdas fill in what the others lack: two
        // cubes for the cube array, a depth of 4 for the volume and three layers for the array.
        bool (*create)(ScriptingObjectPtr self, int32_t size, int32_t format, int32_t flags);
        size_t (*count)();
        // Bit 0 asks for mips; any flag does for the volume and array kinds (the crunch bit alone too).
        int32_t mipFlags;
    };
    const Case cases[] = {
        {"cube",
         [](ScriptingObjectPtr self, int32_t size, int32_t format, int32_t flags) {
             return InternalCalls::Cubemap_Internal_CreateImpl(self, size, format, flags, 0) != 0;
         },
         &Count<Cubemap>, 1},
        {"cube array",
         [](ScriptingObjectPtr self, int32_t size, int32_t format, int32_t flags) {
             return InternalCalls::CubemapArray_Internal_CreateImpl(self, size, 2, format, flags) != 0;
         },
         &Count<CubemapArray>, 64},
        {"volume",
         [](ScriptingObjectPtr self, int32_t size, int32_t format, int32_t flags) {
             return InternalCalls::Texture3D_Internal_CreateImpl(self, size, size, 4, format, flags) != 0;
         },
         &Count<Texture3D>, 64},
        {"array",
         [](ScriptingObjectPtr self, int32_t size, int32_t format, int32_t flags) {
             return InternalCalls::Texture2DArray_Internal_CreateImpl(self, size, size, 3, format, flags) != 0;
         },
         &Count<Texture2DArray>, 64},
    };
    for (const Case& c : cases)
    {
        // A baseline is taken because the check needs only the difference, whatever else of that
        // type is alive.
        const size_t before = c.count();
        ScriptingObjectPtr refused = NewWrapper();
        {
            TestLogRecorder quiet;
            // Each refusal has a single cause: first the size is too large with a good format,
            // then the format is none with a good size.
            EXPECT_FALSE(c.create(refused, 16385, kFormatRGBA8_UNorm, 0)) << c.name;
            EXPECT_FALSE(c.create(refused, 16, kFormatNone, 0)) << c.name;
        }
        // Both refusals used this wrapper, and it must still be unbound.
        EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(refused)) << c.name;
        EXPECT_EQ(before, c.count()) << c.name;

        ScriptingObjectPtr wrapper = NewWrapper();
        ASSERT_TRUE(c.create(wrapper, 16, kFormatRGBA8_SRGB, c.mipFlags)) << c.name;
        Texture* texture = Keep<Texture>(wrapper);
        ASSERT_NE(nullptr, texture) << c.name;
        EXPECT_EQ(16, texture->GetDataWidth()) << c.name;
        EXPECT_EQ(1, texture->GetColorSpace()) << c.name;
        // A full chain for 16 pixels is 16, 8, 4, 2 and 1, which is five levels. The volume's
        // depth of 4 does not shorten it.
        EXPECT_EQ(5, texture->GetMipmapCount()) << c.name;
        EXPECT_EQ(1, InternalCalls::Texture_get_isReadable(wrapper)) << c.name;

        ScriptingObjectPtr linear = NewWrapper();
        // The counterpart of the case above: a linear format gives colour space 0, and no flags
        // give a single level.
        ASSERT_TRUE(c.create(linear, 8, kFormatRGBA8_UNorm, 0)) << c.name;
        const Texture* plain = Keep<Texture>(linear);
        EXPECT_EQ(0, plain->GetColorSpace()) << c.name;
        EXPECT_EQ(1, plain->GetMipmapCount()) << c.name;
    }
}

TEST_F(TextureBindingsTest, SamplerSettersAndGettersMeetInTheTexture)
{
    ScriptingObjectPtr wrapper = MakeTexture(8, 4);
    // Each axis gets a different value, so a setter or getter that touched the wrong axis would
    // show.
    InternalCalls::Texture_set_wrapModeU(wrapper, 1);
    InternalCalls::Texture_set_wrapModeV(wrapper, 2);
    InternalCalls::Texture_set_wrapModeW(wrapper, 3);
    InternalCalls::Texture_set_filterMode(wrapper, 2);
    InternalCalls::Texture_set_anisoLevel(wrapper, 7);
    InternalCalls::Texture_set_mipMapBias(wrapper, -0.5f);
    // The call without an axis answers with the U mode, the only one of the three that is 1.
    EXPECT_EQ(1, InternalCalls::Texture_get_wrapMode(wrapper));
    EXPECT_EQ(1, InternalCalls::Texture_get_wrapModeU(wrapper));
    EXPECT_EQ(2, InternalCalls::Texture_get_wrapModeV(wrapper));
    EXPECT_EQ(3, InternalCalls::Texture_get_wrapModeW(wrapper));
    EXPECT_EQ(2, InternalCalls::Texture_get_filterMode(wrapper));
    EXPECT_EQ(7, InternalCalls::Texture_get_anisoLevel(wrapper));
    EXPECT_EQ(-0.5f, Native(wrapper).GetSettings().m_MipBias);
    EXPECT_EQ(8, InternalCalls::Texture_GetDataWidth(wrapper));
    EXPECT_EQ(4, InternalCalls::Texture_GetDataHeight(wrapper));
    EXPECT_EQ(int32_t(kTexFormatRGBA32), InternalCalls::Texture2D_get_format(wrapper));
    float texel[2] = {0.0f, 0.0f};
    InternalCalls::Texture_get_texelSize_Injected(wrapper, texel);
    // The texel size is one over the width and one over the height, here 0.125 and 0.25.
    EXPECT_EQ(1.0f / 8.0f, texel[0]);
    EXPECT_EQ(1.0f / 4.0f, texel[1]);
    // The sampler record reached the device with the last settings.
    EXPECT_NE(0u, m_Device.CountCalls("SetTextureParams"));
}

TEST_F(TextureBindingsTest, AFormatWithoutPixelsOrStoredValueReadsAsARGB32)
{
    // Built by hand because MakeTexture would call InitTexture, and this test needs a texture that
    // has never been given a format.
    Object* object =
        Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    m_Made.push_back(object);
    static_cast<Texture2D*>(object)->ResetFields();
    ScriptingObjectPtr wrapper = NewWrapper();
    BindScriptingWrapper(wrapper, object);
    EXPECT_EQ(int32_t(kTexFormatARGB32), InternalCalls::Texture2D_get_format(wrapper));
}

TEST_F(TextureBindingsTest, PixelCallsOnAnUnreadableTextureRaiseAndChangeNothing)
{
    ScriptingObjectPtr wrapper = MakeTexture(4, 4, kTexFormatRGBA32, false);
    // A copy, not a pointer, so a later change to the texture cannot alter what it is compared
    // with. 4 x 4 pixels of 4 bytes make 64.
    const std::vector<uint8_t> before(Native(wrapper).GetTextureData()->GetData(),
                                      Native(wrapper).GetTextureData()->GetData() + 64);
    // The alpha of 9 differs from the 255 that every original pixel has, so even one stored colour
    // would be noticed.
    std::vector<ColorRGBA32> colors(16, ColorRGBA32(9, 9, 9, 9));
    ScriptingArrayPtr colorArray = scripting_array_new(GetCoreScriptingClasses().color32, 4, colors.size());
    std::memcpy(ScriptingArrayElementPtr(colorArray, 0, 4), colors.data(), 64);
    float color[4];
    float rect[4] = {0, 0, 4, 4};
    // Each call is wrapped so that the loop can run it under RaisedBy and expect the same
    // exception and message from every one.
    const std::vector<std::function<void()>> calls = {
        [&] { InternalCalls::Texture2D_GetPixels32(wrapper, 0); },
        [&] { InternalCalls::Texture2D_GetPixels(wrapper, 0, 0, 4, 4, 0); },
        [&] { InternalCalls::Texture2D_GetPixelImpl_Injected(wrapper, 0, 1, 1, color); },
        [&] { InternalCalls::Texture2D_GetPixelBilinearImpl_Injected(wrapper, 0, 0.5f, 0.5f, color); },
        [&] { InternalCalls::Texture2D_SetAllPixels32(wrapper, colorArray, 0); },
        [&] { InternalCalls::Texture2D_ReadPixelsImpl_Injected(wrapper, rect, 0, 0, 0); },
        [&] { InternalCalls::Texture2D_ApplyImpl(wrapper, 1, 0); },
    };
    // Taken after the texture was made, so an upload during its creation does not count against
    // the calls.
    const size_t uploads = m_Device.CountCalls("UploadTexture2D");
    for (size_t i = 0; i < calls.size(); ++i)
    {
        const RaisedException raised = RaisedBy(calls[i]);
        EXPECT_EQ("VuruzEngine.VuruzException", raised.klass) << i;
        EXPECT_EQ(kNotReadable, raised.message) << i;
    }
    EXPECT_EQ(0, std::memcmp(before.data(), Native(wrapper).GetTextureData()->GetData(), 64));
    EXPECT_EQ(uploads, m_Device.CountCalls("UploadTexture2D"));
    EXPECT_EQ(0, InternalCalls::Texture2D_get_isReadable(wrapper));

    // The raw bytes are handed out whenever the block still has them.
    EXPECT_EQ(before, Vector(InternalCalls::Texture2D_GetRawTextureData(wrapper)));

    // A wrapper without a native object raises a null reference error, not the readability error.
    const RaisedException destroyed = RaisedBy([&] { InternalCalls::Texture2D_GetPixels32(NewWrapper(), 0); });
    EXPECT_EQ("System.NullReferenceException", destroyed.klass);
}

TEST_F(TextureBindingsTest, PixelArraysCarryTheTexelsAndBadMipsGiveNull)
{
    ScriptingObjectPtr wrapper = MakeTexture(4, 2);
    ScriptingArrayPtr pixels32 = InternalCalls::Texture2D_GetPixels32(wrapper, 0);
    ASSERT_NE(nullptr, pixels32);
    ASSERT_EQ(8u, scripting_array_length_u32(pixels32));
    // Eight pixels of 4 bytes are 32 bytes, and the managed array has to match the texture's
    // memory in the same order.
    EXPECT_EQ(0, std::memcmp(Native(wrapper).GetTextureData()->GetData(), ScriptingArrayElementPtr(pixels32, 0, 4), 32));

    // The block starts at (1, 1) and is two wide and one high. Its first pixel has index 1 * 4 + 1
    // = 5, which MakeTexture filled with (5, 10, 15, 255).
    ScriptingArrayPtr pixels = InternalCalls::Texture2D_GetPixels(wrapper, 1, 1, 2, 1, 0);
    ASSERT_NE(nullptr, pixels);
    ASSERT_EQ(2u, scripting_array_length_u32(pixels));
    const ColorRGBAf first = ScriptingArrayElement<ColorRGBAf>(pixels, 0);
    EXPECT_FLOAT_EQ(5.0f / 255.0f, first.r);
    EXPECT_FLOAT_EQ(10.0f / 255.0f, first.g);
    // A block size whose product overflows is no array, without a message.
    EXPECT_EQ(nullptr, InternalCalls::Texture2D_GetPixels(wrapper, 0, 0, 0x10000, 0x10000, 0));

    TestLogRecorder log;
    // The texture has one level, number 0, so level 1 is the first invalid one.
    EXPECT_EQ(nullptr, InternalCalls::Texture2D_GetPixels32(wrapper, 1));
    EXPECT_EQ(1u, CountLogged(log, "GetPixels32 failed: invalid miplevel, must be between 0 and 1"));

    // All 32-bit colours at once, then read back through the float pixel call.
    std::vector<ColorRGBA32> colors(8, ColorRGBA32(255, 0, 51, 255));
    ScriptingArrayPtr colorArray = scripting_array_new(GetCoreScriptingClasses().color32, 4, colors.size());
    std::memcpy(ScriptingArrayElementPtr(colorArray, 0, 4), colors.data(), 32);
    InternalCalls::Texture2D_SetAllPixels32(wrapper, colorArray, 0);
    float color[4] = {};
    // Pixel (3, 1) is the last of the 4 x 2 texture, so the check also shows that the copy reached
    // the end of the array.
    InternalCalls::Texture2D_GetPixelImpl_Injected(wrapper, 0, 3, 1, color);
    EXPECT_FLOAT_EQ(1.0f, color[0]);
    EXPECT_FLOAT_EQ(0.0f, color[1]);
    // The stored blue of 51 divided by 255 is 0.2.
    EXPECT_FLOAT_EQ(0.2f, color[2]);
}

TEST_F(TextureBindingsTest, ReadPixelsTakesTheRectangleInWholePixels)
{
    ScriptingObjectPtr wrapper = MakeTexture(8, 8);
    TestLogRecorder quiet;
    // The fractions are cut off, not rounded: 1.75 becomes 1 and 3.5 becomes 3, where rounding
    // would give 2 and 4.
    float rect[4] = {1.75f, 2.0f, 3.5f, 2.0f};
    InternalCalls::Texture2D_ReadPixelsImpl_Injected(wrapper, rect, 0, 0, 0);
    ASSERT_EQ(1u, m_Device.CountCalls("ReadbackImage"));
    EXPECT_EQ("{},1,2,3,2,0,0", m_Device.GetCalls().back().arguments);
    // Coordinates no int holds read nothing instead of converting undefinedly.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float bad[4] = {nan, nan, nan, nan};
    InternalCalls::Texture2D_ReadPixelsImpl_Injected(wrapper, bad, 0, 0, 0);
    // Only the width is out of range here, and that alone has to stop the read. The count below is
    // still the one from the valid rectangle.
    float negative[4] = {0.0f, 0.0f, -1.0e30f, 4.0f};
    InternalCalls::Texture2D_ReadPixelsImpl_Injected(wrapper, negative, 0, 0, 0);
    EXPECT_EQ(1u, m_Device.CountCalls("ReadbackImage"));
}

TEST_F(TextureBindingsTest, PackTexturesGivesZeroRectanglesToUnreadableInputs)
{
    ScriptingObjectPtr atlas = MakeTexture(4, 4);
    ScriptingObjectPtr open = MakeTexture(8, 8);
    // The same size as the readable input, so readability is the only difference between the two.
    ScriptingObjectPtr locked = MakeTexture(8, 8, kTexFormatRGBA32, false);
    ScriptingArrayPtr inputs = scripting_array_new(GetCoreScriptingClasses().object, sizeof(ScriptingObjectPtr), 3);
    ScriptingArrayElement<ScriptingObjectPtr>(inputs, 0) = open;
    ScriptingArrayElement<ScriptingObjectPtr>(inputs, 1) = locked;
    ScriptingArrayElement<ScriptingObjectPtr>(inputs, 2) = nullptr;
    TestLogRecorder log;
    ScriptingArrayPtr rects = InternalCalls::Texture2D_PackTextures(atlas, inputs, 0, 64, 0);
    ASSERT_NE(nullptr, rects);
    ASSERT_EQ(3u, scripting_array_length_u32(rects));
    // The message appears once, although two of the three inputs are left out.
    EXPECT_EQ(1u, CountLogged(log, "Texture atlas needs textures to have Readable flag set!"));
    // A rectangle is four floats, 16 bytes, so rectangle n starts at r[n * 4].
    const float* r = static_cast<const float*>(ScriptingArrayElementPtr(rects, 0, 16));
    EXPECT_EQ(0.0f, r[0]);
    EXPECT_EQ(0.0f, r[1]);
    // Only the first input is packed, so it fills the whole atlas, from (0, 0) with size (1, 1).
    // The atlas grows from 4 to 8 pixels to hold it.
    EXPECT_EQ(1.0f, r[2]);
    EXPECT_EQ(1.0f, r[3]);
    for (int element = 1; element <= 2; ++element)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(0.0f, r[element * 4 + i]) << element << " " << i;
    EXPECT_EQ(8, Native(atlas).GetDataWidth());

    // Missing elements are tolerated, but a missing array is an argument error.
    const RaisedException missing = RaisedBy([&] { InternalCalls::Texture2D_PackTextures(atlas, nullptr, 0, 64, 0); });
    EXPECT_EQ("System.ArgumentNullException", missing.klass);
    EXPECT_EQ("textures", missing.parameter);
}

TEST_F(TextureBindingsTest, RegionCopyFromScriptsChangesOnlyTheRectangleAndRefusesDestroyedTextures)
{
    ScriptingObjectPtr source = MakeTexture(4, 4);
    ScriptingObjectPtr destination = MakeTexture(4, 4);
    // The expected image starts as the destination's own bytes, and only the copied texels are
    // then patched in, so a write outside the rectangle would fail the comparison.
    std::vector<uint8_t> expected(Native(destination).GetTextureData()->GetData(),
                                  Native(destination).GetTextureData()->GetData() + 64);
    // At four texels per row, source texel (1, 1) is index 5, byte 20, and destination texel (0,
    // 2) is index 8, byte 32. Two texels are 8 bytes.
    const uint8_t* from = Native(source).GetTextureData()->GetData();
    // Source (1, 1) 2 x 1 lands at (0, 2).
    std::memcpy(expected.data() + (2 * 4 + 0) * 4, from + (1 * 4 + 1) * 4, 8);
    InternalCalls::Graphics_CopyTexture_Region(source, 0, 0, 1, 1, 2, 1, destination, 0, 0, 0, 2);
    EXPECT_EQ(0, std::memcmp(expected.data(), Native(destination).GetTextureData()->GetData(), 64));
    EXPECT_EQ(1u, m_Device.CountCalls("CopyTextureRegion"));

    TestLogRecorder log;
    // An unbound wrapper as the source and a null destination are each refused with one log entry,
    // without an exception and without a call to the device.
    InternalCalls::Graphics_CopyTexture_Region(NewWrapper(), 0, 0, 0, 0, 1, 1, destination, 0, 0, 0, 0);
    InternalCalls::Graphics_CopyTexture_Region(source, 0, 0, 0, 0, 1, 1, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(2u, log.Entries().size());
    EXPECT_EQ(1u, m_Device.CountCalls("CopyTextureRegion"));
}

TEST_F(TextureBindingsTest, GraphicsFormatUtilityCalls)
{
    EXPECT_EQ(int32_t(kFormatRGBA8_SRGB),
              InternalCalls::Experimental_Rendering_GraphicsFormatUtility_GetGraphicsFormat_Native_TextureFormat(
                  kTexFormatRGBA32, 1));
    EXPECT_EQ(int32_t(kFormatRGBA8_UNorm),
              InternalCalls::Experimental_Rendering_GraphicsFormatUtility_GetGraphicsFormat_Native_TextureFormat(
                  kTexFormatRGBA32, 0));
    // Values outside the tables answer "none" instead of reading past them.
    EXPECT_EQ(int32_t(kFormatNone),
              InternalCalls::Experimental_Rendering_GraphicsFormatUtility_GetGraphicsFormat_Native_TextureFormat(
                  100000, 0));
    EXPECT_EQ(1, InternalCalls::Experimental_Rendering_GraphicsFormatUtility_IsCompressedTextureFormat(kTexFormatDXT5));
    EXPECT_EQ(0, InternalCalls::Experimental_Rendering_GraphicsFormatUtility_IsCompressedTextureFormat(kTexFormatRGBA32));
    EXPECT_EQ(0, InternalCalls::Experimental_Rendering_GraphicsFormatUtility_IsCompressedTextureFormat(-7));
    // Compared with the native look-up instead of a fixed number, so this checks that the script
    // call agrees with the engine's own table.
    EXPECT_EQ(int32_t(GetGraphicsFormatRenderTextureFormat(kFormatRGBA16_SFloat)),
              InternalCalls::Experimental_Rendering_GraphicsFormatUtility_GetRenderTextureFormat(kFormatRGBA16_SFloat));
}

TEST_F(TextureBindingsTest, EncodedFilesLoadBackThroughTheScriptCalls)
{
    ScriptingObjectPtr source = MakeTexture(6, 5);
    const std::vector<uint8_t> png = Vector(InternalCalls::ImageConversion_EncodeToPNG(source));
    // A PNG begins with an eight-byte signature whose first byte is 0x89, so a real file has to be
    // longer than that.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(0x89, png[0]);

    // Starts with another size, so the 6 x 5 found afterwards can only come from the file.
    ScriptingObjectPtr target = MakeTexture(2, 2);
    EXPECT_EQ(1, InternalCalls::ImageConversion_LoadImage(target, Bytes(png), 0));
    const Texture2D& loaded = Native(target);
    EXPECT_EQ(6, loaded.GetDataWidth());
    EXPECT_EQ(5, loaded.GetDataHeight());
    EXPECT_EQ(kTexFormatARGB32, loaded.GetTextureFormat());
    // An ASSERT, because the loop below reads through the pixel pointer.
    ASSERT_TRUE(loaded.IsReadable());
    // ARGB32 holds the same texels with alpha first.
    const uint8_t* argb = loaded.GetTextureData()->GetData();
    const uint8_t* rgba = Native(source).GetTextureData()->GetData();
    // 6 x 5 pixels make 30. A texel (r, g, b, a) in the source is expected as (a, r, g, b) in the
    // loaded data.
    for (int i = 0; i < 30; ++i)
    {
        ASSERT_EQ(rgba[i * 4 + 3], argb[i * 4 + 0]) << i;
        ASSERT_EQ(rgba[i * 4 + 0], argb[i * 4 + 1]) << i;
        ASSERT_EQ(rgba[i * 4 + 2], argb[i * 4 + 3]) << i;
    }
    // The last argument asks for the texture to become unreadable once loaded; the earlier call
    // passed 0 and it stayed readable.
    EXPECT_EQ(1, InternalCalls::ImageConversion_LoadImage(target, Bytes(png), 1));
    EXPECT_FALSE(loaded.IsReadable());
    // Encoding reads pixels: the now unreadable texture is an argument error naming it.
    Native(target).SetName("locked");
    // The text is the same as for the pixel calls, but the exception class is different.
    const RaisedException raised = RaisedBy([&] { InternalCalls::ImageConversion_EncodeToPNG(target); });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_EQ(kNotReadable, raised.message);

    // The quality reaches the encoder, clamped to 100.
    const std::vector<uint8_t> best = Vector(InternalCalls::ImageConversion_EncodeToJPG(source, 100));
    ASSERT_FALSE(best.empty());
    EXPECT_EQ(best, Vector(InternalCalls::ImageConversion_EncodeToJPG(source, 150)));
    EXPECT_NE(best, Vector(InternalCalls::ImageConversion_EncodeToJPG(source, 50)));
}

TEST_F(TextureBindingsTest, ImageCallsOnMissingTexturesAndBadBytes)
{
    // Encoding a missing texture quietly returns null, while loading into one, below, raises an
    // argument error.
    EXPECT_EQ(nullptr, InternalCalls::ImageConversion_EncodeToPNG(nullptr));
    EXPECT_EQ(nullptr, InternalCalls::ImageConversion_EncodeToJPG(NewWrapper(), 75));
    // The null is cast so that both list elements have the same type.
    for (ScriptingObjectPtr missing : {ScriptingObjectPtr(nullptr), NewWrapper()})
    {
        const RaisedException raised =
            RaisedBy([&] { InternalCalls::ImageConversion_LoadImage(missing, Bytes({0x89, 1, 2}), 0); });
        EXPECT_EQ("System.ArgumentNullException", raised.klass);
        EXPECT_EQ("tex", raised.parameter);
    }

    // Larger than the 8 x 8 placeholder that a failed load leaves, so the change of size is
    // visible.
    ScriptingObjectPtr wrapper = MakeTexture(64, 64);
    const std::vector<uint8_t> png = Vector(InternalCalls::ImageConversion_EncodeToPNG(wrapper));
    // The inputs are no bytes, a PNG cut in half, an 0xFF start without the 0xD8 a JPEG needs
    // next, and the first letters of a GIF.
    const std::vector<std::vector<uint8_t>> bad = {
        {}, std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), {0xFF, 0x00, 0x11}, {'G', 'I', 'F'}};
    for (size_t i = 0; i < bad.size(); ++i)
    {
        TestLogRecorder quiet;
        // A failed load returns 0 and still replaces the texture, with an 8 x 8 RGB24 image. After
        // the first round the later ones check that it stays that way.
        EXPECT_EQ(0, InternalCalls::ImageConversion_LoadImage(wrapper, Bytes(bad[i]), 0)) << i;
        EXPECT_EQ(8, Native(wrapper).GetDataWidth()) << i;
        EXPECT_EQ(kTexFormatRGB24, Native(wrapper).GetTextureFormat()) << i;
    }
    TestLogRecorder quiet;
    // A null array counts as a failed load, not as an argument error, unlike a missing texture.
    EXPECT_EQ(0, InternalCalls::ImageConversion_LoadImage(wrapper, nullptr, 0));
    EXPECT_EQ(8, Native(wrapper).GetDataHeight());
}
