// Canvases of a loaded scene drawn on the OpenGL ES device (Mesa, surfaceless) with the built-in
// "UI/Default" shader, then read back: overlays after the cameras, camera canvases among the sprites.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/GLESSceneDevice.h"
#include "Tests/Runtime/PreloadManager/SceneLoading/SceneLoadingTestSupport.h"
#include "Tools/DataTool/Materials/MaterialWriter.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"
#include "Tools/DataTool/Sprites/SpriteWriter.h"
#include "Tools/DataTool/Textures/Texture2DWriter.h"

namespace
{
// Pixel positions in the tests are worked out by hand from this size: the centre is pixel (64,
// 48), and the clip rect's corner (-64, -48) is half the size taken from that centre.
constexpr int kWidth = 128;
constexpr int kHeight = 96;

// File IDs of the assets written beside the scene's objects, counting up from 2001 to 2006. The
// same value serves to write an asset, to map its placeholder in LoadScene and to fetch the loaded
// asset with LoadFileObject.
enum Asset : int64_t
{
    kUIShader = 2001,
    kUIMaterial,
    kWhiteTexture,
    kQuadSprite,
    kSpriteShader,
    kRedSpriteMaterial,
};
// An instance ID for an asset that exists only in the written file, so that an object in memory
// can refer to it before the scene is saved. kUIShader, 2001 or 0x7D1, becomes 0x7E0007D1;
// LoadScene maps that number back to 2001.
int32_t PlaceholderOf(Asset asset)
{
    return 0x7E000000 + static_cast<int32_t>(asset);
}

// Reports the size of the offscreen back buffer as the screen. The fixture installs it only when
// no screen manager exists yet.
class TargetScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return kWidth; }
    int32_t GetHeight() const override { return kHeight; }
};

// Passed to WriteLevelObjects as a callback, which hands it the writer of the level file.
// References use file index 0, the same file, so the materials find their shaders and the sprite
// its texture by ID alone. A failed ASSERT leaves only this function, with the writer's error text
// in the message.
void AddDescribedAssets(SerializedFileWriter& writer)
{
    std::string error;
    BuiltinShaderResources builtin;
    MakeBuiltinShaders(builtin, 4);
    ASSERT_TRUE(AddShaderObject(writer, kUIShader, builtin.uiDefaultShader, &error)) << error;
    MaterialDescription ui;
    ui.name = "UI";
    ui.shader = LocalSerializedObjectIdentifier{0, kUIShader};
    ASSERT_TRUE(AddMaterialObject(writer, kUIMaterial, ui, &error)) << error;

    Texture2DDescription texture;
    texture.name = "White";
    texture.width = texture.height = 4;
    // Sixteen texels of four bytes, 64 bytes in all, each 255: opaque white, so that sampling the
    // texture leaves the drawn colour unchanged.
    texture.pixels.assign(4 * 4 * 4, 255);
    ASSERT_TRUE(AddTexture2DObject(writer, kWhiteTexture, texture, &error)) << error;
    SpriteDescription sprite;
    sprite.name = "Quad";
    sprite.texture = LocalSerializedObjectIdentifier{0, kWhiteTexture};
    sprite.rect = Rectf{0, 0, 4, 4};
    // Four pixels at four pixels per unit make the sprite one unit square, the size that the
    // camera test's pixel positions depend on.
    sprite.pixelsPerUnit = 4;
    sprite.textureWidth = sprite.textureHeight = 4;
    ASSERT_TRUE(AddSpriteObject(writer, kQuadSprite, sprite, &error)) << error;
    SerializedShaderObject shader;
    ASSERT_TRUE(ReadShaderJson(kTransparentColorShaderJson, &LoadGLSLFixture, shader, error)) << error;
    ASSERT_TRUE(AddShaderObject(writer, kSpriteShader, shader, &error)) << error;
    MaterialDescription red;
    red.name = "Red";
    red.shader = LocalSerializedObjectIdentifier{0, kSpriteShader};
    red.colors.emplace_back("_Color", ColorRGBAf(1, 0, 0, 1));
    ASSERT_TRUE(AddMaterialObject(writer, kRedSpriteMaterial, red, &error)) << error;
}

