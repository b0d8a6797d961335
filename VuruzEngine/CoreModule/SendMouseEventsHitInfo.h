#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SendMouseEvents/HitInfo: what one hit test found, the object and the camera that saw it.
struct VuruzEngine_SendMouseEvents_HitInfo
{
    VuruzEngine_GameObject* target;
    VuruzEngine_Camera* camera;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SendMouseEvents_HitInfo);

// Both the object and the camera still exist.
bool HitInfo_IsPresent(const VuruzEngine_SendMouseEvents_HitInfo& hit);
// Engine-object equality on both fields, so two empty hits are the same.
bool HitInfo_Compare(const VuruzEngine_SendMouseEvents_HitInfo& lhs, const VuruzEngine_SendMouseEvents_HitInfo& rhs);
// SendMessage to the target, no value, no receiver required; NullReferenceException without a target.
void HitInfo_SendMessage(VuruzEngine_SendMouseEvents_HitInfo* self, ScriptingString* name);
