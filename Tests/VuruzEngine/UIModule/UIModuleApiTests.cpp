#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "Tests/Runtime/Scripting/AttachedThreads.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/RecordMembers.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/CanvasGroup.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

// Static subscribers to the frame's canvas event.
struct UITests_Listener
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(UITests_Listener);

namespace
{
std::vector<std::string> s_Heard;

void Listener_A()
{
    s_Heard.push_back("A");
}

void Listener_B()
{
    s_Heard.push_back("B");
}

void Listener_Throws()
{
    s_Heard.push_back("throws");
    RaiseCorlibException("System", "InvalidOperationException", "layout failed");
}

class UIModuleApiTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        s_Heard.clear();
        VO2ROD_STATICS(VuruzEngine_Canvas)->willRenderCanvases = nullptr;
    }
    void TearDown() override
    {
        VO2ROD_STATICS(VuruzEngine_Canvas)->willRenderCanvases = nullptr;
        UITest::TearDown();
    }

    static VuruzEngine_Canvas_WillRenderCanvases* Handler(const char* method)
    {
        return reinterpret_cast<VuruzEngine_Canvas_WillRenderCanvases*>(ManagedDelegate::Create(
            VO2ROD_CLASS(VuruzEngine_Canvas_WillRenderCanvases), nullptr,
            scripting_class_get_method_from_name(VO2ROD_CLASS(UITests_Listener), method, -1)));
    }
    template <typename T>
    static T* ManagedOf(Object& object)
    {
        return reinterpret_cast<T*>(Wrap(&object));
    }
    VuruzEngine_RectTransform* NewRect(const char* name, GameObject* parent = nullptr)
    {
        return ManagedOf<VuruzEngine_RectTransform>(RectOf(NewUIObject(name, nullptr, parent)));
    }
};

struct Vector2Case
{
    float x, y;
};

void ExpectVector(Vector2Case expected, VuruzEngine_Vector2 actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
}
} // namespace

TEST_F(UIModuleApiTest, WillRenderCanvasesRunsSubscribersInOrderUntilRemoved)
{
    Canvas_SendWillRenderCanvases();
    EXPECT_TRUE(s_Heard.empty());
    VuruzEngine_Canvas_WillRenderCanvases* a = Handler("A");
    Canvas_add_willRenderCanvases(a);
    Canvas_add_willRenderCanvases(Handler("B"));
    Canvas_SendWillRenderCanvases();
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), s_Heard);
    s_Heard.clear();
    Canvas_remove_willRenderCanvases(a);
    Canvas_ForceUpdateCanvases();
    EXPECT_EQ((std::vector<std::string>{"B"}), s_Heard);
}

TEST_F(UIModuleApiTest, ASubscribersExceptionStopsTheRestAndPropagates)
{
    Canvas_add_willRenderCanvases(Handler("Throws"));
    Canvas_add_willRenderCanvases(Handler("B"));
    const RaisedException raised = RaisedBy([] { Canvas_SendWillRenderCanvases(); });
    EXPECT_EQ("System.InvalidOperationException", raised.klass);
    EXPECT_EQ((std::vector<std::string>{"throws"}), s_Heard);
}

TEST_F(UIModuleApiTest, ADelegateOfAnotherTypeIsRefused)
{
    auto* other = reinterpret_cast<VuruzEngine_Canvas_WillRenderCanvases*>(
        ManagedDelegate::Create(VO2ROD_CLASS(System_Action), nullptr,
                                scripting_class_get_method_from_name(VO2ROD_CLASS(UITests_Listener), "A", -1)));
    const RaisedException raised = RaisedBy([other] { Canvas_add_willRenderCanvases(other); });
    EXPECT_EQ("System.InvalidCastException", raised.klass);
    EXPECT_NE(std::string::npos, raised.message.find("VuruzEngine.Canvas/WillRenderCanvases")) << raised.message;
    EXPECT_EQ(nullptr, VO2ROD_STATICS(VuruzEngine_Canvas)->willRenderCanvases);
}

