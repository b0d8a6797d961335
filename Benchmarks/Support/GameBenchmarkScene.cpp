/*
 * Builds the scene that the touch script benchmarks run in. StartBenchmarkGameFrame sets up the
 * managers and, through StartBenchmarkPhysics2D, the physics; the camera and bodies are then added
 * to it. During a run, fingers are pressed through the touch table and time moves by
 * StepBenchmarkFrameClock, which owns the shared clock value. The last two functions turn native
 * objects into the managed forms that scripts take.
 */
#include "Benchmarks/Support/GameBenchmarkScene.h"
#include "Benchmarks/Support/BenchmarkPhysics2DSettings.h"
#include "Game/TouchSounds.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Input/TouchTable.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr uint16_t kMainCameraTag = 5;
// Its address is the touch's identity and its value is not read here. All events carry the same
// address, so a press, a move and a release belong to one finger.
const int s_Finger = 0;

double s_Now = 100.0;

// Takes the place of both touch sound functions, so a script that plays a sound pays for the call
// and nothing more.
void SilentSound(ScriptingString*) {}

double FrameClock()
{
    return s_Now;
}
} // namespace

void StartBenchmarkGameFrame(bool gravity)
{
    SetIsPlaying(true);
    FinalizeEngineMessages();
    StartBenchmarkPhysics2D(gravity);
    Object* input = Produce(&TypeRecords::InputManager, &TypeRecords::InputManager, 0, kMemManager, kCreateObjectDefault);
    SetManagerPtrInContext(ManagerContext::kInputManager, input);
    // The timers read the frame time.
    Object* time = Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault);
    time->ResetFields();
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    // The fields are reset and the manager is in its slot before its time is reset and two frames
    // are advanced.
    static_cast<TimeManager*>(time)->ResetTime(true);
    static_cast<TimeManager*>(time)->Update();
    static_cast<TimeManager*>(time)->Update();
    GetTouchSounds() = TouchSounds{&SilentSound, &SilentSound};
}

void StartBenchmarkPhysics2D(bool gravity)
{
    // A module loaded by an earlier file of the program would keep that file's world and gravity.
    Physics2DModuleUnload();
    // The settings have to be in their slot before the module loads, because the load takes no
    // settings as an argument.
    MakeBenchmarkPhysics2DSettings(gravity);
    Physics2DModuleLoad();
    Physics2DSettings::InitializeClass();
}

Camera* MakeBenchmarkMainCamera()
{
    GameObject& cameraObject = CreateGameObject("Main Camera", "Transform", "Camera", nullptr);
    // The tagged list is joined on activation.
    cameraObject.SetActive(false);
    cameraObject.SetTagInternal(kMainCameraTag);
    cameraObject.SetActive(true);
    cameraObject.QueryComponent<Transform>()->SetPosition(Vector3f(0.0f, 0.0f, -10.0f));
    Camera* camera = cameraObject.QueryComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    return camera;
}

void PressBenchmarkFinger(int32_t phase, const Vector3f& screen)
{
    // Zeroed first, so the fields not set below are 0 and not left over from the stack.
    TouchEvent event = {};
    event.deviceTouch = &s_Finger;
    event.phase = phase;
    event.positionX = screen.x;
    event.positionY = screen.y;
    event.tapCount = 1;
    GetTouchTable().AddEvent(event);
    GetTouchTable().Commit();
}

void StepBenchmarkFrameClock()
{
    // Installed on the first step only; the static keeps later steps to the addition and the
    // update.
    static const bool installed = []
    {
        SetTimeSinceStartupFunction(&FrameClock);
        return true;
    }();
    (void)installed;
    // Advanced before the update, so the manager reads the new time. The first step gives
    // 100.0167, and 60 steps make one second.
    s_Now += 1.0 / 60.0;
    GetTimeManager().Update();
}

void AddBenchmarkDriftingBodies(int count)
{
    for (int i = 0; i < count; ++i)
    {
        GameObject& body = CreateGameObject("Body", "Transform", nullptr);
        // Ten bodies a row, 3 units apart both ways: body 23 is in column 3 of row 2, at (9, 6).
        body.QueryComponent<Transform>()->SetPosition(Vector3f(float(i % 10) * 3.0f, float(i / 10) * 3.0f, 0.0f));
        AddComponent(body, &TypeRecords::BoxCollider2D, nullptr, nullptr);
        AddComponent(body, &TypeRecords::Rigidbody2D, nullptr, nullptr);
        // The rigidbody has to be added before this query can find it.
        body.QueryComponent<Rigidbody2D>()->SetVelocity(Vector2f(0.0f, -0.1f));
    }
}

VuruzEngine_Transform* BenchmarkManagedTransform(GameObject& gameObject)
{
    // The game object must have a transform, whose managed wrapper is made if there is none yet.
    return reinterpret_cast<VuruzEngine_Transform*>(GetOrCreateScriptingWrapper(gameObject.QueryComponent<Transform>()));
}

ScriptingArray* BenchmarkObjectArray(ScriptingClassPtr klass, const std::vector<void*>& objects)
{
    ScriptingArray* array = scripting_array_new(klass, sizeof(void*), objects.size());
    // Each element is one object pointer, written in the order of the vector. An empty vector
    // gives an array of length 0 and no writes.
    for (size_t i = 0; i < objects.size(); ++i)
        *static_cast<void**>(scripting_array_element_address(array, sizeof(void*), i)) = objects[i];
    return array;
}
