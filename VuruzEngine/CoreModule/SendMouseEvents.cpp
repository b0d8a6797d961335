/*
 * Works out which object the mouse is over and sends it press, drag, release and hover messages.
 * Each pass empties the current hits, lets every eligible camera fill three slots (GUI layer, 3D
 * physics, 2D physics), then compares each slot with the hits remembered from earlier passes to
 * choose the messages. The slots are independent, so one mouse action can message up to three
 * objects. The remembered hits live in static arrays that the class constructor allocates, so
 * native code reaches them through Statics().
 */
#include "VuruzEngine/CoreModule/SendMouseEvents.h"
#include <cmath>
#include <limits>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Display.h"
#include "VuruzEngine/CoreModule/GUILayer.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/PointerMessages.h"
#include "VuruzEngine/CoreModule/Screen.h"

namespace
{
typedef VuruzEngine_SendMouseEvents_HitInfo HitInfo;

// Indexes both kMessageNames and the managed m_MessageNames array. The order must match the name
// table below, and kMessageCount must stay last because it sizes both.
enum MessageIndex : uint32_t
{
    kMessagePressed,
    kMessageReleased,
    kMessageReleasedAsButton,
    kMessageDragged,
    kMessageEntered,
    kMessageOver,
    kMessageExited,
    kMessageCount,
};

const char* const kMessageNames[kMessageCount] = {
    PointerMessages::kPressed, PointerMessages::kReleased, PointerMessages::kReleasedAsButton,
    PointerMessages::kDragged, PointerMessages::kEntered,  PointerMessages::kOver,
    PointerMessages::kExited,
};

// Clear flags that paint the whole background: such a camera hides what earlier cameras showed.
const int32_t kClearSkybox = 1;
const int32_t kClearSolidColor = 2;

// Initialises the class before handing out its statics, as the hit and name arrays do not exist
// until the class constructor has run.
VuruzEngine_SendMouseEvents_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_SendMouseEvents));
    return VO2ROD_STATICS(VuruzEngine_SendMouseEvents);
}

ScriptingArray* NewHitArray()
{
    return scripting_array_new(VO2ROD_CLASS(VuruzEngine_SendMouseEvents_HitInfo), sizeof(HitInfo), kMouseHitSlotCount);
}

// Returns a reference into the array's own storage, since HitInfo elements are stored inline.
// Assigning through it changes the array, which the code below relies on to update remembered
// hits.
HitInfo& HitAt(ScriptingArray* hits, int32_t slot)
{
    return *static_cast<HitInfo*>(scripting_array_element_address(hits, sizeof(HitInfo), static_cast<uintptr_t>(slot)));
}

VuruzEngine_Camera* CameraAt(ScriptingArray* cameras, uintptr_t index)
{
    return *static_cast<VuruzEngine_Camera**>(scripting_array_element_address(cameras, sizeof(void*), index));
}

// Leaves the meaning of null to the engine's object comparison instead of testing the pointer
// directly.
bool IsNull(void* object)
{
    return EngineObject_CompareBaseObjects(static_cast<VuruzEngine_Object*>(object), nullptr);
}

void Send(HitInfo& hit, MessageIndex message)
{
    // Uses the managed string made once by the class constructor, so sending a message allocates
    // no new name.
    ScriptingString* name = *static_cast<ScriptingString**>(
        scripting_array_element_address(Statics()->m_MessageNames, sizeof(void*), message));
    HitInfo_SendMessage(&hit, name);
}

void SendMouseEvents_cctor()
{
    // Reads the statics directly because class initialisation is already under way. m_Cameras is
    // not set here; DoSendMouseEvents allocates it when it finds null.
    VuruzEngine_SendMouseEvents_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_SendMouseEvents);
    statics->s_MouseUsed = false;
    statics->m_LastHit = NewHitArray();
    statics->m_MouseDownHit = NewHitArray();
    statics->m_CurrentHit = NewHitArray();
    statics->m_MessageNames = scripting_array_new(VO2ROD_CLASS(System_String), sizeof(void*), kMessageCount);
    for (uint32_t i = 0; i < kMessageCount; ++i)
        *static_cast<ScriptingString**>(scripting_array_element_address(statics->m_MessageNames, sizeof(void*), i)) =
            scripting_string_new(kMessageNames[i]);
}

