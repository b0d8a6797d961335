#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/ComponentFastPathSlot.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/GUILayer.h"

// The engine calls the dispatcher makes, each with the world's answer: FAKE(binding, function). Tests
// put them in the bindings' slots for their life; a benchmark installs them once.
#define MOUSE_EVENT_TEST_FAKES(FAKE) \
    FAKE(Input_get_mousePosition_Injected, MousePosition) \
    FAKE(Input_GetMouseButtonDown, ButtonDown) \
    FAKE(Input_GetMouseButton, ButtonHeld) \
    FAKE(Camera_GetAllCamerasCount, CameraCount) \
    FAKE(Camera_GetAllCamerasImpl, AllCameras) \
    FAKE(Camera_get_targetTexture, NoTexture) \
    FAKE(Camera_get_targetDisplay, DisplayZero) \
    FAKE(Display_RelativeMouseAtImpl, NoRelativeMouse) \
    FAKE(Camera_get_pixelRect_Injected, FullScreen) \
    FAKE(Component_GetComponentFastPath, GuiLayer) \
    FAKE(GUILayer_HitTest_Injected, GuiHit) \
    FAKE(Component_get_gameObject, ElementObject) \
    FAKE(Camera_get_eventMask, AllLayers) \
    FAKE(Camera_get_cullingMask, AllLayers) \
    FAKE(Camera_ScreenPointToRay_Injected, ForwardRay) \
    FAKE(Camera_get_nearClipPlane, Near) \
    FAKE(Camera_get_farClipPlane, Far) \
    FAKE(Camera_RaycastTry_Injected, Raycast3D) \
    FAKE(Camera_RaycastTry2D_Injected, Raycast2D) \
    FAKE(Camera_get_clearFlags, ClearFlags) \
    FAKE(GameObject_SendMessage, SendMessage)

// The engine as the mouse dispatcher sees it: cameras that answer their hit tests from fixed objects,
// a mouse and button 0 set by the test, and every message sent recorded as (object, message). Each
// camera covers the screen and hits in slot 0 (its GUI layer), 1 (3D) and 2 (2D) what it is given.
class MouseEventTestWorld
{
public:
    struct FakeCamera
    {
        VuruzEngine_Camera* camera;
        VuruzEngine_GameObject* hits[3];
        int32_t clearFlags;
    };

    MouseEventTestWorld();
    ~MouseEventTestWorld();
    MouseEventTestWorld(const MouseEventTestWorld&) = delete;
    MouseEventTestWorld& operator=(const MouseEventTestWorld&) = delete;

    VuruzEngine_GameObject* NewObject(const char* name);
    // Listed after the cameras added before it. Clear flags 1 and 2 paint the whole background.
    void AddCamera(VuruzEngine_GameObject* gui, VuruzEngine_GameObject* hit3D, VuruzEngine_GameObject* hit2D,
                   int32_t clearFlags = 1);
    FakeCamera& CameraAt(size_t index) { return m_Cameras[index]; }
    void ClearCameras() { m_Cameras.clear(); }
    void SetButton(bool down, bool held)
    {
        m_Down = down;
        m_Held = held;
    }
    std::vector<std::string> TakeMessages() { return std::move(m_Messages); }
    size_t SendCount() const { return m_SendCount; }
    // Messages are not recorded (the benchmark's frames send the same ones every time).
    void SetRecording(bool recording) { m_Recording = recording; }

private:
    // Kept alive by a strong handle until the world goes.
    ScriptingObject* NewEngineObject(ScriptingClass* klass);
    const FakeCamera* Find(ScriptingObject* camera) const
    {
        for (const FakeCamera& fake : m_Cameras)
            if (&fake.camera->base.base.base.header == camera)
                return &fake;
        return nullptr;
    }
    std::string NameOf(ScriptingObject* object) const
    {
        for (const auto& named : m_Names)
            if (&named.first->base.header == object)
                return named.second;
        return "?";
    }
    // The GUI layer and its hit element are the camera itself: enough to find the camera again.
    static ScriptingObject* Raycast(ScriptingObject* camera, int slot)
    {
        const FakeCamera* fake = s_World->Find(camera);
        return fake != nullptr && fake->hits[slot] != nullptr ? &fake->hits[slot]->base.header : nullptr;
    }

public:
    static void MousePosition(void* out)
    {
        const float position[3] = {10.0f, 20.0f, 0.0f};
        std::memcpy(out, position, sizeof(position));
    }
    static ScriptingBool ButtonDown(int32_t) { return s_World->m_Down ? 1 : 0; }
    static ScriptingBool ButtonHeld(int32_t) { return s_World->m_Held ? 1 : 0; }
    static int32_t CameraCount() { return static_cast<int32_t>(s_World->m_Cameras.size()); }
    static int32_t AllCameras(ScriptingArray* cameras)
    {
        const std::vector<FakeCamera>& list = s_World->m_Cameras;
        for (size_t i = 0; i < list.size(); ++i)
            *static_cast<VuruzEngine_Camera**>(scripting_array_element_address(cameras, sizeof(void*), i)) = list[i].camera;
        return static_cast<int32_t>(list.size());
    }
    static ScriptingObject* NoTexture(ScriptingObject*) { return nullptr; }
    static int32_t DisplayZero(ScriptingObject*) { return 0; }
    static int32_t NoRelativeMouse(int32_t, int32_t, int32_t*, int32_t*) { return 0; }
    static void FullScreen(ScriptingObject*, void* out)
    {
        const float rect[4] = {0.0f, 0.0f, 640.0f, 480.0f};
        std::memcpy(out, rect, sizeof(rect));
    }
    static void GuiLayer(ScriptingObject* camera, ScriptingObject*, intptr_t)
    {
        const FakeCamera* fake = s_World->Find(camera);
        t_ComponentFastPathSlot.result = fake != nullptr ? camera : nullptr;
    }
    static ScriptingObject* GuiHit(ScriptingObject* layer, void*) { return Raycast(layer, 0) != nullptr ? layer : nullptr; }
    static ScriptingObject* ElementObject(ScriptingObject* element) { return Raycast(element, 0); }
    static int32_t AllLayers(ScriptingObject*) { return -1; }
    static void ForwardRay(ScriptingObject*, void*, int32_t, void* out)
    {
        const float ray[6] = {10.0f, 20.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        std::memcpy(out, ray, sizeof(ray));
    }
    static float Near(ScriptingObject*) { return 0.3f; }
    static float Far(ScriptingObject*) { return 1000.0f; }
    static ScriptingObject* Raycast3D(ScriptingObject* camera, void*, float, int32_t) { return Raycast(camera, 1); }
    static ScriptingObject* Raycast2D(ScriptingObject* camera, void*, float, int32_t) { return Raycast(camera, 2); }
    static int32_t ClearFlags(ScriptingObject* camera) { return s_World->Find(camera)->clearFlags; }
    static void SendMessage(ScriptingObject* target, ScriptingString* name, ScriptingObject*, int32_t)
    {
        ++s_World->m_SendCount;
        if (s_World->m_Recording)
            s_World->m_Messages.push_back(s_World->NameOf(target) + ":" + scripting_string_to_utf8(name));
    }

private:
    static inline MouseEventTestWorld* s_World = nullptr;
    std::vector<FakeCamera> m_Cameras;
    std::vector<std::pair<VuruzEngine_GameObject*, std::string>> m_Names;
    std::vector<uint32_t> m_Handles;
    std::vector<std::string> m_Messages;
    size_t m_SendCount = 0;
    bool m_Recording = true;
    bool m_Down = false;
    bool m_Held = false;
};
