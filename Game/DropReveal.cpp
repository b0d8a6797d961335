/*
 * Start subscribes to the drop event of the DragToTarget on the same object, and that event hands
 * OnDropped the Transform of the place. The piece works once, as handling a drop ends with its own
 * object being destroyed.
 */
#include "Game/DropReveal.h"
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"

void DropReveal_Start(Game_DropReveal* self)
{
    auto* dragger = Need(static_cast<Game_DragToTarget*>(SiblingOf(self, VO2ROD_CLASS(Game_DragToTarget))));
    ListenToDrop(dragger->dropped, reinterpret_cast<ScriptingObject*>(self), "OnDropped");
}

void DropReveal_OnDropped(Game_DropReveal* self, VuruzEngine_Transform* dropped)
{
    // With its collider off, the place can't be hit by a later physics query, so it won't be found
    // as a target again.
    SetEnabled(SiblingOf(dropped, VO2ROD_CLASS(VuruzEngine_Collider2D)), false);
    // The hidden object has to be the first child of the place; reordering the children would
    // reveal another one.
    SetActive(GameObjectOf(Transform_GetChild(Need(dropped), 0)), true);
    LevelMainScript_Call(LevelMainScript_Find(), "StepDone");
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(self)));
}

VO2ROD_CLASS_BEGIN(Game_DropReveal, VUZ_GAME_IMAGE, "", "DropReveal", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("Start", DropReveal_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDropped", DropReveal_OnDropped, "System.Void", "VuruzEngine.Transform", kMethodAttrPublic);
VO2ROD_CLASS_END()