// Finds the loaded objects of a type, since the tests hold pointers only to the objects they wrote
// and not to the loaded ones. The cast below is unchecked and relies on the search having filtered
// by T's own type.
template <typename T> std::vector<T*> Loaded()
{
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(T::GetStaticType(), found, true);
    std::vector<T*> typed;
    for (Object* object : found)
        typed.push_back(static_cast<T*>(object));
    return typed;
}

class CanvasDrawingGLESTest : public SceneLoadingFixture
{
protected:
    void SetUp() override
    {
        SceneLoadingFixture::SetUp();
        m_Screen.Start(kWidth, kHeight);
        m_Device = m_Screen.Get();
        ASSERT_NE(nullptr, m_Device);
        // An existing screen manager is left alone; the flag tells TearDown whether there is one
        // of ours to release.
        if (GetScreenManagerPtr() == nullptr)
        {
            InitScreenManager(new TargetScreen());
            m_MadeScreen = true;
        }
        WriteGlobalGameManagers({"Assets/Scenes/Canvas.vuruz"});
        ASSERT_NE(nullptr, UI::GetCanvasManager()) << "the canvas classes are set up";
    }
    // The device is stopped last, so it is still there while the base fixture tears down.
    void TearDown() override
    {
        if (m_MadeScreen)
            ReleaseScreenManager();
        SceneLoadingFixture::TearDown();
        m_Screen.Stop();
    }

    // Builds a game object with a RectTransform and adds both to the list of objects to write. A
    // parent must already have a transform, as one made here does, because it is used without a
    // null check.
    static GameObject& MakeUIObject(const char* name, std::vector<Object*>& objects, GameObject* parent = nullptr)
    {
        GameObject& gameObject = static_cast<GameObject&>(MakeObject(&TypeRecords::GameObject));
        gameObject.SetName(name);
        RectTransform& rect = static_cast<RectTransform&>(MakeObject(RectTransform::GetStaticType()));
        gameObject.AppendComponentPair(rect);
        if (parent != nullptr)
        {
            // Stored links only: the written objects are never awoken.
            Transform* parentTransform = parent->QueryComponent<Transform>();
            // Both ends of the link are written by hand: the child's parent and the parent's child
            // list.
            rect.SetParentInternal(parentTransform);
            parentTransform->GetChildrenInternal().push_back(&rect);
        }
        gameObject.SetActive(true);
        objects.push_back(&gameObject);
        objects.push_back(&rect);
        return gameObject;
    }
    // A canvas of the mode with one child renderer, and a group of the alpha on the child when below 1.
    static UI::Canvas& AddCanvas(int32_t mode, int16_t order, Camera* camera, float groupAlpha,
                                 std::vector<Object*>& objects)
    {
        GameObject& root = MakeUIObject("Canvas", objects);
        UI::Canvas& canvas = static_cast<UI::Canvas&>(MakeObject(UI::Canvas::GetStaticType()));
        UI::Canvas::StoredValues values;
        values.renderMode = mode;
        values.sortingOrder = order;
        // The camera is stored as an instance ID, with 0 for none. It has to be in the same object
        // list for the reference to be written with the scene.
        values.cameraInstanceID = camera != nullptr ? camera->GetInstanceID() : 0;
        canvas.SetStoredValues(values);
        root.AppendComponentPair(canvas);
        objects.push_back(&canvas);
        GameObject& element = MakeUIObject("Element", objects, &root);
        UI::CanvasRenderer& renderer = static_cast<UI::CanvasRenderer&>(MakeObject(UI::CanvasRenderer::GetStaticType()));
        element.AppendComponentPair(renderer);
        objects.push_back(&renderer);
        // At an alpha of 1 no group is made at all, so the opaque tests also cover an element
        // without one.
        if (groupAlpha < 1.0f)
        {
            UI::CanvasGroup& group = static_cast<UI::CanvasGroup&>(MakeObject(UI::CanvasGroup::GetStaticType()));
            group.SetStoredAlpha(groupAlpha);
            element.AppendComponentPair(group);
            objects.push_back(&group);
        }
        return canvas;
    }

