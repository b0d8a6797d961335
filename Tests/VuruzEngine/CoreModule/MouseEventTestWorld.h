#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/ComponentFastPathSlot.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/VuruzEngine/CoreModule/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/GUILayer.h"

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

    MouseEventTestWorld() { s_World = this; }
    ~MouseEventTestWorld()
    {
        s_World = nullptr;
        for (uint32_t handle : m_Handles)
            scripting_gchandle_free(handle);
    }
    MouseEventTestWorld(const MouseEventTestWorld&) = delete;
    MouseEventTestWorld& operator=(const MouseEventTestWorld&) = delete;

    VuruzEngine_GameObject* NewObject(const char* name)
    {
        auto* object = reinterpret_cast<VuruzEngine_GameObject*>(NewEngineObject(VO2ROD_CLASS(VuruzEngine_GameObject)));
        m_Names.emplace_back(object, name);
        return object;
    }
    // Listed after the cameras added before it. Clear flags 1 and 2 paint the whole background.
    void AddCamera(VuruzEngine_GameObject* gui, VuruzEngine_GameObject* hit3D, VuruzEngine_GameObject* hit2D,
                   int32_t clearFlags = 1)
    {
        auto* camera = reinterpret_cast<VuruzEngine_Camera*>(NewEngineObject(VO2ROD_CLASS(VuruzEngine_Camera)));
        m_Cameras.push_back(FakeCamera{camera, {gui, hit3D, hit2D}, clearFlags});
    }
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
    ScriptingObject* NewEngineObject(ScriptingClass* klass)
    {
        auto* object = reinterpret_cast<VuruzEngine_Object*>(scripting_object_new(klass));
        object->m_CachedPtr = reinterpret_cast<intptr_t>(object);
        m_Handles.push_back(scripting_gchandle_new(&object->header, false));
        return &object->header;
    }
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

    static inline MouseEventTestWorld* s_World = nullptr;
    std::vector<FakeCamera> m_Cameras;
    std::vector<std::pair<VuruzEngine_GameObject*, std::string>> m_Names;
    std::vector<uint32_t> m_Handles;
    std::vector<std::string> m_Messages;
    size_t m_SendCount = 0;
    bool m_Recording = true;
    bool m_Down = false;
    bool m_Held = false;

    ScopedInternalCallSlot<Binding::Input_get_mousePosition_Injected> m_MousePosition{&MousePosition};
    ScopedInternalCallSlot<Binding::Input_GetMouseButtonDown> m_ButtonDown{&ButtonDown};
    ScopedInternalCallSlot<Binding::Input_GetMouseButton> m_ButtonHeld{&ButtonHeld};
    ScopedInternalCallSlot<Binding::Camera_GetAllCamerasCount> m_CameraCount{&CameraCount};
    ScopedInternalCallSlot<Binding::Camera_GetAllCamerasImpl> m_AllCameras{&AllCameras};
    ScopedInternalCallSlot<Binding::Camera_get_targetTexture> m_TargetTexture{&NoTexture};
    ScopedInternalCallSlot<Binding::Camera_get_targetDisplay> m_TargetDisplay{&DisplayZero};
    ScopedInternalCallSlot<Binding::Display_RelativeMouseAtImpl> m_RelativeMouse{&NoRelativeMouse};
    ScopedInternalCallSlot<Binding::Camera_get_pixelRect_Injected> m_PixelRect{&FullScreen};
    ScopedInternalCallSlot<Binding::Component_GetComponentFastPath> m_GuiLayer{&GuiLayer};
    ScopedInternalCallSlot<Binding::GUILayer_HitTest_Injected> m_GuiHit{&GuiHit};
    ScopedInternalCallSlot<Binding::Component_get_gameObject> m_ElementObject{&ElementObject};
    ScopedInternalCallSlot<Binding::Camera_get_eventMask> m_EventMask{&AllLayers};
    ScopedInternalCallSlot<Binding::Camera_get_cullingMask> m_CullingMask{&AllLayers};
    ScopedInternalCallSlot<Binding::Camera_ScreenPointToRay_Injected> m_Ray{&ForwardRay};
    ScopedInternalCallSlot<Binding::Camera_get_nearClipPlane> m_Near{&Near};
    ScopedInternalCallSlot<Binding::Camera_get_farClipPlane> m_Far{&Far};
    ScopedInternalCallSlot<Binding::Camera_RaycastTry_Injected> m_Raycast3D{&Raycast3D};
    ScopedInternalCallSlot<Binding::Camera_RaycastTry2D_Injected> m_Raycast2D{&Raycast2D};
    ScopedInternalCallSlot<Binding::Camera_get_clearFlags> m_ClearFlags{&ClearFlags};
    ScopedInternalCallSlot<Binding::GameObject_SendMessage> m_SendMessage{&SendMessage};
};
