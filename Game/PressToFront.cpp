/*
 * Connects a draggable piece to its level's main script. Start looks up the main script and the
 * sibling components, then subscribes to the drag component's two events. A press passes through
 * OnPressed, which adds the piece's renderer and transform to the call; a release has nothing to
 * add and is bound to the main script directly.
 */
#include "Game/PressToFront.h"
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"

const char* const kBringToFrontOperation = "BringToFront";
const char* const kPieceReleasedOperation = "OnPieceReleased";

void PressToFront_Start(Game_PressToFront* self)
{
    auto* own = reinterpret_cast<VuruzEngine_Component*>(self);
    // Found before the events are wired, because the release listener below needs it as its
    // target.
    self->main = LevelMainScript_Find();
    self->spriteRenderer = static_cast<VuruzEngine_SpriteRenderer*>(SiblingOf(own, VO2ROD_CLASS(VuruzEngine_SpriteRenderer)));
    Game_DragToTarget* drag = Need(static_cast<Game_DragToTarget*>(SiblingOf(own, VO2ROD_CLASS(Game_DragToTarget))));
    // The listener is bound by name, so the text must stay equal to the name under which the
    // method is registered below.
    ListenTo(drag->pressed, reinterpret_cast<ScriptingObject*>(self), "OnPressed");
    ListenTo(drag->released, reinterpret_cast<ScriptingObject*>(Need(self->main)), kPieceReleasedOperation);
}

void PressToFront_OnPressed(Game_PressToFront* self)
{
    self->busy = false;
    // The order is part of the agreement with the main script's operation, renderer first and then
    // transform, and the count passed below must match the array.
    void* arguments[] = {self->spriteRenderer, TransformOf(self)};
    LevelMainScript_Call(self->main, kBringToFrontOperation, arguments, 2);
}

VO2ROD_CLASS_BEGIN(Game_PressToFront, VUZ_GAME_IMAGE, "", "PressToFront", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(busy, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(main, "LevelSceneController", kFieldAttrPrivate);
    VO2ROD_FIELD(spriteRenderer, "VuruzEngine.SpriteRenderer", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", PressToFront_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnPressed", PressToFront_OnPressed, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