    // Writes the objects and the described assets as level 0, loads it by build index and runs
    // frames until the load is done. From then on the tests must work on the loaded objects, found
    // through Loaded or LoadFileObject; changes to the ones passed in no longer reach the scene.
    void LoadScene(const std::vector<Object*>& objects)
    {
        std::map<int32_t, int64_t> placeholders;
        // An asset that scene objects refer to by placeholder must be listed here as well as
        // written in AddDescribedAssets, or its placeholder has no file ID to map to.
        for (Asset asset : {kUIShader, kUIMaterial, kWhiteTexture, kQuadSprite, kSpriteShader, kRedSpriteMaterial})
            placeholders[PlaceholderOf(asset)] = asset;
        WriteLevelObjects(0, objects, placeholders, &AddDescribedAssets);
        const LoadSceneParameters parameters = {LoadSceneOperation::kSingle, 0, false};
        LoadSceneOperation* operation = Scenes().LoadSceneByBuildIndex(nullptr, 0, parameters);
        ASSERT_NE(nullptr, operation);
        ASSERT_TRUE(RunFramesUntil([operation] { return operation->IsDone(); }));
        operation->Release();
    }

    // The loaded element draws a white rectangle of the canvas's units with the loaded UI material; its
    // rect sits at the canvas's bottom-left corner.
    static void GiveElementARectangle(float x, float y, float width, float height)
    {
        // Exactly one renderer is expected, so this works only for a scene with a single canvas
        // from AddCanvas.
        std::vector<UI::CanvasRenderer*> renderers = Loaded<UI::CanvasRenderer>();
        ASSERT_EQ(1u, renderers.size());
        UI::CanvasRenderer& renderer = *renderers[0];
        RectTransform& rect = *renderer.GetGameObject().QueryComponent<RectTransform>();
        // With anchors, pivot, size and position all zero, the rect shrinks to a point on the
        // canvas's corner. Mesh coordinates then count from there: a vertex at (10, 10) lands at
        // pixel (10, 10).
        rect.SetAnchorMin(Vector2f(0, 0));
        rect.SetAnchorMax(Vector2f(0, 0));
        rect.SetPivot(Vector2f(0, 0));
        rect.SetSizeDelta(Vector2f(0, 0));
        rect.SetAnchoredPosition(Vector2f(0, 0));
        Mesh* mesh = static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        // Corners run bottom left, top left, top right, bottom right; the two triangles share the
        // diagonal from 0 to 2 and wind the same way.
        const Vector3f positions[4] = {{x, y, 0}, {x, y + height, 0}, {x + width, y + height, 0}, {x + width, y, 0}};
        mesh->SetVertices(positions, 4);
        mesh->ResizeSubMeshes(1, false);
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetTriangles(0, kPrimitiveTriangles, indices, 6, true, 0);
        Material* material = static_cast<Material*>(LoadFileObject("level0", kUIMaterial));
        ASSERT_NE(nullptr, material);
        // As the managed graphics do, a graphic without an image of its own draws the white texture.
        Texture* white = static_cast<Texture*>(LoadFileObject("level0", kWhiteTexture));
        ASSERT_NE(nullptr, white);
        // The count comes first so that slot 0 exists when the material is put in it.
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material, 0);
        renderer.SetTexture(white);
        renderer.SetMesh(mesh);
    }

    // One frame of the canvas steps around the cameras, over a blue clear.
    void DrawFrame()
    {
        UI::CanvasManager& canvases = *UI::GetCanvasManager();
        canvases.UpdateCanvasRectTransforms();
        canvases.UpdateCanvases();
        ASSERT_NE(nullptr, GetPlayerFrameServices().updateAllRenderers);
        GetPlayerFrameServices().updateAllRenderers();
        canvases.EmitGeometryForCameras(UI::CanvasManager::kOnScreenCameras | UI::CanvasManager::kOffScreenCameras, -1);
        m_Device->BeginFrame();
        // The overlay scenes hold no camera, so this clear is the blue that their outside pixels
        // are compared with.
        m_Device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
        GetRenderManager().RenderCameras(0);
        canvases.RenderOverlays(0);
        m_Device->EndFrame();
    }

    // Red, green and blue of one pixel, with y counted from the bottom as in ReadBack. Pixel (12,
    // 12) starts at byte (12 * 128 + 12) * 4 = 6192. The position is not range-checked, and each
    // call reads the whole buffer again.
    std::vector<int> Pixel(int x, int y)
    {
        const std::vector<uint8_t> pixels = m_Screen.ReadBack();
        const size_t at = (size_t(y) * kWidth + x) * 4;
        return std::vector<int>(pixels.begin() + at, pixels.begin() + at + 3);
    }
    static void ExpectNear(const std::vector<int>& expected, const std::vector<int>& actual, const char* where)
    {
        // Only the three channels that Pixel returns are compared. The tolerance of 2 absorbs
        // rounding, so a half blend may come out as 127 or 128.
        for (size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(expected[c], actual[c], 2) << where << ", channel " << c;
    }

    // An overlay canvas's white 100 x 50 rectangle at (10, 10), under a group of the alpha.
    void ExpectOverlayRectangle(float alpha)
    {
        std::vector<Object*> objects;
        AddCanvas(UI::Canvas::kScreenSpaceOverlay, 0, nullptr, alpha, objects);
        LoadScene(objects);
        GiveElementARectangle(10, 10, 100, 50);
        DrawFrame();
        // White at half alpha over blue gives 0.5 * 255, about 128, in red and green, while blue
        // stays 255 either way. Any alpha other than 1 is judged as if it were 0.5.
        const int inside = alpha == 1.0f ? 255 : 128;
        // The rectangle covers pixels 10 to 109 across and 10 to 59 up; the probes stay two or
        // more pixels off its edges, so edge rounding cannot decide the result.
        ExpectNear({inside, inside, 255}, Pixel(12, 12), "inside, near the first corner");
        ExpectNear({inside, inside, 255}, Pixel(107, 57), "inside, near the far corner");
        ExpectNear({0, 0, 255}, Pixel(8, 30), "left of it");
        ExpectNear({0, 0, 255}, Pixel(60, 62), "above it");
        ExpectNear({0, 0, 255}, Pixel(112, 30), "right of it");
    }

    // A camera canvas of the sorting order covering the view, over a red sprite of order 0.
    void ExpectCameraCanvasOverSprite(int16_t order, const std::vector<int>& overlap)
    {
        std::vector<Object*> objects;
        GameObject& cameraObject = static_cast<GameObject&>(MakeObject(&TypeRecords::GameObject));
        cameraObject.SetName("Camera");
        Transform& cameraTransform = static_cast<Transform&>(MakeObject(&TypeRecords::Transform));
        cameraObject.AppendComponentPair(cameraTransform);
        cameraObject.SetActive(true);
        cameraTransform.SetLocalPosition(Vector3f(0, 0, -10));
        Camera& camera = static_cast<Camera&>(MakeObject(Camera::GetStaticType()));
        camera.SetOrthographic(true);
        // This is half the view's height, so the view is 2 units high and one unit takes 48
        // pixels.
        camera.SetOrthographicSize(1.0f);
        camera.SetClearFlags(2);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        cameraObject.AppendComponentPair(camera);
        objects.insert(objects.end(), {&cameraObject, &cameraTransform, &camera});

        GameObject& spriteObject = static_cast<GameObject&>(MakeObject(&TypeRecords::GameObject));
        spriteObject.SetName("Sprite");
        Transform& spriteTransform = static_cast<Transform&>(MakeObject(&TypeRecords::Transform));
        spriteObject.AppendComponentPair(spriteTransform);
        SpriteRenderer& sprite = static_cast<SpriteRenderer&>(MakeObject(SpriteRenderer::GetStaticType()));
        sprite.SetMaterialCount(1);
        // Material and sprite are given as placeholder IDs, because neither asset exists in memory
        // while the scene is being built.
        sprite.SetMaterialSlot(0, PPtr<Material>(PlaceholderOf(kRedSpriteMaterial)));
        sprite.SetStoredSpriteID(PlaceholderOf(kQuadSprite));
        spriteObject.AppendComponentPair(sprite);
        spriteObject.SetActive(true);
        objects.insert(objects.end(), {&spriteObject, &spriteTransform, &sprite});

        AddCanvas(UI::Canvas::kScreenSpaceCamera, order, &camera, 1.0f, objects);
        LoadScene(objects);
        // The whole canvas: its units are the target's pixels.
        GiveElementARectangle(0, 0, kWidth, kHeight);
        DrawFrame();
        // The camera's 2 units cover 96 pixels: the one-unit sprite spans 40 to 87 across, 24 to 71 up.
        ExpectNear(overlap, Pixel(64, 48), "over the sprite");
        // White is expected here for either order, which shows that the canvas was drawn even when
        // the sprite covers it in the middle.
        ExpectNear({255, 255, 255}, Pixel(4, 4), "beside it");
    }

    // Borrowed from m_Screen, which deletes the device in Stop; not to be used after TearDown.
    GfxDeviceGLES* m_Device = nullptr;

private:
    GLESSceneDevice m_Screen;
    bool m_MadeScreen = false;
};
} // namespace

