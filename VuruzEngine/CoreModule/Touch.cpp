#include "VuruzEngine/CoreModule/Touch.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(sizeof(VuruzEngine_Touch) == 17 * 4, "the engine copies the seventeen fields whole");

int32_t Touch_get_fingerId(VuruzEngine_Touch* self) { return self->m_FingerId; }
VuruzEngine_Vector2 Touch_get_position(VuruzEngine_Touch* self) { return self->m_Position; }
VuruzEngine_Vector2 Touch_get_positionDelta(VuruzEngine_Touch* self) { return self->m_PositionDelta; }
int32_t Touch_get_phase(VuruzEngine_Touch* self) { return self->m_Phase; }
int32_t Touch_get_touchType(VuruzEngine_Touch* self) { return self->m_Type; }

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Touch, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Touch",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_FingerId, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Position, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(m_RawPosition, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(m_PositionDelta, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(m_TimeDelta, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_TapCount, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Phase, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Type, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Pressure, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_maximumPossiblePressure, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Radius, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_RadiusVariance, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_AltitudeAngle, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_AzimuthAngle, "System.Single", kFieldAttrPrivate);
VO2ROD_CLASS_END()
