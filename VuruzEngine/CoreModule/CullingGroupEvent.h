#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.CullingGroupEvent: one state change of a sphere as the engine reports it (8 bytes:
// the sphere's index, then its previous and current state bytes).
struct VuruzEngine_CullingGroupEvent
{
    int32_t m_Index;
    uint8_t m_PrevState;
    uint8_t m_ThisState;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_CullingGroupEvent);