TEST_F(CanvasDrawingGLESTest, OverlayRectangleIsWhiteInsideAndTheClearColourOutside)
{
    ExpectOverlayRectangle(1.0f);
}

TEST_F(CanvasDrawingGLESTest, OverlayRectangleUnderAHalfGroupIsHalfBlended)
{
    ExpectOverlayRectangle(0.5f);
}

TEST_F(CanvasDrawingGLESTest, ClippedRectangleDrawsOnlyInsideItsClipRectAndTheMaterialKeepsItsKeyword)
{
    std::vector<Object*> objects;
    AddCanvas(UI::Canvas::kScreenSpaceOverlay, 0, nullptr, 1.0f, objects);
    LoadScene(objects);
    GiveElementARectangle(10, 10, 100, 50);
    // Canvas space has its origin at the root's pivot, the target's centre: this keeps x below 60.
    Loaded<UI::CanvasRenderer>()[0]->EnableRectClipping(-64, -48, 60, 96);
    DrawFrame();
    // The clip rect starts at -64 and is 60 wide, so it ends at -4 from the centre, which is pixel
    // 60. The rectangle itself reaches 110, so x = 80 is blue only because of clipping.
    ExpectNear({255, 255, 255}, Pixel(30, 30), "inside the clip rect");
    ExpectNear({0, 0, 255}, Pixel(80, 30), "past its right edge");
    // Clipping one renderer must not switch the keyword on in the loaded material, which other
    // renderers may share.
    Material* material = static_cast<Material*>(LoadFileObject("level0", kUIMaterial));
    EXPECT_FALSE(material->IsKeywordEnabled("VURUZ_UI_CLIP_RECT"));
}

TEST_F(CanvasDrawingGLESTest, CameraCanvasOfAHigherOrderDrawsOverTheSprite)
{
    ExpectCameraCanvasOverSprite(1, {255, 255, 255});
}

TEST_F(CanvasDrawingGLESTest, CameraCanvasOfALowerOrderDrawsUnderTheSprite)
{
    // Order -1 comes before the sprite's 0, so the opaque red is drawn later and replaces the
    // white.
    ExpectCameraCanvasOverSprite(-1, {255, 0, 0});
}
