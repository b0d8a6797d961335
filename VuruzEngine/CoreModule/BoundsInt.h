#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector3Int.h"

// VuruzEngine.BoundsInt: an integer box by its minimum corner and size, the engine's integer box.
struct VuruzEngine_BoundsInt
{
    VuruzEngine_Vector3Int m_Position;
    VuruzEngine_Vector3Int m_Size;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_BoundsInt);

void BoundsInt_ctor(VuruzEngine_BoundsInt* self, VuruzEngine_Vector3Int position, VuruzEngine_Vector3Int size);
