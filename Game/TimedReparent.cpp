/*
 * Lets a tweened piece run for a fixed time, then fixes it under a new parent and reports the
 * landing to the level. Start looks up the tween and collider that Update needs once the time has
 * passed.
 */
#include "Game/TimedReparent.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"

namespace
{
constexpr float kLandAfterSeconds = 1.0f;
} // namespace

void TimedReparent_Start(Game_TimedReparent* self)
{
    self->anim = static_cast<Tweens_TweenAnimation*>(SiblingOf(self, VO2ROD_CLASS(Tweens_TweenAnimation)));
    self->collider = static_cast<VuruzEngine_Behaviour*>(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_Collider2D)));
}

void TimedReparent_Update(Game_TimedReparent* self)
{
    self->timer += Time_get_deltaTime();
    // Exactly one second still waits. Frames of 0.4 give 0.4, 0.8 and 1.2, so the landing comes on
    // the third.
    if (self->timer <= kLandAfterSeconds)
        return;
    // The tween is stopped and killed before the parent changes, or it could go on moving the
    // piece under the new one.
    TweenAnimation_DOPause(Need(self->anim));
    TweenAnimation_DOKill(self->anim);
    // The last argument keeps the world position, so the piece does not jump when its parent
    // changes.
    Transform_SetParent(TransformOf(self), self->newParent, true);
    SetEnabled(self->collider, false);
    // Told last, when the piece is already attached and its collider is off.
    LevelMainScript_Call(self->level, "ItemLanded");
}

VO2ROD_CLASS_BEGIN(Game_TimedReparent, VUZ_GAME_IMAGE, "", "TimedReparent", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(newParent, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(anim, "Tweens.TweenAnimation", kFieldAttrPrivate);
    VO2ROD_FIELD(collider, "VuruzEngine.Collider2D", kFieldAttrPrivate);
    VO2ROD_FIELD(timer, "System.Single", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", TimedReparent_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", TimedReparent_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
