/*
 * Checks that a 2D collider standing between the camera and a canvas graphic hides the graphic
 * from a pointer raycast under the blocking modes that include 2D objects. The fixture adds
 * scripting and 2D physics on top of the UI fixture and takes the physics down again before the
 * base teardown. The test builds one scene and casts through the middle of the camera's view once
 * for each mode.
 */
#include <gtest/gtest.h>
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/UI/Core/UICoreTestClasses.h"
#include "Tests/UI/Core/UICoreTestFixture.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/EventSystems/PointerEventData.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{
class GraphicBlockingTest : public UICoreTest
{
protected:
    void SetUp() override
    {
        UICoreTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked before anything is built on it.
        if (HasFatalFailure())
            return;
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                                  "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                                  VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine.UI.dll", VUZ_UI_CORE_TEST_IMAGE},
                                                 {0, 2, 2, 2, 2, 0, 0}));
        p2ResetGlobals();
        m_Settings = static_cast<Physics2DSettings*>(Produce(&TypeRecords::Physics2DSettings,
                                                             &TypeRecords::Physics2DSettings, 0, kMemManager,
                                                             kCreateObjectDefault));
        m_Settings->ResetFields();
        // The settings go into the manager context first, so they are already there when the
        // module load and class initialisation below run.
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, m_Settings);
        Physics2DModuleLoad();
        Physics2DSettings::InitializeClass();
    }
    void TearDown() override
    {
        // The colliders go before the physics module does.
        for (int32_t id : m_Roots)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        m_Roots.clear();
        Physics2DModuleUnload();
        // The context lets go of the settings before they are deleted, so it is not left pointing
        // at freed memory.
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, nullptr);
        DeleteObject(m_Settings);
        p2ResetGlobals();
        UICoreTest::TearDown();
    }
    // Records the instance ID rather than a pointer, so TearDown can look the object up and skip
    // one that is already gone.
    GameObject& NewWorldObject(const char* name, const char* component, const Vector3f& position)
    {
        GameObject& go = CreateGameObject(name, "Transform", component, nullptr);
        go.QueryComponent<Transform>()->SetPosition(position);
        m_Roots.push_back(go.GetInstanceID());
        return go;
    }

    Physics2DSettings* m_Settings = nullptr;
};

// The box stands 10 units from the camera and the graphic is hit at about 99.7, so the box is the
// nearer of the two.
TEST_F(GraphicBlockingTest, A2DColliderInFrontOfTheGraphicBlocksItWhen2DObjectsBlock)
{
    GameObject& cameraObject = NewWorldObject("Camera", "Camera", Vector3f(0.0f, 0.0f, -10.0f));
    UI::Canvas& canvas = NewCanvas("Canvas", 1);
    canvas.SetCamera(cameraObject.QueryComponent<Camera>());
    UIGraphicRaycaster* raycaster =
        Add<UIGraphicRaycaster>(canvas.GetGameObject(), VO2ROD_CLASS(VuruzEngine_UI_GraphicRaycaster));
    GameObject& graphicObject = NewUIObject("Graphic", "CanvasRenderer", &canvas.GetGameObject());
    RectOf(graphicObject).SetSizeDelta(Vector2f(100.0f, 100.0f));
    Add<VuruzEngine_UI_Graphic>(graphicObject, VO2ROD_CLASS(UICoreTests_Graphic));
    GameObject& box = NewWorldObject("Box", "BoxCollider2D", Vector3f(0.0f, 0.0f, 0.0f));
    box.QueryComponent<BoxCollider2D>()->SetSize(Vector2f(2.0f, 2.0f));
    Pass();
    canvas.UpdateBatches(true);
    canvas.WaitForBatchJob();

    // The middle of what the camera draws, whatever size the test device gives it.
    const VuruzEngine_Rect pixels = Camera_get_pixelRect(GraphicRaycaster_get_eventCamera(raycaster));
    // The rect's own origin counts too: a rect at x 10 that is 200 wide gives 110.
    const VuruzEngine_Vector2 middle{pixels.x + pixels.width / 2, pixels.y + pixels.height / 2};

    struct Case
    {
        UIBlockingObjects blocking;
        int32_t hits;
    };
    // The scene's collider is 2D, so blocking by 3D objects alone leaves the graphic hit, just as
    // no blocking does.
    for (const Case& row : {Case{kUIBlockingNone, 1}, Case{kUIBlockingThreeD, 1}, Case{kUIBlockingTwoD, 0},
                            Case{kUIBlockingAll, 0}})
    {
        raycaster->m_BlockingObjects = row.blocking;
        VuruzEngine_EventSystems_PointerEventData* data = PointerEventData_New(nullptr);
        data->position = middle;
        // Each row gets a new list, so hits from an earlier mode cannot add to its count.
        UIRaycastResults* results = List_New<VuruzEngine_EventSystems_RaycastResult>();
        GraphicRaycaster_Raycast(raycaster, data, results);
        // A wrong count ends the test here, so item 0 is read only from a list that holds it.
        ASSERT_EQ(row.hits, List_get_Count(results)) << row.blocking;
        if (row.hits == 1)
        {
            EXPECT_NEAR(99.7f, List_get_Item(results, 0).distance, 0.01f) << "from the near plane to the canvas";
        }
    }
}
} // namespace
