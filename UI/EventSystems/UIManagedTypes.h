#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The engine types that the event system keeps in its generic lists.
VO2ROD_MANAGED_TYPE(VuruzEngine_GameObject*, "VuruzEngine.GameObject", VuruzEngine_GameObject);
VO2ROD_MANAGED_TYPE(VuruzEngine_Camera*, "VuruzEngine.Camera", VuruzEngine_Camera);
