/*
 * Fixes a piece under a new parent and plays its snap animation, or slides it back if it has not
 * been placed. Start finds the drag component, which ReturnX needs for its x position. Place sets
 * the placed flag, and from then on ReturnX does nothing; no method here clears the flag again.
 */
#include "Game/SnapToParent.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/TouchTarget.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

// Place starts animations by this id, so those on tweenOwner must carry the same one.
const char* const kSnapTweenId = "snap";

void SnapToParent_Start(Game_SnapToParent* self)
{
    self->drag = static_cast<Game_DragToTarget*>(SiblingOf(self, VO2ROD_CLASS(Game_DragToTarget)));
}

void SnapToParent_Place(Game_SnapToParent* self)
{
    self->placed = true;
    // The last argument keeps the world position, so the piece does not jump when its parent
    // changes.
    Transform_SetParent(TransformOf(self), Need(self->newParent), true);
    SetEnabled(SiblingOf(self, VO2ROD_CLASS(Game_TouchTarget)), false);
    TweenAnimation_DOPlayAllById(Need(self->tweenOwner), scripting_string_new(kSnapTweenId));
}

// Works on the piece passed in, not on its own object, so self is left unnamed. Tweens are looked
// up by the piece's transform.
void SnapToParent_KillTweens(Game_SnapToParent*, VuruzEngine_Component* piece)
{
    Tweens_Kill(reinterpret_cast<ScriptingObject*>(TransformOf(piece)));
}

void SnapToParent_ReturnX(Game_SnapToParent* self)
{
    if (self->placed)
        return;
    // Moves along x alone, to the drag component's minX. The drag pointer is checked just here, so
    // a placed piece returns above without needing it.
    Tweens_MoveX(TransformOf(self), Need(self->drag)->minX, kSnapReturnSeconds);
}

VO2ROD_CLASS_BEGIN(Game_SnapToParent, VUZ_GAME_IMAGE, "", "SnapToParent", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(newParent, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(tweenOwner, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(drag, "DragToTarget", kFieldAttrPrivate);
    VO2ROD_FIELD(placed, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", SnapToParent_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Place", SnapToParent_Place, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("KillTweens", SnapToParent_KillTweens, "System.Void", "VuruzEngine.Component", kMethodAttrPublic);
    VO2ROD_METHOD("ReturnX", SnapToParent_ReturnX, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
