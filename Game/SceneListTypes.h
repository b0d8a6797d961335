#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The element types of the scene lists the level scripts serialize (List<Transform> ...). Not for
// files that also see the UI's declaration of GameObject.
VO2ROD_MANAGED_TYPE(VuruzEngine_Transform*, "VuruzEngine.Transform", VuruzEngine_Transform);
VO2ROD_MANAGED_TYPE(VuruzEngine_Behaviour*, "VuruzEngine.Behaviour", VuruzEngine_Behaviour);
VO2ROD_MANAGED_TYPE(VuruzEngine_GameObject*, "VuruzEngine.GameObject", VuruzEngine_GameObject);
