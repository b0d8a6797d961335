/*
 * Turns a card by tweening to a stored target angle and raises the flipped event when the tween
 * ends. Flip advances the target at once, while RaiseFlipped runs half a second later through a
 * delegate bound by method name.
 */
#include "Game/FlipCard.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
constexpr float kFlipSeconds = 0.5f;
} // namespace

void FlipCard_ctor(Game_FlipCard* self)
{
    self->flipped = VuruzEvent_New();
}

void FlipCard_Flip(Game_FlipCard* self)
{
    LevelMainScript_Call(self->level, "PlayFlipSoundOnce");
    // The target goes 0, 180, then 360, which is reset to 0, so successive flips alternate between
    // 180 and 0.
    self->targetEuler.y += 180.0f;
    if (std::fabs(self->targetEuler.y) >= 360.0f)
        self->targetEuler = VuruzEngine_Vector3{0.0f, 0.0f, 0.0f};
    Tweens_Rotate(TransformOf(self), self->targetEuler, kFlipSeconds)->OnComplete(Tweens_Callback(ActionOf(reinterpret_cast<ScriptingObject*>(self), "RaiseFlipped")));
}

void FlipCard_RaiseFlipped(Game_FlipCard* self)
{
    VuruzEvent_Invoke(Need(self->flipped));
}

VO2ROD_CLASS_BEGIN(Game_FlipCard, VUZ_GAME_IMAGE, "", "FlipCard", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(flipped, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(targetEuler, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", FlipCard_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Flip", FlipCard_Flip, "System.Void", "", kMethodAttrPublic);
    // The name must stay equal to the string Flip passes to ActionOf.
    VO2ROD_METHOD("RaiseFlipped", FlipCard_RaiseFlipped, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
