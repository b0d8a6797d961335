/*
 * Measures each frame how far the piece is from its place and, once it is inside the radius,
 * restarts the snap animation, moves the piece exactly onto the place and disables its drag
 * script.
 */
#include "Game/SnapWhenNear.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/WorkZone.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

void SnapWhenNear_Update(Game_SnapWhenNear* self)
{
    VuruzEngine_Transform* piece = TransformOf(self);
    const VuruzEngine_Vector3 at = Transform_get_position(piece);
    const VuruzEngine_Vector3 target = Transform_get_position(self->place);
    // Only x and y count, so a difference in depth never holds back a snap. The edge itself is
    // outside: with a radius of 0.5, a distance of exactly 0.5 returns here.
    if (std::hypot(at.x - target.x, at.y - target.y) >= self->radius)
        return;
    TweenAnimation_DORestart(Need(self->snapAnimation));
    // The whole target vector is taken, so the piece gets the place's z as well.
    Transform_set_position(piece, target);
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(Need(self->dragger)), false);
}

VO2ROD_CLASS_BEGIN(Game_SnapWhenNear, VUZ_GAME_IMAGE, "", "SnapWhenNear", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(snapAnimation, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(place, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(dragger, "DragToTarget", kFieldAttrPublic);
    VO2ROD_FIELD(radius, "System.Single", kFieldAttrPublic);
    VO2ROD_METHOD("Update", SnapWhenNear_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
