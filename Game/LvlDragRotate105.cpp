/*
 * Turns an object with the pointer and reports to its level each time enough turning has added up.
 * Press stores the starting angle, Turn applies the change since the last stored angle, and
 * Release ends the level's busy state that Press began. Turn relies on Press having run first,
 * since lastAngle would otherwise be stale.
 */
#include "Game/LvlDragRotate105.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/WorkZone.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/PointerMessages.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
constexpr float kPointerDepth = 10.0f;
// 180 / pi, because atan2 returns radians.
constexpr float kDegrees = 57.29578f;

// The pointer's direction from the wheel's centre, in degrees.
float PointerAngle(Game_LvlDragRotate105* self)
{
    const VuruzEngine_Vector3 mouse = Input_get_mousePosition();
    const VuruzEngine_Vector3 world =
        Camera_ScreenToWorldPoint(Camera_get_main(), VuruzEngine_Vector3{mouse.x, mouse.y, kPointerDepth});
    const VuruzEngine_Vector3 centre = Transform_get_position(TransformOf(self));
    return std::atan2(world.y - centre.y, world.x - centre.x) * kDegrees;
}
} // namespace

void LvlDragRotate105_ctor(Game_LvlDragRotate105* self)
{
    self->reportAngle = 90.0f;
    self->maxReports = 4;
}

void LvlDragRotate105_Press(Game_LvlDragRotate105* self)
{
    // Only the angle is stored here, so the wheel does not jump towards the pointer when it is
    // pressed.
    self->lastAngle = PointerAngle(self);
    FourReportsLevel_SetBusy(Need(self->level));
}

void LvlDragRotate105_Turn(Game_LvlDragRotate105* self)
{
    const float angle = PointerAngle(self);
    // From 170 to -170 the raw step is -340, which becomes 20 after the correction below.
    float step = angle - self->lastAngle;
    // Across the -180/180 seam the short way round is the turn.
    if (step > 180.0f)
        step -= 360.0f;
    else if (step < -180.0f)
        step += 360.0f;
    self->lastAngle = angle;
    WorkZone_TurnZ(TransformOf(self), step);
    // The absolute value makes turning back count as progress too, rather than undo it.
    self->turned += std::fabs(step);
    // One drag can earn several reports: 85 already turned plus a step of 100 gives 185, so two
    // reports at 90 each, with 5 carried over. The maxReports test also ends the loop if
    // reportAngle is 0.
    while (self->turned >= self->reportAngle && self->reports < self->maxReports)
    {
        self->turned -= self->reportAngle;
        ++self->reports;
        FourReportsLevel_Report(Need(self->level));
    }
}

void LvlDragRotate105_Release(Game_LvlDragRotate105* self)
{
    FourReportsLevel_ClearBusy(Need(self->level));
}

VO2ROD_CLASS_BEGIN(Game_LvlDragRotate105, VUZ_GAME_IMAGE, "", "LvlDragRotate105", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_FIELD(level, "FourReportsLevel", kFieldAttrPublic);
VO2ROD_FIELD(reportAngle, "System.Single", kFieldAttrPublic);
VO2ROD_FIELD(maxReports, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(turned, "System.Single", kFieldAttrPrivate);
VO2ROD_FIELD(lastAngle, "System.Single", kFieldAttrPrivate);
VO2ROD_FIELD(reports, "System.Int32", kFieldAttrPrivate);
VO2ROD_METHOD(".ctor", LvlDragRotate105_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_METHOD(PointerMessages::kPressed, LvlDragRotate105_Press, "System.Void", "", kMethodAttrPrivate);
VO2ROD_METHOD(PointerMessages::kDragged, LvlDragRotate105_Turn, "System.Void", "", kMethodAttrPrivate);
VO2ROD_METHOD(PointerMessages::kReleased, LvlDragRotate105_Release, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
