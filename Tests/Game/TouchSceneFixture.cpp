/*
 * Builds the scene the touch tests run in: 2D physics without gravity, an orthographic main
 * camera, test input, and hooks that write down events and sounds. A touch goes from AddTouch into
 * the touch table, Step commits it and runs a frame, and the events and sounds of that frame are
 * appended to one program-wide record until TakeRecord empties it. SetUp and TearDown must stay
 * paired, because the sound hook and the physics settings live outside the fixture.
 */
#include "Tests/Game/TouchSceneFixture.h"
#include "Game/GameImage.h"
#include "Game/SwipeDetector.h"
#include "Game/TouchSounds.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/EventCallback.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{
constexpr uint16_t kMainCameraTag = 5;

// The listener of a recording event; its label is the only field.
struct GameTests_Listener
{
    // Must stay first, so that &listener->header is also the address of the listener.
    ScriptingObject header;
    ScriptingString* label;
};

// Shared by the whole program, since the callbacks below are plain functions with no fixture to
// write to.
std::vector<std::string>& Record()
{
    static std::vector<std::string> record;
    return record;
}

void Listener_Heard(GameTests_Listener* self)
{
    Record().push_back(scripting_string_to_utf8(self->label));
}

void RecordSound(ScriptingString* audioId)
{
    Record().push_back("sound " + scripting_string_to_utf8(audioId));
}
} // namespace

VO2ROD_CLASS_BEGIN(GameTests_Listener, VUZ_BEHAVIOUR_TEST_IMAGE, "GameTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_FIELD(label, "System.String", kFieldAttrPublic);
    VO2ROD_METHOD("Heard", Listener_Heard, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

Object* StartFlatPhysics2D()
{
    // Reset at start and again at stop, so solver globals do not carry over from one test to the
    // next.
    p2ResetGlobals();
    Object* settings = Produce(&TypeRecords::Physics2DSettings, &TypeRecords::Physics2DSettings, 0, kMemManager,
                               kCreateObjectDefault);
    if (settings == nullptr)
        return nullptr;
    settings->ResetFields();
    // Set after ResetFields, which would otherwise overwrite it.
    static_cast<Physics2DSettings*>(settings)->m_Gravity = Vector2f(0.0f, 0.0f);
    SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, settings);
    Physics2DModuleLoad();
    Physics2DSettings::InitializeClass();
    return settings;
}

void StopFlatPhysics2D(Object* settings)
{
    // Undoes the start: the module goes first, while the settings it was loaded with are still
    // registered.
    Physics2DModuleUnload();
    SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, nullptr);
    DeleteObject(settings);
    p2ResetGlobals();
}

Camera* MakeMainCamera(GameObject& cameraObject)
{
    // The tagged list is joined on activation.
    cameraObject.SetActive(false);
    cameraObject.SetTagInternal(kMainCameraTag);
    cameraObject.SetActive(true);
    // With the near plane at 0.5 the view starts at z = -9.5, and the half height of 5 shows y
    // from -5 to 5.
    cameraObject.QueryComponent<Transform>()->SetPosition(Vector3f(0.0f, 0.0f, -10.0f));
    Camera* camera = cameraObject.QueryComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    camera->SetNear(0.5f);
    camera->SetFar(100.0f);
    return camera;
}

void AddBox2D(GameObject& gameObject, const Vector3f& position)
{
    gameObject.QueryComponent<Transform>()->SetPosition(position);
    AddComponent(gameObject, &TypeRecords::BoxCollider2D, nullptr, nullptr);
    gameObject.QueryComponent<BoxCollider2D>()->SetSize(Vector2f(2.0f, 2.0f));
}

void AddTouch(const void* finger, int32_t phase, const Vector3f& screen)
{
    TouchEvent event = {};
    event.deviceTouch = finger;
    event.phase = phase;
    event.positionX = screen.x;
    event.positionY = screen.y;
    event.tapCount = 1;
    // Queued only; a frame sees it after Commit, so a test that calls this directly has to commit
    // as well.
    GetTouchTable().AddEvent(event);
}

void TouchSceneFixture::SetUp()
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    BehaviourFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE,
                                              VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_GAME_IMAGE},
                                             {0, 2, 0, 2, 0}));
    m_Input.reset(new TestInputManagerScope());
    m_Settings = StartFlatPhysics2D();
    ASSERT_NE(nullptr, m_Settings);

    GameObject& cameraObject = CreateGameObject("Main Camera", "Transform", "Camera", nullptr);
    // Listed by hand because the camera was not made through NewGameObject; TearDown destroys what
    // this list names.
    m_GameObjects.push_back(cameraObject.GetInstanceID());
    m_Camera = MakeMainCamera(cameraObject);

    Record().clear();
    GetTouchSounds() = TouchSounds{&RecordSound, nullptr};
    // The last swipe is the program's, not the scene's.
    VO2ROD_STATICS(Game_SwipeDetector)->s_LastSwipe = kSwipeNone;
    VO2ROD_STATICS(Game_SwipeDetector)->s_CurrentMove = kSwipeNone;
}

void TouchSceneFixture::TearDown()
{
    GetTouchSounds() = TouchSounds{nullptr, nullptr};
    // Colliders go before the world they live in.
    for (int32_t id : m_GameObjects)
        if (Object* gameObject = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(gameObject, false);
    m_GameObjects.clear();
    StopFlatPhysics2D(m_Settings);
    BehaviourFixture::TearDown();
    m_Input.reset();
}

GameObject& TouchSceneFixture::NewBox(const char* name, const Vector3f& position)
{
    GameObject& gameObject = NewGameObject(name);
    AddBox2D(gameObject, position);
    return gameObject;
}

// Returns an event whose one listener holds the label, so invoking the event appends that label to
// the record. The delegate binds the listener to Heard; the result is handed out as a plain object
// and callers cast it back.
ScriptingObject* TouchSceneFixture::RecordingEvent(const char* label)
{
    auto* listener = vo2rod_collections::NewObject<GameTests_Listener>(VO2ROD_CLASS(GameTests_Listener));
    listener->label = scripting_string_new(label);
    const ScriptingMethod* heard = scripting_class_get_method_from_name(VO2ROD_CLASS(GameTests_Listener), "Heard", 0);
    VuruzEngine_Events_VuruzEvent* event = VuruzEvent_New();
    VuruzEvent_AddListener(event, reinterpret_cast<VuruzEngine_Events_EventCallback*>(ManagedDelegate::Create(
                                      VO2ROD_CLASS(VuruzEngine_Events_EventCallback), &listener->header, heard)));
    return reinterpret_cast<ScriptingObject*>(event);
}

Vector3f TouchSceneFixture::ScreenOf(const Vector3f& world) const
{
    // The view is orthographic, so points that differ in z alone give the same screen x and y.
    return m_Camera->WorldToScreenPoint(world);
}

void TouchSceneFixture::Touch(const void* finger, int32_t phase, const Vector3f& screen)
{
    AddTouch(finger, phase, screen);
}

void TouchSceneFixture::Step()
{
    // Commit comes first so that the frame sees the touches queued since the last step.
    GetTouchTable().Commit();
    Frame();
}

std::vector<std::string> TouchSceneFixture::TakeRecord()
{
    std::vector<std::string> record;
    // Swapping empties the shared record, so the next call returns new entries alone.
    record.swap(Record());
    return record;
}
