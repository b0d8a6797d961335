/*
 * Passes a request on to the main script at the next poll, and separately tweens the object to a
 * fixed destination while a behaviour is switched off. Request only sets a flag; Poll reads it,
 * calls the main script's routine and clears it. MoveThere drops a waiting request, and the
 * tween's completion brings control back through Unlock.
 */
#include "Game/TweenMoveOnCall.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"

const char* const kRestartRoutineOperation = "RestartRoutine";

void TweenMoveOnCall_Request(Game_TweenMoveOnCall* self)
{
    // Several requests before one poll collapse into a single call of the routine.
    self->pending = true;
}

void TweenMoveOnCall_Poll(Game_TweenMoveOnCall* self)
{
    if (!self->pending)
        return;
    LevelMainScript_Call(self->main, kRestartRoutineOperation);
    self->pending = false;
}

void TweenMoveOnCall_MoveThere(Game_TweenMoveOnCall* self)
{
    self->pending = false;
    SetEnabled(self->lockBehaviour, false);
    // The move takes half a second, and its completion action is bound by name, so the string must
    // match the Unlock registered below.
    Tweens_Move(TransformOf(self), self->destination, kTweenMoveSeconds)
        ->OnComplete(Tweens_Callback(ActionOf(reinterpret_cast<ScriptingObject*>(self), "Unlock")));
}

void TweenMoveOnCall_Unlock(Game_TweenMoveOnCall* self)
{
    SetEnabled(self->lockBehaviour, true);
}

VO2ROD_CLASS_BEGIN(Game_TweenMoveOnCall, VUZ_GAME_IMAGE, "", "TweenMoveOnCall", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(main, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(lockBehaviour, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(destination, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(pending, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Request", TweenMoveOnCall_Request, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Poll", TweenMoveOnCall_Poll, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("MoveThere", TweenMoveOnCall_MoveThere, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Unlock", TweenMoveOnCall_Unlock, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
