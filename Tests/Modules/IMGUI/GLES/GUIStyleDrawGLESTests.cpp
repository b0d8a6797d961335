// A style's background drawn inside a GUI group on the OpenGL ES device (Mesa, surfaceless) through
// the data tool's clip shader, then read back: the clip texture cuts it to the group.
#include <vector>
#include "Modules/IMGUI/GUIContent.h"
#include "Modules/IMGUI/GUIResources.h"
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Runtime/BaseClasses/IIMGUI.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/Graphics/GraphicsObjectTest.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestDevice.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"

namespace
{
constexpr int kSize = 32;

class SquareScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return kSize; }
    int32_t GetHeight() const override { return kSize; }
};

// Prepares the managers a GUI draw needs, but leaves starting the OpenGL ES device to the test,
// which can then stop early if no device comes up. TearDown therefore has to cope with a test that
// ended half way through its setup.
class GUIStyleDrawGLESTest : public GraphicsObjectTest
{
protected:
    void SetUp() override
    {
        GraphicsObjectTest::SetUp();
        InitializeManagerContext();
        m_Mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        // Published in the context so that code which asks for the script mapper finds this one;
        // TearDown clears the pointer again before the objects are deleted.
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
        InitScreenManager(new SquareScreen());
    }
    void TearDown() override
    {
        ForgetGUIResources();
        Shader::CleanupGraphics();
        // A test that stops before InitializePassApplication leaves the flag false, and the
        // matching cleanup is then skipped.
        if (m_PassApplication)
            CleanupPassApplication();
        ReleaseScreenManager();
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        // The shader's programs and the textures go while their device still lives.
        DeleteAllObjects();
        m_Gles.Stop();
        // Makes the fixture's own device current again before the base class tears down, since the
        // OpenGL ES device has just been stopped.
        SetGfxDevice(&m_Device);
        GraphicsObjectTest::TearDown();
    }

    // Sends the clip shader through its stored form: it is built, written as a serialized object,
    // read back into a new Shader and then registered by name with the mapper. The ASSERT macros
    // here return only from this helper, so the caller must check HasFatalFailure itself.
    void AddClipShader()
    {
        BuiltinShaderResources builtin;
        MakeBuiltinShaders(builtin, 4);
        SerializedFileWriter writer;
        std::string error;
        ASSERT_TRUE(AddShaderObject(writer, 1, builtin.guiClipShader, &error)) << error;
        Shader& shader = NewObject<Shader>();
        shader.SetBlobRenderer(kGfxRendererOpenGLES3x);
        const std::vector<uint8_t>& bytes = writer.objects.front().bytes;
        // The read must consume exactly the bytes written; a different count means that the writer
        // and the reader disagree on the layout.
        ASSERT_EQ(bytes.size(), StoredBytes(bytes).ReadBinary(shader));
        shader.AwakeFromLoadThreaded();
        shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
        ASSERT_TRUE(shader.IsSupported());
        m_Mapper->AddShader(shader.GetInstanceID(), core::string(kBuiltinGUIClipShaderName));
    }

    // Makes a 4 by 4 opaque red texture and returns its instance ID, the form in which a style
    // state refers to its background. It uses EXPECT because the ASSERT macros cannot be used in a
    // function that returns a value.
    int32_t RedTexture()
    {
        Texture2D& texture = NewObject<Texture2D>();
        EXPECT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32));
        ImageReference image;
        EXPECT_TRUE(texture.GetWritableImageReference(image, 0, 0));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                uint8_t* texel = image.GetRowPtr(y) + x * 4;
                texel[0] = 255;
                texel[1] = texel[2] = 0;
                texel[3] = 255;
            }
        // The loop filled only the image in memory; this call hands it to the device.
        texture.UploadTexture();
        return texture.GetInstanceID();
    }

    GLESTestDevice m_Gles;
    ScriptMapper* m_Mapper = nullptr;
    bool m_PassApplication = false;
};

// The 24 by 24 box is larger than the 12 by 12 group on both axes, so without clipping red would
// spill over the group's right and bottom edges.
TEST_F(GUIStyleDrawGLESTest, ABoxInAGroupIsRedOnlyInsideTheGroup)
{
    m_Gles.Start(kSize);
    GfxDeviceGLES* device = m_Gles.Get();
    ASSERT_NE(nullptr, device);
    InitializePassApplication();
    m_PassApplication = true;
    AddClipShader();
    if (HasFatalFailure())
        return;
    GUIStyle box;
    box.m_States[GUIStyle::kNormal].background = RedTexture();

    GUIState state(0);
    GUIEvent event(0);
    // Only a repaint makes the clip state set the viewport and projection, which this draw depends
    // on.
    event.m_Type = kGUIEventRepaint;
    state.SetEvent(&event);
    GUIClipState& clips = state.m_CanvasGUIState.m_GUIClipState;
    device->BeginFrame();
    device->Clear(kGfxClearAll, ColorRGBAf(1, 1, 1, 1), 1.0f, 0);
    clips.BeginOnGUI(event);
    clips.Push(&event, Rectf{0, 0, 12, 12}, Vector2f(0, 0), Vector2f(0, 0), false);
    box.Draw(state, Rectf{0, 0, 24, 24}, GUIContent(), GUIStyleDrawFlags{false, false, false, false});
    clips.Pop(&event);
    clips.EndOnGUI(event);
    device->EndFrame();
    device->FinishRendering();
    // The event is declared after the state and so is destroyed first; the state must let go of
    // its pointer before that.
    state.ForgetEvent(&event);

    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4, 0);
    ImageReference image(kSize, kSize, kSize * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
    int redInside = 0, redOutside = 0, whiteOutside = 0;
    for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x)
        {
            // Rows are read bottom up; GUI y grows downwards.
            const int y = kSize - 1 - row;
            // Row 31 of the readback is GUI y 0, and row 20 is y 11, the last line inside the
            // group.
            const uint8_t* p = &pixels[(size_t(row) * kSize + x) * 4];
            // The limits leave room for rounding, yet a half-blended pink pixel counts as neither
            // red nor white, so a soft edge fails the totals below.
            const bool red = p[0] > 200 && p[1] < 50 && p[2] < 50;
            const bool white = p[0] > 200 && p[1] > 200 && p[2] > 200;
            if (x < 12 && y < 12)
                redInside += red ? 1 : 0;
            else
            {
                redOutside += red ? 1 : 0;
                whiteOutside += white ? 1 : 0;
            }
        }
    // Of the 1024 pixels, 144 must be red and the other 880 white.
    EXPECT_EQ(12 * 12, redInside);
    EXPECT_EQ(0, redOutside);
    EXPECT_EQ(kSize * kSize - 12 * 12, whiteOutside);
}
} // namespace
