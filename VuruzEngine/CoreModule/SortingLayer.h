#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SortingLayer: the sorting layers the project defines, by unique id.
struct VuruzEngine_SortingLayer
{
    int32_t m_Id;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SortingLayer);

// The layer's place relative to the default layer; 0 for the default layer and for an unknown id.
int32_t SortingLayer_GetLayerValueFromID(int32_t id);
