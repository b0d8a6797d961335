/*
 * Builds and takes down the world that the managed 2D physics tests run in. Set-up goes from the
 * bottom layer upwards: internal call table, scripting runtime with its managed images, solver
 * globals, settings object, physics module, and last the class set-up of the settings and the
 * polygon collider. Tear-down destroys the recorded game objects while the physics module is still
 * loaded, and only then unloads it and frees the settings.
 */
#include "Tests/Modules/Physics2D/Bindings/ManagedPhysics2DTest.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/PhysicsScripting2D.h"
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

void ManagedPhysics2DTest::SetUp()
{
    InstallInternalCallTable();
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    ASSERT_NE(nullptr, CreateTestMonoManager(
                           {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_PHYSICS2D_MODULE_IMAGE}, {0, 2, 2}));
    p2ResetGlobals();
    Object* object =
        Produce(&TypeRecords::Physics2DSettings, &TypeRecords::Physics2DSettings, 0, kMemManager, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    m_Settings = static_cast<Physics2DSettings*>(object);
    m_Settings->ResetFields();
    m_Settings->m_Gravity = Vector2f(0.0f, 0.0f);
    SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, m_Settings);
    Physics2DModuleLoad();
    Physics2DSettings::InitializeClass();
    PolygonCollider2D::InitializeClass();
}

void ManagedPhysics2DTest::TearDown()
{
    // Ids are kept instead of pointers, so an object that a test has destroyed itself is looked up
    // as null and skipped.
    for (int32_t id : m_GameObjects)
        if (Object* gameObject = InstanceIDToObject(id))
            DestroyObjectInternal(gameObject);
    Physics2DModuleUnload();
    // Cleared before the delete, so the context does not keep a pointer to freed settings.
    SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, nullptr);
    DeleteObject(m_Settings);
    p2ResetGlobals();
    DestroyTestMonoManager();
}

GameObject& ManagedPhysics2DTest::NewGameObject(const char* name, const Vector3f& position)
{
    GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
    gameObject.QueryComponent<Transform>()->SetPosition(position);
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}