// Subscribers added and removed from several threads at once: none is lost and none stays.
TEST_F(UIModuleApiTest, ConcurrentSubscriptionsAreNotLost)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 25;
    std::vector<uint32_t> handles;
    for (int i = 0; i < kThreads * kEach; ++i)
        handles.push_back(scripting_gchandle_new(&Handler(i % 2 ? "A" : "B")->base.base.header, false));
    auto run = [&handles](bool add)
    {
        ForEachHandleOnAttachedThreads(handles, kThreads,
                                       [add](ScriptingObjectPtr target)
                                       {
                                           auto* handler = reinterpret_cast<VuruzEngine_Canvas_WillRenderCanvases*>(target);
                                           if (add)
                                               Canvas_add_willRenderCanvases(handler);
                                           else
                                               Canvas_remove_willRenderCanvases(handler);
                                       });
    };
    run(true);
    ASSERT_NE(nullptr, VO2ROD_STATICS(VuruzEngine_Canvas)->willRenderCanvases);
    EXPECT_EQ(static_cast<uintptr_t>(kThreads * kEach),
              ManagedDelegate::GetInvocationCount(&VO2ROD_STATICS(VuruzEngine_Canvas)->willRenderCanvases->base));
    run(false);
    EXPECT_EQ(nullptr, VO2ROD_STATICS(VuruzEngine_Canvas)->willRenderCanvases);
    for (uint32_t handle : handles)
        scripting_gchandle_free(handle);
}

TEST_F(UIModuleApiTest, SortingOrderIsStoredAsASigned16BitValue)
{
    UI::Canvas& root = NewCanvas("Root", UI::Canvas::kScreenSpaceOverlay);
    UI::Canvas& nested = NewCanvas("Nested", UI::Canvas::kWorldSpace, &root.GetGameObject());
    VuruzEngine_Canvas* canvas = ManagedOf<VuruzEngine_Canvas>(root);
    VuruzEngine_Canvas* child = ManagedOf<VuruzEngine_Canvas>(nested);
    ASSERT_EQ(VO2ROD_CLASS(VuruzEngine_Canvas), scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(canvas)));
    const struct
    {
        int32_t stored, read;
    } cases[] = {{40000, -25536}, {70000, 4464}, {-32768, -32768}, {32767, 32767}};
    for (const auto& c : cases)
    {
        Canvas_set_sortingOrder(canvas, c.stored);
        EXPECT_EQ(c.read, Canvas_get_sortingOrder(canvas)) << c.stored;
        // A nested canvas without override sorting answers its root's order and ignores its own.
        Canvas_set_sortingOrder(child, 5);
        EXPECT_EQ(c.read, Canvas_get_sortingOrder(child));
    }
    EXPECT_EQ(canvas, Canvas_get_rootCanvas(child));
}

TEST_F(UIModuleApiTest, ADestroyedCanvasRaisesFromEveryWrapper)
{
    UI::Canvas& root = NewCanvas("Root", UI::Canvas::kScreenSpaceOverlay);
    VuruzEngine_Canvas* canvas = ManagedOf<VuruzEngine_Canvas>(root);
    DestroyObjectChecked(&root, false);
    const RaisedException raised = RaisedBy([canvas] { Canvas_get_scaleFactor(canvas); });
    EXPECT_EQ("System.NullReferenceException", raised.klass);
}

TEST_F(UIModuleApiTest, SetMaterialWithATextureKeepsAtLeastOneSlot)
{
    GameObject& go = NewUIObject("Graphic", "CanvasRenderer");
    auto* renderer = ManagedOf<VuruzEngine_CanvasRenderer>(*go.QueryComponent<UI::CanvasRenderer>());
    CanvasRenderer_SetMaterialAndTexture(renderer, nullptr, nullptr);
    EXPECT_EQ(1, CanvasRenderer_get_materialCount(renderer));
    CanvasRenderer_set_materialCount(renderer, 3);
    CanvasRenderer_SetMaterialAndTexture(renderer, nullptr, nullptr);
    EXPECT_EQ(3, CanvasRenderer_get_materialCount(renderer));
    EXPECT_EQ(nullptr, CanvasRenderer_GetMaterial(renderer));
}

