#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/SendMouseEventsHitInfo.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.SendMouseEvents: once a frame the engine has it hit-test the mouse against every camera
// and send the pointer messages to what was hit. Three kinds of hit are kept side by side, by slot.
enum MouseHitSlot : int32_t
{
    kMouseHitGuiLayer = 0,
    kMouseHitPhysics3D = 1,
    kMouseHitPhysics2D = 2,
    kMouseHitSlotCount = 3,
};

struct VuruzEngine_SendMouseEvents
{
    ScriptingObject header;
};
struct VuruzEngine_SendMouseEvents_StaticFields
{
    bool s_MouseUsed;
    // HitInfo[3] each, made once by the class constructor.
    ScriptingArray* m_LastHit;
    ScriptingArray* m_MouseDownHit;
    ScriptingArray* m_CurrentHit;
    // Reused while its length is the camera count.
    ScriptingArray* m_Cameras;
    // The seven message names as managed strings, made once so that a frame allocates none.
    ScriptingArray* m_MessageNames;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SendMouseEvents);

// skipRTCameras != 0 leaves out cameras that render into a texture.
void SendMouseEvents_DoSendMouseEvents(int32_t skipRTCameras);
// The next dispatch then hits nothing: every slot is a miss for that frame.
void SendMouseEvents_SetMouseMoved();
// No GUI layer on the camera leaves the slot as it was.
void SendMouseEvents_HitTestGuiLayer(VuruzEngine_Camera* camera, VuruzEngine_SendMouseEvents_HitInfo* hit,
                                     VuruzEngine_Vector3 mousePosition);
void SendMouseEvents_SendHitEvents(int32_t slot, VuruzEngine_SendMouseEvents_HitInfo hit);
