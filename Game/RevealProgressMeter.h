#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/CommandBuffer.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/RenderTargetIdentifier.h"

struct Game_PaintMaskCanvas;
struct VuruzEngine_Mesh;
struct VuruzEngine_RenderTexture;
struct VuruzEngine_Texture2D;

// delegate void RevealProgressMeter.FractionHandler(float fraction).
struct Game_RevealProgressMeter_FractionHandler
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(Game_RevealProgressMeter_FractionHandler);
void RevealProgressMeter_FractionHandler_Invoke(Game_RevealProgressMeter_FractionHandler* self, float fraction);

// RevealProgressMeter: while a finger paints, renders the mask's progress material into one pixel and
// reads it back; the red byte is the revealed fraction. Completion needs the byte 255, is reported
// once, and only to a meter that has a progress subscriber.
struct Game_RevealProgressMeter
{
    VuruzEngine_MonoBehaviour base;
    Game_PaintMaskCanvas* mask;
    System_MulticastDelegate* progressChanged;
    System_MulticastDelegate* completed;
    VuruzEngine_RenderTexture* target;
    VuruzEngine_Rendering_RenderTargetIdentifier targetId;
    VuruzEngine_Rendering_CommandBuffer* commands;
    VuruzEngine_Mesh* quad;
    VuruzEngine_Texture2D* readback; // made on the first measurement and kept
    float revealed;
    bool done;
};
VO2ROD_DECLARE_CLASS(Game_RevealProgressMeter);
VO2ROD_MANAGED_TYPE(Game_RevealProgressMeter*, "RevealProgressMeter", Game_RevealProgressMeter);

void RevealProgressMeter_add_progressChanged(Game_RevealProgressMeter* self, System_MulticastDelegate* value);
void RevealProgressMeter_remove_progressChanged(Game_RevealProgressMeter* self, System_MulticastDelegate* value);
void RevealProgressMeter_add_completed(Game_RevealProgressMeter* self, System_MulticastDelegate* value);
void RevealProgressMeter_remove_completed(Game_RevealProgressMeter* self, System_MulticastDelegate* value);
float RevealProgressMeter_get_Revealed(Game_RevealProgressMeter* self);
void RevealProgressMeter_Reset(Game_RevealProgressMeter* self);
void RevealProgressMeter_Start(Game_RevealProgressMeter* self);
void RevealProgressMeter_Update(Game_RevealProgressMeter* self);
// One draw of the progress material and one read-back of its pixel, then the report.
void RevealProgressMeter_Measure(Game_RevealProgressMeter* self);
