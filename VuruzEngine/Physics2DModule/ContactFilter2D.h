#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.ContactFilter2D: which hits a 2D query keeps. The engine reads it in place by reference,
// so the layout (six flags, two bytes of padding, then the mask and the ranges) is the engine's.
struct VuruzEngine_ContactFilter2D
{
    bool m_UseTriggers;
    bool m_UseLayerMask;
    bool m_UseDepth;
    bool m_UseOutsideDepth;
    bool m_UseNormalAngle;
    bool m_UseOutsideNormalAngle;
    int32_t m_LayerMask;
    float m_MinDepth;
    float m_MaxDepth;
    float m_MinNormalAngle;
    float m_MaxNormalAngle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ContactFilter2D);

// The largest normal angle a filter keeps: the float just below 360, so a full turn never wraps to 0.
constexpr float kContactFilterNormalAngleUpperLimit = 359.9999f;

// Infinite or NaN depths become the finite extremes, angles are clamped into [0, 359.9999] (NaN: the
// lower bound 0, the upper 359.9999), and each range is put in order.
void ContactFilter2D_CheckConsistency(VuruzEngine_ContactFilter2D* self);
void ContactFilter2D_SetLayerMask(VuruzEngine_ContactFilter2D* self, int32_t layerMask);
void ContactFilter2D_SetDepth(VuruzEngine_ContactFilter2D* self, float minDepth, float maxDepth);
// The filter of the older query forms: the layer mask and the depth range, triggers as the project's
// physics setting says.
VuruzEngine_ContactFilter2D ContactFilter2D_CreateLegacyFilter(int32_t layerMask, float minDepth, float maxDepth);