TEST_F(UIModuleApiTest, RendererMembersTakeAndGiveMaterialsTexturesAndMeshesAsTheirOwnClasses)
{
    // Textures get their ids from the device.
    struct DeviceScope
    {
        RecordingGfxDevice device;
        DeviceScope() { SetGfxDevice(&device); }
        ~DeviceScope() { SetGfxDevice(nullptr); }
    } scope;
    std::vector<int32_t> assets;
    auto asset = [&](const Vuruz::Type* type) -> Object&
    {
        Object& object = *Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault);
        assets.push_back(object.GetInstanceID());
        return object;
    };
    Material& material = static_cast<Material&>(asset(&TypeRecords::Material));
    Texture2D& texture = static_cast<Texture2D&>(asset(&TypeRecords::Texture2D));
    Mesh& mesh = static_cast<Mesh&>(asset(&TypeRecords::Mesh));
    UI::Canvas& canvas = NewCanvas("Root", 0);
    GameObject& go = NewUIObject("Graphic", "CanvasRenderer", canvas.GetGameObjectPtr());
    UI::CanvasRenderer& native = *go.QueryComponent<UI::CanvasRenderer>();
    native.AttachToCanvas(&canvas, false);
    native.SetMaterialCount(1);
    native.SetPopMaterialCount(1);
    int32_t slot = 0;

    ScriptingClassPtr kMaterial = VO2ROD_CLASS(VuruzEngine_Material);
    ScriptingClassPtr kTexture = VO2ROD_CLASS(VuruzEngine_Texture);
    ScriptingClassPtr kInt = VO2ROD_CLASS(System_Int32);
    ScriptingClassPtr kVoid = VO2ROD_CLASS(System_Void);
    auto changedMaterials = [&](ScriptingObjectPtr)
    { EXPECT_EQ(UI::CanvasRenderer::kChangedMaterials, native.GetDirtyFlags() & UI::CanvasRenderer::kChangedMaterials); };
    const struct
    {
        const char* name;
        std::vector<ScriptingClassPtr> parameters;
        ScriptingClassPtr returns;
        std::vector<void*> arguments;
        std::function<void(ScriptingObjectPtr)> check;
    } cases[] = {
        {"SetMaterial", {kMaterial, kInt}, kVoid, {Wrap(&material), &slot},
         [&](ScriptingObjectPtr) { EXPECT_EQ(&material, native.GetMaterial(0)); }},
        {"GetMaterial", {kInt}, kMaterial, {&slot},
         [&](ScriptingObjectPtr result)
         {
             EXPECT_EQ(Wrap(&material), result);
             EXPECT_EQ(kMaterial, scripting_object_get_class(result));
         }},
        {"GetMaterial", {}, kMaterial, {}, [&](ScriptingObjectPtr result) { EXPECT_EQ(Wrap(&material), result); }},
        {"SetPopMaterial", {kMaterial, kInt}, kVoid, {Wrap(&material), &slot},
         [&](ScriptingObjectPtr) { EXPECT_EQ(&material, native.GetPopMaterial(0)); }},
        {"SetTexture", {kTexture}, kVoid, {Wrap(&texture)}, changedMaterials},
        {"SetAlphaTexture", {kTexture}, kVoid, {Wrap(&texture)}, changedMaterials},
        {"SetMaterial", {kMaterial, kTexture}, kVoid, {nullptr, nullptr},
         [&](ScriptingObjectPtr)
         {
             EXPECT_EQ(nullptr, native.GetMaterial(0));
             changedMaterials(nullptr);
         }},
        {"SetMesh", {VO2ROD_CLASS(VuruzEngine_Mesh)}, kVoid, {Wrap(&mesh)},
         [&](ScriptingObjectPtr)
         { EXPECT_EQ(UI::CanvasRenderer::kChangedMesh, native.GetDirtyFlags() & UI::CanvasRenderer::kChangedMesh); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptingMethodPtr member = FindRecordMember(VO2ROD_CLASS(VuruzEngine_CanvasRenderer), c.name, c.parameters);
        ASSERT_NE(nullptr, member);
        EXPECT_EQ(c.returns, scripting_class_from_type(scripting_method_get_return_type(member)));
        // Each change is seen against a renderer the canvas has just taken in.
        UI::GetCanvasManager()->SyncDirtyRenderers(canvas);
        ASSERT_EQ(0, native.GetDirtyFlags());
        ScriptingObjectPtr result = InvokeRecordMember(member, Wrap(&native), c.arguments);
        if (c.check)
            c.check(result);
    }
    native.SetMesh(nullptr);
    for (int32_t id : assets)
        if (Object* object = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(object, false);
}

TEST_F(UIModuleApiTest, CameraAndMaterialMembersNameTheirOwnClasses)
{
    ScriptingClassPtr kCamera = VO2ROD_CLASS(VuruzEngine_Camera);
    const struct
    {
        ScriptingClassPtr klass;
        const char* name;
        std::vector<ScriptingClassPtr> parameters;
        ScriptingClassPtr returns;
    } cases[] = {
        {VO2ROD_CLASS(VuruzEngine_Canvas), "get_worldCamera", {}, kCamera},
        {VO2ROD_CLASS(VuruzEngine_Canvas), "GetDefaultCanvasMaterial", {}, VO2ROD_CLASS(VuruzEngine_Material)},
        {VO2ROD_CLASS(VuruzEngine_Canvas), "GetETC1SupportedCanvasMaterial", {}, VO2ROD_CLASS(VuruzEngine_Material)},
        {VO2ROD_CLASS(VuruzEngine_CanvasGroup), "IsRaycastLocationValid", {VO2ROD_CLASS(VuruzEngine_Vector2), kCamera},
         VO2ROD_CLASS(System_Boolean)},
        {VO2ROD_CLASS(VuruzEngine_RectTransformUtility), "RectangleContainsScreenPoint",
         {VO2ROD_CLASS(VuruzEngine_RectTransform), VO2ROD_CLASS(VuruzEngine_Vector2), kCamera},
         VO2ROD_CLASS(System_Boolean)},
        {VO2ROD_CLASS(VuruzEngine_RectTransformUtility), "WorldToScreenPoint", {kCamera, VO2ROD_CLASS(VuruzEngine_Vector3)},
         VO2ROD_CLASS(VuruzEngine_Vector2)},
    };
    for (const auto& c : cases)
    {
        ScriptingMethodPtr member = FindRecordMember(c.klass, c.name, c.parameters);
        ASSERT_NE(nullptr, member) << c.name;
        EXPECT_EQ(c.returns, scripting_class_from_type(scripting_method_get_return_type(member))) << c.name;
    }
}

TEST_F(UIModuleApiTest, RaycastLocationIsValidExactlyWhenTheGroupBlocksRaycasts)
{
    GameObject& go = NewUIObject("Group", "CanvasGroup");
    UI::CanvasGroup& native = *go.QueryComponent<UI::CanvasGroup>();
    auto* group = ManagedOf<VuruzEngine_CanvasGroup>(native);
    for (bool blocks : {true, false})
    {
        native.SetBlocksRaycasts(blocks);
        EXPECT_EQ(blocks, CanvasGroup_IsRaycastLocationValid(group, VuruzEngine_Vector2{-5, 1e6f}, nullptr));
    }
}

TEST_F(UIModuleApiTest, FlipLayoutOnAxisMirrorsPivotAndWithoutKeepingAlsoAnchorsAndPosition)
{
    VuruzEngine_RectTransform* rect = NewRect("Rect");
    auto reset = [rect]
    {
        RectTransform_set_anchorMin(rect, VuruzEngine_Vector2{0.1f, 0.0f});
        RectTransform_set_anchorMax(rect, VuruzEngine_Vector2{0.3f, 1.0f});
        RectTransform_set_anchoredPosition(rect, VuruzEngine_Vector2{10.0f, 5.0f});
        RectTransform_set_pivot(rect, VuruzEngine_Vector2{0.2f, 0.5f});
    };
    reset();
    RectTransformUtility_FlipLayoutOnAxis(rect, 0, true, false);
    ExpectVector({0.8f, 0.5f}, RectTransform_get_pivot(rect));
    ExpectVector({0.1f, 0.0f}, RectTransform_get_anchorMin(rect));
    ExpectVector({10.0f, 5.0f}, RectTransform_get_anchoredPosition(rect));

    reset();
    RectTransformUtility_FlipLayoutOnAxis(rect, 0, false, false);
    ExpectVector({0.8f, 0.5f}, RectTransform_get_pivot(rect));
    ExpectVector({0.7f, 0.0f}, RectTransform_get_anchorMin(rect));
    ExpectVector({0.9f, 1.0f}, RectTransform_get_anchorMax(rect));
    ExpectVector({-10.0f, 5.0f}, RectTransform_get_anchoredPosition(rect));

    const RaisedException raised = RaisedBy([rect] { RectTransformUtility_FlipLayoutOnAxis(rect, 2, false, false); });
    EXPECT_EQ("System.IndexOutOfRangeException", raised.klass);
    RectTransformUtility_FlipLayoutOnAxis(nullptr, 0, false, true);
}

TEST_F(UIModuleApiTest, RecursiveFlipsMirrorChildrenWithTheirPositioning)
{
    GameObject& parentObject = NewUIObject("Parent");
    VuruzEngine_RectTransform* parent = ManagedOf<VuruzEngine_RectTransform>(RectOf(parentObject));
    VuruzEngine_RectTransform* child = NewRect("Child", &parentObject);
    RectTransform_set_anchoredPosition(parent, VuruzEngine_Vector2{4.0f, 0.0f});
    RectTransform_set_anchoredPosition(child, VuruzEngine_Vector2{10.0f, 5.0f});
    RectTransform_set_sizeDelta(child, VuruzEngine_Vector2{30.0f, 20.0f});
    RectTransformUtility_FlipLayoutOnAxis(parent, 0, true, true);
    ExpectVector({4.0f, 0.0f}, RectTransform_get_anchoredPosition(parent));
    ExpectVector({-10.0f, 5.0f}, RectTransform_get_anchoredPosition(child));

    // Transposing with the positioning kept still swaps the size delta.
    RectTransformUtility_FlipLayoutAxes(parent, true, true);
    ExpectVector({5.0f, -10.0f}, RectTransform_get_anchoredPosition(child));
    ExpectVector({20.0f, 30.0f}, RectTransform_get_sizeDelta(child));
    ExpectVector({4.0f, 0.0f}, RectTransform_get_anchoredPosition(parent));
}

TEST_F(UIModuleApiTest, ScreenPointsWithoutACameraMapOntoTheRectsPlane)
{
    VuruzEngine_RectTransform* rect = NewRect("Rect");
    VuruzEngine_Vector2 local{9.0f, 9.0f};
    EXPECT_TRUE(RectTransformUtility_ScreenPointToLocalPointInRectangle(rect, VuruzEngine_Vector2{120.0f, -35.5f},
                                                                        nullptr, local));
    ExpectVector({120.0f, -35.5f}, local);
    ExpectVector({7.0f, 8.0f}, RectTransformUtility_WorldToScreenPoint(nullptr, VuruzEngine_Vector3{7.0f, 8.0f, 9.0f}));

    // Turned edge-on (z to x, exactly), the rect's plane is parallel to the ray.
    Transform_set_rotation(&rect->base, VuruzEngine_Quaternion{0.5f, 0.5f, 0.5f, 0.5f});
    local = VuruzEngine_Vector2{9.0f, 9.0f};
    EXPECT_FALSE(RectTransformUtility_ScreenPointToLocalPointInRectangle(rect, VuruzEngine_Vector2{120.0f, -35.5f},
                                                                         nullptr, local));
    ExpectVector({0.0f, 0.0f}, local);

    VuruzEngine_Vector3 world{1, 1, 1};
    const RaisedException raised = RaisedBy(
        [&world] { RectTransformUtility_ScreenPointToWorldPointInRectangle(nullptr, {0, 0}, nullptr, world); });
    EXPECT_EQ("System.NullReferenceException", raised.klass);
}

TEST_F(UIModuleApiTest, TheSimpleVertexIsWhiteFacingTheViewer)
{
    const VuruzEngine_UIVertex vertex = UIVertex_get_simpleVert();
    VuruzEngine_UIVertex expected;
    std::memset(&expected, 0, sizeof(expected));
    expected.normal = VuruzEngine_Vector3{0.0f, 0.0f, -1.0f};
    expected.tangent = VuruzEngine_Vector4{1.0f, 0.0f, 0.0f, -1.0f};
    expected.color = VuruzEngine_Color32{255, 255, 255, 255};
    EXPECT_EQ(0, std::memcmp(&expected, &vertex, sizeof(vertex)));
}

VO2ROD_CLASS_BEGIN(UITests_Listener, VUZ_TEST_IMAGE, "UITests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("A", Listener_A, "System.Void", "", flags);
    VO2ROD_METHOD("B", Listener_B, "System.Void", "", flags);
    VO2ROD_METHOD("Throws", Listener_Throws, "System.Void", "", flags);
VO2ROD_CLASS_END()
