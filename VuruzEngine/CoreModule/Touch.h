#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.Touch: one finger's state for a frame, seventeen 32-bit fields filled whole by the
// engine and never written here; copied by value everywhere.
struct VuruzEngine_Touch
{
    int32_t m_FingerId;
    VuruzEngine_Vector2 m_Position;
    VuruzEngine_Vector2 m_RawPosition;
    VuruzEngine_Vector2 m_PositionDelta;
    float m_TimeDelta;
    int32_t m_TapCount;
    int32_t m_Phase;
    int32_t m_Type;
    float m_Pressure;
    float m_maximumPossiblePressure;
    float m_Radius;
    float m_RadiusVariance;
    float m_AltitudeAngle;
    float m_AzimuthAngle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Touch);

int32_t Touch_get_fingerId(VuruzEngine_Touch* self);
VuruzEngine_Vector2 Touch_get_position(VuruzEngine_Touch* self);
VuruzEngine_Vector2 Touch_get_positionDelta(VuruzEngine_Touch* self);
// 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled.
int32_t Touch_get_phase(VuruzEngine_Touch* self);
int32_t Touch_get_touchType(VuruzEngine_Touch* self);
