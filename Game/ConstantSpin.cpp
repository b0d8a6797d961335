/*
 * Turns an object by its angular speed times the frame time, so the speed does not depend on the
 * frame rate.
 */
#include "Game/ConstantSpin.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// The engine's rotation spaces.
const int32_t kRotateWorld = 0;
const int32_t kRotateSelf = 1;
} // namespace

void ConstantSpin_Update(Game_ConstantSpin* self)
{
    // Any other space leaves the object still.
    if (self->space != 0 && self->space != 1)
        return;
    const float dt = Time_get_deltaTime();
    // At 90 degrees per second, a frame of 0.02 seconds turns it by 1.8 degrees.
    const VuruzEngine_Vector3 step = {self->degreesPerSecond.x * dt, self->degreesPerSecond.y * dt,
                                      self->degreesPerSecond.z * dt};
    auto* transform =
        reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
    // The field counts the other way round from the engine: 0 here means its own axes, which the
    // engine calls 1. Passing the field straight through would swap the two.
    Transform_Rotate(transform, step, self->space == 0 ? kRotateSelf : kRotateWorld);
}

VO2ROD_CLASS_BEGIN(Game_ConstantSpin, VUZ_GAME_IMAGE, "", "ConstantSpin", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(degreesPerSecond, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(space, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("Update", ConstantSpin_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
