/*
 * Brings up the scripting runtime with the UI images for each test and offers short ways to build
 * objects, graphics and meshes. SetUp ends with a registry pass and a cleared log, so a test sees
 * only the calls it causes itself; TearDown runs another pass so that nothing stays queued for the
 * next test. The helpers work on native objects and hand back their managed counterparts where a
 * test needs those.
 */
#pragma once
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/UI/Core/UICoreTestClasses.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/VertexHelper.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/UniqueList.h"

typedef std::vector<std::string> Calls;

// The UI module, the managed UI library and the test image loaded, in play mode; every test starts
// and ends with an empty registry pass.
class UICoreTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here.
        if (HasFatalFailure())
            return;
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                                  "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                                  "VuruzEngine.UI.dll", VUZ_UI_CORE_TEST_IMAGE},
                                                 {0, 2, 2, 2, 0, 0}));
        SetIsPlaying(true);
        g_TestGraphicVertexCount = 0;
        Pass();
        // The pass above may itself log calls, so the log is cleared after it, not before.
        UICoreCalls().clear();
    }
    void TearDown() override
    {
        // Runs while the runtime and play mode are still up, as the pass calls into managed
        // elements.
        Pass();
        SetIsPlaying(false);
        UITest::TearDown();
    }
    static void Pass() { CanvasUpdateRegistry_PerformUpdate(CanvasUpdateRegistry_get_instance()); }
    static Calls TakeCalls()
    {
        Calls calls;
        // Swapping empties the log too, so the next TakeCalls returns only later calls.
        calls.swap(UICoreCalls());
        return calls;
    }
    template <typename T>
    static T* ManagedOf(Object& object)
    {
        // The cast is not checked: T has to fit the object's managed class.
        return reinterpret_cast<T*>(Wrap(&object));
    }
    template <typename T>
    T* Add(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(AddScript(gameObject, klass));
    }
    // A chain of rect objects under a root; element i is at depth i.
    std::vector<GameObject*> Chain(size_t depth)
    {
        // Holds depth + 1 objects: Chain(3) gives Depth0 to Depth3.
        std::vector<GameObject*> chain{&NewUIObject("Depth0")};
        for (size_t i = 1; i <= depth; ++i)
            chain.push_back(&NewUIObject(("Depth" + std::to_string(i)).c_str(), nullptr, chain.back()));
        return chain;
    }
    VuruzEngine_Transform* TransformOf(GameObject& gameObject)
    {
        return ManagedOf<VuruzEngine_Transform>(RectOf(gameObject));
    }
    UICoreTests_Graphic* NewGraphic(GameObject* parent)
    {
        GameObject& go = NewUIObject("Graphic", "CanvasRenderer", parent);
        RectOf(go).SetSizeDelta(Vector2f(100.0f, 50.0f));
        // The returned component is managed, so this is how tests reach the native object and its
        // CanvasRenderer.
        m_LastGraphic = &go;
        return Add<UICoreTests_Graphic>(go, VO2ROD_CLASS(UICoreTests_Graphic));
    }
    static VuruzEngine_Mesh* NewMesh()
    {
        auto* mesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        // Allocation does not run the constructor, so it is called by hand.
        Mesh_ctor(mesh);
        return mesh;
    }
    static void AddVertices(VuruzEngine_UI_VertexHelper* vh, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            VertexHelper_AddVert(vh, VuruzEngine_Vector3{static_cast<float>(i), 0.0f, 0.0f}, VuruzEngine_Color32{},
                                 VuruzEngine_Vector2{});
    }
    static VuruzEngine_UI_UniqueList* LayoutQueue() { return CanvasUpdateRegistry_get_instance()->m_LayoutRebuildQueue; }

    GameObject* m_LastGraphic = nullptr;
};
