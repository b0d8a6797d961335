/*
 * Clamps two objects between their x limits on each update, then tests the clamped positions
 * against the thresholds. The first update in which both pass clears the level and switches off
 * the listed behaviours. The done flag closes that branch afterwards, while the clamping goes on.
 */
#include "Game/PullApartLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// The drag has moved the object this frame already; the limits win over the finger.
float HoldX(VuruzEngine_Transform* object, float lower, float upper)
{
    VuruzEngine_Vector3 at = Transform_get_position(Need(object));
    // With limits -3 and 2, an x of 5 becomes 2 and an x of -4 becomes -3; y and z are written
    // back as read.
    at.x = at.x < lower ? lower : at.x > upper ? upper : at.x;
    Transform_set_position(object, at);
    return at.x;
}
} // namespace

void PullApartLevel_Update(Game_PullApartLevel* self)
{
    const float a = HoldX(self->objectA, self->lowerA, self->upperA);
    const float b = HoldX(self->objectB, self->lowerB, self->upperB);
    // The values compared are the clamped ones, so A can pass only if lowerA is below thresholdA,
    // and B only if upperB is above thresholdB. Standing exactly on a threshold does not count.
    if (a < self->thresholdA && b > self->thresholdB && !self->done)
    {
        LevelSceneController_ClearLevelNow(&self->base);
        for (int32_t i = 0; i < scripting_array_length32(Need(self->disabledOnClear)); ++i)
            SetEnabled(ArrayItem<VuruzEngine_Behaviour*>(self->disabledOnClear, i), false);
        self->done = true;
    }
}

VO2ROD_CLASS_BEGIN(Game_PullApartLevel, VUZ_GAME_IMAGE, "", "PullApartLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(objectA, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(objectB, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(disabledOnClear, "VuruzEngine.Behaviour[]", pub);
    VO2ROD_FIELD(upperA, "System.Single", pub);
    VO2ROD_FIELD(lowerA, "System.Single", pub);
    VO2ROD_FIELD(lowerB, "System.Single", pub);
    VO2ROD_FIELD(upperB, "System.Single", pub);
    VO2ROD_FIELD(thresholdA, "System.Single", pub);
    VO2ROD_FIELD(thresholdB, "System.Single", pub);
    VO2ROD_FIELD(done, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Update", PullApartLevel_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
