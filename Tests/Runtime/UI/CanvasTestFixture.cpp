/*
 * Brings the engine's object system up before each test and takes it down afterwards, and builds
 * the objects the tests use. Set-up goes from static initializers through type registration to the
 * class set-ups and the message handler, and the order matters because later steps use what
 * earlier ones registered. NewCanvas builds on NewUIObject and activates the object last, once the
 * canvas has its mode and sorting order.
 */
#include "Tests/Runtime/UI/CanvasTestFixture.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// A fixed size keeps results independent of the machine; tests rely on the screen centre being
// (512, 384).
class FixedScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 1024; }
    int32_t GetHeight() const override { return 768; }
};
} // namespace

void CanvasTest::SetUp()
{
    RunStaticInitializers();
    CleanupObjectUnit();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    TypeManager::Get().CallInitializeClass();
    handler.Initialize();
    // Allocated here for each test and given up through ReleaseScreenManager in TearDown.
    InitScreenManager(new FixedScreen());
}

void CanvasTest::TearDown()
{
    dynamic_array<Object*> leftovers(kMemTempAlloc);
    // Deactivated first, so that canvases leave the manager and renderers let go of their canvas.
    Object::FindObjectsOfType(&TypeRecords::GameObject, leftovers, false);
    for (size_t i = 0; i < leftovers.size(); ++i)
        static_cast<GameObject*>(leftovers[i])->SetActive(false);
    leftovers.clear();
    // This wider search also finds the meshes and materials that tests produce and never delete
    // themselves.
    Object::FindObjectsOfType(&TypeRecords::Object, leftovers, false);
    for (size_t i = 0; i < leftovers.size(); ++i)
        DeleteObject(leftovers[i]);
    ReleaseScreenManager();
    TypeManager::Get().CallCleanupClass();
    GetMessageHandler().Cleanup();
    CleanupObjectUnit();
}

GameObject& CanvasTest::NewUIObject(const char* name, GameObject* parent)
{
    GameObject& go = *static_cast<GameObject*>(
        Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    go.SetName(name);
    RectTransform& rect = Add<RectTransform>(go);
    // Without a parent the object stays at the root of its own hierarchy.
    if (parent != nullptr)
        rect.SetParent(&RectOf(*parent), false);
    return go;
}

UI::Canvas& CanvasTest::NewCanvas(const char* name, int32_t renderMode, int16_t sortingOrder, GameObject* parent)
{
    GameObject& go = NewUIObject(name, parent);
    UI::Canvas& canvas = Add<UI::Canvas>(go);
    canvas.SetRenderMode(renderMode);
    canvas.SetSortingOrder(sortingOrder);
    go.SetActive(true);
    return canvas;
}
