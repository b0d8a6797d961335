/*
 * Snaps this object onto its target once per call; it does not track the target between calls.
 */
#include "Game/FollowTransform.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

void FollowTransform_Follow(Game_FollowTransform* self)
{
    VuruzEngine_Transform* own = TransformOf(self);
    // The target is fetched before either setter runs. Position and rotation are copied in world
    // space, so differing parents do not matter; scale stays as it was.
    VuruzEngine_Transform* target = Need(self->target);
    Transform_set_position(own, Transform_get_position(target));
    Transform_set_rotation(own, Transform_get_rotation(target));
}

VO2ROD_CLASS_BEGIN(Game_FollowTransform, VUZ_GAME_IMAGE, "", "FollowTransform", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(target, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_METHOD("Follow", FollowTransform_Follow, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
