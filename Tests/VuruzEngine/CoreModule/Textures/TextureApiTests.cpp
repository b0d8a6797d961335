/*
 * Runs the script-side texture constructors and pixel methods down to native engine objects, with
 * a recording device in place of a graphics card. The support and colour-space queries are
 * replaced by functions that answer mostly from globals, so a test sets a global before it calls a
 * constructor. Tests take a bare wrapper from New, call the constructor themselves and then look
 * at the native object behind the wrapper, the log, the exception raised or the recorded device
 * calls. A refused constructor leaves the wrapper without a native object.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestCaps.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Cubemap.h"
#include "VuruzEngine/CoreModule/CubemapArray.h"
#include "VuruzEngine/CoreModule/RenderTexture.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/CoreModule/Texture2DArray.h"
#include "VuruzEngine/CoreModule/Texture3D.h"

namespace
{
// Texture format numbers as scripts pass them. The tests below expect 17 to be logged as
// "RGBAHalf" and 34 as "ETC_RGB4".
constexpr int32_t kRGBA32 = 4;
constexpr int32_t kRGBAHalf = 17;
constexpr int32_t kETC_RGB4 = 34;

// What the device is said to support; every query answers from here.
bool g_TextureFormatSupported = true;
bool g_RenderTextureFormatSupported = true;
// With 1, a render texture made with read-write mode 0 becomes sRGB; with 0 it does not.
int32_t g_ColorSpace = 0;
// Ignores the format asked about, so one switch turns support on or off for all of them.
ScriptingBool SupportsTextureFormat(int32_t)
{
    return g_TextureFormatSupported ? 1 : 0;
}
ScriptingBool HasRenderTexture(int32_t)
{
    return g_RenderTextureFormatSupported ? 1 : 0;
}
int32_t ActiveColorSpace()
{
    return g_ColorSpace;
}
// Fixed at yes, so that this query does not stop a test.
ScriptingBool FormatSupported(int32_t, int32_t)
{
    return 1;
}

class TextureApiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        {
            // Takes the messages logged while the manager is made, and ends with this block so
            // that it does not overlap a recorder that a test creates.
            TestLogRecorder quiet;
            ASSERT_NE(nullptr, CreateDefaultTestMonoManager());
        }
        // The globals outlive a test, so one that turned support off must not affect the next.
        g_TextureFormatSupported = true;
        g_RenderTextureFormatSupported = true;
        g_ColorSpace = 0;
        GrantTextureTestCaps();
        // Both device pointers must lead to the recorder before a texture is made, or its calls
        // would not be counted.
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // Native objects are deleted first, while the device and the manager are still in place. A
        // wrapper whose constructor was refused yields null and is skipped.
        for (ScriptingObject* wrapper : m_Wrappers)
            if (Object* object = static_cast<Object*>(GetCachedPtrFromScriptingWrapper(wrapper)))
                DeleteObject(object);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        ResetGraphicsCaps();
        DestroyTestMonoManager();
    }

public:
    // Allocates the wrapper without running a constructor, so that a test can watch the
    // constructor fail. S must be the struct that belongs to klass, as the cast checks nothing. It
    // is public because the case-table lambdas call it through a TextureApiTest reference, which
    // protected access would not allow from a derived test class.
    template <class S> S* New(ScriptingClassPtr klass)
    {
        ScriptingObject* wrapper = scripting_object_new(klass);
        m_Wrappers.push_back(wrapper);
        return reinterpret_cast<S*>(wrapper);
    }
protected:
    // Null when the wrapper has no native object. Otherwise T must be the object's real type,
    // since the cast is not checked.
    template <class T, class S> static T* Native(S* wrapper)
    {
        return static_cast<T*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(wrapper)));
    }
    // Other objects of the type may exist already, so tests compare a count taken before with one
    // taken after.
    template <class T> static size_t Count()
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(T::GetStaticType(), objects, false);
        return objects.size();
    }
    // A readable 16 x 4 RGBA32 texture without mips, or an unreadable one named "locked".
    VuruzEngine_Texture2D* MakeTexture(bool readable = true, int32_t width = 16, int32_t height = 4)
    {
        auto* texture = New<VuruzEngine_Texture2D>(VO2ROD_CLASS(VuruzEngine_Texture2D));
        Texture2D_ctor(texture, width, height, kRGBA32, false);
        Texture2D* native = Native<Texture2D>(texture);
        EXPECT_NE(nullptr, native);
        // Set on readable textures as well, but it matters for the unreadable one, whose error
        // text quotes it.
        native->SetName("locked");
        // Must follow the constructor, which creates the native object that holds the flag.
        native->SetIsReadable(readable);
        return texture;
    }
    // Counts the messages that contain the text; one message counts once even if it repeats the
    // text.
    static size_t CountMessage(const TestLogRecorder& log, const std::string& text)
    {
        size_t count = 0;
        for (const std::string& message : log.Messages())
            count += message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // The replacements are members, so they are in place before SetUp runs and stay until after
    // TearDown.
    ScopedInternalCallSlot<Binding::SystemInfo_SupportsTextureFormatNative> m_TextureSupport{&SupportsTextureFormat};
    ScopedInternalCallSlot<Binding::SystemInfo_HasRenderTextureNative> m_RenderSupport{&HasRenderTexture};
    ScopedInternalCallSlot<Binding::QualitySettings_get_activeColorSpace> m_ColorSpace{&ActiveColorSpace};
    ScopedInternalCallSlot<Binding::SystemInfo_IsFormatSupported> m_FormatSupport{&FormatSupported};
    RecordingGfxDevice m_Device;
    std::vector<ScriptingObject*> m_Wrappers;
};
} // namespace

TEST_F(TextureApiTest, AnOversizedTextureThrowsAndLeavesNoEngineObject)
{
    const size_t before = Count<Texture2D>();
    auto* texture = New<VuruzEngine_Texture2D>(VO2ROD_CLASS(VuruzEngine_Texture2D));
    TestLogRecorder log;
    // The failure shows twice: the engine logs the range error, and the constructor turns the
    // missing object into an exception.
    const RaisedException raised = RaisedBy([&] { Texture2D_ctor(texture, 16385, 4); });
    EXPECT_EQ("VuruzEngine.VuruzException", raised.klass);
    EXPECT_EQ(1u, CountMessage(log, "Texture has out of range width / height"));
    EXPECT_EQ(nullptr, Native<Texture2D>(texture));
    EXPECT_EQ(before, Count<Texture2D>());
}

// The colour space the engine gives a texture made from a texture format says which graphics format was asked for.
TEST_F(TextureApiTest, TextureFormatConstructorsAskForSRGBByKind)
{
    struct Case
    {
        const char* name;
        // The wrappers have different types, so each row returns the object header they have in
        // common.
        std::function<ScriptingObject*(TextureApiTest&)> make;
        // 1 when the constructor asked for sRGB, 0 for linear.
        int32_t colorSpace;
        int32_t mipCount;
    };
    const Case cases[] = {
        {"2D default",
         [](TextureApiTest& t) {
             // With just a size given, the texture has mips and is sRGB: 4, 2 and 1 pixels make
             // three levels.
             auto* s = t.New<VuruzEngine_Texture2D>(VO2ROD_CLASS(VuruzEngine_Texture2D));
             Texture2D_ctor(s, 4, 4);
             return &s->base.base.header;
         },
         1, 3},
        {"2D linear",
         [](TextureApiTest& t) {
             // The last argument asks for linear data, and the one before it turns mips off.
             auto* s = t.New<VuruzEngine_Texture2D>(VO2ROD_CLASS(VuruzEngine_Texture2D));
             Texture2D_ctor(s, 4, 4, kRGBA32, false, true);
             return &s->base.base.header;
         },
         0, 1},
        {"cube",
         [](TextureApiTest& t) {
             // Passes no linear argument and yet comes out as 0, unlike the cube array further
             // down, which comes out as 1.
             auto* s = t.New<VuruzEngine_Cubemap>(VO2ROD_CLASS(VuruzEngine_Cubemap));
             Cubemap_ctor(s, 4, kRGBA32, true);
             return &s->base.base.header;
         },
         0, 3},
        {"volume",
         [](TextureApiTest& t) {
             // Linear as well, again without having asked for it.
             auto* s = t.New<VuruzEngine_Texture3D>(VO2ROD_CLASS(VuruzEngine_Texture3D));
             Texture3D_ctor(s, 4, 4, 4, kRGBA32, false);
             return &s->base.base.header;
         },
         0, 1},
        {"array",
         [](TextureApiTest& t) {
             auto* s = t.New<VuruzEngine_Texture2DArray>(VO2ROD_CLASS(VuruzEngine_Texture2DArray));
             Texture2DArray_ctor(s, 4, 4, 2, kRGBA32, false);
             return &s->base.base.header;
         },
         1, 1},
        {"array linear",
         [](TextureApiTest& t) {
             // Mips and linear are both switched on here, which gives three levels and colour
             // space 0.
             auto* s = t.New<VuruzEngine_Texture2DArray>(VO2ROD_CLASS(VuruzEngine_Texture2DArray));
             Texture2DArray_ctor(s, 4, 4, 2, kRGBA32, true, true);
             return &s->base.base.header;
         },
         0, 3},
        {"cube array",
         [](TextureApiTest& t) {
             auto* s = t.New<VuruzEngine_CubemapArray>(VO2ROD_CLASS(VuruzEngine_CubemapArray));
             CubemapArray_ctor(s, 4, 1, kRGBA32, false);
             return &s->base.base.header;
         },
         1, 1},
    };
    // The constructor runs inside make, and the native object is read back from the wrapper it
    // returns.
    for (const Case& c : cases)
    {
        const Texture* texture = static_cast<Texture*>(GetCachedPtrFromScriptingWrapper(c.make(*this)));
        ASSERT_NE(nullptr, texture) << c.name;
        EXPECT_EQ(c.colorSpace, texture->GetColorSpace()) << c.name;
        EXPECT_EQ(c.mipCount, texture->GetMipmapCount()) << c.name;
    }
}

TEST_F(TextureApiTest, UnsupportedFormatsStopWithAnErrorUnlessCompressed)
{
    g_TextureFormatSupported = false;
    {
        auto* texture = New<VuruzEngine_Texture2D>(VO2ROD_CLASS(VuruzEngine_Texture2D));
        TestLogRecorder log;
        // The constructor returns normally after logging one error, so the missing native object
        // is what tells a caller that it failed.
        EXPECT_FALSE(RaisedBy([&] { Texture2D_ctor(texture, 4, 4, kRGBAHalf, false); }).Raised());
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_NE(std::string::npos, log.Entries()[0].message.find("RGBAHalf"));
        EXPECT_EQ(nullptr, Native<Texture2D>(texture));
    }
    {
        // A compressed format is still made: the warning names it and creation goes on.
        auto* texture = New<VuruzEngine_Texture2D>(VO2ROD_CLASS(VuruzEngine_Texture2D));
        TestLogRecorder log;
        // Support is still switched off here; the format being compressed is what makes the
        // difference.
        Texture2D_ctor(texture, 4, 4, kETC_RGB4, false);
        EXPECT_EQ(1u, CountMessage(log, "ETC_RGB4"));
        EXPECT_NE(nullptr, Native<Texture2D>(texture));
    }
    // A value no TextureFormat names is refused by the support query itself.
    auto* texture = New<VuruzEngine_Texture2D>(VO2ROD_CLASS(VuruzEngine_Texture2D));
    // The failure comes as an exception naming the parameter, not as a log entry like the
    // unsupported format above.
    const RaisedException raised = RaisedBy([&] { Texture2D_ctor(texture, 4, 4, 35, false); });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_EQ("format", raised.parameter);
}

TEST_F(TextureApiTest, PixelMembersOfAnUnreadableTextureThrowBeforeTheEngineIsAsked)
{
    VuruzEngine_Texture2D* texture = MakeTexture(false);
    // Static because the replacements below must be plain function pointers, so their lambdas
    // cannot capture a local. It is reset in case the test runs more than once in a process.
    static int engineCalls;
    engineCalls = 0;
    ScopedInternalCallSlot<Binding::Texture2D_ApplyImpl> apply(
        [](ScriptingObjectPtr, ScriptingBool, ScriptingBool) { ++engineCalls; });
    ScopedInternalCallSlot<Binding::Texture2D_SetPixelsImpl> setPixels(
        [](ScriptingObjectPtr, int32_t, int32_t, int32_t, int32_t, ScriptingArrayPtr, int32_t, int32_t) { ++engineCalls; });
    ScopedInternalCallSlot<Binding::Texture2D_ReadPixelsImpl_Injected> readPixels(
        [](ScriptingObjectPtr, void*, int32_t, int32_t, ScriptingBool) { ++engineCalls; });
    ScopedInternalCallSlot<Binding::Texture2D_GetPixelImpl_Injected> getPixel(
        [](ScriptingObjectPtr, int32_t, int32_t, int32_t, void*) { ++engineCalls; });
    // Taken after the texture was made, so that uploads from its creation do not count against the
    // calls below.
    const size_t uploads = m_Device.CountCalls("UploadTexture2D");
    // SetPixels is given a null array on purpose: the readable check has to come before the array
    // is looked at.
    const std::vector<std::function<void()>> calls = {
        [&] { Texture2D_Apply(texture); },
        [&] { Texture2D_SetPixels(texture, nullptr); },
        [&] { Texture2D_ReadPixels(texture, VuruzEngine_Rect{0, 0, 4, 4}, 0, 0); },
        [&] { Texture2D_GetPixel(texture, 1, 1); },
    };
    for (size_t i = 0; i < calls.size(); ++i)
    {
        const RaisedException raised = RaisedBy(calls[i]);
        EXPECT_EQ("VuruzEngine.VuruzException", raised.klass) << i;
        EXPECT_EQ("Texture 'locked' is not readable, the texture memory can not be accessed from scripts. You can "
                  "make the texture readable in the Texture Import Settings.",
                  raised.message)
            << i;
    }
    // Neither the engine functions nor the device were reached, so the exception came from the
    // script side.
    EXPECT_EQ(0, engineCalls);
    EXPECT_EQ(uploads, m_Device.CountCalls("UploadTexture2D"));
}

TEST_F(TextureApiTest, PixelBlocksAndLevels)
{
    VuruzEngine_Texture2D* texture = MakeTexture();
    // The block would hold 2^32 pixels, more than a 32-bit count can express, and the call returns
    // null instead of an array.
    EXPECT_EQ(nullptr, Texture2D_GetPixels(texture, 0, 0, 65536, 65536));
    ScriptingArray* pixels = Texture2D_GetPixels32(texture, 0);
    ASSERT_NE(nullptr, pixels);
    // 16 times 4 pixels at level 0.
    EXPECT_EQ(64, scripting_array_length(pixels));

    // The level form writes the level's whole size: 16 x 4 at level 3 is 2 x 1, at level 5 1 x 1; the
    // shift count wraps at 32 as in C#.
    static std::vector<std::pair<int32_t, int32_t>> blocks;
    // Static for use in a lambda that cannot capture, and so cleared before each run.
    blocks.clear();
    ScopedInternalCallSlot<Binding::Texture2D_SetPixelsImpl> setPixels(
        [](ScriptingObjectPtr, int32_t, int32_t, int32_t w, int32_t h, ScriptingArrayPtr, int32_t, int32_t) {
            blocks.emplace_back(w, h);
        });
    // At level 3 the height 4 shifts down to 0 and is raised to 1. Level 33 acts as level 1 and
    // gives 8 x 2, and leaving the level out gives the full 16 x 4.
    Texture2D_SetPixels(texture, nullptr, 3);
    Texture2D_SetPixels(texture, nullptr, 5);
    Texture2D_SetPixels(texture, nullptr, 33);
    Texture2D_SetPixels(texture, nullptr);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{2, 1}, {1, 1}, {8, 2}, {16, 4}};
    EXPECT_EQ(expected, blocks);
}

TEST_F(TextureApiTest, ReadPixelsTakesWholePixelsOfTheRectangle)
{
    // Square, so that the 10 x 10 block read below fits inside it.
    VuruzEngine_Texture2D* texture = MakeTexture(true, 16, 16);
    TestLogRecorder quiet;
    const size_t before = m_Device.CountCalls("ReadbackImage");
    // Each value is cut to a whole number by itself: 0.9 becomes 0 and 10.7 becomes 10. Rounding
    // would have given 1 and 11.
    Texture2D_ReadPixels(texture, VuruzEngine_Rect{0.9f, 0.9f, 10.7f, 10.7f}, 0, 0);
    ASSERT_EQ(before + 1, m_Device.CountCalls("ReadbackImage"));
    EXPECT_EQ("{},0,0,10,10,0,0", m_Device.GetCalls().back().arguments);
}

TEST_F(TextureApiTest, SizeSettersBelongToRenderTexturesOnly)
{
    VuruzEngine_Texture2D* texture = MakeTexture();
    // The call goes through the base type, and a Texture2D has no setter of its own to answer it.
    // The width must still be 16 afterwards.
    EXPECT_EQ("System.NotImplementedException",
              RaisedBy([&] { Texture_VirtualSetWidth(&texture->base, 8); }).klass);
    EXPECT_EQ(16, Texture_VirtualGetWidth(&texture->base));

    auto* target = New<VuruzEngine_RenderTexture>(VO2ROD_CLASS(VuruzEngine_RenderTexture));
    RenderTexture_ctor(target, 32, 8, 24);
    const RenderTexture* native = Native<RenderTexture>(target);
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(32, Texture_VirtualGetWidth(&target->base));
    EXPECT_EQ(8, Texture_VirtualGetHeight(&target->base));
    // The 24 depth bits asked for arrive in the native description as format 2; elsewhere in this
    // file 16 bits arrive as 1.
    EXPECT_EQ(2, native->GetDesc().depthBufferFormat);
}

TEST_F(TextureApiTest, InvalidDescriptorsThrowBeforeAnyEngineObject)
{
    VuruzEngine_RenderTextureDescriptor valid;
    // A good descriptor to start from: 16 x 16 with 16 depth bits. Each case spoils one field of a
    // fresh copy, so a failure can be put down to that field.
    RenderTextureDescriptor_ctor(&valid, 16, 16, 0, 16);
    struct Case
    {
        const char* name;
        // Writes straight into the struct, so the bad value is still there when the constructor
        // checks it.
        void (*spoil)(VuruzEngine_RenderTextureDescriptor&);
        const char* klass;
    };
    // The depth case differs from the others: its field is used as an index, so a value that is
    // too large raises the index error.
    const Case cases[] = {
        {"width", [](VuruzEngine_RenderTextureDescriptor& d) { d.width = 0; }, "System.ArgumentException"},
        {"height", [](VuruzEngine_RenderTextureDescriptor& d) { d.height = -1; }, "System.ArgumentException"},
        {"volume depth", [](VuruzEngine_RenderTextureDescriptor& d) { d.volumeDepth = 0; }, "System.ArgumentException"},
        {"msaa 3", [](VuruzEngine_RenderTextureDescriptor& d) { d.msaaSamples = 3; }, "System.ArgumentException"},
        {"depth index", [](VuruzEngine_RenderTextureDescriptor& d) { d._depthBufferBits = 3; },
         "System.IndexOutOfRangeException"},
    };
    const size_t before = Count<RenderTexture>();
    for (const Case& c : cases)
    {
        VuruzEngine_RenderTextureDescriptor desc = valid;
        c.spoil(desc);
        auto* target = New<VuruzEngine_RenderTexture>(VO2ROD_CLASS(VuruzEngine_RenderTexture));
        EXPECT_EQ(c.klass, RaisedBy([&] { RenderTexture_ctor(target, desc); }).klass) << c.name;
        // Checked after each case, so a native object left behind is reported under the name of
        // the case that made it.
        EXPECT_EQ(before, Count<RenderTexture>()) << c.name;
    }
    auto* target = New<VuruzEngine_RenderTexture>(VO2ROD_CLASS(VuruzEngine_RenderTexture));
    // The unspoiled descriptor is accepted, which shows that the spoiled fields were what the
    // constructor refused.
    RenderTexture_ctor(target, valid);
    ASSERT_NE(nullptr, Native<RenderTexture>(target));
    EXPECT_EQ(1, Native<RenderTexture>(target)->GetDesc().depthBufferFormat);
    EXPECT_EQ(16, RenderTextureDescriptor_get_depthBufferBits(&valid));
}

TEST_F(TextureApiTest, RenderTexturesReadAndWriteSRGBByModeAndColourSpace)
{
    struct Case
    {
        int32_t colorSpace;
        int32_t readWrite;
        bool sRGB;
    };
    // Mode 0 follows the colour space, so it is sRGB with 1 and not with 0. Mode 1 stays linear
    // even with colour space 1, and mode 2 is sRGB even with 0.
    const Case cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}, {0, 2, true}};
    for (const Case& c : cases)
    {
        // The constructor asks for the colour space, so the answer has to be set first.
        g_ColorSpace = c.colorSpace;
        auto* target = New<VuruzEngine_RenderTexture>(VO2ROD_CLASS(VuruzEngine_RenderTexture));
        RenderTexture_ctor(target, 8, 8, 0, kDefaultRenderTextureFormat, c.readWrite);
        const RenderTexture* native = Native<RenderTexture>(target);
        ASSERT_NE(nullptr, native);
        EXPECT_EQ(c.sRGB, (native->GetDesc().flags & kRTCreationSRGB) != 0) << c.colorSpace << "/" << c.readWrite;
    }
}

// Made from a graphics format, the format alone decides: its render-texture format and its sRGB flag.
TEST_F(TextureApiTest, GraphicsFormatRenderTexturesFollowTheFormat)
{
    constexpr int32_t kRGBA8_SRGB = 4;
    constexpr int32_t kRGBA16_SFloat = 48;
    // Answers yes for one of the two formats, so the flag expected below depends on the format
    // passed in.
    ScopedInternalCallSlot<Binding::Experimental_Rendering_GraphicsFormatUtility_IsSRGBFormat> sRGB(
        [](int32_t format) -> ScriptingBool { return format == kRGBA8_SRGB ? 1 : 0; });
    for (const int32_t format : {kRGBA8_SRGB, kRGBA16_SFloat})
    {
        // Stays at 1 for both formats. The half-float target still comes out without the sRGB
        // flag, so the colour space has no say here.
        g_ColorSpace = 1;
        auto* target = New<VuruzEngine_RenderTexture>(VO2ROD_CLASS(VuruzEngine_RenderTexture));
        RenderTexture_ctor_GraphicsFormat(target, 8, 4, 16, format);
        const RenderTexture* native = Native<RenderTexture>(target);
        ASSERT_NE(nullptr, native) << format;
        EXPECT_EQ(format == kRGBA8_SRGB, (native->GetDesc().flags & kRTCreationSRGB) != 0) << format;
        // ARGB32 and ARGBHalf.
        EXPECT_EQ(format == kRGBA8_SRGB ? 0 : 2, native->GetDesc().colorFormat) << format;
        EXPECT_EQ(1, native->GetDesc().depthBufferFormat) << format;
        EXPECT_EQ(4, RenderTexture_get_height(target)) << format;
    }
}

TEST_F(TextureApiTest, CopyingARenderTextureNeedsALiveSource)
{
    auto* source = New<VuruzEngine_RenderTexture>(VO2ROD_CLASS(VuruzEngine_RenderTexture));
    RenderTexture_ctor(source, 24, 12, 16);
    auto* copy = New<VuruzEngine_RenderTexture>(VO2ROD_CLASS(VuruzEngine_RenderTexture));
    // The overload that takes a render texture copies its size, 24 x 12, from the source.
    RenderTexture_ctor(copy, source);
    ASSERT_NE(nullptr, Native<RenderTexture>(copy));
    EXPECT_EQ(24, RenderTexture_get_width(copy));
    EXPECT_EQ(12, RenderTexture_get_height(copy));

    // Deletes the native object alone; the wrapper is still a valid pointer. The constructor must
    // treat such a source as null and refuse it before making an object of its own.
    DeleteObject(Native<RenderTexture>(source));
    auto* refused = New<VuruzEngine_RenderTexture>(VO2ROD_CLASS(VuruzEngine_RenderTexture));
    const RaisedException raised = RaisedBy([&] { RenderTexture_ctor(refused, source); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("textureToCopy", raised.parameter);
    EXPECT_EQ(nullptr, Native<RenderTexture>(refused));
}
