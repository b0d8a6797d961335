/*
 * Turns a drop on one named target into a climb step. LvlPhysicsDrop054_Start subscribes to the
 * drop event of the sibling Game_DragToTarget, and LvlPhysicsDrop054_OnDropped then filters by
 * name, advances the level and destroys the piece.
 */
#include "Game/LvlPhysicsDrop054.h"
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"

void LvlPhysicsDrop054_Start(Game_LvlPhysicsDrop054* self)
{
    Game_DragToTarget* drag = Need(static_cast<Game_DragToTarget*>(SiblingOf(self, VO2ROD_CLASS(Game_DragToTarget))));
    ListenToDrop(drag->dropped, reinterpret_cast<ScriptingObject*>(self), "OnDropped");
}

// The names are compared by content as UTF-8, not by pointer; a missing name on either side counts
// as no match and the piece stays.
void LvlPhysicsDrop054_OnDropped(Game_LvlPhysicsDrop054* self, VuruzEngine_Transform* dropped)
{
    ScriptingString* name = EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(Need(dropped)));
    if (name == nullptr || self->goalName == nullptr ||
        scripting_string_to_utf8(name) != scripting_string_to_utf8(self->goalName))
        return;
    // The cast is unchecked, so the scene's main script has to be a Game_LvlCatchStack.
    auto* level = reinterpret_cast<Game_LvlCatchStack*>(LevelMainScript_Find());
    LvlCatchStack_Climb(Need(level));
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(self)));
}

VO2ROD_CLASS_BEGIN(Game_LvlPhysicsDrop054, VUZ_GAME_IMAGE, "", "LvlPhysicsDrop054",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(goalName, "System.String", kFieldAttrPublic);
VO2ROD_METHOD("Start", LvlPhysicsDrop054_Start, "System.Void", "", kMethodAttrPrivate);
VO2ROD_METHOD("OnDropped", LvlPhysicsDrop054_OnDropped, "System.Void", "VuruzEngine.Transform", kMethodAttrPublic);
VO2ROD_CLASS_END()