// Where the mouse is for this camera, or false when the camera cannot see it.
bool MousePositionForCamera(VuruzEngine_Camera* camera, VuruzEngine_Vector3 mouse, VuruzEngine_Vector3* position)
{
    const int32_t display = Camera_get_targetDisplay(camera);
    VuruzEngine_Vector3 relative = Display_RelativeMouseAt(mouse);
    if (Vector3_op_Inequality(relative, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}))
    {
        // For a recognised pointer, z carries the display index, so a camera that targets another
        // display is ruled out here.
        if (display != static_cast<int32_t>(relative.z))
            return false;
        float width = static_cast<float>(Screen_get_width());
        float height = static_cast<float>(Screen_get_height());
        ScriptingArray* displays = Display_get_displays();
        // Display 0, or an index beyond the list, keeps the Screen size taken above; other
        // displays use their own system size.
        if (display > 0 && displays != nullptr && display < scripting_array_length32(displays))
        {
            auto* target = *static_cast<VuruzEngine_Display**>(
                scripting_array_element_address(displays, sizeof(void*), static_cast<uintptr_t>(display)));
            width = static_cast<float>(Display_get_systemWidth(target));
            height = static_cast<float>(Display_get_systemHeight(target));
        }
        const float u = relative.x / width;
        const float v = relative.y / height;
        // On a 1920 by 1080 display, a pointer at (960, 540) gives u = v = 0.5 and passes, while x
        // = 2000 gives u of about 1.04 and is rejected. Both edges, 0 and 1, count as inside.
        if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
            return false;
    }
    else
    {
        // No display knows the pointer (always so on this platform): the plain mouse position.
        relative = mouse;
    }
    *position = relative;
    // The position has already been written even if this last test fails, so callers may use it
    // only when the result is true.
    VuruzEngine_Rect rect = Camera_get_pixelRect(camera);
    return Rect_Contains(&rect, relative);
}

// Slot 1 or 2 from one camera: a hit replaces what an earlier camera found; a miss erases it only when
// this camera paints over everything behind it.
void TakeRayHit(HitInfo& slot, VuruzEngine_GameObject* hit, VuruzEngine_Camera* camera)
{
    if (!IsNull(hit))
    {
        slot = HitInfo{hit, camera};
        return;
    }
    const int32_t clearFlags = Camera_get_clearFlags(camera);
    if (clearFlags == kClearSkybox || clearFlags == kClearSolidColor)
        slot = HitInfo{nullptr, nullptr};
}

void HitTestCamera(VuruzEngine_Camera* camera, VuruzEngine_Vector3 position, ScriptingArray* current)
{
    SendMouseEvents_HitTestGuiLayer(camera, &HitAt(current, kMouseHitGuiLayer), position);
    const int32_t eventMask = Camera_get_eventMask(camera);
    // An event mask of 0 turns off the physics tests only: the GUI slot has been handled above,
    // and slots 1 and 2 keep what an earlier camera found.
    if (eventMask == 0)
        return;
    const VuruzEngine_Ray ray = Camera_ScreenPointToRay(camera, position);
    const float dz = ray.m_Direction.z;
    // With near 1, far 101 and dz 0.5 or -0.5, the distance is 200. A ray with almost no z
    // component gets infinity, avoiding a division by nearly zero.
    const float distance = Mathf_Approximately(0.0f, dz)
                               ? std::numeric_limits<float>::infinity()
                               : std::fabs((Camera_get_farClipPlane(camera) - Camera_get_nearClipPlane(camera)) / dz);
    // A layer must be in both masks to be hit: culling mask 6 and event mask 3 leave 2, a single
    // layer.
    const int32_t mask = Camera_get_cullingMask(camera) & eventMask;
    VuruzEngine_GameObject* hit3D = Camera_RaycastTry(camera, ray, distance, mask);
    TakeRayHit(HitAt(current, kMouseHitPhysics3D), hit3D, camera);
    VuruzEngine_GameObject* hit2D = Camera_RaycastTry2D(camera, ray, distance, mask);
    TakeRayHit(HitAt(current, kMouseHitPhysics2D), hit2D, camera);
}
} // namespace

