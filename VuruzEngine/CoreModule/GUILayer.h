#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/GUIElement.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.GUILayer: the legacy GUI layer of a camera, all of it native.
struct VuruzEngine_GUILayer
{
    VuruzEngine_Behaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUILayer);

void GUILayer_ctor(VuruzEngine_GUILayer* self);
// The element under the screen point, or null. z plays no part.
VuruzEngine_GUIElement* GUILayer_HitTest(VuruzEngine_GUILayer* self, VuruzEngine_Vector3 screenPosition);
VuruzEngine_GUIElement* GUILayer_HitTest(VuruzEngine_GUILayer* self, VuruzEngine_Vector2 screenPosition);
