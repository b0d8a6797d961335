#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"

// The parts of the touch scenes that other game fixtures share: 2D physics without gravity (the
// settings object, to hand back), an orthographic main camera at z = -10 looking down +z on the
// object given, a 2 by 2 box collider centred at a position, and a finger fed into the touch table.
Object* StartFlatPhysics2D();
void StopFlatPhysics2D(Object* settings);
Camera* MakeMainCamera(GameObject& cameraObject);
void AddBox2D(GameObject& gameObject, const Vector3f& position);
void AddTouch(const void* finger, int32_t phase, const Vector3f& screen);

// A scene built in code for the game's touch scripts: an orthographic main camera at z = -10 looking
// down +z, 2D physics without gravity, the game's image loaded, and fingers fed into the engine's
// touch table. Step commits the frame's touches and runs one frame. Events and sounds that the
// scripts raise are recorded by name.
class TouchSceneFixture : public BehaviourFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    T* AddScript(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(Load(gameObject, klass)));
    }
    // A 2 by 2 box collider centred at the position.
    GameObject& NewBox(const char* name, const Vector3f& position);
    // A parameterless event whose calls are recorded as "<label>".
    static ScriptingObject* RecordingEvent(const char* label);
    // The screen point over a world point.
    Vector3f ScreenOf(const Vector3f& world) const;
    static void Touch(const void* finger, int32_t phase, const Vector3f& screen);
    void Step();
    static std::vector<std::string> TakeRecord();

    std::unique_ptr<TestInputManagerScope> m_Input;
    Camera* m_Camera = nullptr;
    Object* m_Settings = nullptr;
};