void SendMouseEvents_DoSendMouseEvents(int32_t skipRTCameras)
{
    VuruzEngine_SendMouseEvents_StaticFields* statics = Statics();
    const VuruzEngine_Vector3 mouse = Input_get_mousePosition();
    const int32_t count = Camera_get_allCamerasCount();
    // The array is reused while the camera count stays the same, so most passes need no
    // allocation; a changed count needs a new one because managed arrays cannot be resized.
    if (statics->m_Cameras == nullptr || scripting_array_length32(statics->m_Cameras) != count)
        statics->m_Cameras = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Camera), sizeof(void*),
                                                 static_cast<uintptr_t>(count < 0 ? 0 : count));
    Camera_GetAllCameras(statics->m_Cameras);

    // Cleared even when the camera loop is skipped; otherwise hits from the previous pass would be
    // sent again as current.
    for (int32_t slot = 0; slot < kMouseHitSlotCount; ++slot)
        HitAt(statics->m_CurrentHit, slot) = HitInfo{nullptr, nullptr};

    if (!statics->s_MouseUsed)
    {
        const uintptr_t length = scripting_array_length_u32(statics->m_Cameras);
        for (uintptr_t i = 0; i < length; ++i)
        {
            VuruzEngine_Camera* camera = CameraAt(statics->m_Cameras, i);
            if (IsNull(camera))
                continue;
            // A non-zero skipRTCameras leaves out cameras that render into a texture.
            if (skipRTCameras != 0 && !IsNull(Camera_get_targetTexture(camera)))
                continue;
            VuruzEngine_Vector3 position{};
            if (!MousePositionForCamera(camera, mouse, &position))
                continue;
            HitTestCamera(camera, position, statics->m_CurrentHit);
        }
    }

    // Runs even with no camera tested: empty hits are what let drags, releases and exits still
    // reach the remembered objects.
    for (int32_t slot = 0; slot < kMouseHitSlotCount; ++slot)
        SendMouseEvents_SendHitEvents(slot, HitAt(statics->m_CurrentHit, slot));
    // The flag suppresses hit testing for one pass only and must be set again for the next.
    statics->s_MouseUsed = false;
}

void SendMouseEvents_SetMouseMoved()
{
    Statics()->s_MouseUsed = true;
}

void SendMouseEvents_HitTestGuiLayer(VuruzEngine_Camera* camera, HitInfo* hit, VuruzEngine_Vector3 mousePosition)
{
    auto* layer = reinterpret_cast<VuruzEngine_GUILayer*>(Component_GetComponentFastPath(
        &camera->base.base, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_GUILayer))));
    // Without a GUI layer the slot keeps an earlier camera's hit. With one, the slot is always
    // overwritten, and a miss clears it whatever the camera's clear flags are, unlike the physics
    // slots.
    if (IsNull(layer))
        return;
    VuruzEngine_GUIElement* element = GUILayer_HitTest(layer, VuruzEngine_Vector2{mousePosition.x, mousePosition.y});
    if (!IsNull(element))
        *hit = HitInfo{reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(&element->base.base)), camera};
    else
        *hit = HitInfo{nullptr, nullptr};
}

