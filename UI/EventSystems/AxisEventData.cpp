#include "UI/EventSystems/AxisEventData.h"
#include <cmath>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"

int32_t UIMoveDirectionOf(float x, float y, float deadZone)
{
    if (x * x + y * y < deadZone * deadZone)
        return kMoveNone;
    if (std::fabs(x) > std::fabs(y))
        return x > 0.0f ? kMoveRight : kMoveLeft;
    return y > 0.0f ? kMoveUp : kMoveDown;
}

VuruzEngine_EventSystems_AxisEventData* AxisEventData_New(VuruzEngine_EventSystems_EventSystem* eventSystem)
{
    auto* self = vo2rod_collections::NewObject<VuruzEngine_EventSystems_AxisEventData>(
        VO2ROD_CLASS(VuruzEngine_EventSystems_AxisEventData));
    AxisEventData_ctor(self, eventSystem);
    return self;
}

void AxisEventData_ctor(VuruzEngine_EventSystems_AxisEventData* self, VuruzEngine_EventSystems_EventSystem* eventSystem)
{
    BaseEventData_ctor(&self->base, eventSystem);
    self->moveVector = VuruzEngine_Vector2{0.0f, 0.0f};
    self->moveDir = kMoveNone;
}

VO2ROD_ENUM_BEGIN(VuruzEngine_EventSystems_MoveDirection, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                  "MoveDirection", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_AxisEventData, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "AxisEventData", VO2ROD_DEF(VuruzEngine_EventSystems_BaseEventData), kTypeAttrPublic)
    VO2ROD_FIELD(moveVector, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(moveDir, "VuruzEngine.EventSystems.MoveDirection", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", AxisEventData_ctor, "System.Void", "VuruzEngine.EventSystems.EventSystem",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
