/*
 * Keeps its own copy of an animator bool and sends the inverted copy on each call. The animator is
 * never read back, so if other code sets the same bool, the copy and the animator can disagree.
 */
#include "Game/AnimatorBoolToggle.h"
#include "Game/GameImage.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
const char* const kStateBool = "On";
} // namespace

void AnimatorBoolToggle_Toggle(Game_AnimatorBoolToggle* self)
{
    // Inverted before it is sent; the field starts false, so the first call sends true and the
    // second false.
    self->state = !self->state;
    SetBool(self->animator, kStateBool, self->state);
}

void AnimatorBoolToggle_Flip(Game_AnimatorBoolToggle* self)
{
    AnimatorBoolToggle_Toggle(self);
}

VO2ROD_CLASS_BEGIN(Game_AnimatorBoolToggle, VUZ_GAME_IMAGE, "", "AnimatorBoolToggle",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(state, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Toggle", AnimatorBoolToggle_Toggle, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Flip", AnimatorBoolToggle_Flip, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
