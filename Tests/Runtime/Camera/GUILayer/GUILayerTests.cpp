/*
 * Exercises GUI drawing and hit testing against a recording device, a counting vertex buffer and a
 * fixed 640 x 480 screen. The fixture brings up the object system, graphics, screen and GUI
 * registry before each test and takes them down afterwards, because they are globals shared by the
 * whole process. Texture tests read back the vertices, indices and log messages that a draw leaves
 * behind. Layer tests use fake elements that note their names when drawn, so the draw order can be
 * compared as a list of strings.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"

namespace
{
// The log callback is a plain function with no object to refer to, so it reaches the running
// test's log through this pointer. It is null between tests, and messages are then dropped.
std::vector<std::string>* s_Log = nullptr;

void OnLog(const LogRecord& record, LogType, bool)
{
    if (s_Log != nullptr)
        s_Log->push_back(record.message);
}

// Reports the same size as FixedScreen, so the camera and the screen manager agree.
bool ScreenSize(int32_t& width, int32_t& height)
{
    width = 640;
    height = 480;
    return true;
}

class FixedScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 640; }
    int32_t GetHeight() const override { return 480; }
};

// A GUI element with a fixed pixel rectangle that records its draws.
class FakeGUIElement : public GUIElement
{
public:
    FakeGUIElement(MemLabelId label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    // Ignores the viewport passed in: the rectangle is in pixels exactly as the test wrote it.
    Rectf GetScreenRect(const Rectf&) override { return rect; }
    void RenderGUIElement(const Rectf&, ShaderPassContext&) override { s_Drawn.push_back(name); }

    Rectf rect = {0, 0, 0, 0};
    std::string name;
    // Shared by all elements, since what matters is the order of draws across them. A test that
    // draws twice has to clear it in between.
    static std::vector<std::string> s_Drawn;
};
std::vector<std::string> FakeGUIElement::s_Drawn;

class GUITest : public testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        handler.Initialize();
        TypeManager::Get().CallInitializeClass();
        ResetGraphicsCaps();
        // VBO() casts the device's buffer to CountingDynamicVBO without a check, which holds
        // because of this factory.
        m_Device.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        SetMetalGpuProgramFactory(&MakeEmptyGpuProgram);
        InitializePassApplication();
        CameraServices services = {};
        services.getScreenSize = &ScreenSize;
        SetCameraServices(services);
        // The fixture keeps no pointer to the screen; TearDown lets go of it through
        // ReleaseScreenManager.
        InitScreenManager(new FixedScreen());
        InitializeManagerContext();
        m_Mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
        // Destroying first gives each test an empty registry even if an earlier one is still
        // around.
        DestroyGUIElementRegistry();
        CreateGUIElementRegistry();
        // A zero screen size turns snapping off. Tests that need it call UsePixelGUI.
        SetGUIScreenSize(0.0f, 0.0f);
        SetGUIClipMatrices(Matrix4x4f::identity, Matrix4x4f::identity);
        FakeGUIElement::s_Drawn.clear();
        ClearPostedOnceMessages();
        // The log is hooked up last, so messages from the set-up stay out of it and a check for an
        // empty log speaks for the test body alone.
        s_Log = &m_Log;
        GetGlobalCallbacks().logCallbacks.Register(&OnLog);
    }
    void TearDown() override
    {
        GetGlobalCallbacks().logCallbacks.Unregister(&OnLog);
        s_Log = nullptr;
        DestroyGUIElementRegistry();
        // The mapper's slot is emptied before the objects are deleted, so the context doesn't keep
        // a pointer to a deleted mapper.
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        DeleteAllObjects();
        ReleaseScreenManager();
        CleanupPassApplication();
        SetMetalGpuProgramFactory(nullptr);
        SetCameraServices(CameraServices{});
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
        // The device is a member of the fixture and dies with it, so the global device pointers
        // must be cleared before then.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    // Snapping in a 100 x 100 screen whose GUI coordinates are pixels.
    static void UsePixelGUI()
    {
        // Clip = 0.02 * pixel - 1, so pixels 0, 50 and 100 map to -1, 0 and 1. The matrix below is
        // the inverse, 50 * clip + 50; the two must stay a matching pair or snapped points would
        // come back in the wrong place.
        Matrix4x4f toClip = Matrix4x4f::identity;
        toClip.m_Data[0] = 0.02f;
        toClip.m_Data[5] = 0.02f;
        toClip.m_Data[12] = -1.0f;
        toClip.m_Data[13] = -1.0f;
        Matrix4x4f fromClip = Matrix4x4f::identity;
        fromClip.m_Data[0] = 50.0f;
        fromClip.m_Data[5] = 50.0f;
        fromClip.m_Data[12] = 50.0f;
        fromClip.m_Data[13] = 50.0f;
        SetGUIClipMatrices(toClip, fromClip);
        SetGUIScreenSize(100.0f, 100.0f);
    }

    static Shader& MakeShader(const char* name, int passCount) { return MakePlainTestShader(name, passCount); }

    // Draws without a material look this shader up by name. A test that skips this call gets the
    // missing material error instead.
    void AddGUIShader(int passCount)
    {
        Shader& shader = MakeShader("Hidden/Internal-GUITexture", passCount);
        m_Mapper->AddShader(shader.GetInstanceID(), core::string("Hidden/Internal-GUITexture"));
    }

    Texture2D& NewTexture(int32_t width, int32_t height)
    {
        Object* object =
            Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemTexture, kCreateObjectDefault);
        // A produced object has its fields reset before use; only then is the texture given its
        // size and format. TearDown deletes it with the other objects.
        object->ResetFields();
        Texture2D& texture = static_cast<Texture2D&>(*object);
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32));
        return texture;
    }

    CountingDynamicVBO& VBO() { return *static_cast<CountingDynamicVBO*>(m_Device.GetDynamicVBO()); }

    size_t Count(const std::string& message) const
    {
        // Counts exact matches of the whole message, so a change in wording shows up as a count of
        // zero.
        size_t count = 0;
        for (const std::string& m : m_Log)
            count += m == message ? 1 : 0;
        return count;
    }

    // A game object on that layer with an element at that local depth.
    FakeGUIElement& NewElement(const char* name, int32_t layer, float depth, const Rectf& rect)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        gameObject.SetLayer(layer);
        gameObject.QueryComponent<Transform>()->SetLocalPosition(Vector3f(0.0f, 0.0f, depth));
        FakeGUIElement* element = VZ_NEW(FakeGUIElement, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
        // The registry stores elements by instance ID, so the ID must exist before the Add at the
        // end.
        Object::AssignNewInstanceID(element);
        element->ResetFields();
        element->rect = rect;
        element->name = name;
        gameObject.AddComponentAtEnd(*element);
        // The element is merely pending after this: drawing a layer or calling ApplyPendingChanges
        // brings it in.
        GetGUIElementRegistry()->Add(element->GetInstanceID());
        return *element;
    }

    GUILayer& NewCameraWithLayer()
    {
        GameObject& gameObject = CreateGameObject("Camera", "Transform", "Camera", "GUILayer", nullptr);
        gameObject.QueryComponent<Camera>()->ResetFields();
        return *gameObject.QueryComponent<GUILayer>();
    }

    RecordingGfxDevice m_Device;
    ScriptMapper* m_Mapper = nullptr;
    std::vector<std::string> m_Log;
};

TEST_F(GUITest, PointsSnapToTheNearestPixelWithHalvesGoingDown)
{
    Vector2f pixel;
    // Without a screen size nothing moves.
    const Vector2f unchanged = SnapGUIPoint(Vector2f(10.5f, 3.25f), pixel);
    EXPECT_EQ(10.5f, unchanged.x);
    EXPECT_EQ(3.25f, unchanged.y);
    EXPECT_EQ(10.5f, pixel.x);

    UsePixelGUI();
    struct Case
    {
        // The turning point sits a little above the half: 10.51 still goes down to 10, while 10.53
        // goes up to 11.
        float in, pixel;
    } cases[] = {{10.5f, 10.0f}, {10.6f, 11.0f}, {10.53f, 11.0f}, {10.51f, 10.0f},
                 {10.0f, 10.0f}, {0.2f, 0.0f},   {99.9f, 100.0f}};
    for (const Case& c : cases)
    {
        const Vector2f snapped = SnapGUIPoint(Vector2f(c.in, c.in), pixel);
        EXPECT_EQ(c.pixel, pixel.x) << c.in;
        EXPECT_EQ(c.pixel, pixel.y) << c.in;
        // Compared with a tolerance because the snapped point has gone through the clip matrices
        // and back, while the pixel itself is exact.
        EXPECT_NEAR(c.pixel, snapped.x, 1e-4f) << c.in;
    }

    Rectf pixelRect;
    // Edges are snapped, not sizes: the left edge 10.5 goes to 10 and the right edge 40.7 to 41,
    // which makes the width 31 although 30.2 alone would round to 30.
    const Rectf snapped = SnapGUIRect(Rectf{10.5f, 20.6f, 30.2f, 9.9f}, pixelRect);
    EXPECT_EQ(10.0f, pixelRect.x);
    EXPECT_EQ(21.0f, pixelRect.y);
    EXPECT_EQ(31.0f, pixelRect.width); // 40.7 goes to 41
    EXPECT_EQ(9.0f, pixelRect.height); // 30.5 goes to 30
    EXPECT_NEAR(31.0f, snapped.width, 1e-4f);
}

TEST_F(GUITest, RectPropertiesClampRadiiAndBorders)
{
    const Rectf rect = {5.0f, 6.0f, 40.0f, 20.0f};
    GUIRectProperties values;
    // Radii are held to half the shorter side, 20 / 2 = 10. Borders 0 and 2 are held to the width
    // of 40, borders 1 and 3 to the height of 20.
    ComputeGUIRectProperties(rect, Vector4f(0, 0, 0, 0), Vector4f(100, 100, 100, 100), values);
    for (float radius : values.cornerRadii)
        EXPECT_EQ(10.0f, radius);
    EXPECT_EQ(40.0f, values.borderWidths[0]);
    EXPECT_EQ(20.0f, values.borderWidths[1]);
    EXPECT_EQ(40.0f, values.borderWidths[2]);
    EXPECT_EQ(20.0f, values.borderWidths[3]);
    EXPECT_EQ(5.0f, values.rect[0]);
    EXPECT_EQ(20.0f, values.rect[3]);

    // Negative inputs become zero, and values within their limits, such as the border of 3, pass
    // unchanged.
    ComputeGUIRectProperties(rect, Vector4f(50, 50, -1, 3), Vector4f(4, -2, 0, 0), values);
    EXPECT_EQ(4.0f, values.cornerRadii[0]);
    EXPECT_EQ(0.0f, values.cornerRadii[1]);
    EXPECT_EQ(36.0f, values.borderWidths[0]); // 40 - radius 4
    EXPECT_EQ(20.0f, values.borderWidths[1]);
    EXPECT_EQ(0.0f, values.borderWidths[2]);
    EXPECT_EQ(3.0f, values.borderWidths[3]);

    // A negative width counts as zero, and that takes the radii down to zero as well.
    ComputeGUIRectProperties(Rectf{0, 0, -5, 8}, Vector4f(0, 0, 0, 0), Vector4f(1, 1, 1, 1), values);
    EXPECT_EQ(0.0f, values.rect[2]);
    EXPECT_EQ(0.0f, values.cornerRadii[0]);
}

TEST_F(GUITest, MissingTextureOrMaterialDrawsNothing)
{
    // The texture is checked before the material: neither is available here, yet the message is
    // about the texture.
    DrawGUITexture(Rectf{0, 0, 10, 10}, nullptr, ColorRGBA32(255, 255, 255, 255), nullptr, -1);
    EXPECT_EQ(1u, Count("DrawGUITexture: texture is null"));
    Texture2D& texture = NewTexture(8, 8);
    // No GUI shader in the name map and no material given.
    DrawGUITexture(Rectf{0, 0, 10, 10}, &texture, ColorRGBA32(255, 255, 255, 255), nullptr, -1);
    EXPECT_EQ(1u, Count("DrawGUITexture: material is null"));
    // Both failures happen before any vertex space is requested, so there is no chunk to give
    // back.
    EXPECT_EQ(0, VBO().getChunkCount);
    EXPECT_EQ(nullptr, GetGUITextureMaterial());
}

TEST_F(GUITest, BordersMakeANineSliceGrid)
{
    AddGUIShader(1);
    UsePixelGUI();
    Texture2D& texture = NewTexture(16, 16);
    const ColorRGBA32 color(10, 20, 30, 40);
    struct Case
    {
        int32_t border;
        // Without borders one quad needs 4 vertices and 6 indices. With borders a 4 x 4 grid has
        // 16 vertices, and its 3 x 3 cells take 9 * 6 = 54 indices.
        uint32_t vertices, indices;
    } cases[] = {{0, 4, 6}, {2, 16, 54}};
    for (const Case& c : cases)
    {
        VBO().draws.clear();
        DrawGUITexture(Rectf{10, 20, 40, 30}, &texture, c.border, c.border, c.border, c.border, color, nullptr, -1);
        // Stops the test on failure, because the lines below index into the draw and its vertices.
        ASSERT_EQ(1u, VBO().draws.size()) << c.border;
        const CountingDynamicVBO::Draw& draw = VBO().draws[0];
        ASSERT_EQ(c.vertices, draw.vertexCount);
        ASSERT_EQ(c.indices, draw.indexCount);
        // Three position floats, four colour bytes and two texture floats make 24 bytes, the
        // layout the cast to GUIVertex relies on.
        ASSERT_EQ(24u, draw.vertexStride);
        const GUIVertex* vertices = reinterpret_cast<const GUIVertex*>(draw.vertices.data());
        for (uint32_t i = 0; i < draw.vertexCount; ++i)
        {
            EXPECT_EQ(40, vertices[i].color.a);
            EXPECT_EQ(10, vertices[i].color.r);
            EXPECT_EQ(0.0f, vertices[i].z);
        }
        for (uint16_t index : draw.indices)
            EXPECT_LT(index, c.vertices);
        // The bottom-left corner (GUI bottom is y + h) takes the low v, the top-right the high one.
        EXPECT_NEAR(10.0f, vertices[0].x, 1e-4f);
        EXPECT_NEAR(50.0f, vertices[0].y, 1e-4f);
        EXPECT_EQ(0.0f, vertices[0].u);
        EXPECT_EQ(0.0f, vertices[0].v);
        const GUIVertex& last = vertices[c.vertices - 1];
        EXPECT_NEAR(50.0f, last.x, 1e-4f);
        EXPECT_NEAR(20.0f, last.y, 1e-4f);
        EXPECT_EQ(1.0f, last.u);
        EXPECT_EQ(1.0f, last.v);
        if (c.border != 0)
        {
            // Second column: two pixels in, two texels along.
            EXPECT_NEAR(12.0f, vertices[1].x, 1e-4f);
            EXPECT_FLOAT_EQ(2.0f / 16.0f, vertices[1].u);
            // Vertices run row by row from the bottom, so vertex 4 starts the second row, two
            // pixels above y = 50.
            EXPECT_NEAR(48.0f, vertices[4].y, 1e-4f);
            EXPECT_FLOAT_EQ(2.0f / 16.0f, vertices[4].v);
            const std::vector<uint16_t> firstCell = {0, 4, 1, 1, 4, 5};
            EXPECT_EQ(firstCell, std::vector<uint16_t>(draw.indices.begin(), draw.indices.begin() + 6));
            // The last cell starts at row 2, column 2, which is vertex 2 * 4 + 2 = 10; the row
            // above adds 4.
            const std::vector<uint16_t> lastCell = {10, 14, 11, 11, 14, 15};
            EXPECT_EQ(lastCell, std::vector<uint16_t>(draw.indices.end() - 6, draw.indices.end()));
        }
        else
        {
            // The same triangle pattern as in the grid, with rows of two vertices.
            EXPECT_EQ((std::vector<uint16_t>{0, 2, 1, 1, 2, 3}), draw.indices);
        }
    }
    EXPECT_NE(nullptr, GetGUITextureMaterial());
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(GUITest, PassesDrawOneOrAllAndAnOutOfRangePassDrawsNothing)
{
    Shader& shader = MakeShader("Two", 2);
    Material& material = *Material::CreateMaterial(&shader, 0);
    Texture2D& texture = NewTexture(8, 8);
    struct Case
    {
        int32_t pass;
        size_t draws;
        // Pass -1 draws both passes and pass 1 just the second. Pass 2 is one past the end and
        // must leave one message. It stays last because the log is cleared on each round and the
        // message is checked after the loop.
        size_t errors;
    } cases[] = {{-1, 2, 0}, {1, 1, 0}, {2, 0, 1}};
    for (const Case& c : cases)
    {
        VBO().draws.clear();
        m_Log.clear();
        DrawGUITexture(Rectf{0, 0, 8, 8}, &texture, ColorRGBA32(255, 255, 255, 255), &material, c.pass);
        EXPECT_EQ(c.draws, VBO().draws.size()) << c.pass;
        EXPECT_EQ(c.errors, m_Log.size()) << c.pass;
    }
    EXPECT_EQ(1u, Count("Invalid pass number (2) for Graphics.DrawTexture. Material=Two, npasses=2"));
}

TEST_F(GUITest, RefusedChunkDrawsNothing)
{
    AddGUIShader(1);
    Texture2D& texture = NewTexture(8, 8);
    VBO().refuseChunks = true;
    DrawGUITexture(Rectf{0, 0, 8, 8}, &texture, ColorRGBA32(255, 255, 255, 255), nullptr, -1);
    EXPECT_TRUE(VBO().draws.empty());
    // A chunk that was refused must not be released either.
    EXPECT_EQ(0, VBO().releaseChunkCount);
}

TEST_F(GUITest, LayerDrawsElementsOfTheMaskBackToFront)
{
    GUILayer& layer = NewCameraWithLayer();
    // Added out of depth order, so the expected list can come only from sorting by local z: -1, 2,
    // 5.
    NewElement("Front", 0, 5.0f, Rectf{0, 0, 10, 10});
    NewElement("Back", 0, -1.0f, Rectf{0, 0, 10, 10});
    NewElement("Hidden", 3, 0.0f, Rectf{0, 0, 10, 10});
    NewElement("Middle", 1, 2.0f, Rectf{0, 0, 10, 10});
    // Mask 0x3 covers layers 0 and 1. The element on layer 3 needs bit 0x8, which the next draw
    // uses.
    RenderGUILayer(layer, 0x3u, GetDefaultPassContext(), Rectf{0, 0, 640, 480});
    EXPECT_EQ((std::vector<std::string>{"Back", "Middle", "Front"}), FakeGUIElement::s_Drawn);

    FakeGUIElement::s_Drawn.clear();
    RenderCameraGUILayer(*layer.GetGameObject().QueryComponent<Camera>(), 0x8u, RectInt{0, 0, 640, 480});
    EXPECT_EQ((std::vector<std::string>{"Hidden"}), FakeGUIElement::s_Drawn);
    // A disabled layer must draw nothing, even with the mask that drew the element just before.
    layer.SetEnabled(false);
    FakeGUIElement::s_Drawn.clear();
    RenderCameraGUILayer(*layer.GetGameObject().QueryComponent<Camera>(), 0x8u, RectInt{0, 0, 640, 480});
    EXPECT_TRUE(FakeGUIElement::s_Drawn.empty());
}

TEST_F(GUITest, HitTestPicksTheFrontmostElementInsideTheViewport)
{
    GUILayer& layer = NewCameraWithLayer();
    FakeGUIElement& low = NewElement("Low", 0, 1.0f, Rectf{0, 0, 100, 100});
    FakeGUIElement& high = NewElement("High", 0, 3.0f, Rectf{50, 50, 100, 100});
    // Same place and depth as High, so only the instance IDs can decide. The check accepts either
    // order of IDs.
    FakeGUIElement& tie = NewElement("Tie", 0, 3.0f, Rectf{50, 50, 100, 100});
    NewElement("IgnoreRaycast", 2, 9.0f, Rectf{0, 0, 640, 480});
    // Hit tests see the elements the last draw applied.
    EXPECT_EQ(nullptr, layer.HitTest(Vector2f(10, 10)));
    GetGUIElementRegistry()->ApplyPendingChanges();

    // The element on layer 2 covers this point at a greater depth, 9 against 1, so getting Low
    // shows that its layer is skipped.
    EXPECT_EQ(&low, layer.HitTest(Vector2f(10, 10)));
    EXPECT_EQ(&low, layer.HitTest(Vector2f(0, 0)));
    // Overlap: the larger local z wins; of equal ones the first in ID order.
    EXPECT_EQ(high.GetInstanceID() < tie.GetInstanceID() ? &high : &tie, layer.HitTest(Vector2f(60, 60)));
    // Right and top edges are outside; so is the viewport's right edge.
    EXPECT_EQ(nullptr, layer.HitTest(Vector2f(150, 120)));
    // The screen-wide element reaches to 640 too, and a point on that edge already counts as
    // outside.
    EXPECT_EQ(nullptr, layer.HitTest(Vector2f(640, 10)));
    EXPECT_EQ(nullptr, layer.HitTest(Vector2f(-1, 10)));
}
} // namespace
