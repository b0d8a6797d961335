#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/Vector4.h"

// The core value types as generic arguments (List<Vector3> and the like), apart from their own
// headers so that those stay free of the generic machinery.
VO2ROD_MANAGED_TYPE(VuruzEngine_Vector2, "VuruzEngine.Vector2", VuruzEngine_Vector2);
VO2ROD_MANAGED_TYPE(VuruzEngine_Vector3, "VuruzEngine.Vector3", VuruzEngine_Vector3);
VO2ROD_MANAGED_TYPE(VuruzEngine_Vector4, "VuruzEngine.Vector4", VuruzEngine_Vector4);
VO2ROD_MANAGED_TYPE(VuruzEngine_Color, "VuruzEngine.Color", VuruzEngine_Color);
VO2ROD_MANAGED_TYPE(VuruzEngine_Color32, "VuruzEngine.Color32", VuruzEngine_Color32);