// Handles the button first and hover second, for one slot. Press on A, move to B while holding,
// then release: A gets pressed; on the move A gets dragged and exited, then B gets entered and
// over; on release A gets released but not released-as-button, because the pointer is no longer on
// it.
void SendMouseEvents_SendHitEvents(int32_t slot, HitInfo hit)
{
    VuruzEngine_SendMouseEvents_StaticFields* statics = Statics();
    const bool down = Input_GetMouseButtonDown(0);
    const bool held = Input_GetMouseButton(0);
    // A reference, so the assignments below persist in m_MouseDownHit until a later pass sees the
    // release.
    HitInfo& pressed = HitAt(statics->m_MouseDownHit, slot);
    if (down)
    {
        if (HitInfo_IsPresent(hit))
        {
            pressed = hit;
            Send(pressed, kMessagePressed);
        }
    }
    else if (held)
    {
        if (HitInfo_IsPresent(pressed))
            Send(pressed, kMessageDragged);
    }
    else if (HitInfo_IsPresent(pressed))
    {
        if (HitInfo_Compare(hit, pressed))
            Send(pressed, kMessageReleasedAsButton);
        Send(pressed, kMessageReleased);
        // Cleared last, because both sends above read their target through this same reference.
        pressed = HitInfo{nullptr, nullptr};
    }

    HitInfo& last = HitAt(statics->m_LastHit, slot);
    if (HitInfo_Compare(hit, last))
    {
        if (HitInfo_IsPresent(hit))
            Send(hit, kMessageOver);
    }
    else
    {
        if (HitInfo_IsPresent(last))
            Send(last, kMessageExited);
        if (HitInfo_IsPresent(hit))
        {
            Send(hit, kMessageEntered);
            Send(hit, kMessageOver);
        }
    }
    // Stored only after the exit message, which needs the old target. An empty hit is stored too,
    // so a later return to the same object counts as entering it again.
    last = hit;
}

// A macro so that adjacent literals join into one type name, for example HIT_INFO "[]" for the
// array type. The slash separates the nested type from its outer class.
#define HIT_INFO "VuruzEngine.SendMouseEvents/HitInfo"

VO2ROD_CLASS_BEGIN(VuruzEngine_SendMouseEvents, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "SendMouseEvents",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t statics = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(VuruzEngine_SendMouseEvents_StaticFields, s_MouseUsed, "System.Boolean", statics);
    VO2ROD_STATIC_FIELD(VuruzEngine_SendMouseEvents_StaticFields, m_LastHit, HIT_INFO "[]", statics | kFieldAttrInitOnly);
    VO2ROD_STATIC_FIELD(VuruzEngine_SendMouseEvents_StaticFields, m_MouseDownHit, HIT_INFO "[]",
                        statics | kFieldAttrInitOnly);
    VO2ROD_STATIC_FIELD(VuruzEngine_SendMouseEvents_StaticFields, m_CurrentHit, HIT_INFO "[]",
                        statics | kFieldAttrInitOnly);
    // Not init-only, unlike the hit arrays: those are assigned once and changed in place, while
    // this one is replaced when the camera count changes.
    VO2ROD_STATIC_FIELD(VuruzEngine_SendMouseEvents_StaticFields, m_Cameras, "VuruzEngine.Camera[]", statics);
    VO2ROD_STATIC_FIELD(VuruzEngine_SendMouseEvents_StaticFields, m_MessageNames, "System.String[]",
                        statics | kFieldAttrInitOnly);
    const uint32_t entry = kMethodAttrPrivate | kMethodAttrStatic;
    VO2ROD_METHOD("DoSendMouseEvents", SendMouseEvents_DoSendMouseEvents, "System.Void", "System.Int32",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("SetMouseMoved", SendMouseEvents_SetMouseMoved, "System.Void", "", kMethodAttrPrivate | kMethodAttrStatic);
    // HitInfo is by reference here because the test writes the slot; SendHitEvents below takes it
    // by value.
    VO2ROD_METHOD("HitTestGuiLayer", SendMouseEvents_HitTestGuiLayer, "System.Void",
                  "VuruzEngine.Camera," HIT_INFO "&,VuruzEngine.Vector3", entry);
    VO2ROD_METHOD("SendHitEvents", SendMouseEvents_SendHitEvents, "System.Void", "System.Int32," HIT_INFO, entry);
    builder.ClassConstructor(&SendMouseEvents_cctor);
VO2ROD_CLASS_END()
