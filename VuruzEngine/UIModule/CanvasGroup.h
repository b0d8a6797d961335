#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.CanvasGroup: a common alpha and interaction switches for a subtree, all native.
struct VuruzEngine_CanvasGroup
{
    VuruzEngine_Behaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_CanvasGroup);

// Clamped to [0, 1] by the engine.
float CanvasGroup_get_alpha(VuruzEngine_CanvasGroup* self);
void CanvasGroup_set_alpha(VuruzEngine_CanvasGroup* self, float value);
bool CanvasGroup_get_interactable(VuruzEngine_CanvasGroup* self);
bool CanvasGroup_get_blocksRaycasts(VuruzEngine_CanvasGroup* self);
bool CanvasGroup_get_ignoreParentGroups(VuruzEngine_CanvasGroup* self);
// The group's raycast blocking, whatever the point and camera.
bool CanvasGroup_IsRaycastLocationValid(VuruzEngine_CanvasGroup* self, VuruzEngine_Vector2 screenPoint,
                                        VuruzEngine_Camera* eventCamera);
